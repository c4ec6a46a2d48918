// Moved to platform/base/types.h; this name stays only while the files that still use it move.
#pragma once
#include "platform/base/types.h"
