#pragma once
// Choosing one range group of a log (the laps, say) by its path, group
// names joined by ":": a read-only edit showing the chosen path relative to
// a base path, and a browse button that opens a dialog with a tree of the
// range block's groups that hold ranges. Layouts create the control as
// "CRangeGroupSelectCtrl".

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "reports/pages/RangeGroupSelector.h"
#include "ui/controls/VxlView.h"
#include "ui/dialogs/VxlOkCancelDialog.h"
#include "ui/window/Event.h"

class CRangeBlock;
class CVxlBitmapButton;
class CVxlEdit;
class CVxlTree;

class CRangeGroupSelectCtrl : public CVxlView, public IRangeGroupSelector {
public:
    CRangeGroupSelectCtrl();

    // Without a source the edit and the button are disabled.
    void SetSource(CRangeBlock* source) override;
    CRangeBlock* GetSource() const { return m_source; }
    // Groups are shown relative to the base path.
    void SetBasePath(const tstring& path) override;
    void SetSelection(const tstring& path) override;
    const tstring& GetSelection() const override { return m_selection; }
    // The dialog, run over the control: a changed choice is stored and
    // SelectionChanged fired.
    void Browse();

    HWND Create() override;
    void OnEnabledChanged() override;

    CVxlEdit* GetEdit() const { return m_edit; }
    CVxlBitmapButton* GetButton() const { return m_button; }

    // Fired with the control after the dialog changed the selection.
    CEvent SelectionChanged;

private:
    void UpdateText();
    void UpdateEnableState();
    int OnBrowse(INT_PTR, INT_PTR, INT_PTR);
    int OnEditEnabled(INT_PTR, INT_PTR, INT_PTR);

    CVxlEdit* m_edit;               // owned by the view
    CVxlBitmapButton* m_button;     // owned by the view
    CRangeBlock* m_source = nullptr;   // not owned
    tstring m_basePath;
    tstring m_selection;
};

// "Select a Range Group": the tree of the block's groups with ranges, each
// path split at ":" into nested nodes.
class CRangeGroupSelectDlg : public CVxlOkCancelDialog {
public:
    CRangeGroupSelectDlg(CRangeBlock* source, const tstring& basePath);
    ~CRangeGroupSelectDlg() override;

    void SetSelection(const tstring& path) { m_selection = path; }
    // The chosen node's group path; empty for a node that only stands for a
    // part of longer paths.
    tstring GetSelection();

    bool OnInitDialog() override;
    void ApplyChanges() override;
    CVxlTree* GetTree() const { return m_tree; }

private:
    struct Node {
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        tstring label;
        tstring fullPath;   // empty for a node of a path's part only
        HTREEITEM item = nullptr;
    };

    void BuildTree();
    Node* AddPath(const std::vector<tstring>& pieces, size_t depth, Node* parent,
                  std::vector<std::unique_ptr<Node>>& siblings);
    void SelectCurrent();
    Node* Find(std::vector<std::unique_ptr<Node>>& nodes, const tstring& path);

    CRangeBlock* m_source;       // not owned
    tstring m_basePath;
    CVxlTree* m_tree;            // owned by the root panel
    std::vector<std::unique_ptr<Node>> m_roots;
    tstring m_selection;
};

// Lets layouts name the control.
void RegisterRangeGroupSelectCtrl();
