// OMBRIX_API marks what Ombrix's libraries export: every other symbol is hidden. In a shared build
// (BUILD_SHARED_LIBS, which defines OMBRIX_SHARED for the libraries and their users) the marked types
// and functions are the libraries' interface; in the static default nothing is exported, so a game's
// shared library that links them shows only its own interface (JNI_OnLoad and its natives).
#pragma once

#if defined(OMBRIX_SHARED)
#define OMBRIX_API __attribute__((visibility("default")))
#else
#define OMBRIX_API
#endif
