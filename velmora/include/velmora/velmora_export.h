// VELMORA_API marks what Velmora's libraries export: every other symbol is hidden. In a shared build
// (BUILD_SHARED_LIBS, which defines VELMORA_SHARED for the libraries and their users) the marked types
// and functions are the libraries' interface; in the static default nothing is exported, so a game's
// shared library that links them shows only its own interface.
#pragma once

#if defined(VELMORA_SHARED)
#define VELMORA_API __attribute__((visibility("default")))
#else
#define VELMORA_API
#endif
