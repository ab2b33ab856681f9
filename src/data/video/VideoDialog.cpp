/*
 * Runs the dialog in which video views and files are added, renamed, moved and removed, with a
 * muted preview of the selected file. The tree only mirrors the block: a handler changes the
 * block, RebuildTree fills the tree again, and where the selection should follow, SelectObject
 * finds the item by its object's pointer. Tree items hold raw pointers to views and files, so the
 * tree has to be rebuilt once one of these is destroyed. Edits reach the block as they are made,
 * not when the dialog ends by OK.
 */
#include "data/video/VideoDialog.h"

#include <commdlg.h>

#include "res/DataStrings.h"
#include "core/ResourceModules.h"
#include "core/tpath.h"
#include "data/DataSource.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlTree.h"
#include "ui/controls/VxlVideoControl.h"

namespace {

// The framework's volume scale: -100 is silent.
constexpr int kMutedVolume = -100;

// Fills the tree: a top-level item per view, a child per file.
class CVideoTreeBuilder : public IVideoVisitor {
public:
    explicit CVideoTreeBuilder(CVxlTree* tree) : m_tree(tree) {}

    void VisitView(CVideoView* view) override
    {
        m_viewItem = m_tree->InsertItem(view->GetName().c_str(), CVideoDialog::kViewImage, CVideoDialog::kViewImage,
                                        TVI_ROOT, TVI_LAST, reinterpret_cast<LPARAM>(view));
        // Applies only while nothing is selected, so the first view of a refilled tree gets the
        // selection and later ones leave it alone.
        if (!m_tree->GetSelectedItem()) m_tree->SelectItem(m_viewItem);
    }
    void VisitSource(CVideoSource* source) override
    {
        m_tree->InsertItem(source->GetFileName().c_str(), CVideoDialog::kFileImage, CVideoDialog::kFileImage,
                           m_viewItem, TVI_LAST, reinterpret_cast<LPARAM>(source));
    }
    void EndView(CVideoView*) override
    {
        // Expanded only now that the files are in, since an item without children has nothing to
        // expand.
        m_tree->Expand(m_viewItem);
        m_viewItem = nullptr;
    }

private:
    CVxlTree* m_tree;              // not owned
    // Parent for the files being visited, set from VisitView until EndView.
    HTREEITEM m_viewItem = nullptr;
};

tstring ChooseVideoFile(HWND owner)
{
    // Pairs of label and pattern, each ended by a null. The literal's own terminator supplies the
    // second null that ends the list.
    static constexpr wchar_t kFilter[] =
        L"Windows Video Files (avi)\0*.avi;*.wmv\0"
        L"Movie Files (mpeg)\0*.mpeg;*.mpg;*.m1v;*.mp2;*.mpa;*.mpe;*.ifo;*.vob\0"
        L"All Files (*.*)\0*.*\0";
    wchar_t path[MAX_PATH] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // Cancelling, an error and a path too long for the buffer all give an empty string, which the
    // caller takes as no choice.
    return ::GetOpenFileNameW(&dialog) ? tstring(path) : tstring();
}

}  // namespace

bool ShowVideoDialog(CVideoBlock* block, HWND owner)
{
    if (!block) return false;
    CVideoDialog dialog(block);
    return dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
}

CVideoDialog::CVideoDialog(CVideoBlock* block) : CVxlLayoutDialog(L"videodlg.ui"), m_block(block)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("VideoDialog"));
    m_defaultCX.Assign(480);
    m_defaultCY.Assign(380);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_VIDEO_DIALOG_CAPTION).c_str());
    BindControls();
}

CVideoDialog::~CVideoDialog() = default;

void CVideoDialog::BindControls()
{
    // A control that the layout lacks, or that has another type, leaves a null pointer here, so
    // later uses test for null.
    m_source = dynamic_cast<CVxlEdit*>(FindControl("Source"));
    m_tree = dynamic_cast<CVxlTree*>(FindControl("VideoTree"));
    m_preview = dynamic_cast<CVxlVideoPreview*>(FindControl("VideoPreview"));
    if (m_preview && m_preview->GetVideo()) m_preview->GetVideo()->SetVolume(kMutedVolume);
    if (m_tree) {
        m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CVideoDialog::OnTreeSelChanged));
        m_tree->BeginLabelEditEvent.AppendHandler(MakeEventHandler(this, &CVideoDialog::OnTreeBeginLabelEdit));
        m_tree->EndLabelEditEvent.AppendHandler(MakeEventHandler(this, &CVideoDialog::OnTreeEndLabelEdit));
    }
    using Handler = int (CVideoDialog::*)(INT_PTR, INT_PTR, INT_PTR);
    // Ties a button's name in the layout to its member and click handler; a further button needs
    // just one more row.
    const struct {
        const char* name;
        CVxlButton** button;
        Handler handler;
    } buttons[] = {
        {"AddView", &m_addView, &CVideoDialog::OnAddView},    {"AddVideo", &m_addVideo, &CVideoDialog::OnAddVideo},
        {"Rename", &m_rename, &CVideoDialog::OnRename},       {"MoveUp", &m_moveUp, &CVideoDialog::OnMoveUp},
        {"MoveDown", &m_moveDown, &CVideoDialog::OnMoveDown}, {"Remove", &m_remove, &CVideoDialog::OnRemove},
    };
    for (const auto& entry : buttons) {
        *entry.button = dynamic_cast<CVxlButton*>(FindControl(entry.name));
        if (*entry.button) (*entry.button)->ClickEvent.AppendHandler(MakeEventHandler(this, entry.handler));
    }
}

bool CVideoDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_source && m_block->GetDataSource()) m_source->SetText(m_block->GetDataSource()->GetName());
    if (m_tree) {
        // The order has to match kViewImage and kFileImage, which the tree items use as image
        // indices.
        for (UINT id : {IDB_VIDEO_VIEW, IDB_VIDEO_FILE}) {
            platform::Bitmap bitmap = LoadResourceBitmap(id);
            if (bitmap) m_tree->AddImage(bitmap);
        }
    }
    RebuildTree();
    // An empty block leaves nothing selected, so the buttons are set here and not left to
    // OnTreeSelChanged.
    UpdateButtons();
    return false;
}

void CVideoDialog::RebuildTree()
{
    if (!m_tree || !m_tree->GetHwnd()) return;
    // Drawing is off while the items are replaced, and the InvalidateRect at the end repaints the
    // tree once.
    m_tree->SetRedraw(false);
    m_tree->DeleteAllItems();
    CVideoTreeBuilder builder(m_tree);
    m_block->Accept(&builder);
    m_tree->SetRedraw(true);
    ::InvalidateRect(m_tree->GetHwnd(), nullptr, TRUE);
}

// Searches depth first along the siblings from start, or from the root when start is null. Without
// recurse it looks at that one level, which from the root means views only.
HTREEITEM CVideoDialog::FindTreeItem(const void* object, bool recurse, HTREEITEM start) const
{
    if (!m_tree) return nullptr;
    for (HTREEITEM item = start ? start : m_tree->GetRootItem(); item; item = m_tree->GetNextSiblingItem(item)) {
        if (reinterpret_cast<const void*>(m_tree->GetItemData(item)) == object) return item;
        if (recurse) {
            HTREEITEM child = m_tree->GetChildItem(item);
            // A null child must not be passed on: it would mean the root again, and the search
            // would never end.
            if (HTREEITEM found = child ? FindTreeItem(object, true, child) : nullptr) return found;
        }
    }
    return nullptr;
}

// Files are the items that have a parent, views those at the top level. This is what decides which
// type the item's data pointer is cast to, so the tree has to keep exactly these two levels.
bool CVideoDialog::IsFileSelected() const
{
    HTREEITEM item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    return item && m_tree->GetParentItem(item);
}

CVideoSource* CVideoDialog::SelectedSource() const
{
    if (!IsFileSelected()) return nullptr;
    return reinterpret_cast<CVideoSource*>(m_tree->GetItemData(m_tree->GetSelectedItem()));
}

// A selected file stands for the view it belongs to. Callers that need to know whether the view
// itself is selected ask SelectedSource first.
CVideoView* CVideoDialog::SelectedView() const
{
    HTREEITEM item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!item) return nullptr;
    if (CVideoSource* source = SelectedSource()) return source->GetView();
    return reinterpret_cast<CVideoView*>(m_tree->GetItemData(item));
}

// The first file of a view can still go up, into the view before it. With a1 in view A and b1 in
// the next view B, b1 can move up but a1 cannot.
bool CVideoDialog::CanMoveSourceUp(CVideoSource* source) const
{
    CVideoView* view = source->GetView();
    return view && (view->IndexOfSource(source) != 0 || m_block->IndexOfView(view) != 0);
}

// The mirror case: only the last file of the last view has nowhere to go.
bool CVideoDialog::CanMoveSourceDown(CVideoSource* source) const
{
    CVideoView* view = source->GetView();
    return view && (view->IndexOfSource(source) != view->GetSourceCount() - 1 ||
                    m_block->IndexOfView(view) != m_block->GetViewCount() - 1);
}

bool CVideoDialog::CanMoveViewUp(CVideoView* view) const
{
    return m_block->IndexOfView(view) > 0;
}

bool CVideoDialog::CanMoveViewDown(CVideoView* view) const
{
    const int position = m_block->IndexOfView(view);
    // An index of -1, for a view not in the block, would pass the upper test and is ruled out
    // first.
    return position >= 0 && position < m_block->GetViewCount() - 1;
}

void CVideoDialog::UpdateButtons()
{
    CVideoSource* source = SelectedSource();
    // Set only when a view itself is selected, the same choice as in Move, so the buttons match
    // what a click would do.
    CVideoView* view = source ? nullptr : SelectedView();
    if (m_rename) m_rename->SetEnabled(!IsFileSelected());
    if (m_moveUp) m_moveUp->SetEnabled(source ? CanMoveSourceUp(source) : view && CanMoveViewUp(view));
    if (m_moveDown) m_moveDown->SetEnabled(source ? CanMoveSourceDown(source) : view && CanMoveViewDown(view));
}

void CVideoDialog::SetPreviewFile(const tstring& path)
{
    CVxlVideo* video = m_preview ? m_preview->GetVideo() : nullptr;
    if (!video) return;
    video->SetFileName(path);
    // An empty path just takes the file out of the preview; there is nothing to stop or rewind.
    if (path.empty()) return;
    video->Stop();
    video->SetPosition(0);
}

void CVideoDialog::SelectObject(const void* object, bool recurse)
{
    // An item is found only when there is a tree, so m_tree needs no test of its own.
    if (HTREEITEM item = FindTreeItem(object, recurse)) m_tree->SelectItem(item);
}

void CVideoDialog::EditSelectedLabel()
{
    HTREEITEM item = m_tree ? m_tree->GetSelectedItem() : nullptr;
    if (!item) return;
    // Editing a label in place needs the tree to have the focus, which a click on a button may
    // have taken away.
    FocusControl(m_tree->GetHwnd());
    m_tree->EditLabel(item);
}

int CVideoDialog::OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Null for a view or for no selection, which then clears the preview.
    CVideoSource* source = SelectedSource();
    // Only a local file is opened, as everywhere a video is shown.
    SetPreviewFile(source && IsLocalVideoFile(source->GetFileName()) ? source->GetFileName() : tstring());
    UpdateButtons();
    return 0;
}

int CVideoDialog::OnTreeBeginLabelEdit(INT_PTR, INT_PTR, INT_PTR)
{
    // As with the Win32 notification, a non-zero result refuses the edit, so only view labels can
    // be changed.
    return IsFileSelected() ? 1 : 0;
}

int CVideoDialog::OnTreeEndLabelEdit(INT_PTR, INT_PTR, INT_PTR text)
{
    // Win32 passes null text for a cancelled edit, and the name is then left as it is. A name
    // already in use is refused too, the view's own included, because views are looked up by name.
    const auto* name = reinterpret_cast<const wchar_t*>(text);
    CVideoView* view = IsFileSelected() ? nullptr : SelectedView();
    // An empty name is refused as well: the side file cannot hold it, and
    // the view would be lost with its files on the next read.
    if (!view || !name || !*name || m_block->FindView(name)) return 0;
    view->SetName(name);
    RebuildTree();
    // Renaming keeps the same view object, so its pointer still finds the new item.
    SelectObject(view, false);
    // The label shown comes from the rebuilt tree only.
    return 0;
}

int CVideoDialog::OnAddView(INT_PTR, INT_PTR, INT_PTR)
{
    // Takes the lowest free number: with the names for 1 and 3 in use, n ends at 2. The search is
    // needed because AddView would return the existing view for a used name. The format text must
    // contain the number, or the loop could not get past a taken name.
    int n = 1;
    while (m_block->FindView(FormatResourceString(IDS_CAMERA_VIEW_FORMAT, n))) ++n;
    CVideoView* view = m_block->AddView(FormatResourceString(IDS_CAMERA_VIEW_FORMAT, n));
    RebuildTree();
    SelectObject(view, false);
    EditSelectedLabel();
    return 0;
}

int CVideoDialog::OnAddVideo(INT_PTR, INT_PTR, INT_PTR)
{
    const tstring path = ChooseVideoFile(m_hWnd);
    if (path.empty()) return 0;
    auto source = std::make_unique<CVideoSource>();
    source->SetFileName(path);
    // The view is named after the file without folder and extension, so D:\clips\lap.avi goes into
    // the view "lap". If that view exists, the file is added to it; the selection plays no part.
    tpath name(path);
    name.RemoveExtension();
    m_block->AddView(name.GetFileName())->AddSource(std::move(source));
    RebuildTree();
    return 0;
}

int CVideoDialog::OnRename(INT_PTR, INT_PTR, INT_PTR)
{
    if (!IsFileSelected()) EditSelectedLabel();
    return 0;
}

int CVideoDialog::OnRemove(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_tree || !m_tree->GetSelectedItem()) return 0;
    if (CVideoSource* source = SelectedSource()) {
        if (CVideoView* view = source->GetView()) view->RemoveSource(source);   // handed back, and gone at once
    } else if (CVideoView* view = SelectedView()) {
        // Passes a copy of the name, as the view that holds the original is destroyed during the
        // call.
        m_block->RemoveView(tstring(view->GetName()));
    } else {
        return 0;
    }
    // Otherwise the preview would keep the file that was just removed.
    SetPreviewFile(tstring());
    RebuildTree();
    return 0;
}

// Tries to move the file within its view first. At the edge it goes over to the neighbouring view,
// where AddSource puts it last whichever way it moved: b1 moved up out of B comes after the files
// of A.
bool CVideoDialog::MoveSource(CVideoSource* source, int step)
{
    CVideoView* view = source->GetView();
    if (!view) return false;
    if (step < 0 ? view->MoveSourceUp(source) : view->MoveSourceDown(source)) return true;
    // GetView gives null for an index before the first or after the last view, so the move ends
    // there.
    CVideoView* next = m_block->GetView(m_block->IndexOfView(view) + step);
    if (!next) return false;
    // RemoveSource hands over the ownership and clears the old view before AddSource sets the new
    // one.
    next->AddSource(view->RemoveSource(source));
    return true;
}

void CVideoDialog::Move(int step)
{
    CVideoSource* source = SelectedSource();
    CVideoView* view = source ? nullptr : SelectedView();
    const void* moved = source ? static_cast<const void*>(source) : view;
    const bool done = source ? MoveSource(source, step)
                             : view && (step < 0 ? m_block->MoveViewUp(view) : m_block->MoveViewDown(view));
    if (!done) return;
    RebuildTree();
    // The move changes places in the lists but not the object, so the pointer taken before still
    // identifies it. The search goes into the views because a file may have been moved.
    SelectObject(moved, true);
}

int CVideoDialog::OnMoveUp(INT_PTR, INT_PTR, INT_PTR)
{
    Move(-1);
    return 0;
}

int CVideoDialog::OnMoveDown(INT_PTR, INT_PTR, INT_PTR)
{
    Move(1);
    return 0;
}
