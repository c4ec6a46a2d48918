#!/usr/bin/env python3
"""Fails when a source under src/ includes a folder its own folder may not use.

Layers point one way: each folder may include itself and the folders listed for it, nothing
above it and nothing beside it. platform and hosted are checked by subfolder, the rest by
folder. Run with the src/ folder as the argument; it prints every offending line.
"""
import pathlib
import re
import sys

PLATFORM = ["platform/base", "platform/crt", "platform/com", "platform/registry", "platform/win",
            "platform/gdi", "platform/xml", "platform/ole"]
HOSTED = ["hosted/grid", "hosted/printer"]

# Folder -> the folders it may include besides itself.
ALLOWED = {
    "platform/base": [],
    "platform/crt": ["platform/base"],
    "platform/com": ["platform/base"],
    "platform/registry": ["platform/base", "platform/crt", "platform/com"],
    "platform/win": ["platform/base", "platform/crt", "platform/com"],
    "platform/xml": ["platform/base", "platform/crt", "platform/com"],
    "platform/gdi": ["platform/base", "platform/crt", "platform/com", "platform/win"],
    "platform/ole": ["platform/base", "platform/crt", "platform/com", "platform/win", "platform/gdi"],
    "hosted/grid": PLATFORM,
    "hosted/printer": PLATFORM + ["hosted/grid"],
    "calc": ["platform/base", "platform/crt", "platform/com"],
    "model": PLATFORM + HOSTED + ["calc"],
    "exchange": PLATFORM + HOSTED + ["calc", "model"],
    "resources": PLATFORM + HOSTED,
    "control": PLATFORM + HOSTED + ["calc", "model", "exchange", "resources"],
    "module": PLATFORM + HOSTED + ["calc", "model", "exchange", "resources", "control"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    """The checked folder of a path relative to src/: two levels under platform and hosted."""
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) > 2 and parts[0] in ("platform", "hosted"):
        return "/".join(parts[:2])
    return parts[0]


def main():
    src = pathlib.Path(sys.argv[1])
    faults = []
    for source in sorted(src.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        own = folder_of(source.relative_to(src).as_posix())
        if own not in ALLOWED:
            faults.append(f"{source}: folder {own} has no row in the layer table")
            continue
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = folder_of(match.group(1))
            if target != own and target not in ALLOWED[own]:
                faults.append(f"{source}:{number}: {own} may not include {match.group(1)}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
