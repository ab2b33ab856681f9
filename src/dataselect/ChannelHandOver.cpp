/*
 * Passes a channel from a channel list to the active control of the session's active sheet.
 * ChannelEvents is the sending side: it fires a query, reads the bits that come back and then
 * fires add or remove. CChannelHandOver is the receiving side: after Attach its handlers look up
 * the target control anew for each event, so a change of sheet between two events needs no notice.
 */
#include "dataselect/ChannelHandOver.h"

#include "analysis/profile/ComponentSheet.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "dataselect/ChannelMenu.h"
#include "display/controls/ControlInterfaces.h"
#include "display/worksheet/Worksheet.h"
#include "ui/window/Callbacks.h"
#include "ui/window/Event.h"

void CChannelHandOver::Attach(CEvent& query, CEvent& add, CEvent& remove)
{
    // The handlers keep a plain pointer to this object, so the events must be cleared before it
    // goes.
    query.AppendHandler(std::make_unique<CBasicEventHandler<CChannelHandOver>>(this, &CChannelHandOver::OnQuery));
    add.AppendHandler(std::make_unique<CBasicEventHandler<CChannelHandOver>>(this, &CChannelHandOver::OnAdd));
    remove.AppendHandler(std::make_unique<CBasicEventHandler<CChannelHandOver>>(this, &CChannelHandOver::OnRemove));
}

IControl* CChannelHandOver::ActiveComponent() const
{
    CWorkbookSheet* sheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
    auto* components = dynamic_cast<IComponentSheet*>(sheet);
    CWorksheet* worksheet = components ? components->GetComponentWorksheet() : nullptr;
    return worksheet ? worksheet->GetActiveControl() : nullptr;
}

int CChannelHandOver::OnQuery(INT_PTR, INT_PTR channel, INT_PTR)
{
    IControl* component = ActiveComponent();
    // With no active component the answer is 0, which grants neither adding nor removing.
    return component ? component->CanDropChannel(reinterpret_cast<CChannel*>(channel)) : 0;
}

int CChannelHandOver::OnAdd(INT_PTR, INT_PTR channel, INT_PTR)
{
    if (IControl* component = ActiveComponent()) component->DropChannel(reinterpret_cast<CChannel*>(channel));
    return 0;
}

int CChannelHandOver::OnRemove(INT_PTR, INT_PTR channel, INT_PTR)
{
    if (IControl* component = ActiveComponent()) component->SetChannel(reinterpret_cast<CChannel*>(channel));
    return 0;
}

int ChannelEvents::Query(CChannel* channel) const
{
    if (!channel || !query.HasHandlers()) return 0;
    return query.Fire(reinterpret_cast<INT_PTR>(window), reinterpret_cast<INT_PTR>(channel), 0);
}

void ChannelEvents::AddOrRemove(CChannel* channel) const
{
    using namespace channel_menu;
    if (!channel) return;
    const int code = Query(channel);
    const auto sender = reinterpret_cast<INT_PTR>(window);
    const auto argument = reinterpret_cast<INT_PTR>(channel);
    // The shown bit picks the direction. A shown channel without kCanRemove is left as it is, even
    // if kCanAdd is set.
    if (code & kShown) {
        if ((code & kCanRemove) && remove.HasHandlers()) remove.Fire(sender, argument, 0);
    } else if ((code & kCanAdd) && add.HasHandlers()) {
        add.Fire(sender, argument, 0);
    }
}
