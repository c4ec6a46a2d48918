// The debug copy of loaded content: when the current user's registry value "SaveVinetab"
// under "Software\Dravek\Tabvine" holds the number 1, every content text given to a load (the
// XML, or the file name or URL it names) is written to "Vinetab.xml" in the current directory.
//
// The value is read into a 4-byte buffer that starts as 0, whatever its type: REG_DWORD 1 and
// REG_BINARY 01 both give 1, REG_SZ "1" gives 0x31, and a value longer than 4 bytes leaves the
// buffer 0. The file is narrow text in text mode (each LF written as CR LF), written beside and
// renamed over "Vinetab.xml", so a link planted there, symbolic or hard, is replaced and what it
// leads to is left alone; the directory's name is taken as it stands, "\" included. A missing key, value or file, and a
// current directory of 260 characters or more, give no copy and no message.
#pragma once
#include "platform/com/bstr.h"

void WriteDebugCopy(BSTR text);
