#pragma once
// The owners of the kernel handles the libraries hold: files, file
// mappings and their views, events, threads, processes and mutexes; and of
// the hooks they set. Each kind is declared once here.

#include <windows.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct KernelHandleTraits {
    static bool Free(HANDLE handle) noexcept { return ::CloseHandle(handle) != FALSE; }
};

struct MappedViewTraits {
    static bool Free(const void* view) noexcept { return ::UnmapViewOfFile(view) != FALSE; }
};

struct WindowsHookTraits {
    static bool Free(HHOOK hook) noexcept { return ::UnhookWindowsHookEx(hook) != FALSE; }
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

// A hook procedure set with SetWindowsHookEx.
using HookHandle = OwnedHandle<HHOOK, WindowsHookTraits>;

// A handle that CloseHandle frees and that answers null on failure: a
// thread, a process, a mutex.
using KernelHandle = OwnedHandle<HANDLE, KernelHandleTraits>;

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

// A named mutex of the session, made or opened; nobody owns it at first.
class NamedMutex : public KernelHandle {
public:
    NamedMutex() noexcept = default;
    explicit NamedMutex(const wchar_t* name) noexcept
        : KernelHandle(::CreateMutexW(nullptr, FALSE, name)), m_existed(::GetLastError() == ERROR_ALREADY_EXISTS)
    {
    }
    // Whether another handle held the mutex already when this one was made.
    bool Existed() const noexcept { return !IsNull() && m_existed; }

private:
    bool m_existed = false;
};

} // namespace platform
