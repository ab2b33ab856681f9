#pragma once
// The worksheet component that shows a report ("Vexlo.TimeReport",
// "Vexlo.ChannelReport", "Vexlo.Report" without a generator): a graph
// control whose ranges, generator settings and overlay switch decide the
// report, regenerated once per burst of changes at the next paint, shown in
// a report table and exported to a file or the clipboard.
#include <memory>

#include "reports/ReportGenerator.h"
#include "reports/table/ReportTable.h"
#include "tdgraph/control/GraphControl.h"

class CDataSource;
class IReportProfile;

namespace reports {
constexpr DWORD kUpdateReport = 0x400;
constexpr const char* kReportTypeName = "Vexlo.Report";
constexpr int kCmdExportToFile = 13991;
constexpr int kCmdExportToClipboard = 13992;
} // namespace reports

class CReportControl : public CGraphControl {
public:
    CReportControl();
    ~CReportControl() override;

    // Takes the generator over (releasing the one it replaces).
    void SetGenerator(IReportGenerator* generator);
    IReportGenerator* GetGenerator() const { return m_generator; }
    CVxlReportTable& GetTable() { return *m_table; }
    // Regenerations so far.
    int GetRegenerationCount() const { return m_regenerations; }
    // Adds the report update flag and invalidates: one regeneration at the
    // next paint however many requests came before.
    void RequestRegeneration();

    void Initialise() override;
    const char* GetTypeName() override;
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    int GetImageIndex() override { return -1; }
    bool SetDataSourceName(const tstring& name) override;
    bool ShowsOverlays() override;
    void OnOverlaysChanged() override;
    void OnWorksheetSelectOpenChanged(bool open) override;
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    void OnNotify(ISubject* subject, DWORD events) override;
    void SetDataExtent(int extent) override;
    // A new mode also names the report.
    void SetModeId(const std::string& id) override;
    // The set-up of a report the user adds: title bar shown, the caption of
    // the report's kind and mode; a channel report's headings by outing.
    void PrepareAsNewReport();
    bool ApplyModeSettings(IChunkReader* mode) override;

    void PrintFrame(HDC dc) override;
    void UpdateLayout() override;
    void CalcCaptionLayout() override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    // A time report's data, display and (with a consistency generator)
    // colour band pages; a channel report's channels and display pages.
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    // The export commands.
    int OnExportToFile(CVxlAction* = nullptr);
    int OnExportToClipboard(CVxlAction* = nullptr);
    // Writes the table to a file (true when it could be created).
    bool ExportToFile(const tstring& path);

private:
    void Regenerate();
    void ShowSuspended();
    void OnMainRangeChanged();
    void OnReferenceRangeChanged();
    void Watch(CRange*& watched, CRange* range, CRange* other);
    bool ProfileHas(unsigned flag) const;
    tstring GetModeName() const;
    void OnTableMouse(UINT message, WPARAM wParam, LPARAM lParam);

    IReportGenerator* m_generator = nullptr;            // owned
    std::unique_ptr<CReportResults> m_results;
    std::unique_ptr<CVxlReportTable> m_table;
    CDataSource* m_lastSource = nullptr;               // not owned
    CRange* m_watchedMain = nullptr;                    // not owned
    CRange* m_watchedReference = nullptr;               // not owned
    int m_regenerations = 0;
};

// Registers the three report kinds with the worksheet's component factory;
// the function gives the analysis profile of a worksheet.
using ReportProfileOf = const IReportProfile* (*)(IControlContainer* worksheet);
void RegisterReportControls(ReportProfileOf profileOf);
void UnregisterReportControls();
