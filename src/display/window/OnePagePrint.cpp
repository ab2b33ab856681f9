/*
 * Prints a single page on a printer chosen in the host's print dialog, with the caller's function
 * drawing it between the start and end of the page.
 */
#include "display/window/OnePagePrint.h"

#include "core/AppContext.h"
#include "interfaces/host/HostServices.h"
#include "platform/gdi/DC.h"

IVxlPrinter* GetHostPrinter()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrinter() : nullptr;
}

bool PrintOnePage(HWND owner, const wchar_t* documentName,
                  const std::function<void(HDC dc, IVxlPrinter& printer)>& render)
{
    IVxlPrinter* printer = GetHostPrinter();
    if (!printer) return false;
    HDC chosen = nullptr;
    // Cancelling and a missing printer context both end in the null test below.
    if (!printer->PrintDialog(owner, &chosen, PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_NOCURRENTPAGE))
        chosen = nullptr;
    const platform::DC dc(chosen);
    if (dc.IsNull()) return false;
    DOCINFOW document{sizeof(document)};
    document.lpszDocName = documentName;
    if (::StartDocW(dc, &document) <= 0) return false;
    if (::StartPage(dc) > 0) {
        render(dc, *printer);
        ::EndPage(dc);
    }
    ::EndDoc(dc);
    // Tells that a document was begun, not that the page came out.
    return true;
}
