// ContentParts: a small content put together from its parts, for tests that vary some of them.
// The text is G with its attributes, the object definitions, Cols and Rows around the C and R
// elements and, when cells are given, Cells around them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct ContentParts {
  std::u16string_view g = u"";  // G's attributes, e.g. NC='2' NR='1'
  std::u16string_view objects = u"<O/>";
  std::u16string_view cols = u"";
  std::u16string_view rows = u"";
  std::optional<std::u16string_view> cells = std::nullopt;  // none: no Cells element
};

inline std::u16string ContentOf(const ContentParts& parts) {
  std::u16string content = u"<G " + std::u16string(parts.g) + u">" + std::u16string(parts.objects) + u"<Cols>" +
                           std::u16string(parts.cols) + u"</Cols><Rows>" + std::u16string(parts.rows) + u"</Rows>";
  if (parts.cells) content += u"<Cells>" + std::u16string(*parts.cells) + u"</Cells>";
  return content + u"</G>";
}
