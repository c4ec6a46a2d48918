// Bad content never crashes, hangs or leaks the control. Seeded mutations of the example
// workpaper and of the content files go through SetContent on an activated control; the user
// then types, deletes, toggles, collapses and draws a little, and the host reads ChangedContent.
// Whatever the load answered, the original content then loads again and shows exactly the grid
// it shows on a fresh control. The live-object check of the test main sees any COM object or
// BSTR left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/crt/utf8.h"
#include "robustness/content_seeds.h"
#include "robustness/mutation_random.h"
#include "robustness/user_session.h"
#include "support/activated_control.h"
#include "support/capture.h"
#include "support/com_testing.h"

namespace {

using Clock = std::chrono::steady_clock;

// A round takes well under a second, also under the sanitizers; one that takes this long
// would leave its host hanging.
constexpr auto kHangBound = std::chrono::seconds(30);

// Lists the elements in document order with a stack of its own instead of recursion, since
// DeepNesting can build trees of more than 20,000 levels. The mutators pick from this list; its
// handles point into the document, so each mutator gathers them afresh, as an earlier one may have
// removed nodes.
std::vector<pugi::xml_node> Elements(const pugi::xml_document& document) {
  std::vector<pugi::xml_node> elements;
  std::vector<pugi::xml_node> pending{document};
  while (!pending.empty()) {
    const pugi::xml_node node = pending.back();
    pending.pop_back();
    if (node.type() == pugi::node_element) elements.push_back(node);
    // Children go on the stack last to first, so the first is popped first and its whole subtree
    // is listed before its next sibling.
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling()) pending.push_back(child);
  }
  return elements;
}

// Walks up from inner through its parents. A node encloses itself, so equal arguments answer true.
bool Encloses(pugi::xml_node outer, pugi::xml_node inner) {
  for (pugi::xml_node node = inner; node; node = node.parent())
    if (node == outer) return true;
  return false;
}

// Elements of one of the names, or all of them when none has such a name.
std::vector<pugi::xml_node> ElementsNamed(const pugi::xml_document& document,
                                          std::initializer_list<const char*> names) {
  const std::vector<pugi::xml_node> all = Elements(document);
  std::vector<pugi::xml_node> named;
  for (pugi::xml_node element : all)
    for (const char* name : names)
      if (std::string_view(element.name()) == name) named.push_back(element);
  // The result is empty only when the document has no element at all, so callers may pick from it
  // as long as Mutated's check for elements holds.
  return named.empty() ? all : named;
}

// --- Mutations of the tree ---

void DropElement(pugi::xml_document& document, MutationRandom& random) {
  // The pick may be the root element, which leaves the document without elements; Mutated checks
  // for that before it applies another mutation.
  pugi::xml_node element = random.Pick(Elements(document));
  element.parent().remove_child(element);
}

// Once, or many times over for a huge count of columns, rows or cells.
void DuplicateElement(pugi::xml_document& document, MutationRandom& random) {
  pugi::xml_node element = random.Pick(Elements(document));
  // Between 1 and 2000 copies in the large case, as Below(2000) ends at 1999.
  const int copies = random.Chance(4) ? 1 + static_cast<int>(random.Below(2000)) : 1;
  // Each copy is taken from the one original with all its descendants, so the number grows by one
  // per pass and does not double. A copied root gives a text with several root elements.
  for (int i = 0; i < copies; ++i) element.parent().insert_copy_after(element, element);
}

void SwapElements(pugi::xml_document& document, MutationRandom& random) {
  const std::vector<pugi::xml_node> elements = Elements(document);
  const pugi::xml_node a = random.Pick(elements);
  const pugi::xml_node b = random.Pick(elements);
  // Also covers a and b being the same element. If one held the other, removing the outer one
  // would destroy the inner one too, and the last removal would work on a dead handle.
  if (Encloses(a, b) || Encloses(b, a)) return;
  // Both copies are placed before either original goes, because the originals mark the places.
  // Siblings a, b become a, b', b, a' and, after the removals, b', a'.
  a.parent().insert_copy_after(b, a);
  b.parent().insert_copy_after(a, b);
  a.parent().remove_child(a);
  b.parent().remove_child(b);
}

constexpr const char* kNumberAttributes[] = {
    "NC", "NR", "N", "R", "C", "DE", "L", "W", "FC", "TS", "AutoSelectRow1", "AutoSelectCol2"};
// Values at and just past integer limits, such as 2147483647 and 2147483648 for 32 bits, or
// -32769, one below the 16-bit range. 4294967296 becomes 0 if cut to 32 bits. Others overflow any
// integer, have a fraction or exponent, carry blanks and a sign, or are no number at all.
constexpr const char* kAbsurdNumbers[] = {
    "-1",     "-2147483648", "2147483647", "2147483648", "99999999999", "-99999999999", "4294967296", "1e308",
    "-1e308", "NaN",         "-0",         "",           " ",           "abc",          "0x7fffffff", "65536",
    "32767",  "-32769",      "1.5",        "  +12",      "5000",        "9999",         "100000",     "1000001"};

void AbsurdNumber(pugi::xml_document& document, MutationRandom& random) {
  pugi::xml_node element = random.Pick(Elements(document));
  const char* name = random.Pick(kNumberAttributes);
  // Either one of the element's own attributes is overwritten, whatever it holds, or a name from
  // the list is used, also on elements that do not normally carry it.
  if (random.Chance(2) && element.first_attribute()) {
    std::vector<pugi::xml_attribute> attributes;
    for (pugi::xml_attribute attribute : element.attributes()) attributes.push_back(attribute);
    // The name's characters belong to the document, not to the vector, so the pointer outlives
    // this block.
    name = random.Pick(attributes).name();
  }
  pugi::xml_attribute attribute = element.attribute(name);
  // Appended only when missing: a second attribute of the same name would make the text
  // ill-formed, and the load would then test the parser instead of the number.
  if (!attribute) attribute = element.append_attribute(name);
  attribute.set_value(random.Pick(kAbsurdNumbers));
}

void DeepNesting(pugi::xml_document& document, MutationRandom& random) {
  constexpr const char* kNames[] = {"G", "O", "Cols", "C", "Rows", "R", "Cells", "CL", "FI", "L", "CD", "HL", "x"};
  pugi::xml_node node = random.Pick(Elements(document));
  // Mostly within the parser's depth limit, sometimes far beyond it.
  const size_t depth = random.Chance(4) ? 1000 + random.Below(20000) : 10 + random.Below(990);
  // One name all the way down, or a mix (where C and R elements at any depth count as columns
  // and rows).
  const bool mixed = random.Chance(4);
  const char* name = random.Pick(kNames);
  // Moving on to the new child each time makes one chain, not a row of siblings. The depth is 10
  // to 999 or 1000 to 20,999.
  for (size_t i = 0; i < depth; ++i) node = node.append_child(mixed ? random.Pick(kNames) : name);
}

std::string Repeated(std::string_view part, size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i) text += part;
  return text;
}

// Builds formulas from 500 to 5499 repeats of one piece, except for the run of zeros. Some are
// flat chains of operators, others nest parentheses as deep as they are long. With n = 2, the
// first case gives "1+1+1" and the second "((1))".
std::string LongFormula(MutationRandom& random) {
  const size_t n = 500 + random.Below(5000);
  switch (random.Below(8)) {
    case 0:
      return Repeated("1+", n) + "1";
    case 1:
      return Repeated("(", n) + "1" + Repeated(")", n);
    case 2:
      return Repeated("CELL(0,0)*", n) + "2";
    case 3:
      // Nests on the right: with n = 2 it gives "(CELL(1,1)+(CELL(1,1)+0))", with as many closing
      // parentheses as opening ones.
      return Repeated("(CELL(1,1)+", n) + "0" + Repeated(")", n);
    case 4:
      // 1000 to 1099 leading zeros: the number has very many digits but its value is still 1.
      return "ROW(" + Repeated("0", 1000 + random.Below(100)) + "1)";
    case 5:
      return Repeated("99999999999999999999*", n) + "99999999999999999999";
    case 6:
      return Repeated("SUM(R0:3)/", n) + "7";
    default:
      return Repeated(" ", n) + "1";
  }
}

// Formulas that the language refuses or that push its limits.
std::string OddFormula(MutationRandom& random) {
  constexpr const char* kFormulas[] = {"((((((",
                                       "))))))",
                                       "(()",
                                       "CELL(",
                                       "SUM(R",
                                       "-",
                                       "--1",
                                       "1--",
                                       "()()",
                                       "CELL(1,)",
                                       "CELL(,)",
                                       "SUM(:)",
                                       "SUM(C:)",
                                       "SUM(0:99999999999)",
                                       "SUM(C2147483647:1)",
                                       "SUM(R2147483646:2)",
                                       "ROW(2147483648)",
                                       "COL(-1)",
                                       "CELL(99999999999,99999999999)",
                                       "1/0",
                                       "0/0",
                                       "1e308*1e308",
                                       "CLEAR",
                                       "clear",
                                       "row(0)",
                                       "SUM(0:2147483647)",
                                       "(((1)))+",
                                       "+",
                                       "*",
                                       "/",
                                       ")",
                                       "(1))",
                                       "SUM()",
                                       "ROW()"};
  if (random.Chance(3)) {
    // The letters are those of the formula words in the list above, so a random string of 1 to 40
    // characters can come close to a real formula.
    constexpr std::string_view kAlphabet = "()+-*/0123456789CELROWSUM,: .";
    std::string formula;
    const size_t length = 1 + random.Below(40);
    for (size_t i = 0; i < length; ++i) formula += kAlphabet[random.Below(kAlphabet.size())];
    return formula;
  }
  return random.Pick(kFormulas);
}

// Overwrites M or adds it, so an element never ends up with two. pugixml copies the characters, so
// a temporary string may be passed.
void SetFormula(pugi::xml_node element, const std::string& formula) {
  pugi::xml_attribute m = element.attribute("M");
  if (!m) m = element.append_attribute("M");
  m.set_value(formula.c_str());
}

// Without a CL, C or R in the content, the formula lands on any other element.
void LongFormulas(pugi::xml_document& document, MutationRandom& random) {
  SetFormula(random.Pick(ElementsNamed(document, {"CL", "C", "R"})), LongFormula(random));
}

void OddFormulas(pugi::xml_document& document, MutationRandom& random) {
  SetFormula(random.Pick(ElementsNamed(document, {"CL", "C", "R"})), OddFormula(random));
}

// A ring of cells, each referring to the next, the last to the first; or a column or row
// formula whose SUM covers its own cells.
void FormulaCycle(pugi::xml_document& document, MutationRandom& random) {
  if (random.Chance(3)) {
    pugi::xml_node element = random.Pick(ElementsNamed(document, {"C", "R"}));
    // When the content has neither C nor R, the pick can be any element, which then gets the row
    // form.
    const bool column = std::string_view(element.name()) == "C";
    SetFormula(element, std::string("SUM(0:") + (column ? "2" : "3") + ")");
    return;
  }
  const std::vector<pugi::xml_node> cells = ElementsNamed(document, {"CL"});
  std::vector<pugi::xml_node> ring;
  // A ring of 1 to 12 cells, and no longer than the number of cells there are. The argument of
  // Below is at least 1, since the document still has an element.
  const size_t length = 1 + random.Below(std::min<size_t>(cells.size(), 12));
  // The same cell may be picked twice. Its later formula then replaces the earlier one, and the
  // ring gets shorter or has cells leading into it.
  for (size_t i = 0; i < length; ++i) ring.push_back(random.Pick(cells));
  for (size_t i = 0; i < ring.size(); ++i) {
    // The remainder closes the ring: with three cells, 0 refers to 1, 1 to 2 and 2 to 0. A single
    // cell refers to itself.
    const pugi::xml_node next = ring[(i + 1) % ring.size()];
    // An attribute that is missing reads as an empty string, so such a cell is referred to as
    // "CELL(,)".
    const std::string reference =
        std::string("CELL(") + next.attribute("R").value() + "," + next.attribute("C").value() + ")";
    SetFormula(ring[i], random.Chance(2) ? reference : reference + "+1");
  }
}

// Repeats one part until the text has at least 10,000 bytes: "Long label " has 11, so 910 repeats
// give 10,010. The two-byte last part gives 10,000 bytes but only 5000 characters.
std::string LongText(MutationRandom& random) {
  constexpr std::string_view kParts[] = {"x", "\n", "Long label ", "&", " ", "\t", "\xC3\xA9"};
  std::string text;
  const std::string_view part = random.Pick(kParts);
  while (text.size() < 10000) text += part;
  return text;
}

// A 10,000-character value, formula, label, choice or link.
void LongTexts(pugi::xml_document& document, MutationRandom& random) {
  pugi::xml_node element = random.Pick(Elements(document));
  const std::string text = LongText(random);
  if (random.Chance(2)) {
    constexpr const char* kNames[] = {"V", "M", "EM", "T", "L", "O", "M0", "D", "A", "FA", "BC"};
    const char* name = random.Pick(kNames);
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(text.c_str());
  } else {
    // The text goes in as a node, not as markup: pugixml escapes "&" when it saves, so the text
    // stays well-formed.
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
}

// --- Mutations of the text ---

void Truncate(std::u16string& text, MutationRandom& random) { text.resize(random.Below(text.size() + 1)); }

void FlipCharacters(std::u16string& text, MutationRandom& random) {
  constexpr std::u16string_view kCharacters = u"<>\"'/=&;!?-0123456789 \n\tGOCRLMNVDE";
  const size_t flips = 1 + random.Below(20);
  // The check for an empty text keeps Below from being asked for a position where there is none.
  for (size_t i = 0; i < flips && !text.empty(); ++i) {
    char16_t& c = text[random.Below(text.size())];
    // Either any 16-bit unit, which may be half of a surrogate pair, or a character that matters
    // to markup, numbers or names and so can break a tag or turn it into another one.
    c = random.Chance(4) ? static_cast<char16_t>(random.Below(0x10000)) : kCharacters[random.Below(kCharacters.size())];
  }
}

// Characters beyond ASCII, put into attribute values and texts (at the start of a value or
// behind a ">") or anywhere; now and then a unit that no well-formed text holds: an unpaired
// surrogate, the nul character, U+FFFF.
void NonAsciiCharacters(std::u16string& text, MutationRandom& random) {
  constexpr std::u16string_view kCharacters[] = {u"\u00E9", u"\u20AC", u"\u4E2D\u6587", u"\U0001F600",
                                                 u"\uFFFD", u"\uFEFF", u"\u0085\u2028"};
  // The nul needs its length given: built from the pointer alone, the view would end at the nul
  // and be empty.
  constexpr std::u16string_view kBrokenUnits[] = {u"\xD800", u"\xDC00", u"\xDBFF\xDBFF", std::u16string_view(u"\0", 1),
                                                  u"\uFFFF"};
  const size_t inserts = 1 + random.Below(4);
  for (size_t i = 0; i < inserts; ++i) {
    // The added 1 allows the very end of the text as a place.
    size_t at = random.Below(text.size() + 1);
    if (!random.Chance(4)) {
      const size_t mark = text.find_first_of(u"=>", at);
      // Behind "=" two characters are skipped, the sign and the opening quote; behind ">" only
      // one. In N="1" the "=" is at 1, so the insert goes to 3, just before the digit. The minimum
      // keeps the place inside a text that ends right after "=".
      if (mark != std::u16string::npos) at = std::min(text.size(), mark + (text[mark] == u'=' ? 2 : 1));
    }
    text.insert(at, random.Chance(5) ? random.Pick(kBrokenUnits) : random.Pick(kCharacters));
  }
}

// --- The test ---

struct MutationCase {
  const char* name;
  // A row of the table sets either tree or text and leaves the other null. Mutated tests each
  // pointer: tree works on the parsed document, text on the finished UTF-16 string, where it can
  // also break the markup.
  void (*tree)(pugi::xml_document&, MutationRandom&);
  void (*text)(std::u16string&, MutationRandom&);
  int rounds;  // per seed content
};

// Lets GoogleTest print a parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const MutationCase& c) { return out << c.name; }

// The names serve as test name suffixes, so they must be unique and hold only letters, digits and
// underscores. They also go into each round's MutationRandom, so a new name can change the
// contents a row produces.
const MutationCase kMutations[] = {
    {"DropElement", DropElement, nullptr, 12},
    {"DuplicateElement", DuplicateElement, nullptr, 10},
    {"SwapElements", SwapElements, nullptr, 10},
    {"AbsurdNumber", AbsurdNumber, nullptr, 16},
    {"DeepNesting", DeepNesting, nullptr, 4},
    {"LongFormula", LongFormulas, nullptr, 4},
    {"OddFormula", OddFormulas, nullptr, 12},
    {"FormulaCycle", FormulaCycle, nullptr, 10},
    {"LongText", LongTexts, nullptr, 8},
    {"Truncate", nullptr, Truncate, 10},
    {"FlipCharacters", nullptr, FlipCharacters, 12},
    {"NonAscii", nullptr, NonAsciiCharacters, 10},
};

// Takes the seed's UTF-8 through the tree mutation, if there is one, and back to text, then to
// UTF-16 for the text mutation. The seed itself is copied and stays unchanged for the next round.
std::u16string Mutated(const SeedContent& seed, const MutationCase& mutation, MutationRandom& random) {
  std::string utf8 = seed.utf8;
  if (mutation.tree) {
    pugi::xml_document document;
    document.load_buffer(utf8.data(), utf8.size());
    const int times = 1 + static_cast<int>(random.Below(3));
    // One to three mutations on top of each other. The elements are looked for before each one,
    // because the one before may have dropped the root and the mutators need an element to pick.
    for (int i = 0; i < times && !Elements(document).empty(); ++i) mutation.tree(document, random);
    struct StringWriter : pugi::xml_writer {
      std::string text;
      // pugixml may hand over the document in several pieces, so each is appended.
      void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    } writer;
    // Raw format adds no line breaks or indentation of its own, so the saved text differs from the
    // parsed tree by no extra blanks.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    utf8 = std::move(writer.text);
  }
  std::u16string text = Utf8ToUtf16(utf8);
  if (mutation.text) mutation.text(text, random);
  return text;
}

class ContentMutationTest : public testing::TestWithParam<MutationCase> {};

TEST_P(ContentMutationTest, ControlKeepsWorking) {
  const MutationCase& mutation = GetParam();
  DebugOutputCapture quiet;
  MessageBoxCapture answered;
  for (const SeedContent& seed : SeedContents()) {
    SCOPED_TRACE(seed.name);
    // Taken once per seed from a control that never saw a mutation, as the measure for all rounds
    // of that seed.
    const GridPicture expected = PictureOfFreshLoad(seed.text);
    // One control serves all rounds of a seed, so anything a bad content leaves behind can still
    // show in a later round.
    ActivatedControl control;
    for (int round = 0; round < mutation.rounds; ++round) {
      // Made afresh from the seed's name, the mutation's name and the round, so a round's draws do
      // not depend on how much earlier rounds drew.
      MutationRandom random(seed.name, mutation.name, round);
      const std::u16string content = Mutated(seed, mutation, random);
      SCOPED_TRACE("round " + std::to_string(round));

      const Clock::time_point start = Clock::now();
      const HRESULT loaded = control.Load(content);
      // A mutated content may load or be refused with an error; other success codes, such as
      // S_FALSE, count as a failure.
      EXPECT_TRUE(loaded == S_OK || FAILED(loaded)) << Hr{loaded};
      // Done also after a refused load: the control must stay usable whatever state that left it
      // in.
      ActAsUser(control);
      ReadChangedContent(control);
      // The time covers the load, the user's actions and the read, but not the making of the
      // content or the reload below.
      EXPECT_LT(Clock::now() - start, kHangBound);

      // A failure here ends the test for this mutation, since without the original content the
      // comparison of pictures would mean nothing.
      ASSERT_EQ(Hr{control.Load(seed.text)}, Hr{S_OK});
      EXPECT_EQ(PictureOf(control), expected);
      // A content's E = "0" holds for later loads until the host lifts it.
      control->put_ReadOnly(0);
      // Set again by hand because the same control goes into the next round.
      control.Grid()->PutGridEditMode(2);
    }
  }
}

// Each row of the table becomes a test of its own, so a failure names the mutation, and the traces
// in the test add the seed and the round.
INSTANTIATE_TEST_SUITE_P(Mutations, ContentMutationTest, testing::ValuesIn(kMutations),
                         [](const testing::TestParamInfo<MutationCase>& test) { return test.param.name; });

}  // namespace
