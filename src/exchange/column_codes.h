// The column codes of a row (its C0 .. C24 attributes) as the changed-content XML reports them:
// a dirty cell of the row is written under the number of the code that names its column
// instead of its own column number.
//
// A code's text is "*" (every column) or a list of model column numbers:
// - "," and "." separate numbers and are interchangeable ("3.7" is 3 and 7).
// - Exactly two separators in a row join the pieces on both sides into an inclusive range
//   ("2..5", "2,,5" and "2.,5" are 2 to 5); a range whose first number is above its second
//   matches only its second ("5..3" is 3). Pieces follow on from one another, so "1..3..5" is
//   1 to 5.
// - Each piece is read by the VARIANT conversion to a 32-bit integer. A piece that does not
//   convert (letters, or the empty piece of a leading or trailing separator or of three
//   separators in a row) matches nothing; the end of a range whose other end does not convert
//   matches itself alone ("4.." is 4, "x..5" is 5).
#pragma once
#include <map>
#include <optional>
#include <string_view>

#include "platform/base/types.h"
#include "platform/com/bstr.h"

// Whether a code's text other than "*" lists the model column.
bool ColumnCodeListMatches(std::u16string_view list, LONG column);

// The code that a cell of the model column is reported under, visiting the codes in ascending
// number: a "*" code wins at once and ends the visit, otherwise the last code whose list
// matches wins. None when no code matches.
std::optional<LONG> ColumnCodeFor(const std::map<LONG, bstr_t>& codes, LONG column);
