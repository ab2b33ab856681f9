#pragma once
// Something that prints as pages: the worksheet prints itself on one page,
// and the print preview draws its page through the same interface.
#include <windows.h>

class IPageRenderer {
public:
    // Draws the page into a printer (or preview) context; true when drawn.
    virtual bool RenderPage(HDC dc, int page) = 0;
    // Asks for a printer and prints; 0.
    virtual int Print() = 0;

protected:
    ~IPageRenderer() = default;
};

// The name print jobs of worksheets carry in the spooler.
inline constexpr wchar_t kWorksheetPrintDocumentName[] = L"Vexlo Orrel";
