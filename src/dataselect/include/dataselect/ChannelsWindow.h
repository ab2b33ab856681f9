#pragma once
// The channels window of the analysis session, shown in the profile's
// "Channels" dock: the channels of the data in the "Main" selection as a
// flat list under a search box. Double-click, Enter or the Add button gives
// the chosen channel to the active worksheet component when it takes it; a
// channel dragged from the list goes to the component it is dropped on.

#include <memory>
#include <vector>

#include "analysis/profile/ChannelsTool.h"
#include "core/tstring.h"
#include "dataselect/ChannelListDrag.h"
#include "ui/controls/VxlView.h"

class CChannel;
class CDataSource;
class IControl;

class CChannelsView final : public CVxlView {
public:
    explicit CChannelsView(CDelvarSession* session);
    ~CChannelsView() override;

    HWND SetFocus() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    HWND GetSearchBox() const { return m_search; }
    HWND GetList() const { return m_list; }
    HWND GetAddButton() const { return m_add; }
    // The channels of the Main selection's data, in the data's order.
    const std::vector<CChannel*>& GetChannels() const { return m_channels; }
    // The channels the list shows now (those the search text matches).
    std::vector<CChannel*> GetShownChannels() const;
    // Reads the Main selection again; the list is built again when its data
    // changed or when forced. The data-select control calls it (through the
    // profile) whenever the active panel's Main selection changes.
    void Refresh(bool force);
    // The list's chosen channel to the active component; false when nothing
    // is chosen or the component does not take it.
    bool AddSelectedChannel();
    // The component channels go to: the active worksheet's active component.
    IControl* GetTargetControl() const;

private:
    void Layout();
    void FillList();

    CDelvarSession* m_session;
    HWND m_search = nullptr;
    HWND m_list = nullptr;
    HWND m_add = nullptr;
    CChannelListDrag m_listDrag;
    CDataSource* m_source = nullptr;   // whose channels are listed; not held
    std::vector<CChannel*> m_channels;
};

class CChannelsTool final : public IChannelsTool {
public:
    explicit CChannelsTool(CDelvarSession* session);
    ~CChannelsTool() override;

    CChannelsView* GetChannelsView() const { return m_view.get(); }
    IVxlWindow* GetView() override;
    void Refresh() override;

private:
    std::unique_ptr<CChannelsView> m_view;
};

// Installs the factory through which every analysis profile makes its
// channels window.
void RegisterChannelsTool();
