/*
 * Moves a blob stream to and from the Windows clipboard under a registered format. Copy and paste
 * each hold the clipboard open through a ClipboardScope, so it is closed on every return path.
 * Failures return false and, when the caller passed an error string, put a message there.
 */
#include "core/chunks/ChunkClipboard.h"

#include "core/xml/XmlFile.h"
#include "../res/ChunkStrings.h"

namespace {

class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~ClipboardScope()
    {
        // Closes just what this object opened; after a failed open the clipboard may belong to
        // another window.
        if (m_open) CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

void SetError(tstring* error, const tstring& text)
{
    if (error) *error = text;
}

} // namespace

UINT RegisterChunkClipboardFormat(const wchar_t* nameFormat)
{
    if (!nameFormat) return 0;
    // The process id is passed as the format argument, so a name with an integer placeholder gives
    // each running process its own clipboard format.
    return RegisterClipboardFormatW(FormatString(nameFormat, static_cast<int>(GetCurrentProcessId())).c_str());
}

bool CopyChunkBlobToClipboard(HWND owner, UINT format, const CMemBlobStream& stream, tstring* error)
{
    ClipboardScope clipboard(owner);
    if (!clipboard.IsOpen()) {
        SetError(error, FormatResourceString(IDS_CLIPBOARD_CANNOT_OPEN, SystemErrorText(GetLastError()).c_str()));
        return false;
    }
    HGLOBAL block = stream.ExportToHGlobal();
    if (!block) {
        SetError(error, FormatResourceString(IDS_CLIPBOARD_CANNOT_SET, SystemErrorText(ERROR_OUTOFMEMORY).c_str()));
        return false;
    }
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here. If
    // either call fails, it is still ours and is released below.
    if (!EmptyClipboard() || !SetClipboardData(format, block)) {
        // Saved first, because GlobalFree may change the last error.
        const DWORD code = GetLastError();
        GlobalFree(block);
        SetError(error, FormatResourceString(IDS_CLIPBOARD_CANNOT_SET, SystemErrorText(code).c_str()));
        return false;
    }
    return true;
}

bool PasteChunkBlobFromClipboard(HWND owner, UINT format, CMemBlobStream& stream, tstring* error)
{
    // Cleared up front, so a paste that finds no data does not leave old content in the stream.
    stream.Clear();
    ClipboardScope clipboard(owner);
    if (!clipboard.IsOpen()) {
        SetError(error, FormatResourceString(IDS_CLIPBOARD_CANNOT_OPEN, SystemErrorText(GetLastError()).c_str()));
        return false;
    }
    HGLOBAL block = format ? GetClipboardData(format) : nullptr;   // not owned
    if (!block) {
        SetError(error, LoadResourceString(IDS_CLIPBOARD_NO_DATA));
        return false;
    }
    // Must happen while the clipboard is open, since the block belongs to the clipboard and may go
    // once it is closed.
    if (!stream.ImportFromHGlobal(block)) {
        SetError(error, LoadResourceString(IDS_BLOB_DAMAGED));
        return false;
    }
    stream.Rewind();
    return true;
}
