#pragma once
// Clipboard transfer of chunk blobs. The formats are registered per process
// (the name holds the process id), so a paste only ever expects a blob of
// this process; the block is still checked, as any program can put data
// under a registered name.

#include <windows.h>

#include "core/chunks/MemBlobStream.h"
#include "core/tstring.h"

// Format names, completed with the process id.
inline constexpr wchar_t kControlClipboardFormat[] = L"Vexlo.Control.%d";
inline constexpr wchar_t kMathClipboardFormat[] = L"Vexlo.Math.%d";

// Registers the format named by nameFormat and this process's id; 0 on
// failure.
UINT RegisterChunkClipboardFormat(const wchar_t* nameFormat);

// Puts the stream's bytes up to its position on the clipboard, replacing
// what it held. The clipboard owns the block afterwards.
bool CopyChunkBlobToClipboard(HWND owner, UINT format, const CMemBlobStream& stream, tstring* error = nullptr);

// Fills the stream with the clipboard's blob of that format and rewinds it,
// ready for a CMemBlobChunkReader. False with a message when the clipboard
// holds no such blob or the block is not of the blob form.
bool PasteChunkBlobFromClipboard(HWND owner, UINT format, CMemBlobStream& stream, tstring* error = nullptr);
