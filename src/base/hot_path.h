// The routines that the run loop reaches on every line and that the compiler,
// left to itself, keeps as calls: they are always inlined.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define LNS_HOT_INLINE [[gnu::always_inline]] inline
#else
#define LNS_HOT_INLINE inline
#endif
