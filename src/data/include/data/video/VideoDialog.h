#pragma once
// The video dialog: camera views and their video files of one data source,
// edited in place on its video block (nothing is copied, so Escape keeps
// the edits), with a preview of the chosen file.

#include "data/video/VideoBlock.h"
#include "ui/dialogs/VxlCloseDialog.h"
#include "ui/dialogs/VxlLayoutDialog.h"

class CVxlButton;
class CVxlEdit;
class CVxlTree;
class CVxlVideoPreview;

class CVideoDialog : public CVxlLayoutDialog<CVxlCloseDialog> {
public:
    static constexpr int kHelpId = 49;
    static constexpr int kViewImage = 0;
    static constexpr int kFileImage = 1;

    explicit CVideoDialog(CVideoBlock* block);
    ~CVideoDialog() override;

    bool OnInitDialog() override;

    void RebuildTree();
    // The first item from start on (the first top-level item without one)
    // whose data is the object; with recurse, children are searched first.
    HTREEITEM FindTreeItem(const void* object, bool recurse, HTREEITEM start = nullptr) const;
    void UpdateButtons();

    CVxlTree* GetTree() const { return m_tree; }
    CVxlVideoPreview* GetPreview() const { return m_preview; }

private:
    void BindControls();
    // The selected view, or the view of the selected file.
    CVideoView* SelectedView() const;
    // The selected file; none when a view or nothing is selected.
    CVideoSource* SelectedSource() const;
    bool IsFileSelected() const;
    bool CanMoveSourceUp(CVideoSource* source) const;
    bool CanMoveSourceDown(CVideoSource* source) const;
    bool CanMoveViewUp(CVideoView* view) const;
    bool CanMoveViewDown(CVideoView* view) const;
    void SelectObject(const void* object, bool recurse);
    void EditSelectedLabel();
    void SetPreviewFile(const tstring& path);

    int OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeBeginLabelEdit(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeEndLabelEdit(INT_PTR, INT_PTR item, INT_PTR text);
    int OnAddView(INT_PTR, INT_PTR, INT_PTR);
    int OnAddVideo(INT_PTR, INT_PTR, INT_PTR);
    int OnRename(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveUp(INT_PTR, INT_PTR, INT_PTR);
    int OnMoveDown(INT_PTR, INT_PTR, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR, INT_PTR);
    // A file moves within its view, else to the end of the neighbouring view.
    bool MoveSource(CVideoSource* source, int step);
    // The selected file or view one place up (step -1) or down (1), then
    // selected again in the rebuilt tree.
    void Move(int step);

    CVideoBlock* m_block;   // not owned
    // The layout's controls.
    CVxlEdit* m_source = nullptr;
    CVxlTree* m_tree = nullptr;
    CVxlButton* m_addView = nullptr;
    CVxlButton* m_addVideo = nullptr;
    CVxlButton* m_rename = nullptr;
    CVxlButton* m_moveUp = nullptr;
    CVxlButton* m_moveDown = nullptr;
    CVxlButton* m_remove = nullptr;
    CVxlVideoPreview* m_preview = nullptr;
};
