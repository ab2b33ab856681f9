#pragma once
// The commands every graph offers on the channel of its active trace, run
// over the graph's window: its properties, its maths and its status.
class CChannel;
class CCustomControl;

namespace tdgraph {
// The descriptor editor; on OK the session keeps the change in its file and
// the graph takes the focus and is redrawn.
void EditChannelProperties(CCustomControl* graph, CChannel* channel);
// The maths editor of a computed channel; true when the maths changed (the
// graph then has the focus).
bool EditChannelMaths(CCustomControl* graph, CChannel* channel);
// The channel status dialog with the channel selected.
void ShowChannelStatus(CCustomControl* graph, CChannel* channel);
// Whether the status dialog has something to say of the channel: an alias
// or a maths channel.
bool HasChannelStatus(CChannel* channel);
} // namespace tdgraph
