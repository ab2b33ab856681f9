#pragma once
// What the three colour-scheme panels share: a list of the entries of a
// scheme with a screen and a print swatch per row, edited on a clone of the
// scheme that goes back to it only when the panel applies its changes, and
// an optional reference scheme (the scheme as it was stored) that tells
// whether anything was modified and which the entry dialogs reset to.

#include <memory>

#include "core/notifier/Notifier.h"
#include "display/editors/EditorPanel.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewDataSource.h"
#include "ui/window/Event.h"

class CColorScheme;
class CColorSchemeEntry;
class CVxlButton;

class CColorSchemePanel : public CEditorPanel, public IObserver {
public:
    explicit CColorSchemePanel(const wchar_t* layoutName);
    ~CColorSchemePanel() override;

    // The scheme to edit (not owned); one of another class counts as none.
    void SetColorScheme(CColorScheme* scheme);
    CColorScheme* GetColorScheme() const { return m_scheme; }
    // The clone being edited; none without a scheme.
    CColorScheme* GetEditedScheme() const { return m_edited.get(); }
    // Takes a copy of the scheme as it is now, unless one is held.
    CColorScheme* SaveReferenceScheme();
    CColorScheme* GetReferenceScheme() const { return m_reference.get(); }
    void DiscardReferenceScheme();
    // Whether the edited colours differ from the reference (none: false).
    bool IsModified() const;
    // The edited colours into the scheme, which announces them.
    void ApplyChanges();

    // The selected row (-1 none); a row set before the list exists is
    // selected once it does.
    int GetSelectedRow() const;
    void SetSelectedRow(int row);

    CVxlListView* GetList() const { return m_list; }
    CVxlButton* GetEditButton() const { return m_editButton; }

    // IObserver: changes of the edited clone.
    void OnNotify(ISubject* subject, DWORD events) override;

    // Fired with (panel, 0, 0) after every change of the edited clone.
    CEvent ChangedEvent;

protected:
    virtual bool Accepts(const CColorScheme* scheme) const = 0;
    // The rows of the clone's entries, item data = the entry's position.
    virtual void FillRows(CVxlListViewItems& rows) = 0;
    virtual void UpdateButtons() = 0;
    virtual void Edit() = 0;
    // The clone changed: refill keeping the selected row.
    virtual void OnSchemeChanged();
    void OnInitControls() override;

    // The clone's entry at the position of a row's item data; none for a
    // row or position that does not exist.
    CColorSchemeEntry* EntryOfRow(int row) const;
    // The reference's entry at the same position, when it has one.
    CColorSchemeEntry* ReferenceEntryOfRow(int row) const;
    void Refill();
    void SelectRow(int row);
    void AddColumns(unsigned firstTitleId, unsigned screenTitleId, unsigned printTitleId);
    // Runs the entry dialog of the entry over the panel; true after OK.
    bool RunEntryDialog(CColorSchemeEntry* entry, CColorSchemeEntry* reset, unsigned captionId, bool frame);

    CVxlListView* m_list;          // owned by the panel
    CVxlButton* m_editButton;      // owned by the panel

private:
    int OnDrawCell(INT_PTR, INT_PTR, INT_PTR record);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnEdit(INT_PTR, INT_PTR, INT_PTR);
    int OnListSize(INT_PTR, INT_PTR, INT_PTR);
    void Unobserve();
    void DeleteRows();

    CColorScheme* m_scheme = nullptr;      // not owned
    std::unique_ptr<CColorScheme> m_edited;
    std::unique_ptr<CColorScheme> m_reference;
    CVxlListViewItems m_rows;              // shown by the list
    int m_pendingRow = -1;
};
