// Where a document is loaded from: a file name (relative to the current directory, "\" and "/"
// both separators) or a file: URL ("file:///dir/name.xml", "file://localhost/dir/name.xml",
// "file:/dir/name.xml", "file:name.xml", with %XX escapes). Any other scheme, and a file: URL
// naming another host, is not reachable: there is no network, ever.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The whole content of the regular file that location names, or nothing when it names none,
// cannot be read, or is not a local file. Names reach the file system as UTF-8.
std::optional<std::string> ReadXmlSource(std::u16string_view location);
