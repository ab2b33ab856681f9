/*
 * Lets a display component be written by overriding only what it needs, since most calls a
 * container makes on it land here in empty bodies or fixed answers. Two routes reach the same
 * virtual methods: the IControl calls from the container, and the action-handler calls, which are
 * forwarded to their IControl counterparts. State is kept in private members, so derived classes
 * go through the accessors, and the container pointer is null until SetContainer stores one.
 */
#pragma once
// The base of every display component: identity (name, caption), the two
// stored settings, the link to its container, its data-port references and
// harmless defaults for the rest of the component contract.
#include <atomic>
#include <memory>
#include <ranges>
#include <vector>
#include "display/controls/ControlInterfaces.h"
#include "ui/controls/ActionHandler.h"

class CDataPortRef;

class CControl : public IControl, public CActionHandler {
public:
    CControl();
    // Copies supports, enable overlays and the container; name, caption and
    // references start empty.
    explicit CControl(const CControl& other);
    // Virtual because IControl's own destructor is protected and not virtual: deleting through
    // CControl reaches the derived class. Its body must be compiled where CDataPortRef is a
    // complete type, as destroying m_refs deletes the references.
    virtual ~CControl();
    CControl& operator=(const CControl&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDataPortObserver
    void OnDataPortChanged(void*, CDataPort*, int) override {}

    // IControl
    void Initialise() override {}
    void Terminate() override;
    IControlContainer* GetRootContainer() override;
    IControlContainer* GetContainer() override { return m_container; }
    // Only stores the pointer. It neither adds the control to the container nor takes it out of an
    // earlier one.
    void SetContainer(IControlContainer* container) override { m_container = container; }
    tstring GetName() override { return m_name; }
    void SetName(const tstring& name) override;
    int GetImageIndex() override { return -1; }
    tstring GetCaption() override { return m_caption; }
    void SetCaption(const tstring& caption) override { m_caption = caption; }
    IControlSession* GetSession() override;
    CChannelProfile* GetChannelProfile() override;
    bool SetDataSource(IDataPortSource* source) override;
    bool SetDataSourceName(const tstring& name) override;
    bool ConnectDataPorts() override;
    bool DisconnectDataPorts() override;
    void UseContainerDataSource() override;
    void OnTimeDistanceChanged() override {}
    int QueryFlagA() override { return 1; }
    int QueryFlagB() override { return 1; }
    void SetEnableOverlays(int enable) override;
    int GetEnableOverlays() override { return m_enableOverlays; }
    bool ShowsOverlays() override;
    void OnOverlaysChanged() override {}
    void OnColorSchemesChanged(CComponentColorScheme*) override {}
    void OnAutoScaleOptionsChanged() override {}
    void OnAnimationStateChanged() override {}
    void OnVisibilityChanged(bool) override {}
    void OnMarkersChanged() override {}
    bool IsLocked() override;
    void OnLockChanged() override {}
    bool IsWorksheetSelectOpen() override;
    void OnWorksheetSelectOpenChanged(bool) override {}
    bool GetSingleColorForMain() override;
    void OnSingleColorForMainChanged() override {}
    void OnContainerNotify() override {}
    // ExecuteAction forwards here, so one override serves both commands sent through IControl and
    // those sent through the action-handler chain.
    bool HandleAction(int commandId) override;
    int CanDropChannel(CChannel*) override { return 0; }
    void DropChannel(CChannel*) override {}
    // Discards the position and calls the virtual DropChannel, so a component that doesn't care
    // where the drop lands overrides that one alone.
    void DropChannelAt(CChannel* channel, POINT) override { DropChannel(channel); }
    void SetChannel(CChannel*) override {}
    HWND GetWindow() override { return nullptr; }
    HWND CreateControlWindow(HWND) override { return nullptr; }
    void DestroyControlWindow() override {}
    void PrintTo(HDC) override {}
    void SetFocus() override {}
    void SetActive(bool) override {}
    // Leaves the rectangle untouched, so a caller must initialise it before asking a component
    // that doesn't override this.
    void GetRect(RECT*) override {}
    bool GetGridRect(RECT*) override { return false; }
    void SetGridRect(const RECT&) override {}
    POINT PixelToGrid(POINT, IControlContainer*) override { return {0, 0}; }
    POINT PixelToGridIn(const POINT&, IControlContainer*) override { return {0, 0}; }
    POINT GridToPixel(POINT, IControlContainer*) override { return {0, 0}; }
    POINT GridToPixelIn(const POINT&, IControlContainer*) override { return {0, 0}; }
    void ShowControlBar() override {}
    void HideControlBar() override {}
    // True when at least one bit is shared, not when all are: with m_supports 5, mask 6 gives 4
    // and so true, while mask 2 gives false. A mask of 0 is false for every component.
    bool Supports(DWORD mask) override { return (mask & m_supports) != 0; }
    int ShowPropertiesAtFirstPage(HWND) override { return 1; }
    int ShowProperties(HWND) override { return 1; }
    bool LoadFrom(IChunkReader* reader) override { return Load(reader); }
    void SaveTo(IChunkWriter* parent) override;
    std::pair<BYTE, BYTE> GetAutoScaleOptions() override;

    virtual bool Load(IChunkReader* reader);
    virtual void Save(IChunkWriter* writer);

    // CActionHandler
    bool ExecuteAction(int commandId) override { return HandleAction(commandId); }
    IActionHandler* GetParentHandler() override;
    HWND GetAcceleratorWindow() override { return GetWindow(); }

    // Takes the reference over and answers it.
    CDataPortRef* AddDataPortRef(std::unique_ptr<CDataPortRef> reference);
    // Unlists the reference and hands it back; null when not listed.
    std::unique_ptr<CDataPortRef> RemoveDataPortRef(CDataPortRef* reference);
    // The references in the order they were added, as plain pointers.
    auto GetDataPortRefs() const
    {
        // The view is lazy and refers to m_refs itself, without copying. It must not outlive the
        // control, and adding or removing a reference during a loop over it can invalidate the
        // iterators.
        return m_refs | std::views::transform([](const std::unique_ptr<CDataPortRef>& reference) { return reference.get(); });
    }
    DWORD GetSupports() const { return m_supports; }

private:
    // Atomic, so counts from several threads aren't lost. The initialiser counts no reference for
    // whoever creates the object.
    std::atomic<ULONG> m_refCount{0};
    tstring m_name;
    tstring m_caption;
    DWORD m_supports = 0;
    int m_enableOverlays = 1;
    IControlContainer* m_container = nullptr;   // not owned
    std::vector<std::unique_ptr<CDataPortRef>> m_refs;
};
