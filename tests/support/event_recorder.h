// EventRecorder: a host's sink on a control's ITabvineEvents, connected while it lives. It
// records every event as its dispatch identifier and its arguments in declared order, and
// renders them as text for tables of expected events, e.g. OnAfterEdit(4, 2, "old", "").
// A VT_I4 argument renders as its number, a VT_BSTR as its text in quotes, anything else as
// <vt N>, so a wrong argument type shows in the text.
#pragma once
#include <string>
#include <vector>

#include "control/itabvine.h"
#include "support/com_testing.h"
#include "support/sink_connection.h"

inline std::string DescribeEvent(const RecordingDispatch::Call& call) {
  static const char* const kNames[] = {"OnInvokeLink", "OnMenuItem",    "OnActivateCell",
                                       "OnAfterEdit",  "OnDoubleClick", "OnAfterCollapse"};
  std::string text = call.id >= 1 && call.id <= 6 ? kNames[call.id - 1] : "Event" + std::to_string(call.id);
  text += "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    const variant_t& arg = call.args[i];
    if (i) text += ", ";
    if (arg.vt == VT_I4)
      text += std::to_string(arg.lVal);
    else if (arg.vt == VT_BSTR)
      text += "\"" + Narrow(BstrView(arg.bstrVal)) + "\"";
    else
      text += "<vt " + std::to_string(arg.vt) + ">";
  }
  return text + ")";
}

class EventRecorder {
 public:
  explicit EventRecorder(IUnknown* control)
      : sink_(new RecordingDispatch(DIID_ITabvineEvents)),
        connection_(ComPtr<IUnknown>(control).As<IConnectionPointContainer>().get(), DIID_ITabvineEvents, sink_.get()) {
  }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  RecordingDispatch& Sink() { return *sink_.get(); }
  const std::vector<RecordingDispatch::Call>& Calls() const { return sink_->calls; }
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const RecordingDispatch::Call& call : sink_->calls) events.push_back(DescribeEvent(call));
    return events;
  }
  void Clear() { sink_->calls.clear(); }

 private:
  ComPtr<RecordingDispatch> sink_;
  SinkConnection connection_;
};
