#pragma once
// "Create Reference Lap": a lap written as a ".td1" reference lap, with the
// logged channels a telemetry display compares against. The channel choice
// is kept per project; Create asks for the file and writes it.
//
// The command makes it on the stack for the lap, checks the lap with
// CheckLapDistance and only then runs it.

#include <vector>

#include "core/tstring.h"
#include "data/ldfile/RefLapExporter.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannel;
class CRange;
class CVxlButton;
class CVxlCheckBox;
class CVxlEdit;
class CVxlListView;

class CRefLapExportDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    explicit CRefLapExportDialog(CRange* range);
    ~CRefLapExportDialog() override;

    // With a message over the owner when the lap lacks what an export needs.
    bool CheckLapDistance(HWND owner) const { return m_exporter.CheckLapDistance(owner); }
    CRefLapExporter& GetExporter() { return m_exporter; }
    // "Analysis\RefLap.xml" beside the project's file; empty without a
    // project.
    tstring GetSettingsPath() const;

    bool OnInitDialog() override;
    // Create: the choice saved, the file asked for and written.
    void ApplyChanges() override;

    // The listed names, in list order.
    std::vector<tstring> GetListedChannelNames() const;

    void UpdateButtons();
    void OnAddChannels();
    void OnRemoveChannel();
    void OnRemoveAllChannels();

private:
    void BindControls();
    // The channel of that name in the lap's layer, or null.
    CChannel* FindLoggedChannel(const tstring& name) const;
    void AppendRow(const tstring& name);
    int SelectedRow() const;
    void FitColumns();
    void WriteFile();

    int OnExtraChannelsClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveAllClicked(INT_PTR, INT_PTR, INT_PTR);

    CRefLapExporter m_exporter;
    int m_channelImage = -1;
    CVxlEdit* m_lapName = nullptr;            // the windows belong to the root panel
    CVxlCheckBox* m_extraChannels = nullptr;
    CVxlListView* m_list = nullptr;
    CVxlButton* m_add = nullptr;
    CVxlButton* m_remove = nullptr;
    CVxlButton* m_removeAll = nullptr;
};
