#pragma once
// The data-select control as the analysis profile's tool window: a
// framework view (what the "Data" dock window shows) holding the control's
// window, and the profile's calls handed to the control.

#include <memory>

#include "analysis/profile/DataSelectTool.h"
#include "ui/controls/VxlView.h"

class CDataSelectControl;

class CDataSelectView final : public CVxlView {
public:
    explicit CDataSelectView(CDataSelectControl* control);
    ~CDataSelectView() override;

    HWND SetFocus() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void FitControl();

    CDataSelectControl* m_control;   // not owned; the tool's
};

class CDataSelectTool final : public IDataSelectTool {
public:
    explicit CDataSelectTool(CDelvarSession* session);
    ~CDataSelectTool() override;

    CDataSelectControl* GetControl() const { return m_control.get(); }

    IVxlWindow* GetView() override;
    CActionHandler* GetActionHandler() override;
    void AddDataView(const CProfileDataView* view) override;
    void SetRangeKey(CRangeKey* key) override;
    void SetDataAxis(CDataAxis* axis) override;
    CRange* GetMainRange() override;
    CMarker* GetCursorMarker() override;
    CMarker* GetDatumMarker() override;
    CRange* GetReferenceRange() override;
    void MergeMenus() override;
    void UnmergeMenus() override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void PostStartupOpening() override;
    void RefreshPanels() override;
    void OnDetailsChanged(CDataSource* source) override;
    void SetCursorMarkers(CMarker* cursor, CMarker* datum) override;
    void StepView(DataViewStep step) override;
    void MoveCursor(int steps) override;
    void GetLoggedData() override;
    void ViewDeviceConfiguration(CRange* range) override;
    bool GetSelectFastestOnLoad() override;
    void SetSelectFastestOnLoad(bool on) override;

private:
    std::unique_ptr<CDataSelectControl> m_control;
    std::unique_ptr<CDataSelectView> m_view;
};

// Installs the factory through which every analysis profile makes its
// data-select control.
void RegisterDataSelectTool();
