// Why a content file did not load, in words a user understands, for the line after the result
// code. The file is examined the way the control reads it: the first G element anywhere in the
// document, then its O child. When the file passes those, the reason is what the control wrote
// to the debugger while it loaded (the structural faults it found), its empty texts left out.
// A text that is not well-formed is placed at the parser's line and column of the fault.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host_session.h"

struct RecordedLoad {
  HRESULT result = S_OK;
  std::vector<std::u16string> controlOutput;  // each debugger output call, in order
};

// SetContent with the file, keeping what the control writes to the debugger meanwhile; the sink
// in place before still receives every text.
RecordedLoad LoadRecorded(const HostSession& session, std::u16string_view fileName);

// "the file cannot be read", "the file is larger than 1 GiB", "the text is not well-formed XML (line L, column C)",
// "there is no G element", "G has no O element", "the control reported "..." "..."", or "the control gave no reason".
std::string LoadFailureReason(std::u16string_view fileName, const std::vector<std::u16string>& controlOutput);
