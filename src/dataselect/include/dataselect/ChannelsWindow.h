#pragma once
// The session's channel browser ("ChannelsWindow", shown as "Channels"):
// the channels of the data in the "Main" selection as categories or a list
// with a search box. Enter or a double click gives the chosen channel to
// the session's active component, or takes it off when that shows it; the
// context menu does the same and opens the channel's properties, maths and
// status. It is a component of the session's root container, so its "Main"
// reference follows the active worksheet's selection.

#include <memory>
#include <vector>

#include "analysis/profile/ChannelsTool.h"
#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "dataselect/ChannelHandOver.h"
#include "display/controls/Control.h"
#include "ui/controls/VxlView.h"
#include "ui/window/Event.h"

class CChannel;
class CChannelBlock;
class CChannelView;
class CDataLayer;
class CDataPortRef;
class CDelvarSession;
class CVxlAction;
class CVxlButton;
class CChannelMenu;
class CChannelsWindow;

// The window part: the channel view filling it.
class CChannelsWindowView final : public CVxlView {
public:
    explicit CChannelsWindowView(CChannelsWindow* owner);
    ~CChannelsWindowView() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    CChannelsWindow* m_owner;   // not owned
};

class CChannelsWindow final : public CControl, public IObserver {
public:
    explicit CChannelsWindow(CDelvarSession* session);
    ~CChannelsWindow() override;

    // IControl
    const char* GetTypeName() override { return "ChannelsWindow"; }
    tstring GetTypeDisplayName() override { return tstring(); }
    tstring GetDefaultNameFormat() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    HWND GetWindow() override;
    void Terminate() override;
    // The sort order and presentation are preferences ("ChannelsWindowSort",
    // "ChannelsWindowView"); the chunk holds nothing.
    bool LoadFrom(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* writer) override;
    // The channel block of the shown layer changed or went.
    void OnNotify(ISubject* subject, DWORD event) override;

    CChannelsWindowView* GetView() const { return m_view.get(); }
    CChannelView* GetChannelView() const { return m_channelView; }
    CDataLayer* GetDataLayer() const { return m_layer; }
    // The channels the list shows now, in row order (the list presentation).
    std::vector<CChannel*> GetShownChannels() const;
    // The "Main" selection is looked at again.
    void LookUpLayer();
    // The window was created: the view shows the current layer.
    void OnViewCreated();
    // The preferences from and to the view.
    void ApplyPreferences();
    void StorePreferences();

    // Fired (window, channel, 0); the query answers the drop code
    // (channel_menu::kShown, kCanAdd, kCanRemove). Not fired without
    // handlers.
    CEvent QueryChannelEvent;
    CEvent AddChannelEvent;
    CEvent RemoveChannelEvent;

private:
    static constexpr int kRefill = 0x1;
    static constexpr int kFirstUpdate = 0x2;
    static constexpr int kLookUp = 0x4;

    void Update();
    void UpdateActions();
    ChannelEvents Events();
    int QueryChannel(CChannel* channel);
    CChannel* SelectedChannel() const;
    int OnAddRemoveChannel(CVxlAction*);
    int OnChannelProperties(CVxlAction*);
    int OnEditMaths(CVxlAction*);
    int OnChannelStatus(CVxlAction*);
    int OnActivated(INT_PTR, INT_PTR, INT_PTR);
    int OnContextMenu(INT_PTR, INT_PTR channel, INT_PTR point);
    void ShowChannelMenu(CChannel* channel, POINT screen);
    void Unsubscribe();

    CDelvarSession* m_session;                     // not owned
    CDataPortRef* m_main;                          // owned by the base's reference list
    int m_flags = kFirstUpdate;
    std::unique_ptr<CChannelsWindowView> m_view;
    CChannelView* m_channelView;                   // a child of the view
    CVxlButton* m_activation;                      // the default button, never shown; a child of the view
    std::unique_ptr<CChannelMenu> m_channelMenu;
    CDataLayer* m_layer = nullptr;                 // not owned
    CChannelBlock* m_block = nullptr;              // the layer's block observed
};

class CChannelsTool final : public IChannelsTool {
public:
    explicit CChannelsTool(CDelvarSession* session);
    ~CChannelsTool() override;

    CChannelsWindow* GetWindow() const { return m_window; }
    IVxlWindow* GetView() override;
    void Refresh() override;

private:
    CDelvarSession* m_session;        // not owned
    CChannelHandOver m_handOver;
    CChannelsWindow* m_window = nullptr;   // one reference held
};

// Installs the factory through which every analysis profile makes its
// channels window.
void RegisterChannelsTool();
