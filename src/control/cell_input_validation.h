// The one gate on text that the user types, pastes or auto-fills into a cell: does it fit the
// cell's type? Neither function converts, stores, reports or raises anything; a text that
// passes is stored by its caller as the cell's kind requires.
#pragma once
#include "platform/base/types.h"
#include "platform/com/bstr.h"

// Text, Enum, Formula and CheckBox cells take any text; Date cells a text that passes
// IsValidDateText; every other type (Numeric, Calc, none, unknown numbers) the empty text or a
// number of magnitude at most 1e15 by the VARIANT conversion in the user's locale.
bool IsValidCellInput(const bstr_t& text, LONG cellType);

// MM/DD/YYYY as the C library's atoi reads each slice of the narrow text: month 1 to 12, a day
// that the month has (February 29 in every year divisible by 4), year 1753 or later. The
// separators are not looked at beyond the text holding some '/' and no '_' (an edit mask's
// placeholder); characters after the tenth are ignored.
bool IsValidDateText(const bstr_t& text);
