// Word-wrapping of column labels to a width in characters.
#pragma once
#include "platform/base/types.h"
#include "platform/com/bstr.h"

// Turns blanks into line feeds so that lines keep near `width` characters; nothing else
// changes, and a word longer than the width stays whole. A label without a blank, or a width
// of 0 or less, comes back as it was.
//
// The distance to a blank counts from the last break character itself, so on every line after
// the first a blank that follows exactly `width` characters already counts as too far, while
// on the first line it does not. Between an earlier blank and the one too far, the break goes
// where the line ends closer to the width (the earlier one on a tie).
bstr_t WrapLabel(const bstr_t& label, LONG width);
