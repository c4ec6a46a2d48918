#include "platform/registry/registry_script.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/registry/registry.h"

namespace {

struct ScriptError {
  std::u16string message;
};

enum class KeyFlag { Plain, NoRemove, ForceRemove, Delete };

struct ScriptValue {
  std::u16string name;  // empty for the default value
  DWORD type = REG_SZ;
  std::vector<BYTE> data;
};

struct ScriptKey {
  KeyFlag flag = KeyFlag::Plain;
  std::u16string name;
  std::optional<ScriptValue> defaultValue;
  std::vector<ScriptValue> values;
  std::vector<ScriptKey> subkeys;
};

struct ScriptRoot {
  bool classesRoot = true;
  std::vector<ScriptKey> keys;
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool SameWord(std::u16string_view a, std::u16string_view b) { return FoldRegistryName(a) == FoldRegistryName(b); }

// Reads the script's tokens: braces, "=", bare words and quoted texts. Markers are put in place
// as each word or text is read.
class ScriptReader {
 public:
  ScriptReader(std::u16string_view script, const RegistryReplacements& replacements)
      : text_(script), replacements_(replacements) {}

  bool AtEnd() {
    SkipBlanks();
    return position_ == text_.size();
  }

  // A "{" that opens a block, or "}" / "=": single-character tokens.
  bool Take(char16_t token) {
    SkipBlanks();
    if (position_ == text_.size() || text_[position_] != token) return false;
    if (token == u'{' && !EndsToken(position_ + 1)) return false;
    ++position_;
    return true;
  }

  // A name or a text: a quoted text or a bare word, with markers put in place.
  std::u16string Word() {
    SkipBlanks();
    if (position_ == text_.size()) Fail(u"the script ends where a name is expected");
    if (text_[position_] == u'\'') return Replaced(Quoted());
    const size_t start = position_;
    while (position_ < text_.size() && !IsBlank(text_[position_]) && text_[position_] != u'=' &&
           text_[position_] != u'\'')
      ++position_;
    if (position_ == start) Fail(u"a name is expected");
    return Replaced(text_.substr(start, position_ - start));
  }

  // The next bare word without taking it, for the keywords.
  std::u16string_view PeekWord() {
    SkipBlanks();
    size_t end = position_;
    while (end < text_.size() && !IsBlank(text_[end]) && text_[end] != u'=') ++end;
    return text_.substr(position_, end - position_);
  }
  void SkipWord() { position_ += PeekWord().size(); }

  [[noreturn]] void Fail(std::u16string_view what) const {
    size_t line = 1;
    for (size_t i = 0; i < position_ && i < text_.size(); ++i)
      if (text_[i] == u'\n') ++line;
    const std::string number = std::to_string(line);
    throw ScriptError{std::u16string(what) + u" (line " + std::u16string(number.begin(), number.end()) + u")"};
  }

 private:
  void SkipBlanks() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
  }
  bool EndsToken(size_t next) const { return next == text_.size() || IsBlank(text_[next]); }

  std::u16string Quoted() {
    std::u16string raw;
    ++position_;
    while (true) {
      if (position_ == text_.size()) Fail(u"a quoted text is not closed");
      const char16_t c = text_[position_++];
      if (c != u'\'') {
        raw += c;
      } else if (position_ < text_.size() && text_[position_] == u'\'') {
        raw += u'\'';
        ++position_;
      } else {
        return raw;
      }
    }
  }

  std::u16string Replaced(std::u16string_view raw) const {
    std::u16string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != u'%') {
        out += raw[i];
        continue;
      }
      const size_t close = raw.find(u'%', i + 1);
      if (close == std::u16string_view::npos) Fail(u"a marker is not closed");
      const std::u16string name(raw.substr(i + 1, close - i - 1));
      if (name.empty()) {
        out += u'%';
      } else {
        const auto found = replacements_.find(name);
        if (found == replacements_.end()) Fail(u"the marker %" + name + u"% has no replacement");
        out += found->second;
      }
      i = close;
    }
    return out;
  }

  std::u16string_view text_;
  const RegistryReplacements& replacements_;
  size_t position_ = 0;
};

std::vector<BYTE> TextData(std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * sizeof(char16_t), 0);
  std::memcpy(data.data(), text.data(), text.size() * sizeof(char16_t));
  return data;
}

std::optional<DWORD> Number(std::u16string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.size() > 10) return std::nullopt;
  unsigned long long value = 0;
  for (char16_t c : text) {
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
  }
  if (value > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<DWORD>(value);
}

// "s 'text'" or "d number", after the "=".
ScriptValue ReadValueData(ScriptReader& reader, std::u16string name) {
  const std::u16string type = reader.Word();
  const std::u16string text = reader.Word();
  ScriptValue value{std::move(name), REG_SZ, {}};
  if (SameWord(type, u"s")) {
    value.data = TextData(text);
  } else if (SameWord(type, u"d")) {
    const std::optional<DWORD> number = Number(text);
    if (!number) reader.Fail(u"\"" + text + u"\" is not a 32-bit number");
    value.type = REG_DWORD;
    value.data.resize(sizeof(DWORD));
    std::memcpy(value.data.data(), &*number, sizeof(DWORD));
  } else {
    reader.Fail(u"the value type \"" + type + u"\" is not s or d");
  }
  return value;
}

void CheckName(ScriptReader& reader, std::u16string_view name) {
  if (!FitsRegistryText(name)) reader.Fail(u"a name holds a character the registry cannot keep");
}

ScriptKey ReadKey(ScriptReader& reader, size_t depth);

// The subkeys and values in braces after a key, when there are any.
void ReadBlock(ScriptReader& reader, ScriptKey& key, size_t depth) {
  if (!reader.Take(u'{')) return;
  while (!reader.Take(u'}')) {
    if (reader.AtEnd()) reader.Fail(u"a block is not closed");
    if (SameWord(reader.PeekWord(), u"val")) {
      reader.SkipWord();
      std::u16string name = reader.Word();
      CheckName(reader, name);
      if (!reader.Take(u'=')) reader.Fail(u"a value needs \"=\"");
      key.values.push_back(ReadValueData(reader, std::move(name)));
    } else {
      key.subkeys.push_back(ReadKey(reader, depth + 1));
    }
  }
}

ScriptKey ReadKey(ScriptReader& reader, size_t depth) {
  if (depth > kMaxRegistryDepth) reader.Fail(u"keys nest too deep");
  ScriptKey key;
  const std::u16string_view first = reader.PeekWord();
  for (auto [word, flag] : {std::pair{u"NoRemove", KeyFlag::NoRemove}, std::pair{u"ForceRemove", KeyFlag::ForceRemove},
                            std::pair{u"Delete", KeyFlag::Delete}}) {
    if (SameWord(first, word)) {
      key.flag = flag;
      reader.SkipWord();
      break;
    }
  }
  key.name = reader.Word();
  if (key.name.empty() || key.name.find(u'\\') != std::u16string::npos) reader.Fail(u"a key name is empty or holds \\");
  CheckName(reader, key.name);
  if (reader.Take(u'=')) key.defaultValue = ReadValueData(reader, u"");
  ReadBlock(reader, key, depth);
  return key;
}

std::vector<ScriptRoot> ReadScript(std::u16string_view script, const RegistryReplacements& replacements) {
  ScriptReader reader(script, replacements);
  std::vector<ScriptRoot> roots;
  while (!reader.AtEnd()) {
    const std::u16string name = reader.Word();
    ScriptRoot root;
    if (SameWord(name, u"HKCR") || SameWord(name, u"HKEY_CLASSES_ROOT"))
      root.classesRoot = true;
    else if (SameWord(name, u"HKCU") || SameWord(name, u"HKEY_CURRENT_USER"))
      root.classesRoot = false;
    else
      reader.Fail(u"\"" + name + u"\" is not a root key");
    if (!reader.Take(u'{')) reader.Fail(u"a root needs its keys in braces");
    while (!reader.Take(u'}')) {
      if (reader.AtEnd()) reader.Fail(u"a block is not closed");
      root.keys.push_back(ReadKey(reader, 1));
    }
    roots.push_back(std::move(root));
  }
  return roots;
}

void Register(const ScriptKey& key, RegistryKey& parent) {
  if (key.flag == KeyFlag::Delete) {
    parent.RemoveSubkey(key.name);
    return;
  }
  if (key.flag == KeyFlag::ForceRemove) parent.RemoveSubkey(key.name);
  RegistryKey& made = parent.CreateSubkey(key.name);
  if (key.defaultValue) made.SetValue({u"", key.defaultValue->type, key.defaultValue->data});
  for (const ScriptValue& value : key.values) made.SetValue({value.name, value.type, value.data});
  for (const ScriptKey& subkey : key.subkeys) Register(subkey, made);
}

void Unregister(const ScriptKey& key, RegistryKey& parent) {
  RegistryKey* existing = parent.Subkey(key.name);
  if (!existing) return;
  if (key.flag == KeyFlag::Delete || key.flag == KeyFlag::ForceRemove) {
    parent.RemoveSubkey(key.name);
    return;
  }
  for (const ScriptKey& subkey : key.subkeys) Unregister(subkey, *existing);
  if (key.flag == KeyFlag::NoRemove) return;
  for (const ScriptValue& value : key.values) existing->RemoveValue(value.name);
  if (!existing->HasSubkeys()) parent.RemoveSubkey(key.name);
}

}  // namespace

RegistryScriptResult RunRegistryScript(std::u16string_view script, const RegistryReplacements& replacements,
                                       RegistryScriptAction action, RegistryHives& hives) {
  std::vector<ScriptRoot> roots;
  try {
    roots = ReadScript(script, replacements);
  } catch (const ScriptError& error) {
    return {E_INVALIDARG, error.message};
  }
  for (const ScriptRoot& root : roots) {
    RegistryKey& top = root.classesRoot ? hives.classesRoot : hives.currentUser;
    for (const ScriptKey& key : root.keys)
      action == RegistryScriptAction::Register ? Register(key, top) : Unregister(key, top);
  }
  return {};
}
