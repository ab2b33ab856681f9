/*
 * Shows a page in a resizable preview dialog and prints it on request. The host's printer and
 * settings are loaded into m_printer and m_devMode, which the preview window receives together
 * with the dialog itself as its source of pages. Each page the preview wants therefore comes back
 * through PrintPage to the renderer. After printing, the same loading step runs again and the
 * preview is redrawn.
 */
#include "analysis/profile/PrintPreviewDialog.h"

#include <algorithm>

#include "core/AppContext.h"
#include "display/worksheet/PageRenderer.h"
#include "interfaces/host/HostServices.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlView.h"

namespace {

constexpr unsigned kIdsPrintPreviewTitle = 13026;
constexpr unsigned kIdsPrintButton = 13027;
constexpr int kFill = 3;

IVxlPrinter* HostPrinter()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrinter() : nullptr;
}

} // namespace

CPrintPreviewDialog::CPrintPreviewDialog(IPageRenderer* renderer)
    : m_renderer(renderer), m_view(new CVxlView), m_print(nullptr)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("PrintPreviewDialog"));
    m_defaultCX.Assign(640);
    m_defaultCY.Assign(480);
    SetLabel(LoadResourceString(kIdsPrintPreviewTitle).c_str());
    m_view->m_alignX.Assign(kFill);
    m_view->m_alignY.Assign(kFill);
    m_view->m_stretchX.Assign(1);
    m_view->m_stretchY.Assign(1);
    GetRootPanel()->AddChild(m_view);
    m_print = GetButtonPanel().AddButton(kPrintButtonId, 0, 1);
    m_print->m_alignX.Assign(kFill);
    m_print->SetLabel(LoadResourceString(kIdsPrintButton).c_str());
    m_print->ClickEvent.AppendHandler(MakeEventHandler(this, &CPrintPreviewDialog::OnPrintClicked));
    OpenHostPrinter();
}

CPrintPreviewDialog::~CPrintPreviewDialog()
{
    m_devMode.Free();
    m_printer.Close();
    // The handle is null if CreateControls never ran, and then there is no window to destroy.
    if (m_preview.m_hWnd) ::DestroyWindow(m_preview.m_hWnd);
}

void CPrintPreviewDialog::OpenHostPrinter()
{
    // The old printer and settings go first, so without a host printer both stay empty instead of
    // stale.
    m_printer.Close();
    m_devMode.Free();
    IVxlPrinter* printer = HostPrinter();
    if (!printer) return;
    // A printer that cannot be opened leaves the preview empty.
    m_printer.OpenPrinter(printer->GetDevNames());
    m_devMode.CopyFromHDEVMODE(printer->GetDevMode());
}

bool CPrintPreviewDialog::OnInitDialog()
{
    CVxlCloseDialog::OnInitDialog();
    return false;
}

void CPrintPreviewDialog::CreateControls()
{
    CVxlCloseDialog::CreateControls();
    // The last two arguments are the first and last page; with both 0 the preview holds a single
    // page.
    m_preview.SetPrintPreviewInfo(m_printer, m_devMode, this, 0, 0);
    m_preview.SetPage(0);
    m_preview.Create(m_view->GetHwnd());
    PlacePreview();
}

void CPrintPreviewDialog::PlacePreview()
{
    // A WM_SIZE can arrive before CreateControls has made the preview.
    if (!m_preview.m_hWnd || !m_view->GetHwnd()) return;
    RECT area{};
    m_view->GetClientRect(&area);
    // Only the bottom edge moves: a height of 300 with a margin of 8 leaves 284. A height of 10
    // would give -6, which the clamp below turns into 0.
    area.bottom -= 2 * m_view->m_marginSize.GetValue();
    ::SetWindowPos(m_preview.m_hWnd, nullptr, area.left, area.top, std::max<LONG>(0, area.right - area.left),
                   std::max<LONG>(0, area.bottom - area.top), SWP_NOACTIVATE | SWP_NOZORDER);
}

bool CPrintPreviewDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                               LRESULT& result, DWORD mapId)
{
    // The base class goes first, so PlacePreview measures the view after any layout the base does.
    const bool handled = CVxlCloseDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    if (message == WM_SIZE) PlacePreview();
    return handled;
}

bool CPrintPreviewDialog::PrintPage(UINT page, HDC dc)
{
    return m_renderer && m_renderer->RenderPage(dc, static_cast<int>(page));
}

void CPrintPreviewDialog::RefreshPreview()
{
    OpenHostPrinter();
    m_preview.SetPrintPreviewInfo(m_printer, m_devMode, this, 0, 0);
    m_preview.SetPage(0);
    if (m_preview.m_hWnd) ::InvalidateRect(m_preview.m_hWnd, nullptr, TRUE);
}

int CPrintPreviewDialog::OnPrintClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_renderer) m_renderer->Print();
    // The print dialog may have changed the printer or its paper.
    RefreshPreview();
    return 0;
}
