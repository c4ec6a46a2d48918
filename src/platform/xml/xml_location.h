// Where a document is loaded from: a file name (relative to the current directory, "\" and "/"
// both separators) or a file: URL ("file:///dir/name.xml", "file://localhost/dir/name.xml",
// "file:/dir/name.xml", "file:name.xml", with %XX escapes). Any other scheme, and a file: URL
// naming another host, is not reachable: there is no network, ever.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A document is read from a file of at most this many bytes: a larger one is refused before
// anything is read. A file that turns out to hold more than the size it tells (one that grows,
// or a system file that tells no size) is refused too, once one buffer past that size is read.
inline constexpr uint64_t kMaxXmlSourceBytes = uint64_t{1} << 30;

// The whole content of the regular file that location names, or nothing when it names none,
// cannot be read, is larger than kMaxXmlSourceBytes (tooLarge then tells so) or is not a local
// file. Names reach the file system as UTF-8.
std::optional<std::string> ReadXmlSource(std::u16string_view location, bool* tooLarge = nullptr);
