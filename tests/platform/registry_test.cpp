/*
 * Checks the registry calls, which keep keys and values in one text file in the export format. The
 * fixture points TABVINE_REGISTRY at a file in a temporary folder before each test, and after it
 * checks that the handles opened were closed again. Tests change the registry through the calls
 * and then read it back or compare the file's text, or they put a file in place first and see what
 * the calls make of it. Further tests cover access rights, deleted keys, files that cannot be read
 * or written, and where the file is looked for.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/registry_file.h"
#include "support/file_bytes.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Points the registry at a file of its own for each test and puts the environment back after.
class ScopedEnvironment {
 public:
  // A null value removes the variable instead of setting it. The name is kept as a pointer, so it
  // must outlive the object; the value need not, since setenv copies it.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied, because the text getenv points to may change with the next setenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Nested objects are destroyed in reverse order, so each puts back what the one around it had
  // set. A variable that was not set before is removed again rather than left empty.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    environment_.emplace("TABVINE_REGISTRY", file_.c_str());
    // The count at the start, so that TearDown compares against it and not against zero.
    handlesAtStart_ = RegOpenHandleCount();
  }
  void TearDown() override {
    // Makes every test of this fixture check its handles too, so each key a test opens must be
    // closed by its end.
    EXPECT_EQ(RegOpenHandleCount(), handlesAtStart_) << "a key was left open";
    environment_.reset();
  }

  std::string FileText() const { return FileBytes(file_); }
  // The temporary stream is closed when the statement ends, so the next registry call sees the
  // whole text.
  void PutFileText(const std::string& text) const { std::ofstream(file_, std::ios::binary) << text; }

  // Missing keys on the way are made as well. The caller must close the result; after a failed
  // check it may be null.
  static HKEY Create(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  // The size counts the terminator: "abc" is stored as 8 bytes.
  static void SetText(HKEY key, const char16_t* name, std::u16string text) {
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              ERROR_SUCCESS);
  }
  // The type and the bytes need not fit each other, which lets the tests store malformed text and
  // short numbers.
  static void SetBytes(HKEY key, const char16_t* name, DWORD type, std::vector<BYTE> bytes) {
    EXPECT_EQ(RegSetValueEx(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  }
  // Asks for the size first and then for the data. A missing value gives nullopt, while a value
  // without data gives an empty vector, so the two can be told apart.
  static std::optional<std::vector<BYTE>> Query(HKEY key, const char16_t* name, DWORD* type = nullptr) {
    DWORD size = 0;
    if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    std::vector<BYTE> data(size);
    if (RegQueryValueEx(key, name, nullptr, type, data.data(), &size) != ERROR_SUCCESS) return std::nullopt;
    return data;
  }
  // Joins each pair of bytes, low byte first, and keeps the terminator, so callers compare with
  // strings of an explicit length that includes it. An odd last byte is dropped.
  static std::u16string TextOf(const std::vector<BYTE>& data) {
    std::u16string text(data.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
  }

  TemporaryFolder folder_{"registry"};
  // Uses folder_, so it must be declared after it.
  std::string file_ = (folder_.Path() / "registry.reg").string();
  std::optional<ScopedEnvironment> environment_;
  size_t handlesAtStart_ = 0;
};

constexpr const char16_t* kTabvineKey = u"Software\\Dravek\\Tabvine";

// The debug copy's reading: a four-byte buffer that starts as 0, whatever the value's type.
std::pair<LONG, DWORD> ReadSaveVinetab() {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, kTabvineKey, 0, KEY_READ, &key);
  if (opened != ERROR_SUCCESS) return {opened, 0};
  // Stays 0 if the read fails, so the pair then holds the error and 0.
  DWORD buffer = 0;
  DWORD size = sizeof buffer;
  const LONG read = RegQueryValueEx(key, u"SaveVinetab", nullptr, nullptr, reinterpret_cast<BYTE*>(&buffer), &size);
  RegCloseKey(key);
  return {read, buffer};
}

TEST_F(Registry, SaveVinetabIsReadAsFourBytesWhateverItsType) {
  struct Case {
    DWORD type;
    std::vector<BYTE> data;
    LONG result;
    DWORD buffer;
  };
  // Values of up to four bytes fill the buffer from its low end: the single byte 1 reads as 1, and
  // the text "1" as 0x31. Five or six bytes do not fit, and the buffer keeps its 0.
  const Case cases[] = {
      {REG_DWORD, {1, 0, 0, 0}, ERROR_SUCCESS, 1},          {REG_BINARY, {1}, ERROR_SUCCESS, 1},
      {REG_SZ, {'1', 0, 0, 0}, ERROR_SUCCESS, 0x31},        {REG_BINARY, {1, 0, 0, 0, 0}, ERROR_MORE_DATA, 0},
      {REG_SZ, {'1', 0, '0', 0, 0, 0}, ERROR_MORE_DATA, 0},
  };
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  for (const Case& c : cases) {
    SetBytes(key, u"SaveVinetab", c.type, c.data);
    EXPECT_EQ(ReadSaveVinetab(), std::make_pair(c.result, c.buffer)) << c.type << " of " << c.data.size();
  }
  // First the value is missing and then the whole key; the reader gets ERROR_FILE_NOT_FOUND for
  // both.
  RegDeleteValue(key, u"SaveVinetab");
  EXPECT_EQ(ReadSaveVinetab(), std::make_pair(ERROR_FILE_NOT_FOUND, DWORD{0}));
  RegCloseKey(key);
  RegDeleteTree(HKEY_CURRENT_USER, u"Software");
  EXPECT_EQ(ReadSaveVinetab(), std::make_pair(ERROR_FILE_NOT_FOUND, DWORD{0}));
}

TEST_F(Registry, AMissingFileIsAnEmptyRegistryAndReadingMakesNoFile) {
  // Not null at the start, which shows that a failed open clears the handle.
  HKEY key = reinterpret_cast<HKEY>(uintptr_t{1});
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kTabvineKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_FALSE(fs::exists(file_));
}

TEST_F(Registry, QueryReportsSizeAndTypeAndKeepsASmallBufferUntouched) {
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  SetText(key, u"Name", u"abc");
  DWORD type = 0;
  DWORD size = 0;
  ASSERT_EQ(RegQueryValueEx(key, u"Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);  // three UTF-16 units and the terminator

  // Filled with 9 so that a partial copy would show.
  BYTE small[4] = {9, 9, 9, 9};
  size = sizeof small;
  type = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Name", nullptr, &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::vector<BYTE>(small, small + 4), std::vector<BYTE>(4, 9));

  // A buffer without a size to say how long it is must be refused.
  EXPECT_EQ(RegQueryValueEx(key, u"Name", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(Registry, NamesAreFoundWithoutRegardToCase) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Caf\u00E9");
  SetText(key, u"Value", u"first");
  SetText(key, u"VALUE", u"second");  // the same value, keeping its first spelling
  RegCloseKey(key);

  // Differs in the case of a letter outside ASCII too, and ends in a backslash, which an open
  // accepts.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\CAF\u00C9\\", 0, KEY_READ, &key), ERROR_SUCCESS);
  // The length 7 takes in the terminator, which is part of the stored data.
  EXPECT_EQ(TextOf(*Query(key, u"value")), std::u16string(u"second\0", 7));
  RegCloseKey(key);
  EXPECT_NE(FileText().find("\"Value\"=\"second\""), std::string::npos) << FileText();
}

TEST_F(Registry, TheFileUsesTheExportFormat) {
  // Makes the parent keys too, and each gets a section of its own in the file.
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  SetBytes(key, u"SaveVinetab", REG_DWORD, {1, 0, 0, 0});
  SetText(key, nullptr, u"TabvineQx Class");
  SetText(key, u"Quoted", u"say \"hi\" C:\\dir \u00E9");
  SetBytes(key, u"Bytes", REG_BINARY, {0x01, 0xAB});
  // These values cannot be written as quoted text or as a dword without loss: text without its
  // terminator, with an odd byte or with a line break, and a number of one byte. They are written
  // as hex with the type in brackets, which keeps every byte.
  SetBytes(key, u"Unterminated", REG_SZ, {'a', 0});
  SetBytes(key, u"Odd", REG_SZ, {'a'});
  SetBytes(key, u"WithNewline", REG_SZ, {'a', 0, '\n', 0, 0, 0});
  SetBytes(key, u"Short", REG_DWORD, {7});
  SetBytes(key, u"Multi", 7, {'a', 0, 0, 0, 0, 0});
  RegCloseKey(key);
  // A key without values still needs its section, or it would be lost at the next reading.
  RegCloseKey(Create(HKEY_CLASSES_ROOT, u"Empty"));

  // The values stand in the order they were set. Quotes and backslashes in text are escaped, and
  // the accented letter is written as UTF-8.
  EXPECT_EQ(FileText(),
            "Windows Registry Editor Version 5.00\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Dravek]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Dravek\\Tabvine]\n"
            "\"SaveVinetab\"=dword:00000001\n"
            "@=\"TabvineQx Class\"\n"
            "\"Quoted\"=\"say \\\"hi\\\" C:\\\\dir \xC3\xA9\"\n"
            "\"Bytes\"=hex:01,ab\n"
            "\"Unterminated\"=hex(1):61,00\n"
            "\"Odd\"=hex(1):61\n"
            "\"WithNewline\"=hex(1):61,00,0a,00,00,00\n"
            "\"Short\"=hex(4):07\n"
            "\"Multi\"=hex(7):61,00,00,00,00,00\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Empty]\n\n");
}

TEST_F(Registry, EveryValueReadsBackAsItWasSet) {
  // Chosen for what is easily lost on the way through a text file: a character of two units, half
  // of such a pair, which UTF-8 cannot hold, values without data, and a type without a form of its
  // own.
  const std::vector<std::pair<DWORD, std::vector<BYTE>>> values = {
      {REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
      {REG_SZ, {'x', 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0}},  // a surrogate pair
      {REG_SZ, {0x00, 0xD8, 0, 0}},  // an unpaired half
      {REG_SZ, {}},
      {REG_BINARY, {}},
      {REG_BINARY, {0, 0xFF, 0x10}},
      {11, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  // Names the values v0, v1 and so on. One digit is enough for ten of them.
  const auto name = [](size_t i) { return u"v" + std::u16string(1, static_cast<char16_t>(u'0' + i)); };
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  // All are set before the first is read, so a write that spoiled an earlier value would be
  // noticed.
  for (size_t i = 0; i < values.size(); ++i) SetBytes(key, name(i).c_str(), values[i].first, values[i].second);
  for (size_t i = 0; i < values.size(); ++i) {
    DWORD type = 0;
    const std::optional<std::vector<BYTE>> data = Query(key, name(i).c_str(), &type);
    ASSERT_TRUE(data) << i;
    EXPECT_EQ(type, values[i].first) << i;
    EXPECT_EQ(*data, values[i].second) << i;
  }
  RegCloseKey(key);
}

TEST_F(Registry, AFileThatDoesNotParseInPlacesKeepsItsGoodLines) {
  // Good and bad lines are mixed. The dword of nine digits, the hex with "zz", the open quote and
  // the garbage must each cost only their own line. A value below a section that cannot be used is
  // dropped and must not land in the section before. The last section, spelt in lower case, adds
  // to the key that is already there.
  PutFileText(
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\Dravek\\Tabvine]\r\n"
      "\"SaveVinetab\"=dword:00000001\r\n"
      "\"Broken\"=dword:123456789\r\n"
      "\"AlsoBroken\"=hex:1,zz\r\n"
      "garbage line \xFF\xFE\r\n"
      "\"Wrapped\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "  \"Indented\" = \"ok\"\r\n"
      "\"Unclosed\"=\"text\r\n"
      "[HKEY_LOCAL_MACHINE\\Software]\r\n"
      "\"Elsewhere\"=dword:00000002\r\n"
      "[HKEY_CURRENT_USER\\Bad\\\\Path]\r\n"
      "\"Lost\"=dword:00000003\r\n"
      "[-HKEY_CURRENT_USER\\Software\\Gone]\r\n"
      "[HKEY_CURRENT_USER\\Software\\Dravek\\Tabvine\r\n"
      "\"NoSection\"=dword:00000004\r\n"
      "[hkey_current_user\\software\\dravek\\tabvine]\r\n"
      "@=\"merged\"\r\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kTabvineKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, u"SaveVinetab"), (std::vector<BYTE>{1, 0, 0, 0}));
  // The backslash at the line's end carries the hex on to the next line, so the value has four
  // bytes.
  EXPECT_EQ(Query(key, u"Wrapped"), (std::vector<BYTE>{1, 2, 3, 4}));
  EXPECT_EQ(TextOf(*Query(key, u"Indented")), std::u16string(u"ok\0", 3));
  EXPECT_EQ(TextOf(*Query(key, nullptr)), std::u16string(u"merged\0", 7));
  for (const char16_t* lost : {u"Broken", u"AlsoBroken", u"Unclosed", u"NoSection", u"Lost"}) {
    EXPECT_EQ(Query(key, lost), std::nullopt);
  }
  RegCloseKey(key);
  // The path is bad at its second step, and its good first step must not be made either.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Bad", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, ArbitraryBytesInTheFileNeverBreakIt) {
  // Pieces of the file format itself, so the noise often comes close to brackets, quotes, hex and
  // escapes that parse.
  constexpr std::string_view alphabet = "[]\\\"=@:,hexdword(0)1a\n\r\xC3\xA9 \xFF";
  std::string noise;
  // A fixed start gives the same noise on every run, so a failure can be repeated.
  unsigned state = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps by definition. The next line uses the upper bits, since the low
    // bits of such a generator repeat after a few steps.
    state = state * 1103515245 + 12345;
    noise += alphabet[(state >> 16) % alphabet.size()];
  }
  PutFileText("[HKEY_CURRENT_USER\\Kept]\n\"Value\"=dword:00000005\n" + noise);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Kept", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  EXPECT_TRUE(Query(key, u"Value"));
  SetText(key, u"After", u"written");  // what was read is written back in good form
  EXPECT_TRUE(Query(key, u"After"));
  RegCloseKey(key);
}

TEST_F(Registry, CreateReportsWhetherItMadeTheKey) {
  DWORD disposition = 0;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u"A\\B", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(key);
  // Only the case differs from the first call, so this must open the same key.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u"a\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);
}

TEST_F(Registry, BadPathsAndHandlesAreRefused) {
  HKEY key = nullptr;
  for (const char16_t* path : {u"\\Leading", u"Double\\\\Step", u"Control\tChar"}) {
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_BAD_PATHNAME);
    EXPECT_EQ(key, nullptr);
  }
  std::u16string deep = u"k";
  // 601 keys deep, more than a path may have.
  for (int i = 0; i < 600; ++i) deep += u"\\k";
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, deep.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_BAD_PATHNAME);

  // Never handed out, so it must be looked up and refused, not followed as a pointer.
  const HKEY bogus = reinterpret_cast<HKEY>(uintptr_t{0x1234});
  EXPECT_EQ(RegOpenKeyEx(bogus, u"x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(bogus), ERROR_INVALID_HANDLE);
  // Closing a root key succeeds and does nothing: the root is used again just below.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  key = Create(HKEY_CURRENT_USER, u"Closed");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // A second close must be noticed, so a closed handle may not be treated as if it were still
  // open.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Closed", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);

  key = Create(HKEY_CURRENT_USER, u"Closed");
  const std::u16string withTab = u"tab\there";
  // No data and size 0 are in order, so the tab in the name is what gets refused.
  EXPECT_EQ(RegSetValueEx(key, withTab.c_str(), 0, REG_BINARY, nullptr, 0), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(Registry, HandlesCarryTheirAccess) {
  // The key must exist first, because RegOpenKeyEx does not make one.
  RegCloseKey(Create(HKEY_CURRENT_USER, kTabvineKey));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kTabvineKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  const BYTE one = 1;
  EXPECT_EQ(RegSetValueEx(key, u"SaveVinetab", 0, REG_BINARY, &one, 1), ERROR_ACCESS_DENIED);
  // The value was never written, so this answer also shows that access is checked before the value
  // is looked for.
  EXPECT_EQ(RegDeleteValue(key, u"SaveVinetab"), ERROR_ACCESS_DENIED);
  RegCloseKey(key);
  // The right to set values brings neither the right to read them nor the right to make subkeys.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kTabvineKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, u"SaveVinetab", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"SaveVinetab", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, u"Sub", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(sub, nullptr);
  RegCloseKey(key);
}

TEST_F(Registry, AKeyDeletedBehindAnOpenHandle) {
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, u"Software\\Dravek"), ERROR_SUCCESS);
  const BYTE one = 1;
  // The handle itself is still good, hence ERROR_KEY_DELETED and not ERROR_INVALID_HANDLE. It must
  // still be closed, and that succeeds.
  EXPECT_EQ(RegSetValueEx(key, u"SaveVinetab", 0, REG_BINARY, &one, 1), ERROR_KEY_DELETED);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"SaveVinetab", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, RegistrationTreesAreWrittenAndRemoved) {
  const char16_t* clsid = u"CLSID\\{11111111-2222-3333-4444-555555555555}";
  HKEY key = Create(HKEY_CLASSES_ROOT, clsid);
  SetText(key, nullptr, u"TabvineQx Class");
  // A path may start at an open key as well as at a root.
  HKEY server = Create(key, u"InprocServer32");
  SetText(server, u"ThreadingModel", u"Apartment");
  RegCloseKey(server);
  RegCloseKey(Create(key, u"Programmable"));
  RegCloseKey(key);

  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, clsid), ERROR_ACCESS_DENIED);  // it has subkeys
  // Programmable has nothing below it, so a plain delete is enough.
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u"CLSID\\{11111111-2222-3333-4444-555555555555}\\Programmable"),
            ERROR_SUCCESS);
  // InprocServer32 is still there, so this removes a key that has a subkey, which RegDeleteKey
  // refused above.
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, clsid), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, clsid), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);

  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &key), ERROR_SUCCESS);  // the parent stays
  WCHAR name[64];
  EXPECT_EQ(RegEnumKey(key, 0, name, 64), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(Registry, DeleteTreeWithoutASubkeyEmptiesTheKeyItself) {
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  SetText(key, u"Value", u"x");
  RegCloseKey(Create(key, u"Child"));
  // A null subkey means the key itself: its values and subkeys go, but the key stays, so the
  // handle works in the checks below.
  EXPECT_EQ(RegDeleteTree(key, nullptr), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key, u"Value", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  WCHAR name[8];
  EXPECT_EQ(RegEnumKey(key, 0, name, 8), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(Registry, SubkeysAreEnumeratedByNameWithoutCase) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Parent");
  // Made out of order and with mixed case: sorting by character code would put "beta" after
  // "Gamma".
  for (const char16_t* child : {u"beta", u"Alpha", u"Gamma"}) RegCloseKey(Create(key, child));
  WCHAR name[16];
  std::vector<std::u16string> seen;
  // Ends at the first call that does not succeed, normally ERROR_NO_MORE_ITEMS after the last
  // subkey.
  for (DWORD i = 0; RegEnumKey(key, i, name, 16) == ERROR_SUCCESS; ++i) seen.emplace_back(name);
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Alpha", u"beta", u"Gamma"}));
  EXPECT_EQ(RegEnumKey(key, 0, name, 5), ERROR_MORE_DATA);  // "Alpha" and its NUL need 6
  EXPECT_EQ(RegEnumKey(key, 0, name, 6), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(Registry, WritesAreAtomicAndLeaveNothingBeside) {
  HKEY key = Create(HKEY_CURRENT_USER, kTabvineKey);
  // Each call changes the value and so the file. A temporary file left by any of them would show
  // up in the listing of the folder.
  for (int i = 0; i < 5; ++i) SetText(key, u"Value", std::u16string(static_cast<size_t>(i) + 1, u'x'));
  RegCloseKey(key);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"registry.reg"});
}

TEST_F(Registry, AFileThatCannotBeReadIsNeverWrittenOver) {
  fs::create_directory(file_);  // a folder in the file's place cannot be read as text
  HKEY key = nullptr;
  // Reading fails here, and making a key would mean writing the file, so the call must fail
  // instead of replacing what stands there.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(file_));
}

// A FIFO without a writer, an endless device and a file past the size bound read at once as an
// empty registry, and nothing is written in their place.
TEST_F(Registry, OnlyARegularFileWithinTheBoundIsRead) {
  // Opening a FIFO to read normally waits for a writer, so a reader that did not check the file's
  // kind would hang the test here.
  const std::string fifo = (folder_.Path() / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string large = (folder_.Path() / "large.reg").string();
  { std::ofstream(large) << "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software]\r\n"; }
  // The file starts with a good header and section, so its size alone rules it out: one byte past
  // the bound.
  fs::resize_file(large, kMaxRegistryFileBytes + 1);  // sparse: costs no room on the disk
  for (const std::string& path : {fifo, std::string("/dev/zero"), large}) {
    // Lasts for one round; its end puts the fixture's path back before the next.
    ScopedEnvironment inside("TABVINE_REGISTRY", path.c_str());
    EXPECT_EQ(ReadSaveVinetab(), std::make_pair(ERROR_FILE_NOT_FOUND, DWORD{0})) << path;
    HKEY key = nullptr;
    // The same path that reads as empty must refuse a change, or the write would replace the file
    // that could not be read.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED)
        << path;
    EXPECT_EQ(key, nullptr);
  }
  // The FIFO is still a FIFO and the large file has kept its size, so neither was replaced.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(fs::file_size(large), kMaxRegistryFileBytes + 1);
}

TEST_F(Registry, AFileThatCannotBeWrittenFailsTheChange) {
  const std::string blocked = (folder_.Path() / "plain").string();
  std::ofstream(blocked) << "a file where a folder should be";
  // The path runs through a plain file, so its folder cannot be made. The temporary string lives
  // until the constructor has copied it into the environment.
  ScopedEnvironment inside("TABVINE_REGISTRY", (blocked + "/registry.reg").c_str());
  HKEY key = nullptr;
  // The missing file reads as an empty registry, so the error comes from saving. It must reach the
  // caller, and no handle may be given out for a key that was not saved.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(key, nullptr);
}

TEST_F(Registry, TheFileIsFoundThroughTheEnvironment) {
  EXPECT_EQ(RegistryFilePath(), file_);
  // The override comes first. Without it the folder in XDG_CONFIG_HOME is used, and without that
  // .config below HOME.
  ScopedEnvironment noOverride("TABVINE_REGISTRY", nullptr);
  {
    ScopedEnvironment config("XDG_CONFIG_HOME", "/config");
    EXPECT_EQ(RegistryFilePath(), "/config/tabvine/registry.reg");
  }
  ScopedEnvironment noConfig("XDG_CONFIG_HOME", nullptr);
  ScopedEnvironment home("HOME", "/home/user");
  EXPECT_EQ(RegistryFilePath(), "/home/user/.config/tabvine/registry.reg");
}

TEST_F(Registry, MissingFoldersAreMadeForTheFile) {
  const std::string nested = (folder_.Path() / "a" / "b" / "registry.reg").string();
  // Neither a nor b exists yet; the first write must make both.
  ScopedEnvironment inside("TABVINE_REGISTRY", nested.c_str());
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Made"));
  EXPECT_TRUE(fs::exists(nested));
}

}  // namespace
