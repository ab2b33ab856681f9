// The readings, ranges and logos that a printed worksheet's page header
// shows.
#include <memory>
#include <optional>

#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "data/IDistanceProvider.h"
#include "data/markers/Marker.h"
#include "data/markers/TimeText.h"
#include "display/rangekey/RangeKey.h"
#include "display/worksheet/PageHeader.h"
#include "interfaces/host/HostServices.h"
#include "platform/ModuleInstance.h"

namespace {

constexpr unsigned kIdsCursorTime = 11730;
constexpr unsigned kIdsCursorDistance = 11734;
constexpr unsigned kIdsDeltaTime = 11735;
constexpr unsigned kIdsDeltaDistance = 11736;
constexpr unsigned kIdbPrintLogo = 6505;

// The distance in the converter's unit and precision (2 without one).
struct DistanceFormat {
    // A null marker, or one without a converter, leaves two decimals and an empty unit.
    explicit DistanceFormat(CMarker* marker)
    {
        IDistanceProvider* converter = marker ? marker->GetDistanceConverter() : nullptr;
        if (!converter) return;
        decimals = converter->GetDistanceDecimals();
        converter->GetDistanceUnit(unit);
    }
    // The unit is not part of the result; callers pass it to the resource string as a separate
    // argument.
    tstring Format(float value) const { return FormatFloatValue(value, decimals, false); }
    int decimals = 2;
    tstring unit;
};

// A range key item made just for the header supplies the text and the swatch, so both follow the
// range key's own rules. No range gives no line.
std::optional<PageHeaderRange> RangeLine(CRange* range, int kind, CColorScheme* scheme)
{
    if (!range) return std::nullopt;
    // Shared because drawSwatch can run after this function has returned: the lambda's copy keeps
    // the item alive for as long as the header line holds it.
    auto item = std::make_shared<CRangeKeyItem>(nullptr, range, kind);
    item->UpdateColors(scheme);
    PageHeaderRange line;
    line.text = item->GetEntryText();
    line.drawSwatch = [item](HDC dc, int x, int y) {
        item->DrawSwatch(dc, RECT{x, y, x + CRangeKeyItem::GetSwatchWidth(), y + CRangeKeyItem::GetSwatchHeight()}, 1);
    };
    return line;
}

} // namespace

// The two time texts are set on each call, with an empty reading where a marker or its time is
// missing. The distance texts are assigned only when they can be read and otherwise keep what the
// caller passed in.
void CDelvarProfile::FillPageHeader(PageHeaderValues& values)
{
    IDataSelectTool* data = m_dataSelect.get();
    CMarker* cursor = data ? data->GetCursorMarker() : nullptr;
    CMarker* datum = data ? data->GetDatumMarker() : nullptr;

    const tstring time = cursor ? cursor->FormatTime(TF_MMSSHH) : tstring();
    values.cursorTime = FormatResourceString(kIdsCursorTime, time.c_str());
    double cursorTime = 0, datumTime = 0;
    tstring delta;
    // The difference is cursor minus datum, so it is negative when the cursor lies before the
    // datum: 75 against 80 gives -5.
    if (cursor && datum && cursor->GetTime(cursorTime) && datum->GetTime(datumTime))
        delta = FormatTimeValue(cursorTime - datumTime, TF_MMSSHH);
    values.deltaTime = FormatResourceString(kIdsDeltaTime, delta.c_str());

    float cursorDistance = 0, datumDistance = 0;
    if (cursor && cursor->GetDistance(cursorDistance)) {
        // The cursor's converter formats both distances, so the delta shares its unit and
        // decimals. With two decimals, a cursor at 1250.5 and a datum at 1200.25 give 50.25.
        const DistanceFormat format(cursor);
        values.cursorDistance =
            FormatResourceString(kIdsCursorDistance, format.Format(cursorDistance).c_str(), format.unit.c_str());
        if (datum && datum->GetDistance(datumDistance))
            values.deltaDistance = FormatResourceString(
                kIdsDeltaDistance, format.Format(cursorDistance - datumDistance).c_str(), format.unit.c_str());
    }

    CColorScheme* keys = m_session ? m_session->GetIndexedColorScheme(1) : nullptr;
    values.main = RangeLine(GetFirstRange(), CRangeKeyItem::kMain, keys);
    values.reference = RangeLine(GetFirstReferenceRange(), CRangeKeyItem::kReference, keys);

    values.leftLogo.LoadImage(platform::ModuleInstance(), kIdbPrintLogo, 0);
    IAppContext* context = GetAppContext();
    IConsole* console = context ? context->GetMainFrame() : nullptr;
    if (IVxlString* path = console ? console->GetPrintLogo() : nullptr) {
        // The null instance and LR_LOADFROMFILE make the text a file path, and the zero sizes keep
        // the image's own size. A file that can't be loaded gives a null bitmap handle.
        values.rightLogo.Attach(static_cast<HBITMAP>(
            ::LoadImageW(nullptr, path->GetText(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
        // The string is this function's to delete, and only after LoadImageW has read its text.
        path->Delete();
    }
}
