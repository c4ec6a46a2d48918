#include "load_failure.h"

#include <string>
#include <utility>

#include "output_text.h"
#include "platform/win/output_sinks.h"
#include "platform/xml/xml_calls.h"
#include "platform/xml/xml_location.h"

namespace {

// The parser's place of the fault, when it has one (a text it could not decode has none).
std::string NotWellFormedReason(IXMLDOMDocument* document) {
  std::string reason = "the text is not well-formed XML";
  ComPtr<IXMLDOMParseError> error;
  LONG line = 0, column = 0;
  if (SUCCEEDED(document->get_parseError(error.put())) && SUCCEEDED(error->get_line(&line)) &&
      SUCCEEDED(error->get_linepos(&column)) && line > 0)
    reason += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
  return reason;
}

}  // namespace

RecordedLoad LoadRecorded(const HostSession& session, std::u16string_view fileName) {
  RecordedLoad load;
  DebugOutputSink previous;
  previous = SetDebugOutputSink([&load, &previous](std::u16string_view text) {
    load.controlOutput.emplace_back(text);
    previous(text);
  });
  struct Restore {
    DebugOutputSink& sink;
    ~Restore() { SetDebugOutputSink(std::move(sink)); }
  } restore{previous};
  load.result = session.Load(fileName);
  return load;
}

std::string LoadFailureReason(std::u16string_view fileName, const std::vector<std::u16string>& controlOutput) {
  bool tooLarge = false;
  const std::optional<std::string> source = ReadXmlSource(fileName, &tooLarge);
  if (!source) return tooLarge ? "the file is larger than 1 GiB" : "the file cannot be read";
  ComPtr<IXMLDOMDocument> document;
  if (FAILED(CreateXmlDocument(&document))) return "the file cannot be examined";
  VARIANT_BOOL parsed = VARIANT_FALSE;
  variant_t location{fileName};
  if (FAILED(document->load(location, &parsed)) || !parsed) return NotWellFormedReason(document.get());
  const ComPtr<IXMLDOMNode> g = XmlSelectSingleNode(document.get(), u".//G");
  if (!g) return "there is no G element";
  if (!XmlSelectSingleNode(g.get(), u"./O")) return "G has no O element";
  std::string reported;
  for (const std::u16string& text : controlOutput)
    if (!text.empty()) reported += " " + Quote(text);
  return reported.empty() ? "the control gave no reason" : "the control reported" + reported;
}
