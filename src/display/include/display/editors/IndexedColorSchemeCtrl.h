#pragma once
// The panel of a numbered colour scheme (channel or range-key colours): one
// row per entry with its screen and print swatches, Edit, Add of a new last
// entry, and Remove of the last entry when it is one of the extra entries
// beyond the scheme's fixed ones.

#include "display/editors/ColorSchemePanel.h"

class CIndexedColorScheme;

class CIndexedColorSchemeCtrl : public CColorSchemePanel {
public:
    explicit CIndexedColorSchemeCtrl(const wchar_t* layoutName);

    // The text of an entry's row.
    virtual tstring GetEntryText(const CColorSchemeEntry& entry) const = 0;
    // The most rows the list shows and Add may make; -1 for no limit.
    virtual int GetMaxEntries() const { return -1; }

    CVxlButton* GetAddButton() const { return m_addButton; }
    CVxlButton* GetRemoveButton() const { return m_removeButton; }

protected:
    void FillRows(CVxlListViewItems& rows) override;
    void UpdateButtons() override;
    void Edit() override;
    void Add();
    void Remove();

private:
    CIndexedColorScheme* EditedIndexed() const;
    int OnAdd(INT_PTR, INT_PTR, INT_PTR);
    int OnRemove(INT_PTR, INT_PTR, INT_PTR);

    CVxlButton* m_addButton;      // owned by the panel
    CVxlButton* m_removeButton;   // owned by the panel
};
