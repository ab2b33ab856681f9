#pragma once
// Each test executable names the libraries it links, lowest first, with
// VEXLO_TESTED_LIBRARIES: they are initialised in that order before the
// tests and finalised in the reverse order after them.

#include "platform/PlatformLibrary.h"

void InitialiseTestedLibraries();
void FinaliseTestedLibraries();

#define VEXLO_TESTED_LIBRARIES(...)                                                                   \
    namespace {                                                                                       \
    constinit platform::LibraryStack<__VA_ARGS__>* g_testedLibraries = nullptr;                       \
    }                                                                                                 \
    void InitialiseTestedLibraries() { g_testedLibraries = new platform::LibraryStack<__VA_ARGS__>; } \
    void FinaliseTestedLibraries()                                                                    \
    {                                                                                                 \
        delete g_testedLibraries;                                                                     \
        g_testedLibraries = nullptr;                                                                  \
    }
