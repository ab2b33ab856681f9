// Groups of list rows under headers: where the list's own group view does
// not take, each group that has rows shows as a header row of its own,
// drawn across the list and never selected.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControlText.h"
#include "MemorySurface.h"
#include "TestHost.h"
#include "platform/controls/ListViewGroups.h"
#include "platform/window/WindowImpl.h"

namespace {

// A parent that hands its list's notifications to the groups.
class GroupsHost : public platform::WindowImpl<GroupsHost, platform::Window,
                                               platform::WindowTraits<WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN>> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.GroupsHost"}; }

    GroupsHost()
    {
        RECT place{20, 20, 420, 320};
        Create(nullptr, &place, L"Groups");
    }
    ~GroupsHost()
    {
        // The list is a child of this window, so destroying the host destroys the list with it.
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }
    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        // Until a test sets groups, notifications fall through unhandled, such as those the list
        // sends while it is being set up.
        if (mapId != 0 || message != WM_NOTIFY || !groups) return false;
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_ITEMCHANGING) {
            // A nonzero answer to LVN_ITEMCHANGING makes the list drop the change; this is how a
            // header row stays unselected.
            result = groups->RefusesChange(reinterpret_cast<NMLISTVIEW*>(lParam));
            return true;
        }
        if (header->code != static_cast<UINT>(NM_CUSTOMDRAW)) return false;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        // The list sends CDDS_ITEMPREPAINT only if the answer to CDDS_PREPAINT asks for it.
        // Without CDRF_NOTIFYITEMDRAW, DrawHeaderRow would not be reached.
        result = draw->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) groups->DrawHeaderRow(draw, result);
        return true;
    }

    platform::ListViewGroups* groups = nullptr;
};

int Append(platform::ListViewGroups& groups, const wchar_t* text, int group)
{
    // pszText is not const, so the text goes through a writable copy that lives until the call
    // returns.
    std::wstring copy = text;
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.pszText = copy.data();
    item.lParam = 1;
    return groups.AppendItem(item, group);
}

} // namespace

TEST(ListViewGroups, GroupsWithRowsShowTheirHeadersAboveThem)
{
    GroupsHost host;
    HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400, 300, host,
                                  nullptr, nullptr, nullptr);
    // Report view shows rows only through columns, so one must exist before the drawing is
    // checked.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 380;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    platform::ListViewGroups groups;
    // Set before any row is added, so that the list's notifications already reach the groups.
    host.groups = &groups;
    groups.Attach(list);
    EXPECT_EQ(groups.IsNative(), ::SendMessageW(list, LVM_ISGROUPVIEWENABLED, 0, 0) != 0);

    groups.AddGroup(5, L"First group");
    groups.AddGroup(7, L"Second group");
    groups.AddGroup(9, L"Empty group");
    for (const auto& [text, group] : std::vector<std::pair<const wchar_t*, int>>{{L"a1", 5}, {L"a2", 5}, {L"b1", 7}})
        EXPECT_GE(Append(groups, text, group), 0) << text;
    // No group has the id 11, so the row is refused with -1 and adds nothing to the rows checked
    // below.
    EXPECT_EQ(Append(groups, L"nowhere", 11), -1);
    ASSERT_EQ(groups.GetGroupCount(), 3);
    // The argument is a position in the order of adding, not an id: 1 is the group with id 7.
    EXPECT_EQ(groups.GetGroupHeader(1), L"Second group");
    // In the list's own group view headers are not items, so only the three data rows count and
    // the header row checks do not apply.
    if (groups.IsNative()) {
        EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        return;
    }

    EXPECT_EQ(ListColumnTexts(list, 0), (std::vector<std::wstring>{L"First group", L"a1", L"a2", L"Second group", L"b1"}));
    EXPECT_EQ(groups.GetHeaderRows(), (std::vector<int>{0, 3}));
    // From a header the search lands on the row below it: 0 gives 1 and 3 gives 4. The last row is
    // 4, so starting at 5 finds nothing.
    EXPECT_EQ(groups.NextDataRow(0), 1);
    EXPECT_EQ(groups.NextDataRow(3), 4);
    EXPECT_EQ(groups.NextDataRow(5), -1);

    // A header row is never selected.
    for (int row : {0, 4}) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
    // The search starts before the first row, so a selected header at row 0 would be found ahead
    // of b1 at row 4.
    EXPECT_EQ(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 4);
    EXPECT_EQ(::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    // The header is drawn in its colour, with a rule after its text: the
    // list paints itself into a bitmap, as it does on the screen.
    RECT client{};
    ::GetClientRect(list, &client);
    RECT header{};
    // LVM_GETITEMRECT reads the wanted part from left, then overwrites the rectangle with the
    // result.
    header.left = LVIR_BOUNDS;
    ::SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&header));
    MemorySurface surface(client.right, client.bottom, RGB(255, 255, 255));
    ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(surface)), PRF_CLIENT | PRF_ERASEBKGND);
    int text = 0, rule = 0;
    for (int y = std::max(0L, header.top); y < std::min(client.bottom, header.bottom); ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF color = surface.Pixel(x, y);
            text += color == RGB(0, 51, 153);
            rule += color == RGB(166, 202, 240);
        }
    }
    // Smoothed glyph edges blend into other colours and only exact matches count, so the bound for
    // text is low, while the rule is one solid colour.
    EXPECT_GT(text, 20);
    EXPECT_GT(rule, 100);
}
