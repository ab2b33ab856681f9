/*
 * Runs the channel dialogs for graph controls and hands the focus back to the graph afterwards.
 * The edit functions do nothing more when there is no channel or the edit reports failure.
 */
#include "tdgraph/control/ChannelCommands.h"

#include "channels/dialogs/ChannelStatusDialog.h"
#include "data/AliasChannel.h"
#include "data/Channel.h"
#include "display/window/CustomControl.h"
#include "interfaces/plugin/ISession.h"
#include "mathlang/eval/MathChannel.h"

namespace tdgraph {

void EditChannelProperties(CCustomControl* graph, CChannel* channel)
{
    if (!channel || !channel->EditDescriptor(graph->GetWindow())) return;
    // The edited descriptor is kept with the session.
    if (auto* session = dynamic_cast<ISession*>(graph->GetSession())) session->SaveFile();
    graph->SetFocus();
    graph->Invalidate();
}

bool EditChannelMaths(CCustomControl* graph, CChannel* channel)
{
    // False tells the caller that no data needs rebuilding.
    if (!channel || !channel->EditItem(graph->GetWindow(), nullptr)) return false;
    graph->SetFocus();
    return true;
}

void ShowChannelStatus(CCustomControl* graph, CChannel* channel)
{
    CChannelStatusDialog dialog(nullptr);
    dialog.SetChannelProfile(graph->GetChannelProfile());
    dialog.SetSelectedChannel(channel);
    dialog.DoModal(graph->GetWindow());
    graph->SetFocus();
}

bool HasChannelStatus(CChannel* channel)
{
    // A null channel casts to null and yields false, so callers needn't test it.
    return dynamic_cast<CAliasChannel*>(channel) || dynamic_cast<CMathChannel*>(channel);
}

} // namespace tdgraph
