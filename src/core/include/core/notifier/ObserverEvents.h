#pragma once
// The event bits subjects send their observers, one list for every
// subsystem so that no two of them give one bit two meanings.

#include <windows.h>

// Bits with a meaning to the notifier itself.
constexpr DWORD kNotifyImmediate = 0x1;   // deliver at once; never reaches an observer
constexpr DWORD kNotifyDestroyed = 0x4;   // the subject is going away; always at once

// Changes of data descriptors, channels and the items of collections.
constexpr DWORD kEventTitleChanged = 0x8;
constexpr DWORD kEventContentChanged = 0x100;
constexpr DWORD kEventDisplayChanged = 0x400;
constexpr DWORD kEventItemAdded = 0x4000;
constexpr DWORD kEventItemRemoved = 0x8000;
constexpr DWORD kEventDataChanged = 0x10000;
constexpr DWORD kEventStatusChanged = 0x20000;
constexpr DWORD kEventUnitChanged = 0x200000;
