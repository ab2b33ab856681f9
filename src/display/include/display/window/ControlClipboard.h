#pragma once
// The private clipboard format that carries one component within this
// process, and the store of the last deleted component.
#include <windows.h>
#include "core/chunks/MemBlobStream.h"

class IControl;

// Registered once; 0 when registration failed.
UINT GetControlClipboardFormat();
bool IsControlOnClipboard();
// Saves the component into a "Control" chunk blob on the stream.
void SaveControlBlob(IControl* control, CMemBlobStream& stream);

// The store holds a global block of the blob form (length, then bytes).
HGLOBAL GetDeletedControlBlob();
// Frees the block held before and holds the new one (or none).
void SetDeletedControlBlob(HGLOBAL block);
void FreeDeletedControlBlob();
