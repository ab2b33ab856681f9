#pragma once
// Rows of a report list view in groups under headers. Where the list view
// shows groups itself (its group view takes), rows go into its groups. Where
// it does not, each group shows as a header row of its own above the group's
// rows: drawn across the list by DrawHeaderRow, never selected, with no item
// data. Rows are appended group by group; a group shows from its first row
// on, so a group without rows shows nothing, as in the list's own groups.

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/gdi/Font.h"

namespace platform {

class ListViewGroups {
public:
    ListViewGroups() = default;
    ListViewGroups(const ListViewGroups&) = delete;
    ListViewGroups& operator=(const ListViewGroups&) = delete;

    // Turns the list's group view on and notes whether it took.
    void Attach(HWND list);
    HWND GetList() const { return m_list; }
    // Whether the list draws the groups itself.
    bool IsNative() const { return m_native; }
    // Forgets every group and header row; the caller deletes the rows.
    void Clear();
    // A group with a header (ids unique, groups shown in the order added).
    void AddGroup(int id, const std::wstring& header);
    // Appends the row (its index is ignored) to the group; the new row's
    // index, -1 when the list refused it or the group is unknown.
    int AppendItem(LVITEMW item, int groupId);

    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    const std::wstring& GetGroupHeader(int index) const { return m_groups[static_cast<size_t>(index)].header; }
    // Whether the row is a header row (never true with the list's own
    // groups).
    bool IsHeaderRow(int row) const;
    // The header rows' indices, in order.
    const std::vector<int>& GetHeaderRows() const { return m_headerRows; }
    // The first row at or after the index that is not a header; -1 when
    // none.
    int NextDataRow(int from) const;

    // At the item pre-paint stage of a list's custom draw: a header row is
    // drawn here (header in bold, then a rule to the right edge) and the
    // result is CDRF_SKIPDEFAULT; false for any other row.
    bool DrawHeaderRow(const NMLVCUSTOMDRAW* draw, LRESULT& result);
    // At LVN_ITEMCHANGING: true (refuse the change) when it would select a
    // header row.
    bool RefusesChange(const NMLISTVIEW* change) const;

private:
    struct Group {
        int id = 0;
        std::wstring header;
    };

    HFONT HeaderFont();

    HWND m_list = nullptr;   // not owned
    bool m_native = false;
    std::vector<Group> m_groups;
    std::vector<int> m_headerRows;
    int m_lastGroup = -1;
    Font m_headerFont;
};

} // namespace platform
