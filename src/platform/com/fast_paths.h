// The one switch over every fast path: a road that gives the same answers as a plainer one,
// only sooner. Each fast path tests kFastPaths where it is entered and takes the plain road
// when it is off, so that a build with TABVINE_REFERENCE_PATHS (CMake option of that name)
// runs the whole suite against the plain roads alone. Nothing observable may depend on it.
#pragma once

#if defined(TABVINE_REFERENCE_PATHS)
inline constexpr bool kFastPaths = false;
#else
inline constexpr bool kFastPaths = true;
#endif
