#pragma once
// "Maths": the maths of a session. On the left the maths files (global
// maths) and the local maths of the attached logs; on the right the items
// of the chosen block in groups by kind, with commands on files and items.
// What a block offers follows its flags. Changes to items are saved at
// once; check-box toggles when the dialog closes.

#include <memory>
#include <set>

#include "core/tstring.h"
#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlGroupListView.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"

class CMathBlock;
class CSessionChannelProfile;
class CVxlButton;
class CVxlPopupMenu;
class CVxlTree;
class IMathBase;

class CMathsDialog : public CVxlLayoutDialog<CVxlCloseDialog>, public CActionHandler {
public:
    // The list's groups, in the order shown.
    enum Group { kExpressions, kPlugins, kScaleOffsets, kFilters, kTables, kConstants, kGroupCount };

    // Command ids of the actions (their label strings).
    static constexpr int kCreateFile = 3520;
    static constexpr int kDeleteFile = 3521;
    static constexpr int kRenameFile = 3522;
    static constexpr int kImportFile = 3523;
    static constexpr int kExportFile = 3524;
    static constexpr int kEditItem = 3530;
    static constexpr int kCutItem = 3531;
    static constexpr int kCopyItem = 3532;
    static constexpr int kPasteItem = 3533;
    static constexpr int kDeleteItem = 3534;

    // The item list: rows in groups by kind.
    using CListView = CVxlGroupListView;

    CMathsDialog();
    ~CMathsDialog() override;

    // Before the dialog is shown.
    void SetChannelProfile(CSessionChannelProfile* profile) { m_profile = profile; }
    void SetMathsFolder(const tstring& folder) { m_folder = folder; }
    CSessionChannelProfile* GetChannelProfile() const { return m_profile; }
    const tstring& GetMathsFolder() const { return m_folder; }
    // A change that affects the profile's maths was made.
    bool IsModified() const { return m_modified; }

    bool OnInitDialog() override;
    // Saves what the check boxes changed and remembers the current block.
    void ApplyChanges() override;
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    CMathBlock* GetCurrentBlock();
    // The block nodes made; the block of that name (else the last global
    // one) is selected.
    int RefreshTree(const tstring& select);
    void RefreshList(IMathBase* select);
    void UpdateControls();
    void SetModified(bool merge);
    // Saves the maths file (or the log's side file) that holds the current
    // block; false when it could not be written.
    bool SaveCurrentFile();
    // The selected row's item; none without one.
    IMathBase* GetSelectedItem();

    // "Vexlo.Math.<process id>", the same for the life of the process.
    static tstring GetClipboardFormatName();
    static bool IsPasteAvailable();
    static tstring GetMyDocumentsFolder();
    // The block selected when the dialog last closed.
    static tstring GetRememberedBlock();
    // At the analysis library's end.
    static void ForgetRememberedBlock();

    // The file commands. Import and Export without a path ask for one.
    void CreateMathsFile();
    void DeleteMathsFile();
    void RenameMathsFile();
    void ImportMathsFile(const tstring& chosen = tstring());
    void ExportMathsFile(const tstring& chosen = tstring());
    // The item commands.
    void EditItem();
    void DeleteItem();
    void MoveItem(bool up);
    void CopyItem();
    void CutItem();
    void PasteItem();
    void DoubleClickItem();
    // The add commands: each runs its editor for a new item.
    void AddExpression();
    void AddTable(bool threeD);
    void AddConstant();
    void AddScaleOffset();
    void AddFilter();
    void AddPlugin();
    // Whether the item's kind has an editor in this program.
    static bool HasEditor(IMathBase* item);
    // Whether a new item of the group can be made through an editor in this
    // program.
    static bool CanAddKind(int group);

    CVxlTree* GetTree() const { return m_tree; }
    CListView* GetList() const { return m_list; }
    CVxlButton* GetButton(const char* name);
    CVxlPopupMenu* GetFileMenu() const { return m_fileMenu.get(); }
    CVxlPopupMenu* GetItemMenu() const { return m_itemMenu.get(); }

private:
    class CTreeBuilder;
    class CItemsBuilder;
    class CConstantsBuilder;

    void FindControls();
    void CreateActions();
    void CreateMenus();
    void ConnectEvents();
    int SelectedRow();
    bool CanAdd(CMathBlock* block, const char* typeName);
    bool SaveBlock(CMathBlock* block);
    // The item leaves its block and is destroyed, with the descriptors only
    // it made.
    void DestroyItem(IMathBase* item);

    int OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeContextMenu(INT_PTR, INT_PTR, INT_PTR point);
    int OnListContextMenu(INT_PTR, INT_PTR, INT_PTR);
    int OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR);
    int OnListChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnListChecked(INT_PTR, INT_PTR row, INT_PTR);
    int OnCreateClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnDeleteFileClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRenameClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnImportClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnExportClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnEditClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveUpClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveDownClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnAction(CVxlAction* action);
    int OnExpressionAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnTable2DAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnTable3DAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnConstAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnScaleOffsetAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnFilterAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnPluginAddClicked(INT_PTR, INT_PTR, INT_PTR);

    CSessionChannelProfile* m_profile = nullptr;   // not owned
    tstring m_folder;
    bool m_modified = false;
    bool m_refreshing = false;
    // Blocks whose items' check boxes changed since their last save.
    std::set<CMathBlock*> m_unsaved;
    CVxlTree* m_tree = nullptr;                     // the windows belong to the layout
    CListView* m_list = nullptr;
    std::unique_ptr<CVxlPopupMenu> m_fileMenu;
    std::unique_ptr<CVxlPopupMenu> m_itemMenu;

};
