/*
 * A control for choosing a range group shows the choice in a read-only edit and opens a tree
 * dialog to change it. Both hold the selection as a full path with colons between its parts; the
 * base path shortens what is shown and limits the tree to groups beneath it. The control hands its
 * selection to the dialog and takes the result back on OK. In the tree, each item carries a
 * pointer to a Node the dialog owns, so nodes have to live as long as their items.
 */
#include "analysis/editors/RangeGroupSelect.h"

#include <algorithm>

#include "../res/EditorStrings.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "core/ResourceModules.h"
#include "platform/gdi/Bitmap.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlTree.h"
#include "ui/window/CtrlFactory.h"

namespace {

constexpr COLORREF kImageMask = RGB(0, 255, 255);
constexpr int kControlWidth = 250;
constexpr SIZE kDialogSize = {250, 400};

// The group names a walk of the block meets.
class CGroupNames : public CRangeAction {
public:
    void BeginGroup(const tstring& name) override { names.push_back(name); }
    void VisitItem(CRange*) override {}
    void EndGroup(const tstring&) override {}

    std::vector<tstring> names;
};

// The path shown for a group relative to the base: what follows the base
// and its ":"; empty when the path does not lie under the base (a name
// that only begins with the base's text, "LapsX:Y" under "Laps", does not).
tstring RelativePath(const tstring& path, const tstring& base)
{
    if (base.empty()) return path;
    // The length test comes first, which keeps the index within the path and demands text after
    // the colon. Under "Laps", "Laps:A:B" gives "A:B", while "Laps" and "Laps:" give nothing.
    if (path.size() > base.size() + 1 && path.compare(0, base.size(), base) == 0 && path[base.size()] == L':')
        return path.substr(base.size() + 1);
    return tstring();
}

// Gives at least one piece: "A:B" becomes A and B, and a path without a colon comes back whole.
std::vector<tstring> SplitPath(const tstring& path)
{
    std::vector<tstring> pieces;
    size_t start = 0;
    for (size_t at = path.find(L':'); at != tstring::npos; at = path.find(L':', start)) {
        pieces.push_back(path.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(path.substr(start));
    return pieces;
}

}  // namespace

void RegisterRangeGroupSelectCtrl()
{
    // The string is the name the factory knows the control by. While there is no factory the call
    // registers nothing.
    if (CVxlCtrlFactoryImpl* factory = GetCtrlFactory()) factory->Register<CRangeGroupSelectCtrl>("CRangeGroupSelectCtrl");
}

// ---------------------------------------------------------------- control

CRangeGroupSelectCtrl::CRangeGroupSelectCtrl() : m_edit(new CVxlEdit), m_button(new CVxlBitmapButton)
{
    m_defaultCX.Assign(kControlWidth);
    m_marginMode.Assign(0);
    m_edit->m_x.Assign(0);
    m_edit->m_y.Assign(0);
    m_edit->m_alignX.Assign(3);
    m_edit->m_stretchX.Assign(1);
    m_edit->m_readOnly.Assign(true);
    m_edit->m_tabStop.Assign(false);
    // One handler serves both events, since it reads the edit's state itself.
    m_edit->EnableEvent.AppendHandler(MakeEventHandler(this, &CRangeGroupSelectCtrl::OnEditEnabled));
    m_edit->DisableEvent.AppendHandler(MakeEventHandler(this, &CRangeGroupSelectCtrl::OnEditEnabled));
    m_edit->DblClkEvent.AppendHandler(MakeEventHandler(this, &CRangeGroupSelectCtrl::OnBrowse));
    m_button->m_x.Assign(1);
    m_button->m_y.Assign(0);
    m_button->m_alignY.Assign(2);
    m_button->AddImage(IDB_RANGE_GROUP_BROWSE, kImageMask);
    m_button->SetImages(0, -1, -1, 0);
    m_button->SetToolTipText(LoadResourceString(IDS_SELECT_RANGE_GROUP_TIP).c_str());
    m_button->ClickEvent.AppendHandler(MakeEventHandler(this, &CRangeGroupSelectCtrl::OnBrowse));
    AddChild(m_edit);
    AddChild(m_button);
}

// UpdateText does nothing until the edit has a window, so a selection or base path set earlier
// first shows up here.
HWND CRangeGroupSelectCtrl::Create()
{
    HWND window = CVxlView::Create();
    UpdateEnableState();
    UpdateText();
    return window;
}

void CRangeGroupSelectCtrl::SetSource(CRangeBlock* source)
{
    m_source = source;
    UpdateEnableState();
}

void CRangeGroupSelectCtrl::SetBasePath(const tstring& path)
{
    m_basePath = path;
    UpdateText();
}

void CRangeGroupSelectCtrl::SetSelection(const tstring& path)
{
    m_selection = path;
    UpdateText();
}

void CRangeGroupSelectCtrl::OnEnabledChanged()
{
    CVxlView::OnEnabledChanged();
    UpdateEnableState();
}

// Both parts need the control enabled and a source present, so this runs whenever either changes.
void CRangeGroupSelectCtrl::UpdateEnableState()
{
    const bool on = IsEnabled() && m_source;
    m_edit->SetEnabled(on);
    m_button->SetEnabled(on);
}

// Changes the shown text and not m_selection. With base "Laps", the selection "Laps:Fast" shows as
// "Fast"; one outside the base shows in full.
void CRangeGroupSelectCtrl::UpdateText()
{
    if (!m_edit->GetHwnd()) return;
    tstring text = m_selection;
    if (!text.empty()) {
        const tstring relative = RelativePath(text, m_basePath);
        if (!relative.empty()) text = relative;
        // The lookup takes the full path, not the shortened text. A group the source lacks stays
        // selected and is marked as unavailable.
        if (!m_source || !m_source->FindRangeGroup(m_selection)) text += L" " + LoadResourceString(IDS_UNAVAILABLE_GROUP);
    }
    m_edit->SetText(text);
}

void CRangeGroupSelectCtrl::Browse()
{
    if (!m_source) return;
    CRangeGroupSelectDlg dialog(m_source, m_basePath);
    dialog.SetSelection(m_selection);
    if (dialog.DoModal(m_hWnd) == CVxlBaseDialog::kEndedByOK) {
        // The path can be read after the dialog has ended because ApplyChanges stored it there.
        const tstring chosen = dialog.GetSelection();
        if (chosen != m_selection) {
            m_selection = chosen;
            // Fired after m_selection is set, so handlers that ask for it get the new path.
            // SetSelection does not fire this event, and choosing the same group again does not
            // either.
            SelectionChanged.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
        }
    }
    UpdateText();
}

int CRangeGroupSelectCtrl::OnBrowse(INT_PTR, INT_PTR, INT_PTR)
{
    Browse();
    return 0;
}

int CRangeGroupSelectCtrl::OnEditEnabled(INT_PTR, INT_PTR, INT_PTR)
{
    // An enabled edit shows the window colour; a disabled one its parent's.
    m_edit->SetInheritBackground(!m_edit->IsEnabled());
    return 0;
}

// ---------------------------------------------------------------- dialog

CRangeGroupSelectDlg::CRangeGroupSelectDlg(CRangeBlock* source, const tstring& basePath)
    : m_source(source), m_basePath(basePath), m_tree(new CVxlTree)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("RangeGroupSelectDialog"));
    SetLabel(LoadResourceString(IDS_SELECT_RANGE_GROUP).c_str());
    m_defaultCX.Assign(kDialogSize.cx);
    m_defaultCY.Assign(kDialogSize.cy);
    auto* box = new CVxlGroupBox;
    box->SetLabel(LoadResourceString(IDS_AVAILABLE_GROUPS).c_str());
    for (CVxlWindow* window : {static_cast<CVxlWindow*>(box), static_cast<CVxlWindow*>(m_tree)}) {
        window->m_alignX.Assign(3);
        window->m_alignY.Assign(3);
        window->m_stretchX.Assign(1);
        window->m_stretchY.Assign(1);
    }
    box->AddChild(m_tree);
    GetRootPanel()->AddChild(box);
}

CRangeGroupSelectDlg::~CRangeGroupSelectDlg() = default;

// The image goes in before the items, which refer to it by index 0, and the tree is built before
// SelectCurrent searches its nodes.
bool CRangeGroupSelectDlg::OnInitDialog()
{
    const bool result = CVxlOkCancelDialog::OnInitDialog();
    const platform::Bitmap image = LoadResourceBitmap(IDB_RANGE_GROUP_NODE);
    if (!image.IsNull()) m_tree->AddImage(image);
    BuildTree();
    SelectCurrent();
    return result;
}

void CRangeGroupSelectDlg::BuildTree()
{
    if (!m_tree->GetHwnd()) return;
    m_tree->SetRedraw(false);
    m_tree->DeleteAllItems();
    // The items point to these nodes, so they are deleted first.
    m_roots.clear();
    if (m_source) {
        CGroupNames walk;
        m_source->Accept(walk);
        // A composite's walk walks its members too: names come more than once.
        std::sort(walk.names.begin(), walk.names.end());
        walk.names.erase(std::unique(walk.names.begin(), walk.names.end()), walk.names.end());
        for (const tstring& name : walk.names) {
            CRangeGroup* group = m_source->FindRangeGroup(name);
            // Groups without ranges are left out, though one can still appear as a step on the
            // path to another.
            if (!group || group->GetRanges().empty()) continue;
            const tstring shown = RelativePath(name, m_basePath);
            if (shown.empty()) continue;
            // The full path goes to the last node alone. For "A:B" the node A is made along the
            // way and keeps an empty fullPath unless a group named A is listed too.
            if (Node* node = AddPath(SplitPath(shown), 0, nullptr, m_roots)) node->fullPath = name;
        }
    }
    m_tree->SetRedraw(true);
}

// Walks down one piece per call, reusing a sibling with the same label and creating it otherwise,
// and returns the node for the last piece. "A:B" and "A:C" therefore share one node A.
CRangeGroupSelectDlg::Node* CRangeGroupSelectDlg::AddPath(const std::vector<tstring>& pieces, size_t depth,
                                                           Node* parent, std::vector<std::unique_ptr<Node>>& siblings)
{
    if (depth >= pieces.size()) return parent;
    Node* node = nullptr;
    for (auto& sibling : siblings)
        if (sibling->label == pieces[depth]) node = sibling.get();
    if (!node) {
        // Inserting after the last sibling keeps the items in the order the names come in.
        HTREEITEM after = siblings.empty() ? TVI_FIRST : siblings.back()->item;
        auto made = std::make_unique<Node>();
        made->parent = parent;
        made->label = pieces[depth];
        // The item stores the node's heap address, which stays valid when the unique_ptr moves
        // into the vector and when that vector grows.
        made->item = m_tree->InsertItem(made->label.c_str(), 0, 0, parent ? parent->item : TVI_ROOT, after,
                                        reinterpret_cast<LPARAM>(made.get()));
        node = made.get();
        siblings.push_back(std::move(made));
    }
    return AddPath(pieces, depth + 1, node, node->children);
}

CRangeGroupSelectDlg::Node* CRangeGroupSelectDlg::Find(std::vector<std::unique_ptr<Node>>& nodes, const tstring& path)
{
    for (auto& node : nodes) {
        if (node->fullPath == path) return node.get();
        if (Node* found = Find(node->children, path)) return found;
    }
    return nullptr;
}

void CRangeGroupSelectDlg::SelectCurrent()
{
    // Nodes that merely lead to others have an empty fullPath, so searching for an empty selection
    // would match one of them.
    if (!m_tree->GetHwnd() || m_selection.empty()) return;
    if (Node* node = Find(m_roots, m_selection)) {
        m_tree->EnsureVisible(node->item);
        m_tree->SelectItem(node->item);
    }
}

// While the tree has a window, the selected item's path replaces the stored one. With no item
// selected or the window gone, the stored path is returned unchanged.
tstring CRangeGroupSelectDlg::GetSelection()
{
    if (m_tree->GetHwnd()) {
        HTREEITEM item = m_tree->GetSelectedItem();
        TVITEMW query{};
        query.mask = TVIF_PARAM;
        query.hItem = item;
        if (item && m_tree->GetItem(&query) && query.lParam)
            m_selection = reinterpret_cast<Node*>(query.lParam)->fullPath;
    }
    return m_selection;
}

void CRangeGroupSelectDlg::ApplyChanges()
{
    CVxlOkCancelDialog::ApplyChanges();
    // Called for its effect on m_selection, which keeps the choice for reading after the dialog
    // closes.
    GetSelection();
}
