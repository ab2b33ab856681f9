/*
 * Shows a start page built from plain child controls and turns clicks on them into calls on the
 * application's automation object, made by member name. Creation makes the controls, lays them out
 * and fills them from the application's properties; a resize lays them out again. A click on a
 * link, the check box or a recent project is not acted on at once: it is posted as kMsgRunAction
 * and carried out when that message arrives. The rows of the recent table share one index with the
 * stored paths and folders, so the three are cleared and filled together.
 */
#include "host/startpage/PrjView.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <iterator>

#include "core/tstring.h"
#include "host/automation/ComApplication.h"
#include "host/automation/DispatchByName.h"
#include "interfaces/window/AppMessages.h"
#include "platform/ModuleInstance.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/controls/Button.h"

namespace {

constexpr int kStartPageResource = 2000;
constexpr COLORREF kPageColour = RGB(0, 0, 0);
constexpr COLORREF kTextColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kHeaderCellColour = RGB(0x80, 0x80, 0x80);
constexpr const wchar_t* kMakerSite = L"https://www.vexlo.com/";

// kMsgRunAction: an action of the page, run after the control's own message
// has returned, since the command may replace the page and destroy its
// controls. wParam: the control id; lParam: the recent-projects row.

constexpr int kMargin = 16;
constexpr int kRowHeight = 28;
// The banner is kHeaderHeight - kMargin = 54 pixels high, and the first link below it starts at
// kHeaderHeight + kMargin = 86.
constexpr int kHeaderHeight = 70;
// A list cell's text is drawn this far in from its two sides together.
constexpr int kCellMargins = 16;

// One control to create. The style is added to WS_CHILD | WS_VISIBLE, and its SS_NOTIFY bit also
// selects the underlined font. That bit has the same value as BS_LEFT and LVS_AUTOARRANGE, so a
// button or list given one of those would be underlined too.
struct ControlRow {
    int id;
    const wchar_t* className;
    const wchar_t* text;
    DWORD style;
};

// A link is a static text that reports clicks.
constexpr DWORD kLinkStyle = SS_NOTIFY | SS_LEFT;

HWND Child(HWND parent, int id)
{
    return ::GetDlgItem(parent, id);
}

} // namespace

std::wstring CPrjView::GetResourceUrl(const wchar_t* name)
{
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, module, MAX_PATH)) module[0] = L'\0';
    return FormatString(L"res://%s/%s", module, name);
}

std::wstring CPrjView::GetResourceUrl(int id)
{
    wchar_t module[MAX_PATH] = {};
    if (!GetModuleFileNameW(nullptr, module, MAX_PATH)) module[0] = L'\0';
    return FormatString(L"res://%s/%d", module, id);
}

// The pointer is kept as given. Null is allowed: Call then returns E_POINTER and Refresh does
// nothing.
CPrjView::CPrjView(CComApplication* application) : m_application(application)
{
    m_alignX = 3;
    m_alignY = 3;
    m_stretchX = 1;
    m_stretchY = 1;
    // The page's own colours: the docking frame behind it draws nothing.
    SetThemedBackground(false);
    SetInheritBackground(false);
    SetBackgroundColor(kPageColour);
    // Kept as a member because the WM_CTLCOLOR messages hand this brush to the controls, and the
    // system doesn't free a brush returned that way.
    m_background.CreateSolidBrush(kPageColour);
}

CPrjView::~CPrjView()
{
    // Destroyed here, while the fonts and the brush that the controls use still exist.
    if (m_hWnd) DestroyWindow();
}

// Without an argument the member is invoked with an empty list; for a property put the argument is
// the new value. A string inside the argument stays the caller's to free, as LoadRecent does.
HRESULT CPrjView::Call(const wchar_t* member, WORD flags, VARIANT* argument, VARIANT* result)
{
    if (!m_application) return E_POINTER;
    IDispatch* object = static_cast<IVxlApplication*>(m_application);
    if (argument) return automation::Invoke(object, member, flags, {*argument}, result);
    return automation::Invoke(object, member, flags, {}, result);
}

LRESULT CPrjView::OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class goes first, and its -1 is passed on so that window creation fails. The
    // controls must exist before Refresh, which writes into them.
    if (CVxlView::OnCreate(message, wParam, lParam, handled) == -1) return -1;
    CreateControls();
    Refresh();
    return 0;
}

void CPrjView::CreateControls()
{
    const platform::ClientDC screen(nullptr);
    // Sizes are in tenths of a point: 100 is 10 points.
    m_textFont.CreatePointFont(100, L"Arial", screen);
    m_headingFont.CreatePointFont(140, L"Arial", screen, false, true);
    m_titleFont.CreatePointFont(180, L"Arial", screen, true);
    // The link font is the text font with an underline, so a change to the text font carries over.
    LOGFONTW link{};
    m_textFont.GetLogFont(&link);
    link.lfUnderline = TRUE;
    m_linkFont.CreateFontIndirect(link);

    const ControlRow rows[] = {
        {kBanner, L"STATIC", L"Vexlo Orrel Qor", SS_LEFT},
        {kDemoLink, L"STATIC", L"View Demo Video", kLinkStyle},
        {kHelpLink, L"STATIC", L"Help", kLinkStyle},
        {kNewLink, L"STATIC", L"Create a New Project", kLinkStyle},
        {kOpenLink, L"STATIC", L"Open an Existing Project", kLinkStyle},
        {kRecentHeading, L"STATIC", L"Open a Recent Project", SS_LEFT},
        {kRecentTable, WC_LISTVIEWW, L"",
         LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_TABSTOP | WS_BORDER},
        {kLoadPreviousCheck, L"BUTTON", L"On startup load previous project", BS_AUTOCHECKBOX | WS_TABSTOP},
        {kFeedbackText, L"STATIC", L"We want to know what you think.", SS_LEFT},
        {kFeedbackLink, L"STATIC", L"Click here to send us feedback", kLinkStyle},
        {kVisitText, L"STATIC", L"Visit", SS_LEFT},
        {kWebLink, L"STATIC", L"www.vexlo.com", kLinkStyle},
        {kVersionInfo, L"STATIC", L"", SS_RIGHT},
    };
    for (const ControlRow& row : rows) {
        // The 10 by 10 size is a placeholder; LayOut at the end of this method sets the real one.
        // For a child window the menu parameter carries the control id, which Child, OnCommand and
        // OnNotify rely on.
        HWND child = ::CreateWindowExW(0, row.className, row.text, WS_CHILD | WS_VISIBLE | row.style, 0, 0, 10, 10,
                                       m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)),
                                       platform::ModuleInstance(), nullptr);
        // The style gives the first choice and the id may then override it: the New and Open links
        // report clicks but get the heading font, without an underline.
        HFONT font = (row.style & SS_NOTIFY) ? m_linkFont.Handle() : m_textFont.Handle();
        if (row.id == kBanner) font = m_titleFont.Handle();
        if (row.id == kNewLink || row.id == kOpenLink || row.id == kRecentHeading) font = m_headingFont.Handle();
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    HWND table = Child(m_hWnd, kRecentTable);
    m_recentClicks.Attach(table);
    // LVS_EX_INFOTIP makes the list ask for tip text with LVN_GETINFOTIP, which OnNotify answers
    // with the project's folder.
    ListView_SetExtendedListViewStyle(table, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    ListView_SetBkColor(table, kPageColour);
    ListView_SetTextBkColor(table, kPageColour);
    ListView_SetTextColor(table, kTextColour);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    // Starting widths. FitRecentColumns replaces them once the recent list has been read; if it
    // can't be read, they stay.
    column.cx = 260;
    column.pszText = const_cast<wchar_t*>(L"Project Name");
    ListView_InsertColumn(table, 0, &column);
    column.cx = 220;
    column.pszText = const_cast<wchar_t*>(L"Last Modified");
    ListView_InsertColumn(table, 1, &column);
    LayOut();
}

// Places the controls from the current client size. For 1000 by 700: quarter is 250, so the demo
// link starts at 500 and the help link at 750; the main column is 600 wide. New is at y 86, Open
// at 130, the recent heading at 187 and the table at 215. From the bottom up, the footer is at 656
// and the check box at 612, which leaves the table 612 - 215 - 16 = 381 high.
void CPrjView::LayOut()
{
    if (!m_hWnd) return;
    RECT client{};
    CVxlWindow::GetClientRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int quarter = width / 4;
    const auto place = [this](int id, int x, int y, int cx, int cy) {
        ::MoveWindow(Child(m_hWnd, id), x, y, cx, cy, TRUE);
    };
    place(kBanner, kMargin, kMargin, quarter * 2 - kMargin, kHeaderHeight - kMargin);
    place(kDemoLink, quarter * 2, kMargin + 20, quarter - kMargin, kRowHeight);
    place(kHelpLink, quarter * 3, kMargin + 20, quarter - kMargin, kRowHeight);
    int y = kHeaderHeight + kMargin;
    // Three fifths of the width but at least 200: a client width of 300 would give 180 and gets
    // 200.
    const int mainWidth = std::max(width * 3 / 5, 200);
    place(kNewLink, kMargin, y, mainWidth - kMargin, kRowHeight);
    place(kFeedbackText, mainWidth + kMargin, y, width - mainWidth - 2 * kMargin, kRowHeight);
    place(kFeedbackLink, mainWidth + kMargin, y + kRowHeight, width - mainWidth - 2 * kMargin, kRowHeight);
    y += kRowHeight + kMargin;
    place(kOpenLink, kMargin, y, mainWidth - kMargin, kRowHeight);
    y += kRowHeight + kMargin + 13;
    place(kRecentHeading, kMargin, y, mainWidth - kMargin, kRowHeight);
    y += kRowHeight;
    const int footer = height - kRowHeight - kMargin;
    const int checkY = footer - kRowHeight - kMargin;
    // In a low window the space above the check box can shrink to nothing or below zero; the table
    // then keeps a height of 60 and overlaps the controls under it.
    place(kRecentTable, kMargin, y, mainWidth - kMargin, std::max(checkY - y - kMargin, 60));
    place(kLoadPreviousCheck, kMargin, checkY, mainWidth - kMargin, kRowHeight);
    place(kVisitText, kMargin, footer, 40, kRowHeight);
    place(kWebLink, kMargin + 40, footer, 200, kRowHeight);
    // The text is right-aligned in a 400 wide field. In a window narrower than 416 the field
    // starts at 0, so its left end stays in view.
    place(kVersionInfo, std::max(width - 400 - kMargin, 0), footer, 400, kRowHeight);
}

// Reads the application's state again and may be called repeatedly. It does nothing before the
// window exists or without an application.
void CPrjView::Refresh()
{
    if (!m_hWnd || !m_application) return;
    FillRecentTable();
    automation::CDispatchValue version, demo, openLast;
    Call(L"PkgVersion", DISPATCH_PROPERTYGET, nullptr, version.Receive());
    ::SetWindowTextW(Child(m_hWnd, kVersionInfo), version.Text().c_str());
    Call(L"DemoFile", DISPATCH_PROPERTYGET, nullptr, demo.Receive());
    ::ShowWindow(Child(m_hWnd, kDemoLink), demo.Text().empty() ? SW_HIDE : SW_SHOW);
    Call(L"PrjOpenLast", DISPATCH_PROPERTYGET, nullptr, openLast.Receive());
    // Any number but zero counts as set, so a true that arrives as -1 ticks the box as well.
    platform::Button(Child(m_hWnd, kLoadPreviousCheck)).SetCheck(openLast.Number() ? BST_CHECKED : BST_UNCHECKED);
}

void CPrjView::FillRecentTable()
{
    HWND table = Child(m_hWnd, kRecentTable);
    // Rows, paths and folders are emptied before anything can fail, so an early return leaves all
    // three empty and in step.
    ListView_DeleteAllItems(table);
    m_recentPaths.clear();
    m_recentFolders.clear();
    automation::CDispatchValue files, count;
    if (FAILED(Call(L"RecentFiles", DISPATCH_PROPERTYGET, nullptr, files.Receive())) || !files.Object()) return;
    automation::Invoke(files.Object(), L"Count", DISPATCH_PROPERTYGET, {}, count.Receive());
    // The collection is indexed from zero.
    for (long i = 0; i < count.Number(); ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        automation::CDispatchValue item, name, path, lastUsed, folder;
        // Both flags are passed so that the member is found whether the object offers it as a
        // property with a parameter or as a method.
        automation::Invoke(files.Object(), L"Index", DISPATCH_PROPERTYGET | DISPATCH_METHOD, {index}, item.Receive());
        // A skipped entry leaves no gap: if entry 1 of 0, 1 and 2 gives no object, entry 2 becomes
        // row 1. That is why the row number comes from the size of m_recentPaths and not from i.
        if (!item.Object()) continue;
        automation::Invoke(item.Object(), L"Name", DISPATCH_PROPERTYGET, {}, name.Receive());
        automation::Invoke(item.Object(), L"Path", DISPATCH_PROPERTYGET, {}, path.Receive());
        automation::Invoke(item.Object(), L"LastUsed", DISPATCH_PROPERTYGET, {}, lastUsed.Receive());
        automation::Invoke(item.Object(), L"ProjectPath", DISPATCH_PROPERTYGET, {}, folder.Receive());
        // Names are shown as text: a list view cell has no markup.
        std::wstring nameText = name.Text();
        std::wstring timeText = lastUsed.Text();
        LVITEMW row{};
        row.mask = LVIF_TEXT;
        row.iItem = static_cast<int>(m_recentPaths.size());
        // The list view copies the text it is given, so these local strings need to last just for
        // the calls below.
        row.pszText = nameText.data();
        const int at = ListView_InsertItem(table, &row);
        ListView_SetItemText(table, at, 1, timeText.data());
        m_recentPaths.push_back(path.Text());
        m_recentFolders.push_back(folder.Text());
    }
    FitRecentColumns(table);
}

// Each column as wide as its widest text, its title included, as the page's
// table lays itself out: names and dates show whole.
void CPrjView::FitRecentColumns(HWND table)
{
    HWND header = ListView_GetHeader(table);
    const int rows = ListView_GetItemCount(table);
    for (int column = 0; column < Header_GetItemCount(header); ++column) {
        wchar_t title[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = title;
        item.cchTextMax = static_cast<int>(std::size(title));
        Header_GetItem(header, column, &item);
        int width = ListView_GetStringWidth(table, title);
        for (int row = 0; row < rows; ++row) {
            wchar_t text[MAX_PATH] = {};
            ListView_GetItemText(table, row, column, text, MAX_PATH);
            width = std::max(width, ListView_GetStringWidth(table, text));
        }
        // The measured width is that of the text alone; without the margins the list would cut the
        // widest text short. A widest text of 184 pixels gives a column of 200.
        ListView_SetColumnWidth(table, column, width + kCellMargins);
    }
}

void CPrjView::LoadRecent(int row)
{
    // The row comes from a posted message, and the table may have been refilled since the click,
    // so it is checked against the current paths.
    if (row < 0 || static_cast<size_t>(row) >= m_recentPaths.size()) return;
    // A copy: loading changes the list and refills the table.
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_BSTR;
    // This string belongs to the method: it must stay valid during the call, and VariantClear
    // frees it afterwards.
    path.bstrVal = SysAllocString(m_recentPaths[row].c_str());
    Call(L"ProjectLoad", DISPATCH_METHOD, &path);
    VariantClear(&path);
}

void CPrjView::OnCommand(int id, int code)
{
    // STN_CLICKED and BN_CLICKED are both 0, so one test serves links and the check box; double
    // clicks and other codes are dropped.
    if (code != STN_CLICKED && code != BN_CLICKED) return;
    PostMessage(kMsgRunAction, static_cast<WPARAM>(id), 0);
}

// Carries out a posted action; row matters for the recent table alone. The command may replace the
// page, so no case touches a member after its call, and a new case should keep to that.
void CPrjView::RunAction(int id, int row)
{
    switch (id) {
    case kRecentTable: LoadRecent(row); break;
    case kDemoLink: Call(L"RunDemo"); break;
    case kHelpLink: Call(L"ShowHelp"); break;
    case kNewLink: Call(L"ProjectNew"); break;
    case kOpenLink: Call(L"ProjectOpen"); break;
    case kFeedbackLink: Call(L"HelpSendFeedback"); break;
    case kWebLink: ::ShellExecuteW(m_hWnd, L"open", kMakerSite, nullptr, nullptr, SW_SHOWNORMAL); break;
    case kLoadPreviousCheck: {
        VARIANT state;
        VariantInit(&state);
        state.vt = VT_BOOL;
        // An automatic check box has already toggled itself when it reports the click, so this
        // reads the new state.
        const bool checked = platform::Button(Child(m_hWnd, kLoadPreviousCheck)).GetCheck() == BST_CHECKED;
        state.boolVal = checked ? VARIANT_TRUE : VARIANT_FALSE;
        Call(L"PrjOpenLast", DISPATCH_PROPERTYPUT, &state);
        break;
    }
    default: break;
    }
}

// Returns true when the notification is fully answered; otherwise the base class gets it.
bool CPrjView::OnNotify(const NMHDR* header, LRESULT& result)
{
    if (header->idFrom != kRecentTable) return false;
    switch (header->code) {
    case NM_CLICK:
    case NM_RETURN: {
        const int row = ListView_GetNextItem(header->hwndFrom, -1, LVNI_SELECTED);
        // A click names its own item, which is -1 on empty space and is then ignored. The Enter
        // key's notification is a bare NMHDR without an item, so there the selected row is used.
        const int chosen = header->code == NM_CLICK ? reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem : row;
        if (chosen >= 0) PostMessage(kMsgRunAction, kRecentTable, chosen);
        result = 0;
        return true;
    }
    case LVN_GETINFOTIPW: {
        // The answer is written into the notification's own buffer, hence the cast. The copy is
        // cut to cchTextMax characters, the closing null included.
        auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(header));
        if (tip->iItem >= 0 && static_cast<size_t>(tip->iItem) < m_recentFolders.size() && tip->cchTextMax > 0)
            lstrcpynW(tip->pszText, m_recentFolders[tip->iItem].c_str(), tip->cchTextMax);
        result = 0;
        return true;
    }
    default: return false;
    }
}

// Handles messages for map 0; the rest, along with cases that leave the switch by break, such as
// WM_SIZE, go on to the base class.
bool CPrjView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_SIZE:
            LayOut();
            // The frame moves the page when the closed project's windows
            // leave it, perhaps before the page painted: the screen there
            // still holds the project's windows and must not be copied.
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            break;
        case WM_COMMAND:
            // lParam is the control's handle and is zero for a menu or an accelerator. The parent
            // test limits this to the page's direct children.
            if (lParam && ::GetParent(reinterpret_cast<HWND>(lParam)) == m_hWnd) {
                OnCommand(LOWORD(wParam), HIWORD(wParam));
                result = 0;
                return true;
            }
            break;
        case WM_NOTIFY:
            if (OnNotify(reinterpret_cast<const NMHDR*>(lParam), result)) return true;
            break;
        case kMsgRunAction:
            RunAction(static_cast<int>(wParam), static_cast<int>(lParam));
            result = 0;
            return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, kTextColour);
            ::SetBkColor(dc, kPageColour);
            // SetBkColor covers the area behind the letters and the brush the rest of the control;
            // both need the same colour or the text would stand in a box.
            result = reinterpret_cast<LRESULT>(m_background.Handle());
            return true;
        }
        case WM_SETCURSOR: {
            // Links show the hand.
            const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
            // These are the six controls created with kLinkStyle. A new link needs an entry here,
            // in RunAction and in LayOut.
            if (id == kDemoLink || id == kHelpLink || id == kNewLink || id == kOpenLink || id == kFeedbackLink ||
                id == kWebLink) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
                // A child's default handling asks its parent first, and TRUE keeps it from setting
                // the arrow afterwards.
                result = TRUE;
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return CVxlView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}
