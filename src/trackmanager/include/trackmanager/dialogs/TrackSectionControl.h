#pragma once
// The section editor (a panel of controls in its owner's window): the
// section categories of a track as a tree (the
// root, a node per category, a node per section), with the commands that
// add categories, split and delete sections and rename both, and the
// selected section's name and boundaries. It edits the track in place; the
// track editor hands it a working copy.

#include <memory>
#include <vector>

#include <commctrl.h>

#include "core/tstring.h"
#include "interfaces/notify/Subject.h"
#include "trackmanager/dialogs/DistanceUnit.h"
#include "ui/controls/VxlListViewDataSource.h"
#include "ui/window/VxlPanel.h"
#include "ui/window/Event.h"

class CActionList;
class CTrack;
class CTrackSection;
class CTrackSectionCat;
class CUiFileLoader;
class CVxlButton;
class CVxlEdit;
class CVxlFloatSpinEdit;
class CVxlListView;
class CVxlStatic;
class CVxlTree;

// The window class name layouts create the control by.
inline constexpr const char* kTrackSectionControlClass = "CTrackSectionControl";

class CTrackSectionControl : public CVxlPanel, public IObserver {
public:
    // The commands of the buttons and the tree's menus.
    static constexpr int kCmdNewCategory = 11840;
    static constexpr int kCmdSplit = 11841;
    static constexpr int kCmdDelete = 11842;
    static constexpr int kCmdRename = 11181;
    // The tree's images.
    static constexpr int kCategoryImage = 0;
    static constexpr int kSectionImage = 1;

    CTrackSectionControl();
    ~CTrackSectionControl() override;

    void SetTrack(CTrack* track);
    CTrack* GetTrack() const { return m_track; }
    void SetDistanceUnit(IUnit* unit);
    void SetDecimalPlaces(int places);
    // The category of the selected node (none for the root or nothing).
    CTrackSectionCat* GetSelectedCategory() const;
    // The selected section; none when a category or the root is selected.
    CTrackSection* GetSelectedSection() const;
    void SelectCategory(CTrackSectionCat* category);
    void SelectSection(CTrackSection* section);
    void RefreshTree();

    // The commands of the buttons and the tree's menu, on the selected node.
    void NewCategory();
    void SplitSelected();
    void DeleteSelected();
    // The selected section's types: a new type of its category given to
    // it, and the selected type row's type dropped from the category.
    void AddType();
    void DeleteType();

    CVxlTree* GetTree() const { return m_tree; }
    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CVxlFloatSpinEdit* GetStartEdit() const { return m_startEdit; }
    CVxlFloatSpinEdit* GetEndEdit() const { return m_endEdit; }
    CVxlStatic* GetLengthLabel() const { return m_lengthLabel; }
    CVxlButton* GetNewCategoryButton() const { return m_newCategoryButton; }
    CVxlButton* GetSplitButton() const { return m_splitButton; }
    CVxlButton* GetDeleteButton() const { return m_deleteButton; }
    CVxlListView* GetTypeList() const { return m_typeList; }
    CVxlButton* GetAddTypeButton() const { return m_addTypeButton; }
    CVxlButton* GetDeleteTypeButton() const { return m_deleteTypeButton; }
    // New Category, Delete and Split Section, enabled like their buttons.
    CActionList* GetActions() const { return m_actions.get(); }

    // Creates the controls, then fills them.
    HWND Create() override;
    void OnNotify(ISubject* subject, DWORD events) override;

    // (control, 0, 0) after the tree's selection changed and the control
    // followed it.
    CEvent SelectionChangedEvent;

private:
    // One tree item: the root, a category, or a section of a category.
    struct Node {
        CTrackSectionCat* category = nullptr;
        CTrackSection* section = nullptr;
    };

    void FindControls();
    void CreateActions();
    void LoadTreeImages();
    // The menu of an item (none: of the empty space) at the screen point.
    void ShowTreeMenu(HTREEITEM item, POINT screen);
    int OnTreeContextMenu(INT_PTR, INT_PTR item, INT_PTR position);
    HTREEITEM Insert(HTREEITEM parent, const tstring& text, Node node);
    // The node of the selected item, checked against the track: nodes of
    // categories or sections that are gone count as none.
    const Node* SelectedNode() const;
    const Node* NodeOf(HTREEITEM item) const;
    bool IsLive(const Node& node) const;
    HTREEITEM FindItem(CTrackSectionCat* category, CTrackSection* section) const;
    void SelectItem(HTREEITEM item);
    void RefreshProperties();
    void RefreshTypes(CTrackSection* section);
    void DeleteTypeRows();
    int SelectedTypeRow() const;
    void UpdateActions();
    void Rename();
    void MoveBoundary(bool start);
    bool Ask(unsigned int captionId, unsigned int textId, const tstring& name);
    void Refuse(unsigned int message, CVxlEdit* edit);

    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnBeginLabelEdit(INT_PTR, INT_PTR item, INT_PTR);
    int OnEndLabelEdit(INT_PTR, INT_PTR item, INT_PTR text);
    int OnNameReturn(INT_PTR, INT_PTR, INT_PTR);
    int OnNameLeft(INT_PTR, INT_PTR, INT_PTR);
    // A distance typed (returned: Enter or Escape) or the box left.
    int OnBoundaryEntered(bool start, bool returned);
    int OnStartReturn(INT_PTR, INT_PTR, INT_PTR);
    int OnStartLeft(INT_PTR, INT_PTR, INT_PTR);
    int OnEndReturn(INT_PTR, INT_PTR, INT_PTR);
    int OnEndLeft(INT_PTR, INT_PTR, INT_PTR);
    int OnNewCategory(INT_PTR, INT_PTR, INT_PTR);
    int OnSplit(INT_PTR, INT_PTR, INT_PTR);
    int OnDelete(INT_PTR, INT_PTR, INT_PTR);
    int OnTypeChecked(INT_PTR, INT_PTR, INT_PTR);
    int OnTypeSelected(INT_PTR, INT_PTR, INT_PTR);
    int OnAddType(INT_PTR, INT_PTR, INT_PTR);
    int OnDeleteType(INT_PTR, INT_PTR, INT_PTR);

    CTrack* m_track = nullptr;   // not owned, observed
    CDistanceUnit m_unit;
    int m_places = 2;
    bool m_updating = false;
    bool m_refusing = false;
    std::vector<std::unique_ptr<Node>> m_nodes;   // the tree's item data
    std::unique_ptr<CUiFileLoader> m_loader;
    CVxlTree* m_tree = nullptr;   // the layout's controls
    CVxlEdit* m_nameEdit = nullptr;
    CVxlFloatSpinEdit* m_startEdit = nullptr;
    CVxlFloatSpinEdit* m_endEdit = nullptr;
    CVxlStatic* m_startUnits = nullptr;
    CVxlStatic* m_endUnits = nullptr;
    CVxlStatic* m_lengthLabel = nullptr;
    CVxlButton* m_newCategoryButton = nullptr;
    CVxlButton* m_splitButton = nullptr;
    CVxlButton* m_deleteButton = nullptr;
    CVxlListView* m_typeList = nullptr;
    CVxlButton* m_addTypeButton = nullptr;
    CVxlButton* m_deleteTypeButton = nullptr;
    CVxlListViewItems m_typeRows;   // shown by the list
    std::unique_ptr<CActionList> m_actions;
};

// Puts the section editor in the control factory (for layouts).
void RegisterTrackSectionControl();
