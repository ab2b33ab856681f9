#pragma once
// The colour-scheme page of the session's options: the session's three
// colour schemes edited in their panels, a named scheme selected or the
// edited colours saved as one, and the colours applied to the session
// (Apply or OK). The page shows which named scheme the colours came from
// and whether they were modified since.

#include "core/tstring.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CChannelColorSchemeCtrl;
class CColorSchemePanel;
class CComponentColorSchemeCtrl;
class CDelvarSession;
class CRangeKeyColorSchemeCtrl;
class CVxlButton;
class CVxlGroupBox;

class CDelvarColorSchemePropPage : public CVxlPagedDialogLayoutPage {
public:
    explicit CDelvarColorSchemePropPage(CDelvarSession* session);

    // The rows selected on opening and, after OK, those then selected; -1
    // for none.
    void SetComponentRow(int row) { m_componentRow = row; }
    int GetComponentRow() const { return m_componentRow; }
    void SetChannelRow(int row) { m_channelRow = row; }
    int GetChannelRow() const { return m_channelRow; }
    void SetRangeKeyRow(int row) { m_rangeKeyRow = row; }
    int GetRangeKeyRow() const { return m_rangeKeyRow; }

    void OnInitPage() override;
    void ApplyChanges() override;

    // The scheme name and the edited colours into the session, which
    // writes the user's preferences file.
    void ApplyToSession();
    void UpdateSchemeTitle();
    void LoadReferenceSchemes();
    // Asks for a name and writes the edited colours to that scheme file;
    // true when it was written.
    bool SaveSchemeAs();
    // Loads a named scheme into the panels (after asking whether to save
    // modified colours first).
    void SelectScheme();

    const tstring& GetSchemeName() const { return m_name; }
    bool IsUserScheme() const { return m_user; }
    CComponentColorSchemeCtrl* GetComponentPanel() const { return m_component; }
    CChannelColorSchemeCtrl* GetChannelPanel() const { return m_channel; }
    CRangeKeyColorSchemeCtrl* GetRangeKeyPanel() const { return m_rangeKey; }
    CVxlGroupBox* GetColorsGroup() const { return m_colors; }

private:
    bool IsModified() const;
    void Warn(const tstring& text);
    void OnPanelChanged();
    void OnApply();
    void OnSaveClicked() { SaveSchemeAs(); }

    CDelvarSession* m_session;   // not owned
    tstring m_name;
    bool m_user = false;
    int m_componentRow = -1;
    int m_channelRow = -1;
    int m_rangeKeyRow = -1;
    CVxlGroupBox* m_colors;
    CComponentColorSchemeCtrl* m_component;
    CChannelColorSchemeCtrl* m_channel;
    CRangeKeyColorSchemeCtrl* m_rangeKey;
};
