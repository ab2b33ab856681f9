/*
 * Shows a track's section categories and sections as a tree, with boxes for the selected section's
 * name, boundaries and types. Tree rows carry pointers to Node records, which NodeOf checks
 * against the track before anyone uses them. User actions change the track's own objects;
 * RefreshTree then rebuilds the rows and RefreshProperties the boxes. m_updating is set while the
 * control changes its own windows or must hold off a rebuild, and the event handlers test it. Work
 * that needs windows is skipped until Create has run, which then applies the stored settings.
 */
#include "trackmanager/dialogs/TrackSectionControl.h"

#include <algorithm>

#include "TrackManagerStrings.h"
#include "core/notifier/ObserverEvents.h"
#include "trackmanager/dialogs/NewSectionDialogs.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/TrackStrings.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTree.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/window/CtrlFactory.h"
#include "ui/window/UiFileLoader.h"

namespace {

constexpr DWORD kTrackEvents = kNotifyDestroyed | kTrackChanged;

void Enable(CVxlWindow* window, bool on)
{
    if (window) window->SetEnabled(on);
}

} // namespace

void RegisterTrackSectionControl()
{
    GetCtrlFactory()->Register<CTrackSectionControl>(kTrackSectionControlClass);
}

// The loader must exist before FindControls, which looks everything up through it. The actions
// must exist before the first UpdateActions, which uses them without a test.
CTrackSectionControl::CTrackSectionControl()
{
    SetLabel(LoadResourceString(IDS_SECTCTRL_LABEL).c_str());
    m_loader = std::make_unique<CUiFileLoader>(L"vivizovictrls_sect.ui", this);
    CreateActions();
    FindControls();
}

CTrackSectionControl::~CTrackSectionControl()
{
    if (m_track) m_track->Unsubscribe(this, kTrackEvents);
    // Detaches the list from the rows before the member holding them is destroyed.
    DeleteTypeRows();
}

void CTrackSectionControl::FindControls()
{
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(m_loader->FindControl(name));
    };
    find(m_tree, "SectionsTree");
    find(m_nameEdit, "SectionNameEdit");
    find(m_startEdit, "Dist1Edit");
    find(m_endEdit, "Dist2Edit");
    find(m_startUnits, "Dist1Units");
    find(m_endUnits, "Dist2Units");
    find(m_lengthLabel, "SectLenValueLabel");
    find(m_newCategoryButton, "AddSectCatButton");
    find(m_splitButton, "AddSectionButton");
    find(m_deleteButton, "DeleteButton");
    find(m_typeList, "SectTypesLV");
    find(m_addTypeButton, "SectTypeAddButton");
    find(m_deleteTypeButton, "SectTypeDeleteButton");
    if (m_typeList) {
        m_typeList->m_showColumns.Assign(true);
        m_typeList->m_checkBoxes.Assign(true);
        m_typeList->m_singleSelection.Assign(true);
        m_typeList->m_showSelectionAlways.Assign(true);
        m_typeList->GetColumns()->AddColumn(
            std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_SECTCTRL_TYPE_COLUMN), CVxlListViewColumn::kFitHeader, 0));
        m_typeList->ItemCheckedEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnTypeChecked));
        m_typeList->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnTypeSelected));
    }
    if (m_addTypeButton) m_addTypeButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnAddType));
    if (m_deleteTypeButton)
        m_deleteTypeButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnDeleteType));
    if (m_tree) {
        m_tree->m_editLabels.Assign(true);
        m_tree->m_trackSelect.Assign(false);
        m_tree->m_showSelectionAlways.Assign(true);
        m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnSelectionChanged));
        m_tree->BeginLabelEditEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnBeginLabelEdit));
        m_tree->EndLabelEditEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnEndLabelEdit));
        m_tree->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnTreeContextMenu));
    }
    if (m_nameEdit) {
        m_nameEdit->m_wantReturn.Assign(true);
        m_nameEdit->ReturnEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnNameReturn));
        m_nameEdit->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnNameLeft));
    }
    if (m_startEdit) {
        m_startEdit->m_wantReturn.Assign(true);
        m_startEdit->ReturnEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnStartReturn));
        m_startEdit->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnStartLeft));
        // Spin steps share the handler for leaving the box, so the marker moves with each step and
        // not only when the entry is finished.
        m_startEdit->SpinEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnStartLeft));
    }
    if (m_endEdit) {
        m_endEdit->m_wantReturn.Assign(true);
        m_endEdit->ReturnEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnEndReturn));
        m_endEdit->KillFocusEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnEndLeft));
        m_endEdit->SpinEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnEndLeft));
    }
    if (m_newCategoryButton)
        m_newCategoryButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnNewCategory));
    if (m_splitButton) m_splitButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnSplit));
    if (m_deleteButton) m_deleteButton->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackSectionControl::OnDelete));
}

HWND CTrackSectionControl::Create()
{
    CVxlPanel::Create();
    LoadTreeImages();
    // SetTrack and SetDistanceUnit may have been called before there were windows, when the
    // refreshes returned early. The stored values are applied again now.
    SetDecimalPlaces(m_places);
    SetDistanceUnit(m_unit.Get());
    RefreshTree();
    return nullptr;
}

void CTrackSectionControl::SetTrack(CTrack* track)
{
    // Setting the same track again keeps the subscription and the tree as they are. For another
    // track the old subscription must go first, while m_track still names it.
    if (track == m_track) return;
    if (m_track) m_track->Unsubscribe(this, kTrackEvents);
    m_track = track;
    if (m_track) m_track->Subscribe(this, kTrackEvents);
    RefreshTree();
}

void CTrackSectionControl::SetDistanceUnit(IUnit* unit)
{
    m_unit = CDistanceUnit(unit);
    for (CVxlStatic* label : {m_startUnits, m_endUnits}) {
        if (label) label->SetLabel(m_unit.Text().c_str());
    }
    // Marker positions stay in metres; only the shown values and the range of the boxes change
    // with the unit.
    RefreshProperties();
}

void CTrackSectionControl::SetDecimalPlaces(int places)
{
    m_places = places;
    for (CVxlFloatSpinEdit* edit : {m_startEdit, m_endEdit}) {
        if (edit) edit->SetDecimalPlaces(places);
    }
}

// The row's lParam points at the Node, so each Node is allocated on its own: its address stays
// valid when m_nodes grows. The tree copies the text during the insert, so the string need not
// outlive the call.
HTREEITEM CTrackSectionControl::Insert(HTREEITEM parent, const tstring& text, Node node)
{
    m_nodes.push_back(std::make_unique<Node>(node));
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.iImage = insert.item.iSelectedImage = node.section ? kSectionImage : kCategoryImage;
    insert.item.lParam = reinterpret_cast<LPARAM>(m_nodes.back().get());
    return m_tree->InsertItem(&insert);
}

// Rebuilds the tree from the track and restores the selection where it can. This selection raises
// no SelectionChangedEvent, because m_updating holds OnSelectionChanged back; the boxes and
// buttons are therefore refreshed explicitly at the end.
void CTrackSectionControl::RefreshTree()
{
    if (!m_tree || !m_tree->GetHwnd()) return;
    const Node* selected = SelectedNode();
    // A copy, because the Node itself is freed with m_nodes below.
    const Node keep = selected ? *selected : Node{};
    const bool hadSelection = selected != nullptr;
    HWND tree = m_tree->GetHwnd();
    m_updating = true;
    ::SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    // The rows go before the nodes they point to, so that no row is left with a dangling lParam.
    m_tree->DeleteAllItems();
    m_nodes.clear();
    if (m_track) {
        HTREEITEM root = Insert(TVI_ROOT, LoadResourceString(IDS_SECTCTRL_ROOT), Node{});
        for (CTrackSectionCat* category : m_track->GetSectionCategories()) {
            HTREEITEM item = Insert(root, category->GetName(), Node{category, nullptr});
            for (CTrackSection* section : category->GetSections()) Insert(item, section->GetName(), Node{category, section});
            // Expanded after its sections are in, as a tree item without children does not expand.
            m_tree->Expand(item);
        }
        m_tree->Expand(root);
    }
    // A row whose category or section has left the track already counted as no selection, since
    // SelectedNode drops it. The first category is chosen then, so callers wanting another row
    // select it after the refresh.
    HTREEITEM select = hadSelection ? FindItem(keep.category, keep.section) : nullptr;
    if (!select && hadSelection && keep.category) select = FindItem(keep.category, nullptr);
    if (!select && m_track) {
        // The first category, else the root.
        CTrackSectionCat* first = m_track->GetSectionCategories().empty() ? nullptr : m_track->GetSectionCategories().front();
        select = first ? FindItem(first, nullptr)
                       : m_tree->GetRootItem();
    }
    SelectItem(select);
    ::SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(tree, nullptr, TRUE);
    m_updating = false;
    RefreshProperties();
    UpdateActions();
}

// Walks the two levels below the root. A null section asks for the category's own row. Rows whose
// objects are gone yield no node and are passed over.
HTREEITEM CTrackSectionControl::FindItem(CTrackSectionCat* category, CTrackSection* section) const
{
    if (!m_tree || !m_tree->GetHwnd()) return nullptr;
    const CVxlTree* tree = m_tree;
    auto child = [tree](HTREEITEM item) { return tree->GetChildItem(item); };
    auto next = [tree](HTREEITEM item) { return tree->GetNextSiblingItem(item); };
    HTREEITEM root = tree->GetRootItem();
    for (HTREEITEM item = root ? child(root) : nullptr; item; item = next(item)) {
        const Node* node = NodeOf(item);
        if (!node || node->category != category) continue;
        if (!section) return item;
        for (HTREEITEM sub = child(item); sub; sub = next(sub)) {
            const Node* subNode = NodeOf(sub);
            if (subNode && subNode->section == section) return sub;
        }
    }
    return nullptr;
}

void CTrackSectionControl::SelectItem(HTREEITEM item)
{
    // A null item is ignored; passed to the tree it would clear the selection.
    if (!m_tree || !m_tree->GetHwnd() || !item) return;
    m_tree->EnsureVisible(item);
    m_tree->SelectItem(item);
}

// Tells whether a node's objects still belong to the track. The category pointer is only compared
// until it has been found in the track's list, and followed after that, so a node of a deleted
// category can be tested. The root row, which has no category, is live as long as there is a
// track.
bool CTrackSectionControl::IsLive(const Node& node) const
{
    if (!m_track || !node.category) return m_track != nullptr;
    const auto categories = m_track->GetSectionCategories();
    if (std::ranges::find(categories, node.category) == categories.end()) return false;
    return !node.section || node.category->IndexOfSection(node.section) >= 0;
}

const CTrackSectionControl::Node* CTrackSectionControl::SelectedNode() const
{
    if (!m_tree || !m_tree->GetHwnd()) return nullptr;
    return NodeOf(m_tree->GetSelectedItem());
}

// A section row gives the category it belongs to; the root row gives null.
CTrackSectionCat* CTrackSectionControl::GetSelectedCategory() const
{
    const Node* node = SelectedNode();
    return node ? node->category : nullptr;
}

CTrackSection* CTrackSectionControl::GetSelectedSection() const
{
    const Node* node = SelectedNode();
    return node ? node->section : nullptr;
}

void CTrackSectionControl::SelectCategory(CTrackSectionCat* category)
{
    SelectItem(FindItem(category, nullptr));
}

void CTrackSectionControl::SelectSection(CTrackSection* section)
{
    if (section) SelectItem(FindItem(section->GetSectionCategory(), section));
}

// Fills the boxes from the selected section, or empties them. The previous m_updating value is
// restored at the end, so a call from within another update does not end that update early.
void CTrackSectionControl::RefreshProperties()
{
    CTrackSection* section = GetSelectedSection();
    const bool wasUpdating = m_updating;
    m_updating = true;
    RefreshTypes(section);
    if (m_nameEdit && m_nameEdit->GetHwnd()) {
        const tstring name = section ? section->GetName() : tstring();
        // Written only when different, because setting the text would reset the caret and
        // selection while the user is in the box.
        if (m_nameEdit->GetText() != name) m_nameEdit->SetText(name);
    }
    if (m_lengthLabel)
        m_lengthLabel->SetLabel(section ? m_unit.Format(IDS_SECTCTRL_LENGTH_FORMAT, m_places, section->GetLength()).c_str() : L"");
    const float length = m_track ? m_track->GetLength() : 0.0f;
    CTrackMarker* markers[] = {section ? section->GetStartMarker() : nullptr, section ? section->GetEndMarker() : nullptr};
    CVxlFloatSpinEdit* edits[] = {m_startEdit, m_endEdit};
    for (int i = 0; i < 2; ++i) {
        if (!edits[i] || !edits[i]->GetHwnd()) continue;
        edits[i]->SetRange(0.0f, m_unit.ToDisplay(length));
        // The range is set first, then the value. A box that cannot be read is always rewritten;
        // one that already shows the value is left alone.
        const float shown = markers[i] ? m_unit.ToDisplay(markers[i]->GetPosition()) : 0.0f;
        float current = 0.0f;
        if (!ReadFloatBox(edits[i], current) || current != shown) edits[i]->SetValue(shown);
    }
    m_updating = wasUpdating;
}

// Keeps the buttons and the matching menu actions in step. A new category needs any live row,
// deleting needs a category or section row, and splitting needs a section row. The test of any
// comes first so that a null node is not followed.
void CTrackSectionControl::UpdateActions()
{
    const Node* node = SelectedNode();
    const bool any = m_track && node;
    Enable(m_newCategoryButton, any);
    Enable(m_deleteButton, any && node->category);
    Enable(m_splitButton, any && node->section);
    m_actions->FindAction(kCmdNewCategory)->SetEnabled(any);
    m_actions->FindAction(kCmdDelete)->SetEnabled(any && node->category);
    m_actions->FindAction(kCmdSplit)->SetEnabled(any && node->section);
    const bool section = GetSelectedSection() != nullptr;
    for (CVxlWindow* window :
         std::initializer_list<CVxlWindow*>{m_nameEdit, m_startEdit, m_endEdit, m_lengthLabel, m_typeList, m_addTypeButton})
        Enable(window, section);
    Enable(m_deleteTypeButton, section && SelectedTypeRow() >= 0);
}

void CTrackSectionControl::DeleteTypeRows()
{
    // The list holds a pointer to m_typeRows, so it must let go before the rows are freed.
    if (m_typeList) m_typeList->SetItems(nullptr);
    m_typeRows.clear();
}

int CTrackSectionControl::SelectedTypeRow() const
{
    return m_typeList && m_typeList->GetHwnd() ? m_typeList->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Lists all types of the category, checked where the section has them. Row order follows
// GetSectionTypes, and AddType depends on that to turn a type's index into a row.
// RefreshProperties calls this with m_updating set, so filling the list does not look like the
// user checking boxes.
void CTrackSectionControl::RefreshTypes(CTrackSection* section)
{
    if (!m_typeList || !m_typeList->GetHwnd()) return;
    const int selected = SelectedTypeRow();
    DeleteTypeRows();
    if (section) {
        for (const tstring& type : section->GetSectionCategory()->GetSectionTypes())
            m_typeRows.push_back(std::make_unique<CVxlListViewItem>(type, -1, nullptr, section->HasType(type)));
    }
    m_typeList->SetItems(&m_typeRows);
    m_typeList->GetColumns()->FitColumns();
    // The selection is restored by index, so after a deletion it falls on the type that moved up,
    // or on none if the last row went.
    if (selected >= 0 && selected < static_cast<int>(m_typeRows.size())) m_typeList->SelectItem(selected);
}

void CTrackSectionControl::AddType()
{
    CTrackSection* section = GetSelectedSection();
    if (!m_track || !section) return;
    CTrackSectionCat* category = section->GetSectionCategory();
    tstring name;
    category->MakeUniqueTypeName(name);
    CNewSectionTypeDlg dialog(category);
    dialog.SetTypeName(name);
    if (dialog.DoModal(GetHwnd()) != CVxlBaseDialog::kEndedByOK) return;
    // The type becomes available to the whole category, but only the selected section is given it.
    category->AddSectionType(dialog.GetTypeName());
    section->AddType(dialog.GetTypeName());
    // Builds the new type's row, which has to exist before it can be selected below.
    RefreshProperties();
    const tstring_list& types = category->GetSectionTypes();
    const auto at = std::find(types.begin(), types.end(), dialog.GetTypeName());
    if (at != types.end() && m_typeList) m_typeList->SelectItem(static_cast<int>(at - types.begin()));
    UpdateActions();
}

void CTrackSectionControl::DeleteType()
{
    CTrackSection* section = GetSelectedSection();
    const int row = SelectedTypeRow();
    if (!m_track || !section || row < 0 || row >= static_cast<int>(m_typeRows.size())) return;
    // Copied, since the row it comes from is freed by the refresh that follows.
    const tstring name = m_typeRows[static_cast<size_t>(row)]->GetText(0);
    if (name.empty() || !Ask(IDS_SECTCTRL_DELETE_TYPE_CAPTION, IDS_SECTCTRL_DELETE_TYPE_TEXT, name)) return;
    // Removes the type from the category and not just from this section; unchecking the row does
    // the latter.
    section->GetSectionCategory()->RemoveSectionType(name);
    RefreshProperties();
    // Deleting row 2 of three leaves two rows and 2 >= 2, so row 1, the new last one, is selected.
    if (!m_typeRows.empty() && row >= static_cast<int>(m_typeRows.size()) && m_typeList)
        m_typeList->SelectItem(static_cast<int>(m_typeRows.size()) - 1);
    UpdateActions();
}

void CTrackSectionControl::Refuse(unsigned int message, CVxlEdit* edit)
{
    // The message box takes the focus from the box: that is no new entry.
    m_refusing = true;
    RefuseInBox(GetHwnd(), GetLabel(), LoadResourceString(message), edit ? edit->GetHwnd() : nullptr);
    m_refusing = false;
    if (edit && edit->GetHwnd()) ::SetFocus(edit->GetHwnd());
}

void CTrackSectionControl::Rename()
{
    CTrackSection* section = GetSelectedSection();
    if (!section || !m_nameEdit) return;
    const tstring name = m_nameEdit->GetText();
    // Leaving the box without a change ends here, so it neither marks the category as edited by
    // hand nor rebuilds the tree.
    if (name == section->GetName()) return;
    unsigned int message = CheckNameText(name, IDS_SECTION_EMPTY, IDS_SECTION_COLON);
    // SetName is tried only on a name that passed the text checks; its refusal is reported as an
    // existing name.
    if (!message && !section->SetName(name)) message = IDS_SECTION_EXISTS;
    if (message) {
        Refuse(message, m_nameEdit);
        return;
    }
    section->GetSectionCategory()->SetEditedByHand(true);
    RefreshTree();
}

// Moves the selected section's start or end marker to the typed distance. Unreadable text leaves
// the marker where it is. A neighbouring section using the same marker changes its length too.
void CTrackSectionControl::MoveBoundary(bool start)
{
    CTrackSection* section = GetSelectedSection();
    CVxlFloatSpinEdit* edit = start ? m_startEdit : m_endEdit;
    CTrackMarker* marker = section ? (start ? section->GetStartMarker() : section->GetEndMarker()) : nullptr;
    if (!marker || !edit || !m_track) return;
    float typed = 0.0f;
    if (!ReadFloatBox(edit, typed)) return;
    const float length = m_track->GetLength();
    float position = std::clamp(m_unit.ToMetres(typed), 0.0f, length);
    CTrackMarker *previous = nullptr, *next = nullptr;
    section->GetSectionCategory()->GetNeighbourMarkers(marker, previous, next);
    // A boundary stays the minimum section length away from its neighbours,
    // across the start line on a closed track.
    if (previous && next && previous == next)
        position = ClampPositionAwayFromMarker(position, length, previous->GetPosition());
    else if (previous && next)
        position = ClampPositionBetweenMarkers(position, previous->GetPosition(), next->GetPosition());
    marker->SetPosition(position);
    section->GetSectionCategory()->SetEditedByHand(true);
    m_updating = true;
    // Read back from the marker, so the box shows the limited position and not the typed one. The
    // flag keeps this from being handled as another entry.
    edit->SetValue(m_unit.ToDisplay(marker->GetPosition()));
    m_updating = false;
    RefreshProperties();
}

bool CTrackSectionControl::Ask(unsigned int captionId, unsigned int textId, const tstring& name)
{
    const tstring caption = FormatString(LoadResourceString(captionId).c_str(), name.c_str());
    const tstring text = FormatString(LoadResourceString(textId).c_str(), name.c_str());
    return ::MessageBoxW(GetHwnd(), text.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CTrackSectionControl::NewCategory()
{
    if (!m_track) return;
    tstring name, first, second;
    m_track->MakeUniqueCategoryName(name);
    CNewSectionCatDlg dialog(m_track, m_unit.Get(), m_places);
    dialog.SetCategoryName(name);
    // Suggests two equal halves: on a 5000 m lap the starts are 0 and 2500.
    dialog.SetFirstSection(FormatResourceString(IDS_TRACK_SECTION_NAME, 1), 0.0f);
    dialog.SetSecondSection(FormatResourceString(IDS_TRACK_SECTION_NAME, 2),
                            m_track->GetLength() / 2.0f);
    // The category stays null if the track did not take it, and then there is nothing to show.
    if (dialog.DoModal(GetHwnd()) != CVxlBaseDialog::kEndedByOK || !dialog.GetCategory()) return;
    RefreshTree();
    CTrackSectionCat* category = dialog.GetCategory();
    if (!category->GetSections().empty()) SelectSection(category->GetSections().front());
    if (m_tree && m_tree->GetHwnd()) ::SetFocus(m_tree->GetHwnd());
}

void CTrackSectionControl::SplitSelected()
{
    const Node* node = SelectedNode();
    if (!m_track || !node || !node->category) return;
    // Copied out because the node is freed by the next RefreshTree, which a change report from the
    // track can set off.
    CTrackSectionCat* category = node->category;
    float at = 0.0f;
    if (CTrackSection* section = node->section) {
        const float s = section->GetStartMarker() ? section->GetStartMarker()->GetPosition() : 0.0f;
        const float e = section->GetEndMarker() ? section->GetEndMarker()->GetPosition() : 0.0f;
        const float length = m_track->GetLength();
        if (s <= e)
            at = (s + e) / 2.0f;
        else if (m_track->IsClosed()) {
            // On a 5000 m lap a section from 4800 to 400 is 200 + 400 = 600 m long, so its middle
            // is 4800 + 300 = 5100, which becomes 100 below. From 4800 to 200 the middle is
            // exactly 5000 and becomes 0.
            at = s + (length - s + e) / 2.0f;
            // The lap's end is its start: a section centred on the line is
            // split there, not refused as containing no such point.
            if (at >= length) at -= length;
        }
    }
    tstring name;
    if (!category->MakeUniqueSectionName(name)) return;
    CTrackSection* added = category->SplitSection(at, name);
    // A refused split stops here, before the category is marked as edited by hand.
    if (!added) return;
    category->SetEditedByHand(true);
    RefreshTree();
    SelectSection(added);
}

void CTrackSectionControl::DeleteSelected()
{
    const Node* node = SelectedNode();
    if (!m_track || !node || !node->category) return;
    CTrackSectionCat* category = node->category;
    if (CTrackSection* section = node->section) {
        // A category keeps at least two sections, so with two left the request ends without a
        // question.
        if (category->GetSections().size() < 3) return;
        if (!Ask(IDS_SECTCTRL_DELETE_SECT_CAPTION, IDS_SECTCTRL_DELETE_SECT_TEXT, section->GetName())) return;
        // The previous section takes over the deleted one's stretch, so the lap stays covered. It
        // is selected afterwards in place of the deleted row.
        CTrackSection* previous = category->MergeWithPrevious(section);
        if (!previous) return;
        category->SetEditedByHand(true);
        RefreshTree();
        SelectSection(previous);
        return;
    }
    if (!Ask(IDS_SECTCTRL_DELETE_CAT_CAPTION, IDS_SECTCTRL_DELETE_CAT_TEXT, category->GetName())) return;
    m_track->RemoveSectionCategory(category);
    RefreshTree();
}

void CTrackSectionControl::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != static_cast<ISubject*>(m_track)) return;
    if (events & kNotifyDestroyed) {
        // Cleared first, so that the rebuild finds no track and leaves an empty tree. This is done
        // even during an update, since the objects are gone.
        m_track = nullptr;
        RefreshTree();
        return;
    }
    // Reports caused by the control's own guarded changes are skipped; a rebuild then would free
    // nodes and type rows still in use.
    if (!m_updating) RefreshTree();
}

int CTrackSectionControl::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_updating) return 0;
    RefreshProperties();
    UpdateActions();
    SelectionChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    return 0;
}

// Gives the row's node, or null if the row has none or its objects no longer belong to the track.
// Other methods reach nodes through this check and so need not repeat it.
const CTrackSectionControl::Node* CTrackSectionControl::NodeOf(HTREEITEM item) const
{
    TVITEMW data = {};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!m_tree || !item || !m_tree->GetItem(&data))
        return nullptr;
    const auto* node = reinterpret_cast<const Node*>(data.lParam);
    return node && IsLive(*node) ? node : nullptr;
}

int CTrackSectionControl::OnBeginLabelEdit(INT_PTR, INT_PTR item, INT_PTR)
{
    // Only categories and sections have names to edit.
    const Node* node = NodeOf(reinterpret_cast<HTREEITEM>(item));
    // A nonzero result cancels the label edit.
    return m_track && node && node->category ? 0 : 1;
}

int CTrackSectionControl::OnEndLabelEdit(INT_PTR, INT_PTR item, INT_PTR text)
{
    const Node* node = NodeOf(reinterpret_cast<HTREEITEM>(item));
    // The text is null when the user cancelled the edit.
    if (!text || !node || !node->category) return 0;
    const tstring name = reinterpret_cast<const wchar_t*>(text);
    // Refused names leave the old label, without a message.
    if (CheckNameText(name, 1, 1) != 0) return 0;
    // Holds off the rebuild that a change report would cause: it would delete the row being edited
    // and free the node used below.
    m_updating = true;
    const bool renamed = node->section ? node->section->SetName(name) : node->category->Rename(name);
    m_updating = false;
    if (renamed && node->section) node->category->SetEditedByHand(true);
    if (renamed) RefreshProperties();
    // With 1 the tree takes over the new label itself, so RefreshTree is not needed.
    return renamed ? 1 : 0;
}

int CTrackSectionControl::OnNameReturn(INT_PTR, INT_PTR, INT_PTR)
{
    // A Return arriving while a refusal message is open must not start another rename.
    if (m_updating || m_refusing) return 0;
    Rename();
    if (m_nameEdit && m_nameEdit->GetHwnd()) {
        m_nameEdit->SetSel(0, -1, true);
        ::SetFocus(m_nameEdit->GetHwnd());
    }
    return 0;
}

int CTrackSectionControl::OnNameLeft(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_updating && !m_refusing) Rename();
    return 0;
}

// Return, focus loss and spin steps all come through here. Only Return selects the whole entry
// again, as the user stays in the box.
int CTrackSectionControl::OnBoundaryEntered(bool start, bool returned)
{
    if (m_updating) return 0;
    MoveBoundary(start);
    CVxlFloatSpinEdit* edit = start ? m_startEdit : m_endEdit;
    if (returned && edit && edit->GetHwnd()) edit->SetSel(0, -1, true);
    return 0;
}

int CTrackSectionControl::OnStartReturn(INT_PTR, INT_PTR, INT_PTR) { return OnBoundaryEntered(true, true); }
int CTrackSectionControl::OnStartLeft(INT_PTR, INT_PTR, INT_PTR) { return OnBoundaryEntered(true, false); }
int CTrackSectionControl::OnEndReturn(INT_PTR, INT_PTR, INT_PTR) { return OnBoundaryEntered(false, true); }
int CTrackSectionControl::OnEndLeft(INT_PTR, INT_PTR, INT_PTR) { return OnBoundaryEntered(false, false); }

int CTrackSectionControl::OnTypeChecked(INT_PTR, INT_PTR, INT_PTR)
{
    // Every row applies to the section: checked rows add their type.
    CTrackSection* section = GetSelectedSection();
    if (m_updating || !section) return 0;
    // Changing types may make the track report, and the resulting rebuild would free m_typeRows in
    // the middle of this loop.
    m_updating = true;
    for (const auto& row : m_typeRows) {
        if (row->IsChecked())
            section->AddType(row->GetText(0));
        else
            section->RemoveType(row->GetText(0));
    }
    m_updating = false;
    return 0;
}

int CTrackSectionControl::OnTypeSelected(INT_PTR, INT_PTR, INT_PTR)
{
    // The delete button depends on a type row being selected, so it is updated with each user
    // selection.
    if (!m_updating) UpdateActions();
    return 0;
}

int CTrackSectionControl::OnAddType(INT_PTR, INT_PTR, INT_PTR)
{
    AddType();
    return 0;
}

int CTrackSectionControl::OnDeleteType(INT_PTR, INT_PTR, INT_PTR)
{
    DeleteType();
    return 0;
}

int CTrackSectionControl::OnNewCategory(INT_PTR, INT_PTR, INT_PTR)
{
    NewCategory();
    return 0;
}

int CTrackSectionControl::OnSplit(INT_PTR, INT_PTR, INT_PTR)
{
    SplitSelected();
    return 0;
}

int CTrackSectionControl::OnDelete(INT_PTR, INT_PTR, INT_PTR)
{
    DeleteSelected();
    return 0;
}
