#include "display/window/ControlClipboard.h"

#include "core/chunks/ChunkClipboard.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/controls/Control.h"

namespace {

HGLOBAL g_deletedBlob = nullptr;   // owned; UI thread only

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
    return g_deletedBlob;
}

void SetDeletedControlBlob(HGLOBAL block)
{
    if (g_deletedBlob && g_deletedBlob != block) ::GlobalFree(g_deletedBlob);
    g_deletedBlob = block;
}

void FreeDeletedControlBlob()
{
    SetDeletedControlBlob(nullptr);
}
