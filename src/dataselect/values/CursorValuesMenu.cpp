// The context menu of a channel row: the channel added to or taken off the
// session's active component, its properties, maths and status.
#include "dataselect/values/CursorValuesControl.h"

#include "data/Channel.h"
#include "dataselect/ChannelHandOver.h"
#include "dataselect/ChannelMenu.h"
#include "dataselect/values/CursorValuesView.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

using namespace channel_menu;

void CCursorValuesControl::AddChannelActions()
{
    AddChannelMenuActions<CCursorValuesControl>(
        GetActions(), this,
        {&CCursorValuesControl::OnChannelProperties, &CCursorValuesControl::OnAddRemoveChannel,
         &CCursorValuesControl::OnEditMaths, &CCursorValuesControl::OnChannelStatus});
    for (int id : {kChannelProperties, kAddRemoveChannel, kEditMaths, kChannelStatus})
        GetActions()->FindAction(id)->SetEnabled(false);
}

// The menu's channel is kept by name, not in the actions' integer values:
// a pointer does not fit them.
CChannel* CCursorValuesControl::ActionChannel(CVxlAction*) const
{
    CursorValuesRow row;
    row.channelName = m_menuChannelName;
    return MainChannel(row);
}

void CCursorValuesControl::ShowChannelMenu(int rowIndex, POINT screen)
{
    CChannel* channel = GetRowChannel(rowIndex);
    if (!channel || !m_view || !m_view->m_hWnd) return;
    channel->GetId().GetName(m_menuChannelName);
    m_channelMenu->Show(GetActions(), channel, QueryChannel(channel), m_view.get(), screen);
}

int CCursorValuesControl::OnAddRemoveChannel(CVxlAction* action)
{
    AddOrRemoveChannel(ActionChannel(action));
    return 0;
}

void CCursorValuesControl::AddOrRemoveChannel(CChannel* channel)
{
    Events().AddOrRemove(channel);
}

int CCursorValuesControl::OnChannelProperties(CVxlAction* action)
{
    if (m_view && EditChannelProperties(ActionChannel(action), m_view->m_hWnd, m_session)) SetDirty();
    return 0;
}

int CCursorValuesControl::OnEditMaths(CVxlAction* action)
{
    if (m_view && EditChannelMaths(ActionChannel(action), m_view->m_hWnd)) SetDirty();
    return 0;
}

int CCursorValuesControl::OnChannelStatus(CVxlAction* action)
{
    if (m_view) ShowChannelStatus(ActionChannel(action), GetChannelProfile(), m_view->m_hWnd);
    return 0;
}
