// Moved to platform/base/hex_digit.h; this name stays only while the files that still use it move.
#pragma once
#include "platform/base/hex_digit.h"
