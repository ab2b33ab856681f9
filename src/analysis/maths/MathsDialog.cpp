/*
 * Runs a dialog that shows maths blocks in a tree and the contents of the selected block in a
 * grouped list. Opening it fills the tree, then the list from the tree's selection, then the
 * enabled states from both; commands that change the tree repeat that order. Buttons, menus and
 * shortcut keys end in the same command methods. Nodes and rows carry raw pointers to blocks and
 * items, so they must be refilled once something is removed. m_refreshing mutes tree selection and
 * tick events during filling, and m_unsaved gathers blocks with changed ticks until they are
 * saved.
 */
#include "analysis/maths/MathsDialog.h"

#include <windowsx.h>
#include <shlobj.h>

#include "../res/MathsStrings.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "core/ResourceModules.h"
#include "core/chunks/ChunkClipboard.h"
#include "core/units/Units.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathPlugin.h"
#include "mathlang/items/MathScaleOffset.h"
#include "mathlang/tables/MathTable.h"
#include "platform/window/WaitCursor.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTree.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// The block last current when the dialog closed, for the next opening in
// this process; freed when the analysis library ends.
tstring* g_rememberedBlock = nullptr;

constexpr int kHelpId = 55;
// These are positions in the tree's image list, so OnInitDialog has to add the global picture
// first and the local one second.
constexpr int kGlobalImage = 0;
constexpr int kLocalImage = 1;

// The layout's item list, a list in groups.
class CListFactory final : public IComponentFactory {
public:
    // The factory deletes itself, so it must be created with new, as the dialog's constructor
    // does.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        // One class name is answered here; null means that this factory has no window for the
        // name.
        return className == "CMathsListView" ? new CMathsDialog::CListView : nullptr;
    }
};

tstring NameOf(const CQualifiedName& name)
{
    tstring text;
    name.GetName(text);
    return text;
}

} // namespace

// The builders

// One node per shown block of the global maths.
class CMathsDialog::CTreeBuilder : public IMathsAction {
public:
    // select is kept as a reference and not copied, so the string has to outlive the builder.
    // RefreshTree passes its own parameter, which does.
    CTreeBuilder(CVxlTree* tree, HTREEITEM root, const tstring& select) : m_tree(tree), m_root(root), m_select(select) {}

    void BeginBlock(CMathBlock* block) override
    {
        // A hidden or nameless block gets no node, is not counted and so cannot become the chosen
        // one.
        if (block->GetName().empty() || block->IsHidden()) return;
        // The node's data is the bare block pointer that GetCurrentBlock casts back. The node does
        // not own the block.
        HTREEITEM node = m_tree->InsertItem(block->GetName().c_str(), kGlobalImage, kGlobalImage, m_root, TVI_LAST,
                                            reinterpret_cast<LPARAM>(block));
        ++m_count;
        // Until the wanted name turns up, the latest node is the choice, so without a match the
        // last one wins. For blocks A, B and C, select B moves the choice from A to B and keeps it
        // there; select X ends at C.
        if (!m_matched) m_chosen = node;
        if (block->GetName() == m_select) {
            m_chosen = node;
            m_matched = true;
        }
    }

    HTREEITEM GetChosen() const { return m_chosen; }
    int GetCount() const { return m_count; }

private:
    CVxlTree* m_tree;
    HTREEITEM m_root;
    const tstring& m_select;
    HTREEITEM m_chosen = nullptr;
    bool m_matched = false;
    int m_count = 0;
};

// Rows of the item lists, each in the group of its kind.
class CMathsDialog::CItemsBuilder : public IMathItemsAction {
public:
    CItemsBuilder(CListView* list, IMathBase* select) : m_list(list), m_select(select) {}

    // Has to be called before a list is visited, because rows are appended under whatever group
    // was set last.
    void SetGroup(int group) { m_group = group; }
    bool Begin() override { return true; }
    void End() override {}
    bool VisitExpression(CMathExpression* item) override
    {
        // An item named Speed with the unit km/h reads "Speed [km/h]"; with an empty unit the
        // brackets are left out.
        tstring name = NameOf(item->GetName());
        if (!item->GetUnit().empty()) name += FormatString(L" [%s]", FromUtf8(item->GetUnit()).c_str());
        return AddRow(item, name);
    }
    bool VisitPlugin(CMathItem* item) override
    {
        // An item that turns out not to be a CMathPlugin still gets a row, with an empty name.
        auto* plugin = dynamic_cast<CMathPlugin*>(item);
        return AddRow(item, plugin ? plugin->GetPluginName() : tstring());
    }
    bool VisitScaleOffset(CMathScaleOffset* item) override { return AddRow(item, NameOf(item->GetName())); }
    bool VisitFilter(CMathFilter* item) override { return AddRow(item, NameOf(item->GetName())); }
    bool VisitTable2D(CMathItem* item) override { return AddTable(item); }
    bool VisitTable3D(CMathItem* item) override { return AddTable(item); }

    bool AddRow(IMathBase* item, const tstring& name, const tstring& summary, bool checked)
    {
        tstring text = name;
        LVITEMW row{};
        row.mask = LVIF_TEXT | LVIF_PARAM;
        row.pszText = text.data();
        // item is already an IMathBase* here, and GetSelectedItem and OnListChecked cast the
        // number back to that same type. Storing a pointer to a derived class instead could yield
        // a wrong address if that class has several bases.
        row.lParam = reinterpret_cast<LPARAM>(item);
        const int index = m_list->GetGroups().AppendItem(row, m_group);
        // A row that could not be added is dropped, and the result is true as on the normal path.
        if (index < 0) return true;
        m_list->SetItemText(index, 1, summary.c_str());
        // Setting the tick makes the list view report a change. RefreshList holds m_refreshing
        // meanwhile, so OnListChecked does not take it for a click by the user.
        ListView_SetCheckState(m_list->GetHwnd(), index, checked);
        // The wanted item is found by address, so it is selected again even if its name or summary
        // has changed.
        if (item == m_select) m_list->SelectItem(index);
        return true;
    }

private:
    bool AddRow(CMathItem* item, const tstring& name)
    {
        return AddRow(item, name, item->GetDisplayText(), item->IsActive());
    }
    bool AddTable(CMathItem* item)
    {
        // Both table kinds arrive as plain CMathItem pointers. One that is no CMathTable gets no
        // row, since its name and output unit could not be read.
        auto* table = dynamic_cast<CMathTable*>(item);
        if (!table) return true;
        tstring name = FromUtf8(table->GetName());
        if (!table->GetOutputUnit().empty())
            name = FormatString(L"%s [%s]", name.c_str(), FromUtf8(table->GetOutputUnit()).c_str());
        return AddRow(item, name);
    }

    CListView* m_list;
    IMathBase* m_select;
    int m_group = 0;
};

// Constants are visited through an interface of their own. This class turns them into calls on the
// shared row builder, so the group and the selection set there apply to them too; that builder
// must outlive this one.
class CMathsDialog::CConstantsBuilder : public IMathConstantsAction {
public:
    explicit CConstantsBuilder(CItemsBuilder& rows) : m_rows(rows) {}
    bool BeginMathConstants() override { return true; }
    void VisitMathConstant(CMathConstant* constant) override
    {
        tstring name = FromUtf8(constant->GetName());
        IUnit* unit = constant->GetUnitObject();
        // A constant may have no unit object or one with an empty name; both cases show the bare
        // name.
        if (unit && !unit->GetName().empty()) name = FormatString(L"%s [%s]", name.c_str(), unit->GetName().c_str());
        // Constants have no active flag: their box stays ticked.
        m_rows.AddRow(constant, name, FromUtf8(constant->GetValue()), true);
    }
    void EndMathConstants() override {}

private:
    CItemsBuilder& m_rows;
};

// The dialog

CMathsDialog::CMathsDialog() : CVxlLayoutDialog(L"mathsdialog.ui", new CListFactory)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("MathDialog"));
    m_defaultCX.Assign(800);
    m_defaultCY.Assign(600);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_CAPTION).c_str());
    SetActionHandler(this);
    // The order matters from here on: ConnectEvents uses the pointers FindControls sets, and
    // CreateMenus looks up the actions CreateActions adds.
    FindControls();
    CreateActions();
    CreateMenus();
    ConnectEvents();
}

CMathsDialog::~CMathsDialog() = default;

void CMathsDialog::FindControls()
{
    // The cast gives null if the layout lacks the control or holds another class under that name,
    // hence the tests of m_tree and m_list in the methods below.
    m_tree = dynamic_cast<CVxlTree*>(FindControl("SourceTree"));
    m_list = dynamic_cast<CListView*>(FindControl("MathsList"));
    if (m_list) {
        m_list->SetDefaultButton(GetButton("MathEdit"));
        m_list->SetDeleteButton(GetButton("MathRemove"));
    }
}

CVxlButton* CMathsDialog::GetButton(const char* name)
{
    return dynamic_cast<CVxlButton*>(FindControl(name));
}

void CMathsDialog::CreateActions()
{
    // A key of 0 means no shortcut. The letters are given as characters, while VK_DELETE needs the
    // virtual key flag: its code, 0x2E, is also the character code of a full stop.
    const struct {
        int id;
        int bitmap;
        int key;
        int modifiers;
    } actions[] = {
        {kCreateFile, IDB_MATHS_CREATE, 0, 0},
        {kDeleteFile, IDB_MATHS_DELETE, 0, 0},
        {kRenameFile, IDB_MATHS_RENAME, 0, 0},
        {kImportFile, IDB_MATHS_IMPORT, 0, 0},
        {kExportFile, IDB_MATHS_EXPORT, 0, 0},
        {kEditItem, -1, 0, 0},
        {kCutItem, -1, 'x', CVxlAction::kControl},
        {kCopyItem, -1, 'c', CVxlAction::kControl},
        {kPasteItem, -1, 'v', CVxlAction::kControl},
        {kDeleteItem, -1, VK_DELETE, CVxlAction::kVirtualKey},
    };
    for (const auto& entry : actions) {
        CVxlAction* action = GetActions()->AddAction(entry.id, entry.bitmap, 0);
        if (entry.key) {
            action->SetKey(entry.key);
            action->SetModifiers(entry.modifiers);
        }
        action->OnExecute.SetOwned(MakeActionEvent(this, &CMathsDialog::OnAction));
    }
}

void CMathsDialog::CreateMenus()
{
    // Each menu item is tied to an action found by id, so the action must exist already. The place
    // in the list becomes the order number: in the file menu delete is 0, rename 1 and export 2.
    auto fill = [this](CVxlPopupMenu& menu, std::initializer_list<int> ids) {
        int order = 0;
        for (int id : ids) {
            auto item = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(id));
            item->SetOrder(order++);
            menu.AddChild(std::move(item), false);
        }
    };
    m_fileMenu = std::make_unique<CVxlPopupMenu>();
    fill(*m_fileMenu, {kDeleteFile, kRenameFile, kExportFile});
    m_itemMenu = std::make_unique<CVxlPopupMenu>();
    fill(*m_itemMenu, {kEditItem, kCutItem, kCopyItem, kPasteItem, kDeleteItem});
}

void CMathsDialog::ConnectEvents()
{
    if (m_tree) {
        m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnTreeSelChanged));
        m_tree->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnTreeContextMenu));
    }
    if (m_list) {
        m_list->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnListContextMenu));
        m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnListDoubleClick));
        m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnListChanged));
        m_list->ItemCheckedEvent.AppendHandler(MakeEventHandler(this, &CMathsDialog::OnListChecked));
    }
    // Buttons are matched by their names in the layout. One the layout does not have is passed
    // over, so a layout may leave buttons out, but a renamed button silently loses its click.
    const struct {
        const char* name;
        int (CMathsDialog::*handler)(INT_PTR, INT_PTR, INT_PTR);
    } buttons[] = {
        {"CreateFileButton", &CMathsDialog::OnCreateClicked},   {"DeleteFileButton", &CMathsDialog::OnDeleteFileClicked},
        {"RenameFileButton", &CMathsDialog::OnRenameClicked},   {"ImportFileButton", &CMathsDialog::OnImportClicked},
        {"ExportFileButton", &CMathsDialog::OnExportClicked},   {"MathRemove", &CMathsDialog::OnRemoveClicked},
        {"MathEdit", &CMathsDialog::OnEditClicked},             {"MathMoveUp", &CMathsDialog::OnMoveUpClicked},
        {"MathMoveDown", &CMathsDialog::OnMoveDownClicked},     {"ConstAdd", &CMathsDialog::OnConstAddClicked},
        {"ScaleOffsetAdd", &CMathsDialog::OnScaleOffsetAddClicked}, {"FilterAdd", &CMathsDialog::OnFilterAddClicked},
        {"PluginAdd", &CMathsDialog::OnPluginAddClicked},       {"ExpressionAdd", &CMathsDialog::OnExpressionAddClicked},
        {"TableAdd2D", &CMathsDialog::OnTable2DAddClicked},     {"TableAdd3D", &CMathsDialog::OnTable3DAddClicked},
    };
    for (const auto& button : buttons)
        if (CVxlButton* found = GetButton(button.name)) found->ClickEvent.AppendHandler(MakeEventHandler(this, button.handler));
}

bool CMathsDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_list) {
        CVxlListViewColumns* columns = m_list->GetColumns();
        // Columns are added just once; if the list already has some, they are kept. Name must come
        // first, because the row builder writes the summary to column 1.
        if (columns->GetCount() == 0) {
            columns->BeginUpdate();
            auto name = std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_COLUMN_NAME), CVxlListViewColumn::kFitHeader, 0);
            name->SetStretch(1);
            auto summary =
                std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_COLUMN_SUMMARY), CVxlListViewColumn::kFitHeader, 0);
            summary->SetStretch(3);
            columns->AddColumn(std::move(name));
            columns->AddColumn(std::move(summary));
            columns->EndUpdate();
        }
    }
    if (m_tree) {
        for (UINT picture : {IDB_MATHS_GLOBAL, IDB_MATHS_LOCAL}) {
            const platform::Bitmap bitmap = LoadResourceBitmap(picture);
            if (!bitmap.IsNull()) m_tree->AddImage(static_cast<HBITMAP>(bitmap));
        }
        if (m_tree->GetHwnd()) m_tree->ModifyStyle(0, TVS_NOHSCROLL);
    }
    // The list is read from the tree's selection and the enabled states from both, so the three
    // calls must stay in this order.
    RefreshTree(GetRememberedBlock());
    RefreshList(nullptr);
    UpdateControls();
    // Moving the label to the bottom first and the tree after it leaves the label directly before
    // the tree in the z-order. Windows dialogs also take the tab order from it, so the tree comes
    // last there.
    for (const char* name : {"SourceTreeLabel", "SourceTree"}) {
        auto* window = dynamic_cast<CVxlWindow*>(FindControl(name));
        if (window && window->GetHwnd()) ::SetWindowPos(window->GetHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    if (!m_tree || !m_tree->GetHwnd()) return false;
    FocusControl(m_tree->GetHwnd());
    return true;
}

// Writes the blocks whose ticks changed, then notes the current block's name for the next opening.
// If no block is selected, an empty name replaces the one noted before.
void CMathsDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    // Every other change was saved when it was made.
    for (CMathBlock* block : m_unsaved) SaveBlock(block);
    m_unsaved.clear();
    CMathBlock* block = GetCurrentBlock();
    // Allocated at the first use and then overwritten in place; ForgetRememberedBlock frees it.
    if (!g_rememberedBlock) g_rememberedBlock = new tstring;
    *g_rememberedBlock = block ? block->GetName() : tstring();
}

// The two bold heading nodes are inserted without a block, and there may be no selection or no
// window yet, so callers have to test the result for null.
CMathBlock* CMathsDialog::GetCurrentBlock()
{
    if (!m_tree || !m_tree->GetHwnd()) return nullptr;
    HTREEITEM selected = m_tree->GetSelectedItem();
    return selected ? reinterpret_cast<CMathBlock*>(m_tree->GetItemData(selected)) : nullptr;
}

// Rebuilds both branches and returns the number of block nodes, headings not counted: two global
// blocks and one log with maths give 3. Without a profile or a tree window nothing changes and the
// result is 0.
int CMathsDialog::RefreshTree(const tstring& select)
{
    if (!m_profile || !m_tree || !m_tree->GetHwnd()) return 0;
    m_tree->SetRedraw(false);
    // Deleting and inserting nodes can move the selection. With the flag set, OnTreeSelChanged
    // does not refill the list from a half-built tree.
    m_refreshing = true;
    m_tree->DeleteAllItems();
    HTREEITEM global = m_tree->InsertItem(LoadResourceString(IDS_MATHS_GLOBAL).c_str(), kGlobalImage, kGlobalImage,
                                          TVI_ROOT, TVI_LAST);
    m_tree->SetItemState(global, TVIS_BOLD, TVIS_BOLD);
    CTreeBuilder builder(m_tree, global, select);
    if (CMathBlock* maths = m_profile->GetMaths()) maths->Accept(&builder);
    int count = builder.GetCount();
    m_tree->Expand(global);
    // Falls back to the last global node if the name was not found, or stays null if no global
    // block is shown.
    HTREEITEM chosen = builder.GetChosen();

    HTREEITEM local = m_tree->InsertItem(LoadResourceString(IDS_MATHS_LOCAL).c_str(), kLocalImage, kLocalImage,
                                         TVI_ROOT, TVI_LAST);
    m_tree->SetItemState(local, TVIS_BOLD, TVIS_BOLD);
    for (CSessionChannelProfile::CLoggedItem* log : m_profile->GetAttachedLogs()) {
        CDataBlock* source = log->GetDataBlock();
        CMathBlock* block = source ? source->GetMathBlock() : nullptr;
        // A log without a data block or without maths of its own gets no node.
        if (!block) continue;
        HTREEITEM node = m_tree->InsertItem(source->GetName().c_str(), kLocalImage, kLocalImage, local, TVI_LAST,
                                            reinterpret_cast<LPARAM>(block));
        ++count;
        // Logs come after the global blocks, so a log's block with the wanted name takes the
        // choice over from a global one of the same name. The node itself shows the name of the
        // data source, not of the block.
        if (block->GetName() == select) chosen = node;
    }
    m_tree->Expand(local);
    // Cleared before the selection below, so that a change event raised by it is handled like a
    // user's and fills the list.
    m_refreshing = false;
    if (chosen) {
        m_tree->SelectItem(chosen);
        m_tree->EnsureVisible(chosen);
    }
    m_tree->SetRedraw(true);
    m_tree->Invalidate();
    return count;
}

// Refills the list from the current block and selects the given item, or the first data row if it
// is null or not found. With no current block the list stays empty.
void CMathsDialog::RefreshList(IMathBase* select)
{
    if (!m_list || !m_list->GetHwnd()) return;
    m_list->SetRedraw(false);
    m_refreshing = true;
    m_list->DeleteAllItems();
    m_list->GetGroups().Clear();
    if (CMathBlock* block = GetCurrentBlock()) {
        // The headers stand in the order of the group numbers; a new group needs its header at the
        // same position.
        const UINT headers[kGroupCount] = {IDS_MATHS_GROUP_EXPRESSIONS, IDS_MATHS_GROUP_PLUGINS,
                                           IDS_MATHS_GROUP_SCALE_OFFSETS, IDS_MATHS_GROUP_FILTERS,
                                           IDS_MATHS_GROUP_TABLES, IDS_MATHS_GROUP_CONSTANTS};
        CItemsBuilder rows(m_list, select);
        for (int group = 0; group < kGroupCount; ++group) {
            m_list->GetGroups().AddGroup(group, LoadResourceString(headers[group]));
            rows.SetGroup(group);
            if (group == kConstants) {
                CConstantsBuilder constants(rows);
                block->GetConstants().Accept(&constants);
            } else {
                // The group number doubles as the block's list index, so the two enumerations must
                // agree for the groups other than constants.
                block->GetList(static_cast<CMathBlock::ListIndex>(group)).Accept(&rows);
            }
        }
    }
    m_refreshing = false;
    if (m_list->GetItemCount() > 0 && SelectedRow() < 0) {
        // The groups are asked for the first data row instead of taking row 0 for granted. A
        // negative answer leaves nothing selected.
        const int first = m_list->GetGroups().NextDataRow(0);
        if (first >= 0) m_list->SelectItem(first);
    }
    m_list->GetColumns()->FitColumns();
    m_list->SetRedraw(true);
    m_list->Invalidate();
}

int CMathsDialog::SelectedRow()
{
    return m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// The pointer belongs to the block and goes stale when the item is removed, until the next
// RefreshList.
IMathBase* CMathsDialog::GetSelectedItem()
{
    const int row = SelectedRow();
    return row >= 0 ? reinterpret_cast<IMathBase*>(m_list->GetItemData(row)) : nullptr;
}

// Derives the enabled states afresh from the profile, the current block and the selected item.
// Call it after a change to one of these or to the clipboard. The commands test their conditions
// again themselves, so this is not their sole guard.
void CMathsDialog::UpdateControls()
{
    CMathBlock* block = m_profile ? GetCurrentBlock() : nullptr;
    IMathBase* item = GetSelectedItem();
    const bool editable = block && block->IsEditable();
    auto enable = [this](int id, bool on) {
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(on);
    };
    auto button = [this](const char* name, bool on) {
        if (CVxlButton* found = GetButton(name)) found->SetEnabled(on);
    };
    enable(kCreateFile, m_profile != nullptr);
    enable(kImportFile, m_profile != nullptr);
    enable(kDeleteFile, block && block->CanDelete());
    button("DeleteFileButton", block && block->CanDelete());
    enable(kRenameFile, block && block->CanRename());
    button("RenameFileButton", block && block->CanRename());
    enable(kExportFile, block != nullptr);
    button("ExportFileButton", block != nullptr);

    const bool expressions = block && block->CanAddExpressions();
    // Expressions, tables and constants share one permission of the block; plug-ins, filters and
    // scale/offsets have one each.
    button("ExpressionAdd", expressions && CanAddKind(kExpressions));
    button("TableAdd2D", expressions && CanAddKind(kTables));
    button("TableAdd3D", expressions && CanAddKind(kTables));
    button("ConstAdd", expressions && CanAddKind(kConstants));
    button("PluginAdd", block && block->CanAddPlugins() && CanAddKind(kPlugins));
    button("FilterAdd", block && block->CanAddFilters() && CanAddKind(kFilters));
    button("ScaleOffsetAdd", block && block->CanAddScaleOffsets() && CanAddKind(kScaleOffsets));

    enable(kEditItem, item && editable && HasEditor(item));
    enable(kCutItem, item && editable);
    enable(kDeleteItem, item && editable);
    // Copying leaves the block as it is, so it is allowed in a block that is not editable, unlike
    // cut and delete.
    enable(kCopyItem, item != nullptr);
    enable(kPasteItem, editable && IsPasteAvailable());
    // The two buttons read back what was just set on the actions, so these lines must follow the
    // enable calls above.
    button("MathEdit", GetActions()->FindAction(kEditItem)->IsEnabled());
    button("MathRemove", GetActions()->FindAction(kDeleteItem)->IsEnabled());
    button("MathMoveUp", item && item->CanMoveUp() && editable);
    button("MathMoveDown", item && item->CanMoveDown() && editable);
}

// merge asks the profile to merge its maths again. Creating and renaming a file pass false and
// just record that something changed.
void CMathsDialog::SetModified(bool merge)
{
    m_modified = true;
    if (merge && m_profile) m_profile->MergeAll();
}

// The profile's item does the saving and is found through the block's data block. False means no
// profile, no block, no such item or a failed save.
bool CMathsDialog::SaveBlock(CMathBlock* block)
{
    if (!m_profile || !block) return false;
    platform::WaitCursor wait;
    CSessionChannelProfile::CItem* item = m_profile->FindItem(block->GetDataBlock());
    return item && item->Save();
}

// A block leaves m_unsaved after a successful save. If saving fails it stays there, provided it
// was waiting, and ApplyChanges tries it again.
bool CMathsDialog::SaveCurrentFile()
{
    CMathBlock* block = GetCurrentBlock();
    if (!SaveBlock(block)) return false;
    m_unsaved.erase(block);
    return true;
}

// The process id goes into the name, so each running process has a format of its own and items are
// pasted in the process that copied them.
tstring CMathsDialog::GetClipboardFormatName()
{
    return FormatString(kMathClipboardFormat, static_cast<int>(::GetCurrentProcessId()));
}

tstring CMathsDialog::GetRememberedBlock()
{
    return g_rememberedBlock ? *g_rememberedBlock : tstring();
}

void CMathsDialog::ForgetRememberedBlock()
{
    delete g_rememberedBlock;
    g_rememberedBlock = nullptr;
}

bool CMathsDialog::IsPasteAvailable()
{
    // Registering a name again returns the same format number, so this is cheap to repeat; 0 means
    // failure. Whether the block accepts the copied kind is settled later, in PasteItem.
    const UINT format = ::RegisterClipboardFormatW(GetClipboardFormatName().c_str());
    return format != 0 && ::IsClipboardFormatAvailable(format);
}

tstring CMathsDialog::GetMyDocumentsFolder()
{
    wchar_t folder[MAX_PATH] = {};
    // An empty result tells the file chooser's callers nothing more than that the folder could not
    // be found.
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return tstring();
    return folder;
}

// Events

int CMathsDialog::OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_refreshing) return 0;
    RefreshList(nullptr);
    UpdateControls();
    return 0;
}

int CMathsDialog::OnTreeContextMenu(INT_PTR, INT_PTR, INT_PTR point)
{
    if (!GetCurrentBlock()) return 0;
    // The macros keep the sign of each 16-bit half, which matters on a monitor left of or above
    // the main one: a low half of 0xFFF6 becomes -10, not 65526.
    POINT screen{GET_X_LPARAM(static_cast<LPARAM>(point)), GET_Y_LPARAM(static_cast<LPARAM>(point))};
    m_fileMenu->TrackPopup(this, &screen, false, false);
    return 0;
}

int CMathsDialog::OnListContextMenu(INT_PTR, INT_PTR, INT_PTR)
{
    if (!GetCurrentBlock()) return 0;
    POINT screen{};
    ::GetCursorPos(&screen);
    m_itemMenu->TrackPopup(this, &screen, false, false);
    return 0;
}

int CMathsDialog::OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    DoubleClickItem();
    return 0;
}

int CMathsDialog::OnListChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControls();
    return 0;
}

int CMathsDialog::OnListChecked(INT_PTR, INT_PTR row, INT_PTR)
{
    // Ticks set by RefreshList itself arrive here too and must not count as edits.
    if (m_refreshing || row < 0) return 0;
    auto* item = reinterpret_cast<IMathBase*>(m_list->GetItemData(static_cast<int>(row)));
    auto* mathItem = dynamic_cast<CMathItem*>(item);
    // Rows that are not a CMathItem have no active flag to change.
    if (!mathItem) return 0;
    const bool checked = ListView_GetCheckState(m_list->GetHwnd(), static_cast<int>(row)) != 0;
    // Equal states mean there is nothing to store, which also avoids a needless merge.
    if (checked == mathItem->IsActive()) return 0;
    mathItem->SetActive(checked);
    // The new state is merged at once but not yet written to the file: the block waits in
    // m_unsaved for the next save of that block or for ApplyChanges.
    if (CMathBlock* block = mathItem->GetBlock()) m_unsaved.insert(block);
    SetModified(true);
    return 0;
}

int CMathsDialog::OnCreateClicked(INT_PTR, INT_PTR, INT_PTR)
{
    CreateMathsFile();
    return 0;
}

int CMathsDialog::OnDeleteFileClicked(INT_PTR, INT_PTR, INT_PTR)
{
    DeleteMathsFile();
    return 0;
}

int CMathsDialog::OnRenameClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RenameMathsFile();
    return 0;
}

int CMathsDialog::OnImportClicked(INT_PTR, INT_PTR, INT_PTR)
{
    ImportMathsFile();
    return 0;
}

int CMathsDialog::OnExportClicked(INT_PTR, INT_PTR, INT_PTR)
{
    ExportMathsFile();
    return 0;
}

int CMathsDialog::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    DeleteItem();
    return 0;
}

int CMathsDialog::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    EditItem();
    return 0;
}

int CMathsDialog::OnMoveUpClicked(INT_PTR, INT_PTR, INT_PTR)
{
    MoveItem(true);
    return 0;
}

int CMathsDialog::OnMoveDownClicked(INT_PTR, INT_PTR, INT_PTR)
{
    MoveItem(false);
    return 0;
}

int CMathsDialog::OnExpressionAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddExpression();
    return 0;
}

int CMathsDialog::OnTable2DAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddTable(false);
    return 0;
}

int CMathsDialog::OnTable3DAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddTable(true);
    return 0;
}

int CMathsDialog::OnConstAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddConstant();
    return 0;
}

int CMathsDialog::OnScaleOffsetAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddScaleOffset();
    return 0;
}

int CMathsDialog::OnFilterAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddFilter();
    return 0;
}

int CMathsDialog::OnPluginAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    AddPlugin();
    return 0;
}

// Menus and shortcut keys arrive here, while the buttons have click handlers of their own. Both
// call the same commands, so a new command needs an entry in each place.
int CMathsDialog::OnAction(CVxlAction* action)
{
    switch (action->GetId()) {
    case kCreateFile: CreateMathsFile(); break;
    case kDeleteFile: DeleteMathsFile(); break;
    case kRenameFile: RenameMathsFile(); break;
    case kImportFile: ImportMathsFile(); break;
    case kExportFile: ExportMathsFile(); break;
    case kEditItem: EditItem(); break;
    case kCutItem: CutItem(); break;
    case kCopyItem: CopyItem(); break;
    case kPasteItem: PasteItem(); break;
    case kDeleteItem: DeleteItem(); break;
    default: break;
    }
    return 0;
}
