/*
 * Builds the status bar text for a cursor marker, with its offset from a datum when one is given,
 * and paints it when the pane is drawn. UpdateText fetches the distance source on demand, formats
 * time and distance into one string and asks the pane to refresh; Draw then paints that stored
 * string. Units and decimals are cached from the distance channel's descriptor, which is observed
 * so that a display change renews them and its destruction clears the pointer.
 */
#include "dataselect/DSCtrlCursor.h"

#include "core/AppContext.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/TimeText.h"
#include "dataselect/DSCtrlStrings.h"
#include "ui/gdi/BoldFontSelector.h"

namespace {

constexpr DWORD kDescriptorEvents = 0x404;   // destroyed, display changed
constexpr DWORD kDescriptorChanged = 0x400;

} // namespace

CDSCtrlCursor::~CDSCtrlCursor()
{
    // Passing null releases the array and ends the subscription, so the descriptor is left with no
    // pointer to this object.
    SetDistanceSource(nullptr);
}

void CDSCtrlCursor::DropDescriptor()
{
    if (m_descriptor) m_descriptor->Unsubscribe(this, kDescriptorEvents);
    m_descriptor = nullptr;
}

void CDSCtrlCursor::SetDistanceSource(IDistanceProvider* provider)
{
    // What was held from the old source is given up before the new one is read. A provider without
    // a channel therefore leaves no units and two decimals.
    if (m_array) m_array->Release();
    m_array = nullptr;
    DropDescriptor();
    m_provider = provider;
    m_arrayUnit = nullptr;
    m_displayUnit = nullptr;
    m_decimals = 2;
    CChannel* channel = provider ? provider->GetDistanceChannel() : nullptr;
    if (!channel) return;
    m_array = provider->GetDistanceArray();
    if (m_array) m_arrayUnit = m_array->GetUnit();
    m_descriptor = channel->GetDescriptor();
    if (!m_descriptor) return;
    m_displayUnit = m_descriptor->GetUnit();
    m_decimals = m_descriptor->GetDisplayDPS();
    m_descriptor->Subscribe(this, kDescriptorEvents);
}

void CDSCtrlCursor::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject != static_cast<ISubject*>(m_descriptor) || subject->GetTypeId() != kDescriptorSubjectType)
        return;
    if (events & kNotifyDestroyed) {
        // With the pointer null, the next UpdateText fetches the source again.
        DropDescriptor();
        m_displayUnit = nullptr;
        return;
    }
    if (events & kDescriptorChanged) {
        m_displayUnit = m_descriptor->GetUnit();
        m_decimals = m_descriptor->GetDisplayDPS();
    }
}

float CDSCtrlCursor::ConvertDistance(float value) const
{
    // With either unit unknown the value is shown as stored. Otherwise it goes through SI, so two
    // units need no direct conversion between them.
    if (!m_arrayUnit || !m_displayUnit || m_arrayUnit == m_displayUnit) return value;
    return m_displayUnit->FromSI(m_arrayUnit->ToSI(value));
}

void CDSCtrlCursor::UpdateText(CMarker* cursor, CMarker* datum)
{
    if (!cursor) return;
    if (!m_provider || !m_array || !m_descriptor) SetDistanceSource(cursor->GetDistanceConverter());
    const tstring time = cursor->FormatTime(TF_MMSSHH);
    float cursorDistance = 0;
    const bool hasDistance = cursor->GetDistance(cursorDistance);
    const tstring distance =
        hasDistance ? FormatFloatValue(ConvertDistance(cursorDistance), m_decimals, false) : tstring();
    const tstring unit = m_displayUnit ? m_displayUnit->GetDisplay() : tstring();
    if (!datum) {
        m_text = distance.empty() ? FormatResourceString(kStrCursorTime, time.c_str())
                                  : FormatResourceString(kStrCursorTimeDistance, time.c_str(), distance.c_str(), unit.c_str());
    } else {
        double cursorTime = 0, datumTime = 0;
        tstring deltaTime;
        // If either marker has no time the delta stays an empty string, and the text is still
        // built.
        if (cursor->GetTime(cursorTime) && datum->GetTime(datumTime))
            deltaTime = FormatTimeValue(cursorTime - datumTime, TF_MMSSHH);
        float datumDistance = 0;
        tstring deltaDistance;
        // Each position is converted before the subtraction, so the difference is already in the
        // display unit.
        if (hasDistance && datum->GetDistance(datumDistance))
            deltaDistance = FormatFloatValue(ConvertDistance(cursorDistance) - ConvertDistance(datumDistance), m_decimals, false);
        m_text = distance.empty() ? FormatResourceString(kStrCursorTimeDelta, time.c_str(), deltaTime.c_str())
                                  : FormatResourceString(kStrCursorTimeDistanceDelta, time.c_str(), deltaTime.c_str(),
                                                         distance.c_str(), deltaDistance.c_str(), unit.c_str());
    }
    IVxlStatusBar* bar = GetAppContext() ? GetAppContext()->GetStatusBar() : nullptr;
    if (IVxlStatusBarPane* pane = bar ? bar->FindPane("cursor") : nullptr) pane->Refresh();
}

bool CDSCtrlCursor::Draw(const DRAWITEMSTRUCT* item)
{
    if (!item) return false;
    CBoldFontSelector bold(item->hDC, true);
    const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
    RECT rect = item->rcItem;
    DrawTextW(item->hDC, m_text.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER);
    // The device context belongs to the caller, so its background mode is put back.
    SetBkMode(item->hDC, oldMode);
    return true;
}
