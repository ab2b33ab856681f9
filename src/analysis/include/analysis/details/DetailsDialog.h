#pragma once
// The details dialog: a read-only grid of a log's details, one row per
// detail and one column per log. The rows form a tree of groups read from
// the profile's "Details.xml" (or a built-in tree when that file is missing
// or malformed); a group expands and collapses with Space or a click on its
// box. Enter, a double click or Edit opens the details editor on the page
// that edits the chosen detail, for the log of the chosen column.

#include <windows.h>
#include <uxtheme.h>

#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "platform/Handles.h"
#include "ui/controls/VxlCustomListView.h"
#include "ui/controls/VxlImageList.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/dialogs/VxlCloseDialog.h"

class CChannelProfile;
class CDataSource;
class CDelvarSession;
class CDetailsEditorDlg;
class CRangeKey;
class CRangeKeyItem;
class CVxlButton;

class CDetailsDialog : public CVxlCloseDialog {
public:
    class CDetail {
    public:
        CDetail(const tstring& name, const std::string& key, bool expanded = true);
        CDetail(int nameId, const std::string& key, bool expanded = true);
        virtual ~CDetail();
        CDetail(const CDetail&) = delete;
        CDetail& operator=(const CDetail&) = delete;

        virtual CDetailsDialog* GetDialog() const { return m_parent ? m_parent->GetDialog() : nullptr; }
        // Takes the child over.
        void AddChild(CDetail* child);
        void Clear();
        bool HasChildren() const { return !m_children.empty(); }
        auto GetChildren() const
        {
            return m_children | std::views::transform([](const std::unique_ptr<CDetail>& child) { return child.get(); });
        }
        bool IsExpanded() const { return m_expanded; }
        void SetExpanded(bool expanded) { m_expanded = expanded; }
        // -1 for the root; top-level groups are at 0.
        int GetDepth() const { return m_parent ? m_parent->GetDepth() + 1 : -1; }
        const tstring& GetName() const { return m_name; }
        const std::string& GetKey() const { return m_key; }
        void SetEditor(const char* editor) { m_editor = editor ? editor : ""; }
        // Its own editor name, else the nearest ancestor's.
        std::string GetEditor() const;
        CDetail* GetParent() const { return m_parent; }
        void SetValue(size_t index, const tstring& text);
        const std::vector<tstring>& GetValues() const { return m_values; }
        // The detail's text of the log for data column index + 1; a group
        // passes the call to its children.
        void FillValues(size_t index, CDataSource* source);
        void InsertRows(CVxlCustomListView* list);
        // Opens the details editor on this detail for the log; true when it
        // was confirmed with OK.
        bool Edit(CDataSource* source);

    private:
        tstring m_name;
        std::string m_key;
        std::string m_editor;
        CDetail* m_parent = nullptr;      // not owned
        std::vector<std::unique_ptr<CDetail>> m_children;
        bool m_expanded;
        std::vector<tstring> m_values;
    };

    class CRootDetail : public CDetail {
    public:
        explicit CRootDetail(CDetailsDialog* dialog) : CDetail(tstring(), std::string()), m_dialog(dialog) {}
        CDetailsDialog* GetDialog() const override { return m_dialog; }

    private:
        CDetailsDialog* m_dialog;   // not owned
    };

    // A log's column: its header shows the range key's swatch of the log's
    // entry when it has one.
    class CListViewODColumn : public CVxlListViewColumn {
    public:
        CListViewODColumn(const tstring& title, int width);
        CRangeKeyItem* GetKeyItem() const { return m_keyItem; }
        void SetKeyItem(CRangeKeyItem* item) { m_keyItem = item; }

    private:
        CRangeKeyItem* m_keyItem = nullptr;   // not owned
    };

    class CListView : public CVxlCustomListView {
    public:
        explicit CListView(CDetailsDialog* dialog) : m_dialog(dialog) {}
        bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                  DWORD mapId) override;

    private:
        void DrawHeaderItem(const DRAWITEMSTRUCT* item);
        void CloseTheme();

        CDetailsDialog* m_dialog;   // not owned
        HTHEME m_theme = nullptr;   // the "Header" theme, opened on first use
    };

    explicit CDetailsDialog(CDelvarSession* session);
    ~CDetailsDialog() override;

    void SetChannelProfile(CChannelProfile* profile);
    void SetDataSource(CDataSource* source);
    // The range key whose entries give the logs' columns their order and
    // swatches; by default the session window's.
    void SetRangeKey(CRangeKey* key) { m_rangeKey = key; }
    CDetailsEditorDlg* GetDetailsEditor();
    tstring GetDetailsFilePath() const;
    // Reads the groups of the file under the root; false when the file is
    // missing, is not XML or holds a group without "Name" or a detail
    // without "Id".
    static bool LoadDetailsFile(const tstring& path, CDetail* root);
    void BuildDefaultDetails();
    void RebuildColumns();
    void FillValues();
    void RefreshList();

    bool OnInitDialog() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CRootDetail& GetRoot() { return m_root; }
    CListView* GetListView() const { return m_list; }
    CVxlButton* GetEditButton() const { return m_edit; }
    int GetSelectedColumn() const { return m_selectedColumn; }
    // The node of a row; none outside the list.
    CDetail* GetRowDetail(int row) const;

private:
    friend class CListView;
    void OwnerDrawLogHeaders();
    void RetitleLogColumns();
    int OnKeyDown(INT_PTR, INT_PTR key, INT_PTR);
    int OnDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnItemChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnSubItemPrePaint(INT_PTR, INT_PTR, INT_PTR record);
    // A left click at the point: the column it hits is chosen, a group's
    // box flips the group.
    void OnLeftButtonDown(POINT point);
    void EditSelected();
    void PostRefresh();
    void InvalidateList();
    CRangeKey* FindRangeKey() const;

    CChannelProfile* m_channelProfile = nullptr;   // not owned
    CDataSource* m_source = nullptr;               // not owned
    CRootDetail m_root;
    CListView* m_list;                             // owned by the root panel
    CVxlButton* m_edit;                            // owned by the button row
    CVxlImageList m_images;
    CDelvarSession* m_session;                     // not owned
    CRangeKey* m_rangeKey = nullptr;               // not owned
    int m_selectedColumn = -1;
};
