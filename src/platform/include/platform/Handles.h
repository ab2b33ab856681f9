#pragma once
// The owners of the kernel handles the libraries hold: files, file
// mappings and their views, and events. Each kind is declared once here.

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct KernelHandleTraits {
    static bool Free(HANDLE handle) noexcept { return ::CloseHandle(handle) != FALSE; }
};

struct MappedViewTraits {
    static bool Free(const void* view) noexcept { return ::UnmapViewOfFile(view) != FALSE; }
};

// An open file. CreateFile's INVALID_HANDLE_VALUE is held as no handle.
class FileHandle : public OwnedHandle<HANDLE, KernelHandleTraits> {
public:
    FileHandle() noexcept = default;
    explicit FileHandle(HANDLE file) noexcept : OwnedHandle(file == INVALID_HANDLE_VALUE ? nullptr : file) {}
};

// A file mapping (CreateFileMapping answers null on failure).
using MappingHandle = OwnedHandle<HANDLE, KernelHandleTraits>;

// A mapped view of a file.
using MappedView = OwnedHandle<const void*, MappedViewTraits>;

// An unnamed event.
class EventHandle : public OwnedHandle<HANDLE, KernelHandleTraits> {
public:
    EventHandle() noexcept = default;
    EventHandle(bool manualReset, bool initiallySignalled) noexcept
        : OwnedHandle(::CreateEventW(nullptr, manualReset, initiallySignalled, nullptr))
    {
    }
    void Set() const noexcept { ::SetEvent(Handle()); }
    void ResetSignal() const noexcept { ::ResetEvent(Handle()); }
};

} // namespace platform
