#include "dataselect/ChannelHandOver.h"

#include "analysis/profile/ComponentSheet.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "display/controls/ControlInterfaces.h"
#include "display/worksheet/Worksheet.h"
#include "ui/window/Callbacks.h"
#include "ui/window/Event.h"

void CChannelHandOver::Attach(CEvent& query, CEvent& add, CEvent& remove)
{
    query.AppendHandler(new CBasicEventHandler<CChannelHandOver>(this, &CChannelHandOver::OnQuery));
    add.AppendHandler(new CBasicEventHandler<CChannelHandOver>(this, &CChannelHandOver::OnAdd));
    remove.AppendHandler(new CBasicEventHandler<CChannelHandOver>(this, &CChannelHandOver::OnRemove));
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
