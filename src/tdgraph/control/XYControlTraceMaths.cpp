// The time/distance graph's filter and scale/offset of the active trace's
// channel, and its zero at the cursor: the session's maths dialogs.
#include "tdgraph/control/XYControl.h"

#include "tdgraph/control/XYCursor.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

bool CXYControl::EditScaleOffset(const float* proposedOffset)
{
    CXYTrace* trace = GetActiveTrace();
    CChannel* channel = trace ? trace->GetMainTrace()->GetChannel() : nullptr;
    IControlSession* session = GetSession();
    if (!channel || !session || !session->EditScaleOffset(channel, proposedOffset, GetWindow())) return false;
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
    return true;
}

int CXYControl::OnScaleOffset(CVxlAction*)
{
    EditScaleOffset(nullptr);
    return 1;
}

int CXYControl::OnZeroAtCursor(CVxlAction*)
{
    // The offset that makes the channel read 0 at the cursor; nothing
    // without a value there.
    CXYTrace* trace = GetActiveTrace();
    double value = 0.0;
    if (!trace || !trace->GetMainTrace()->GetValueAtMarker(m_cursor->GetMarker(), value)) return 1;
    const float offset = static_cast<float>(-value);
    EditScaleOffset(&offset);
    return 1;
}

int CXYControl::OnFilter(CVxlAction*)
{
    CXYTrace* trace = GetActiveTrace();
    CChannel* channel = trace ? trace->GetMainTrace()->GetChannel() : nullptr;
    IControlSession* session = GetSession();
    if (channel && session && session->EditFilter(channel, GetWindow())) {
        AddUpdateFlags(kUpdateStatic);
        Invalidate();
    }
    return 1;
}
