#pragma once
// The base of every control container: components under unique names,
// child containers, path lookup, the active component, the move-mode flag,
// the data-source name, the time/distance mode, the grid size and the
// broadcasts that carry session-wide changes down to every component.
#include <map>
#include <vector>
#include "display/controls/ControlInterfaces.h"

class CControlContainer : public IControlContainer {
public:
    CControlContainer() = default;
    virtual ~CControlContainer();
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;

    tstring GetName() override { return m_name; }
    tstring GetFullName() override;
    void MakeUniqueName(tstring& name, const wchar_t* format) override;
    void MakeUniqueNameFor(tstring& name, IControl* control) override;
    IControlContainer* GetRootContainer() override;
    IControlContainer* GetHost() override { return m_host; }
    void SetHost(IControlContainer* host) override { m_host = host; }
    CChannelProfile* GetChannelProfile() override;
    IControlSession* GetSession() override;
    void DetachDataPorts() override { DisconnectDataPorts(); }
    void AttachDataPorts() override { ConnectDataPorts(); }
    void ConnectDataPorts() override;
    void DisconnectDataPorts() override;
    bool AddChildContainer(IControlContainer* child) override;
    bool RemoveChildContainer(IControlContainer* child) override;
    bool FindChildContainer(const tstring& name, IControlContainer** child) override;
    bool AddControl(IControl* control) override;
    bool RemoveControl(IControl* control) override;
    bool FindControl(const tstring& path, IControl** control) override;
    int CountControlsOfType(const char* typeName) override;
    int GetControls(std::list<IControl*>& controls) override;
    IControl* GetActiveControl() override { return m_active; }
    void SetActiveControl(IControl* control) override;
    void ShowActiveControl(bool show) override;
    void CheckFocus() override;
    bool HasFocus() override { return m_hasFocus; }
    void SetHasFocus(bool focus) override;
    void OnFocusChanged() override;
    void OnControlRenamed(IControl* control) override;
    void OnChildRenamed(IControlContainer* child) override;
    void BroadcastEvent(int code) override;
    IActionHandler* GetActionHandler() override { return nullptr; }
    HWND GetControlParent() override { return nullptr; }
    CVxlPopupMenu* GetContextMenu() override { return nullptr; }
    SIZE GetGridSize() override { return m_gridSize; }
    // A grid size below 1 is taken as 1: sizes divide positions.
    void SetGridSize(SIZE size) override;
    POINT GetScrollOffset() override { return {0, 0}; }
    tstring GetDataSourceName() override { return m_dataSourceName; }
    void SetDataSourceName(const tstring& name) override;
    void RebindControls() override;
    int GetTimeDistanceMode() override { return m_timeDistanceMode; }
    void SetTimeDistanceMode(int mode) override;
    void NotifyTimeDistanceChanged() override;
    bool AreOverlaysEnabled() override;
    void NotifyOverlaysChanged() override;
    bool IsLocked() override;
    void NotifyLockChanged() override;
    bool IsWorksheetSelectOpen() override;
    void NotifyWorksheetSelectOpenChanged(bool open) override;
    void NotifyColorSchemesChanged(CComponentColorScheme* scheme) override;
    bool GetSingleColorForMain() override;
    void NotifySingleColorForMainChanged() override;
    void NotifyContainerNotify() override;
    void NotifyAutoScaleOptionsChanged() override;
    void NotifyMarkersChanged() override;
    void NotifyAnimationStateChanged() override;
    void NotifyVisibilityChanged(bool shown) override;
    int RenderPageHeader(HDC, int) override { return 0; }

    virtual bool SetName(const tstring& name);
    // The gauges of the base factory; false for any other name.
    virtual bool CreateControl(const char* typeName, IControl** control);
    virtual void PasteControls(const POINT* screenPosition) {}
    virtual void RestoreDeletedControls(const POINT* screenPosition) {}

    IControl* GetPreviousControl();
    IControl* GetNextControl();
    // Creates the windows stacked as the controls were, the first at the
    // bottom.
    void CreateControlWindows();
    void DestroyControlWindows();
    // The controls from the bottom of the stack to the top: their windows'
    // order while they have windows, else the order they were added or
    // last stacked in.
    std::vector<IControl*> GetControlsInStackingOrder();
    const std::map<tstring, IControl*>& GetControlMap() const { return m_controls; }
    // The control is one of this container's, by identity.
    bool OwnsControl(const IControl* control) const;

protected:
    // Stores the active control without telling the controls.
    void StoreActiveControl(IControl* control) { m_active = control; }
    // Calls fn on every control in name order, then broadcast on every child.
    template <class Fn, class ChildFn>
    void Broadcast(Fn fn, ChildFn childFn);

private:
    // Takes the stacking order from the windows when every control has one.
    void ReadStackingFromWindows();

    tstring m_name;
    tstring m_fullName;
    IControlContainer* m_host = nullptr;                    // not owned
    std::map<tstring, IControl*> m_controls;                // one reference each
    std::vector<IControl*> m_stacking;                      // the same controls, bottom first
    std::map<tstring, IControlContainer*> m_children;       // not owned
    int m_timeDistanceMode = 0;
    IControl* m_active = nullptr;
    SIZE m_gridSize{100, 100};
    tstring m_dataSourceName;
    bool m_hasFocus = false;
};
