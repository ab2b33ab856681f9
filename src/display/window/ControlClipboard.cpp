#include "display/window/ControlClipboard.h"

#include <cwchar>

#include "core/chunks/ChunkClipboard.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/controls/Control.h"
#include "platform/Handles.h"

namespace {

HGLOBAL g_ownSlot = nullptr;   // used only when the shared slot cannot be made

// The store is one for the whole process, though the host and each plug-in
// carry their own copy of this library: a component deleted in one module
// is restored by a worksheet of another. The slot that holds the block's
// handle is a small memory section named after the process, the same for
// every module; it lives until the process ends. UI thread only.
HGLOBAL& DeletedSlot()
{
    static HGLOBAL* const shared = []() -> HGLOBAL* {
        wchar_t name[64];
        _snwprintf(name, 63, L"Local\\Vexlo.DeletedControl.%lu", ::GetCurrentProcessId());
        name[63] = 0;
        platform::MappingHandle section(
            ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(HGLOBAL), name));
        if (section.IsNull()) return nullptr;
        void* view = ::MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, sizeof(HGLOBAL));
        if (view) (void)section.Detach();   // kept, with its view, until the process ends
        return static_cast<HGLOBAL*>(view);
    }();
    return shared ? *shared : g_ownSlot;
}

} // namespace

UINT GetControlClipboardFormat()
{
    static const UINT format = RegisterChunkClipboardFormat(kControlClipboardFormat);
    return format;
}

bool IsControlOnClipboard()
{
    const UINT format = GetControlClipboardFormat();
    return format && ::IsClipboardFormatAvailable(format);
}

void SaveControlBlob(IControl* control, CMemBlobStream& stream)
{
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    if (auto* base = dynamic_cast<CControl*>(control))
        base->Save(writer);
    writer->Release();
}

HGLOBAL GetDeletedControlBlob()
{
    return DeletedSlot();
}

void SetDeletedControlBlob(HGLOBAL block)
{
    HGLOBAL& held = DeletedSlot();
    if (held && held != block) ::GlobalFree(held);
    held = block;
}

void FreeDeletedControlBlob()
{
    SetDeletedControlBlob(nullptr);
}
