// load: files in their encodings, file: URLs, "\" separators, and locations that are not
// reachable; creation through the class table.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/class_table.h"
#include "platform/crt/utf8.h"
#include "platform/xml/xml_encoding.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"
#include "support/xml_test_support.h"

namespace {

// The fixture gives each test its own folder, since googletest makes a new fixture object for each
// one. Write puts bytes there, Load reads a location into a new document, and ValueOfFile joins
// the two for tests that need just one attribute.
class XmlLoad : public testing::Test {
 protected:
  // The name may contain subfolders, which are created first. Binary mode keeps the bytes as
  // given, and the stream is a temporary, so the file is closed before its path is returned.
  std::string Write(const std::string& name, std::string_view bytes) {
    const std::filesystem::path path = directory_.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  // Loads location into a new document; *parsed tells whether it loaded.
  static ComPtr<IXMLDOMDocument> Load(std::u16string_view location, bool* parsed) {
    auto document = NewXmlDocument();
    // Starts as true so that a failed load has to write the false itself.
    VARIANT_BOOL ok = VARIANT_TRUE;
    const HRESULT hr = document->load(variant_t(location), &ok);
    // The result code and the flag must agree. EXPECT is used because the ASSERT macros do not
    // work in a function that returns a value.
    EXPECT_EQ(hr, ok == VARIANT_TRUE ? S_OK : S_FALSE);
    *parsed = ok == VARIANT_TRUE;
    return document;
  }

  static std::u16string Wide(const std::string& utf8) { return Utf8ToUtf16(utf8); }

  // The V attribute of the root of the file, or "(nothing)" when it does not load.
  std::u16string ValueOfFile(std::string_view bytes) {
    // Each call overwrites the same file. A failed load answers a text that differs from the empty
    // string an absent or empty attribute might give.
    bool parsed = false;
    auto document = Load(Wide(Write("f.xml", bytes)), &parsed);
    if (!parsed) return u"(nothing)";
    return AttributeOf(XmlDocumentElement(document.get()).get(), u"V");
  }

  TemporaryFolder directory_{"tabvine-xml"};
};

// Adds no byte order mark; callers put one in front when they want it. For é, U+00E9, the bytes
// are E9 00 in little-endian order and 00 E9 in big-endian order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string bytes;
  for (char16_t c : text) {
    const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Lines of plain cells that make a file large, so that its check runs beside its parse.
std::string FillerLines(int lines) {
  // One line is 29 bytes, as é takes two, so the 10000 lines used below come to 290,000 bytes.
  std::string filler;
  for (int i = 0; i < lines; ++i) filler += "<CL R=\"12\" C=\"3\" V=\"caf\xC3\xA9\"/>\n";
  return filler;
}

TEST_F(XmlLoad, FileEncodingFollowsByteOrderMarkOrDeclaration) {
  struct Case {
    std::string bytes;
    std::u16string value;
  };
  // A byte order mark decides first, then the declaration, and without either the bytes are read
  // as UTF-8. UTF-16 is also recognised without a mark. In windows-1252 the byte 80 is the euro
  // sign and 93 and 94 are curly quotes. An encoding that is not supported, or a UTF-16
  // declaration on 8-bit text, loads nothing.
  const Case cases[] = {
      {"<G V=\"caf\xC3\xA9\"/>", u"café"},
      {"\xEF\xBB\xBF<G V=\"caf\xC3\xA9\"/>", u"café"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><G V=\"\xE2\x82\xAC\"/>", u"€"},
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<G V=\"\x80 caf\xE9 \x93q\x94\"/>", u"€ café “q”"},
      {"<?xml version='1.0' encoding='ISO-8859-1'?><G V=\"caf\xE9\"/>", u"café"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><G V=\"\xC3\xA9\"/>", u"é"},  // the mark wins
      {"\xFF\xFE" + Utf16Bytes(u"<G V=\"\U0001D11E é\"/>", false), u"\U0001D11E é"},
      {"\xFE\xFF" + Utf16Bytes(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><G V=\"é\"/>", true), u"é"},
      {Utf16Bytes(u"<G V=\"é\"/>", false), u"é"},
      {"<G V=\"caf\xE9\"/>", u"(nothing)"},  // not UTF-8
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><G V=\"x\"/>", u"(nothing)"},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><G V=\"x\"/>", u"(nothing)"},
      {"<G V=\"caf\xC3\xA9\">" + FillerLines(10000) + "</G>", u"café"},
      {"\xEF\xBB\xBF<G V=\"caf\xC3\xA9\">" + FillerLines(10000) + "</G>", u"café"},
      {"<G V=\"x\">" + FillerLines(10000) + "<R V=\"caf\xE9\"/></G>", u"(nothing)"},  // not UTF-8
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ValueOfFile(cases[i].bytes), cases[i].value);
  }
}

// A UTF-8 file is refused for a broken sequence wherever it stands among the plain bytes
// around it, as the general check of the whole text decides.
TEST(XmlEncoding, BrokenUtf8IsFoundAtEveryPlaceOfTheText) {
  // The first three are valid, with two, three and four bytes. The others are a lone continuation
  // byte, a cut sequence, an overlong form, a surrogate, a value above U+10FFFF, a continuation
  // byte too many, and another cut sequence.
  const std::string sequences[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\x80",         "\xC3",
                                   "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC3\xA9\xA9", "\xE2\x82"};
  for (const std::string& sequence : sequences) {
    // Offsets 0 to 17 carry the sequence across the 8 and 16 byte borders, and the three endings
    // put it last, nearly last, or before a longer run.
    for (size_t before = 0; before < 18; ++before) {
      for (const std::string after : {"", "x", "abcdefghijklmnop"}) {
        const std::string bytes = std::string(before, 'a') + sequence + after;
        // The answer is compared with that of the general check, so the table needs no expected
        // values.
        EXPECT_EQ(IsValidUtf8Text(bytes), IsValidUtf8(bytes)) << before << " " << after.size();
      }
    }
  }
  const std::optional<XmlSourceText> marked = DecodeXmlBytes("\xEF\xBB\xBF" + std::string(20, 'a'));
  ASSERT_TRUE(marked);
  // The three bytes of the mark are gone from the text, and the flag stays set although these
  // bytes are plain ASCII.
  EXPECT_EQ(marked->utf8, std::string(20, 'a'));
  EXPECT_TRUE(marked->utf8Unchecked);
}

TEST_F(XmlLoad, LineEndsOfAFileBecomeLineFeeds) {
  const std::string path = Write("crlf.xml", "<G>\r\n<L>a\r\nb</L>\r\n</G>\r\n");
  bool parsed = false;
  auto document = Load(Wide(path), &parsed);
  ASSERT_TRUE(parsed);
  // The line end inside L is kept as a single line feed. Those between the elements make no nodes,
  // so they do not appear at all.
  EXPECT_EQ(XmlOf(document.get()), u"<G><L>a\nb</L></G>");
}

TEST_F(XmlLoad, FileUrls) {
  const std::string path = Write("with space/g.xml", "<G V=\"url\"/>");
  const std::string escaped = (directory_.Path() / "with%20space/g.xml").string();
  // The folder's path begins with a slash, so the forms have an empty host, the host localhost,
  // and no host part at all. The last also has its scheme in capitals. In each, %20 must turn back
  // into the blank of the real folder name.
  for (const std::string& url : {"file://" + escaped, "file://localhost" + escaped, "FILE:" + escaped}) {
    SCOPED_TRACE(url);
    bool parsed = false;
    auto document = Load(Wide(url), &parsed);
    EXPECT_TRUE(parsed);
  }
  bool parsed = true;
  // The path exists on this machine, but the URL names another host, so the local file must not be
  // loaded in its place.
  Load(Wide("file://elsewhere" + escaped), &parsed);
  EXPECT_FALSE(parsed);
}

TEST_F(XmlLoad, RelativeNameWithBackslashes) {
  Write("sub/dir/g.xml", "<G V=\"relative\"/>");
  bool parsed = false;
  auto document = [&] {
    // The working folder is changed just for the load, and the document is read after this object
    // is gone. A backslash is an ordinary file name character on POSIX systems, so the separators
    // must be converted for the file to be found.
    WorkingFolder inDirectory(directory_.Path());
    return Load(u"sub\\dir\\g.xml", &parsed);
  }();
  ASSERT_TRUE(parsed);
  EXPECT_EQ(AttributeOf(XmlDocumentElement(document.get()).get(), u"V"), u"relative");
}

TEST_F(XmlLoad, WhatCannotBeReadLoadsNothingAndEmptiesTheDocument) {
  const std::string fifo = (directory_.Path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string file = Write("g.xml", "<G/>");
  // Some of these would succeed if read carelessly. The fourth has the path of a real file behind
  // "http:", and the one with an embedded NUL would open g.xml if it were cut at the NUL.
  const std::u16string locations[] = {
      u"http://127.0.0.1/g.xml",
      u"https://127.0.0.1/g.xml",
      u"ftp://127.0.0.1/g.xml",
      Wide("http:" + file),
      Wide((directory_.Path() / "missing.xml").string()),
      Wide(directory_.Path().string()),
      Wide(fifo),  // must not wait for a writer
      Wide(file + std::string("\0x", 2)),
      u"",
  };
  for (size_t i = 0; i < std::size(locations); ++i) {
    SCOPED_TRACE(i);
    // Starting from a loaded document shows that a failed load removes the earlier content.
    auto document = LoadXmlText(u"<Previous/>");
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(document->load(variant_t(std::u16string_view(locations[i])), &ok), S_FALSE);
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_FALSE(XmlDocumentElement(document.get()));
  }
}

// A file's fault is placed in its decoded text; what cannot be read or decoded has no place.
TEST_F(XmlLoad, TheParseErrorOfAFile) {
  struct Case {
    std::string bytes;
    HRESULT code;
    LONG line, linepos;
  };
  const std::string filler = FillerLines(10000);
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<G V=\"caf\xE9\">\r\n\t</H>", kXmlNotWellFormed, 3, 4},
      {"\xFF\xFE" + Utf16Bytes(u"<G>\n<\u00e9\u00e9 a=1/>", false), kXmlNotWellFormed, 2, 1},
      {"<G V=\"caf\xE9\"/>", kXmlNotWellFormed, 0, 0},  // not UTF-8
      {"\xEF\xBB\xBF<G>\n" + filler + "<R>caf\xC3\xA9 & tea</R></G>", kXmlNotWellFormed, 10002, 9},
      {"<G>\n" + filler + "<A></B></G>", kXmlNotWellFormed, 10002, 6},
      {"<G>\n" + filler + "<R>\xE9</S>&bad;</G>", kXmlNotWellFormed, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    bool parsed = true;
    auto document = Load(Wide(Write("f.xml", cases[i].bytes)), &parsed);
    ASSERT_FALSE(parsed);
    const XmlParseFailure failure = ParseFailureOf(document.get());
    EXPECT_EQ(failure.errorCode, cases[i].code);
    EXPECT_EQ(failure.line, cases[i].line);
    EXPECT_EQ(failure.linepos, cases[i].linepos);
  }
  bool parsed = true;
  auto document = Load(Wide((directory_.Path() / "missing.xml").string()), &parsed);
  const XmlParseFailure missing = ParseFailureOf(document.get());
  EXPECT_EQ(missing.errorCode, kXmlSourceUnreadable);
  EXPECT_EQ(missing.line, 0);
}

TEST_F(XmlLoad, LocationMustBeText) {
  auto document = LoadXmlText(u"<Previous/>");
  VARIANT_BOOL ok = VARIANT_TRUE;
  // A number is refused before anything is loaded, so the earlier content stays, unlike after a
  // load that fails.
  EXPECT_EQ(document->load(variant_t(5), &ok), E_INVALIDARG);
  EXPECT_TRUE(XmlDocumentElement(document.get()));
}

TEST(XmlDocumentClass, CreationByProgIdAndItsFailure) {
  RegisterXmlDocumentClass();
  // Registering the class a second time must do no harm.
  RegisterXmlDocumentClass();
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(CreateXmlDocument(&document), S_OK);
  EXPECT_TRUE(document);

  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  ComPtr<IXMLDOMDocument> refused;
  EXPECT_EQ(CreateXmlDocument(&refused), E_OUTOFMEMORY);
  EXPECT_FALSE(refused);
  // The forced failure would otherwise last beyond this test and stop later creations by the same
  // name.
  ClearCreationFailures();

  ComPtr<IUnknown> aggregated;
  // The document serves here as some non-null outer object, which the class refuses because it
  // cannot be aggregated.
  EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument, document.get(), IID_IUnknown, aggregated.put_void()),
            CLASS_E_NOAGGREGATION);
}

}  // namespace
