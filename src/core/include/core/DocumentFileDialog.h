#pragma once
// The common Open and Save As dialogs over the chunk documents of one kind.

#include <windows.h>

#include "core/tstring.h"

// The document file of the kind the user picks, starting from the folder
// (the dialog's own when empty) with the initial name in the box; Save As
// asks before overwriting. Empty when cancelled.
tstring ChooseDocumentFile(HWND owner, int kind, const tstring& title, const tstring& folder, const tstring& initial,
                           bool save);
