/*
 * Fills an about box from two sources: the main frame's version information and the plug-in
 * manager's list. The layout file supplies the controls, which are looked up by name once the base
 * class has initialised the dialog; one that is not found is skipped. Each product line goes to
 * the end of the rich edit in two runs, bold then regular, with a tab between them. A last pass
 * over all the paragraphs lines the second column up.
 */
#include "host/dialogs/AboutDialog.h"

#include <richedit.h>

#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "core/PluginVersionInfo.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlRichEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {

// Works through the control's selection: an empty range at the end of the text is given the
// character format, and the text inserted there takes it on. The select, format and replace calls
// must therefore stay in this order. Without a window nothing is added.
void AppendText(CVxlRichEdit& list, const tstring& text, bool bold)
{
    HWND edit = list.GetHwnd();
    if (!edit) return;
    CHARFORMATW format{};
    format.cbSize = sizeof(format);
    // With bold alone in the mask, an effects value of 0 switches bold off and leaves typeface,
    // size and colour as they were.
    format.dwMask = CFM_BOLD;
    format.dwEffects = bold ? CFE_BOLD : 0;
    const int end = ::GetWindowTextLengthW(edit);
    CHARRANGE at{end, end};
    list.SetSel(at);
    list.SetCharFormat(format, SCF_SELECTION);
    list.ReplaceSel(text, false);
}

// A rich edit may leave EM_SETTABSTOPS to the plain edit and keep its own
// default stops: the stop, in dialog units of the edit's font, is given to
// every paragraph as well, so the names form one column.
void SetTabStopEverywhere(CVxlRichEdit& list, int dialogUnits)
{
    HWND edit = list.GetHwnd();
    int averageWidth = 0, pixelsPerInch = 96;
    const platform::ClientDC dc(edit);
    if (!dc.IsNull()) {
        // A new device context holds the system font, so the edit's own font must be selected
        // before measuring or the average width would belong to another font.
        const platform::ScopedSelectObject font(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        if (::GetTextMetricsW(dc, &metrics)) averageWidth = metrics.tmAveCharWidth;
        pixelsPerInch = ::GetDeviceCaps(dc, LOGPIXELSX);
    }
    if (averageWidth <= 0 || pixelsPerInch <= 0) return;
    PARAFORMAT format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = 1;
    // A horizontal dialog unit is a quarter of the average character width, and rich edit tab
    // stops are in twips, 1440 to the inch. With 120 units, a width of 6 and 96 pixels per inch:
    // 120 * 6 / 4 = 180 pixels, then 180 * 1440 / 96 = 2700 twips.
    format.rgxTabs[0] = ::MulDiv(::MulDiv(dialogUnits, averageWidth, 4), 1440, pixelsPerInch);
    // The range 0 to -1 selects the whole text; the second range puts the caret back at the start
    // so the list is not left highlighted.
    CHARRANGE all{0, -1}, start{0, 0};
    list.SetSel(all);
    list.SetParaFormat(format);
    list.SetSel(start);
}

} // namespace

CAboutDialog::CAboutDialog(CConsoleMainFrame* frame) : CVxlLayoutDialog(L"aboutdlg.ui"), m_frame(frame)
{
    m_defaultCX.Assign(360);
    m_defaultCY.Assign(300);
    m_label = static_cast<int>(kCaption);
}

void CAboutDialog::AppendProduct(CVxlRichEdit& list, const tstring& product, const tstring& name,
                                 const tstring& version)
{
    AppendText(list, FormatString(L"%s\t", product.c_str()), true);
    AppendText(list, FormatString(L"%s (%s)\n", name.c_str(), version.c_str()), false);
}

bool CAboutDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    auto* version = dynamic_cast<CVxlStatic*>(FindControl("Version"));
    auto* copyright = dynamic_cast<CVxlStatic*>(FindControl("Copyright"));
    auto* list = dynamic_cast<CVxlRichEdit*>(FindControl("InstalledPluginsEdit"));
    if (m_frame) {
        // Without a package version the program's own version is shown.
        tstring shown = m_frame->GetPkgVersion();
        if (shown.empty()) shown = m_frame->GetVersionInfo().GetFileVersion();
        if (version) version->SetLabel(shown.c_str());
        if (copyright) copyright->SetLabel(m_frame->GetVersionInfo().GetLegalCopyright().c_str());
    }
    if (list && list->GetHwnd()) {
        const int tabStop = kProductTabStop;
        list->SetTabStops(1, &tabStop);
        if (m_frame) {
            const CPluginVersionInfo& own = m_frame->GetVersionInfo();
            AppendProduct(*list, own.GetProductName(), own.GetInternalName(), own.GetFileVersion());
        }
        CPluginMgr* plugins = CPluginMgr::Instance();
        for (int i = 0; i < plugins->GetCount(); ++i) {
            IPlugin* plugin = plugins->GetPlugin(i);
            if (!plugin) continue;
            AppendProduct(*list, plugin->GetProductName(), plugin->GetName(), plugin->GetVersion());
        }
        // Comes after the last append, because the paragraph format goes to the paragraphs
        // selected at that moment.
        SetTabStopEverywhere(*list, kProductTabStop);
    }
    // True: the dialog leaves the focus where it was put.
    if (CVxlButton* close = GetCloseButton()) close->SetFocus();
    return true;
}
