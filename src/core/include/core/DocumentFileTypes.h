#pragma once
// File extensions and file-dialog filters of the chunk documents, by kind.

#include "core/tstring.h"

enum EDocumentFileType {
    DocumentFileProject = 0,
    DocumentFileAnalysis = 1,
    DocumentFileWorkbook = 2,
    DocumentFileTrackManager = 3,
};

// The extension without its point ("vxlprj"); empty text for an unknown kind.
// Valid until FreeDocumentFileTypes.
const wchar_t* GetDocumentFileExtension(int kind);
// The extension with its point (".vxlprj").
tstring GetDocumentFileExtensionDot(int kind);
// The common file dialog's filter: description, zero, pattern, zero, zero.
// Valid until FreeDocumentFileTypes.
const wchar_t* GetDocumentFileFilter(int kind);
// Frees the table; the next lookup builds it again.
void FreeDocumentFileTypes();
