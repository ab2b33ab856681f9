/*
 * Gives gauges their shared behaviour: a list of channel data, five port references for cursor,
 * datum and ranges, colour bands, fonts and a back buffer. Changes raise update flags on the gauge
 * and, where values are affected, on the data entries; UpdateLayout then lets the entries update,
 * and DrawFrame redraws the buffer when it is dirty. CMinMaxGauge adds a scale taken from the
 * channel, from fixed limits or from the data, and a common order for rebuilding a gauge's face.
 * Terminate must come before destruction, and the destructor runs it if nobody has.
 */
#include "display/colors/ChannelColor.h"
#include "gauges/Gauge.h"

#include <algorithm>
#include <cmath>

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/IDataType.h"
#include "data/RangeExtent.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "display/bands/ColorBand.h"
#include "display/colors/ColorScheme.h"
#include "display/ports/DataPort.h"
#include "gauges/GaugeFonts.h"
#include "ui/window/BackBuffer.h"

namespace {

// Sent with kPortValueChanged when the ranges of a range list were edited.
constexpr int kPortRangesEdited = 0x10000;
constexpr RECT kNewGaugeGrid{0, 0, 30, 30};
constexpr float kDegenerateScale = 0.0005f;

template <class T>
T* PortValue(CDataPortRef* reference)
{
    // The cast yields null for a port that carries another type, so a wrongly connected port reads
    // as having no value.
    auto* port = reference ? dynamic_cast<CDataPortT<T>*>(reference->GetPort()) : nullptr;
    T* value = nullptr;
    if (!port || !port->GetValue(&value)) return nullptr;
    return value;
}

CRange* FirstRange(CDataPortRef* reference)
{
    CRangeList* list = PortValue<CRangeList>(reference);
    return list && !list->empty() ? list->front() : nullptr;
}

tstring ChannelIdText(CChannel* channel)
{
    tstring name;
    channel->GetId().GetName(name);
    return name;
}

} // namespace

// ---- CGauge ----

CGauge::CGauge()
{
    // The base class keeps the references and deletes them in its Terminate; these members only
    // point at them.
    m_cursorRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort));
    m_datumRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Datum", kMarkerPort));
    m_mainRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort));
    m_referenceRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Reference", kRangeListPort));
    m_overlayRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Overlay", kRangeListPort));
    m_bands = std::make_unique<CColorBandGroup>();
    m_backBuffer = new CBackBuffer();
    AddBackBuffer(m_backBuffer);
    SetGridRect(kNewGaugeGrid);
}

CGauge::~CGauge()
{
    // A gauge released without its container's termination ends here.
    if (!m_terminated) CGauge::Terminate();
    m_data.clear();
    m_bands.reset();
}

void CGauge::Terminate()
{
    // Set before the base deletes the references, so a port change arriving meanwhile leaves
    // OnDataPortChanged before it uses them.
    m_terminated = true;
    CCustomControl::Terminate();
    // The base deleted the references.
    m_cursorRef = m_datumRef = m_mainRef = m_referenceRef = m_overlayRef = nullptr;
}

void CGauge::Initialise()
{
    CCustomControl::Initialise();
    AddUpdateFlags(kGaugeFonts);
}

COLORREF CGauge::KindColor(int kind, int output) const
{
    CColorSchemeEntryRef* ref = GetColorRef(kind);
    return ref ? ref->GetColor(output) : RGB(0, 0, 0);
}

COLORREF CGauge::GetChannelColor(int index, int output)
{
    COLORREF color;
    // The colour is set only when the scheme has one for this channel; otherwise the gauge's
    // foreground colour stands in.
    if (GetChannelSchemeColor(GetSession(), index, output, &color)) return color;
    return GetForeColor(output);
}

CMarker* CGauge::GetCursorMarker() const
{
    return PortValue<CMarker>(m_cursorRef);
}

CMarker* CGauge::GetDatumMarker() const
{
    return PortValue<CMarker>(m_datumRef);
}

CRange* CGauge::GetMainRange()
{
    return FirstRange(m_mainRef);
}

CRange* CGauge::GetReferenceRange()
{
    return FirstRange(m_referenceRef);
}

CRangeList* CGauge::GetOverlayRanges() const
{
    return PortValue<CRangeList>(m_overlayRef);
}

CMainGaugeData* CGauge::GetMainData() const
{
    return dynamic_cast<CMainGaugeData*>(GetMainGaugeData());
}

HFONT CGauge::GetGaugeFont(bool useDefault)
{
    // The local font is used only when neither the caller nor the gauge asks for the default and a
    // font was really created.
    if (!useDefault && !m_useDefaultFont && !m_localFont.IsNull()) return m_localFont;
    return GetGaugeNamedFont(kGaugeDefaultFont);
}

void CGauge::AppendGaugeData(CGaugeData* data)
{
    // The list takes over the pointer, so the caller must not delete it. No update flag is raised
    // here, unlike in SetGaugeData.
    m_data.emplace_back(data);
}

void CGauge::MarkGaugeDataChanged()
{
    for (auto& data : m_data) data->AddFlags(kGaugeDataChannel);
}

void CGauge::SetGaugeData(const GaugeDataList& list)
{
    // The old entries go before the clones are made, so the list passed in must not be this
    // gauge's own.
    m_data.clear();
    for (const auto& data : list) m_data.emplace_back(data->Clone());
    AddUpdateFlags(kGaugeDataList);
    Invalidate();
}

CGaugeData* CGauge::FindGaugeData(const tstring& name) const
{
    for (const auto& data : m_data) {
        if (_wcsicmp(data->GetChannelName().c_str(), name.c_str()) == 0) return data.get();
    }
    return nullptr;
}

bool CGauge::GetChannelName(tstring& name) const
{
    if (m_data.empty()) return false;
    name = m_data.front()->GetChannelName();
    return true;
}

void CGauge::SetMainChannel(const tstring& name)
{
    // The whole list is replaced, leaving one entry. ResetSettings then lets a derived gauge drop
    // settings made for the former channel, such as its scale mode.
    m_data.clear();
    auto* data = new CMainGaugeData(this);
    data->SetChannelName(name);
    m_data.emplace_back(data);
    AddUpdateFlags(kGaugeDataList);
    ResetSettings();
    Invalidate();
}

bool CGauge::RemoveChannel(const tstring& name)
{
    for (auto it = m_data.begin(); it != m_data.end(); ++it) {
        if (_wcsicmp((*it)->GetChannelName().c_str(), name.c_str()) != 0) continue;
        // Erasing makes the iterator invalid, so the method returns from inside the loop and
        // removes the first match only.
        m_data.erase(it);
        AddUpdateFlags(kGaugeDataList);
        ResetSettings();
        Invalidate();
        return true;
    }
    return false;
}

bool CGauge::IsGaugeChannel(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    // A channel without a descriptor has no known type and is refused, as are text channels, which
    // have no number to show.
    if (!descriptor) return false;
    return _stricmp(descriptor->GetDataTypeName().c_str(), kStringTypeName) != 0;
}

void CGauge::SetUseDefaultFont(bool use)
{
    if (use == m_useDefaultFont) return;
    m_useDefaultFont = use;
    AddUpdateFlags(kGaugeFonts);
}

void CGauge::SetLocalFont(const LOGFONTW& font)
{
    m_localFont.Reset();
    // While the default font is in use the old local font is dropped and no new one is made, so
    // SetUseDefaultFont(false) must come first.
    if (!m_useDefaultFont) m_localFont.CreateFontIndirect(font);
    AddUpdateFlags(kGaugeFonts);
    Invalidate();
}

void CGauge::SetBandsEnabled(bool enabled)
{
    ChangeSetting(m_bandsEnabled, enabled, kGaugeSettings);
}

void CGauge::RemoveAllBands()
{
    // The bands behind a removed one move down, so taking index 0 as many times as there are bands
    // empties the group.
    for (int n = m_bands->GetBandCount(); n > 0; --n) m_bands->RemoveBand(0);
}

bool CGauge::GetChannelLimits(float& min, float& max, int& flags)
{
    CGaugeData* main = GetMainGaugeData();
    CChannel* channel = main ? main->GetChannel() : nullptr;
    if (!channel) return false;
    return GetChannelDisplayRange(channel, &min, &max, &flags);
}

bool CGauge::GetDataRange(float& min, float& max)
{
    CGaugeData* main = GetMainGaugeData();
    CChannel* channel = main ? main->GetChannel() : nullptr;
    if (!channel) return false;
    const auto options = GetAutoScaleOptions();
    const bool withReference = options.first != 0;
    const bool trustedOnly = options.second != 0;
    // The main range must give an extent; without it the method fails even if the reference range
    // has data.
    if (!GetRangeGroupExtent(main->GetRange(), channel, min, max, trustedOnly)) return false;
    CRange* reference = withReference ? GetReferenceRange() : nullptr;
    // The reference range has its own channel object, found by the main channel's name.
    CChannel* other = reference ? reference->FindChannel(ChannelIdText(channel)) : nullptr;
    float lo = 0, hi = 0;
    if (other && GetRangeGroupExtent(reference, other, lo, hi, trustedOnly)) {
        // The result spans both ranges: 10 to 50 in the main range and 0 to 40 in the reference
        // give 0 to 50. Using lo and hi first keeps a failed lookup from touching the result.
        min = std::min(min, lo);
        max = std::max(max, hi);
    }
    return true;
}

void CGauge::AddFlagsToData(DWORD bits)
{
    for (auto& data : m_data) data->AddFlags(bits);
}

void CGauge::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CCustomControl::OnDataPortChanged(sender, port, flags);
    // After Terminate the references are null and must not be used below.
    if (m_terminated) return;
    if (flags & kPortDestroyed) {
        // A port about to vanish is let go by the references that hold it, so none is left
        // pointing at it.
        for (CDataPortRef* reference : {m_cursorRef, m_datumRef, m_mainRef, m_referenceRef, m_overlayRef}) {
            if (reference->GetPort() == port) reference->Disconnect(nullptr);
        }
    }
    const bool isCursor = m_cursorRef->GetPort() == port;
    const bool isDatum = m_datumRef->GetPort() == port;
    const bool isMain = m_mainRef->GetPort() == port;
    const bool isOther = m_referenceRef->GetPort() == port || m_overlayRef->GetPort() == port;
    DWORD dataBits = 0;
    DWORD updateBits = 0;
    // Both notifications can arrive in one call, so their bits are collected and applied once at
    // the end. If one port serves several references, the first match in the chain decides.
    if (flags & kPortRangesEdited) {
        if (isMain) {
            dataBits |= kGaugeDataChannel;
            updateBits |= kGaugeMainRange;
        } else if (isOther) {
            dataBits |= kGaugeDataChannel;
            updateBits |= kGaugeOverlays;
        }
    }
    if (flags & kPortValueChanged) {
        if (isCursor) {
            dataBits |= kGaugeDataCursor;
            updateBits |= kGaugeCursor;
        } else if (isDatum) {
            dataBits |= kGaugeDataDatum;
            updateBits |= kGaugeDatum;
        } else if (isMain) {
            // A new main range also changes what is read at the cursor and the datum, so these are
            // marked too.
            dataBits |= kGaugeDataCursor | kGaugeDataMainRange | kGaugeDataDatum;
            updateBits |= kGaugeCursor | kGaugeMainRange | kGaugeDatum;
        } else if (isOther) {
            dataBits |= kGaugeDataCursor | kGaugeDataDatum | kGaugeDataOverlays;
            updateBits |= kGaugeCursor | kGaugeDatum | kGaugeOverlays;
        }
    }
    if (dataBits) AddFlagsToData(dataBits);
    if (updateBits) AddUpdateFlags(updateBits);
    if (flags & (kPortValueChanged | kPortRangesEdited)) Invalidate();
}

void CGauge::OnOverlaysChanged()
{
    CCustomControl::OnOverlaysChanged();
    AddUpdateFlags(kGaugeOverlays);
    Invalidate();
}

void CGauge::OnSingleColorForMainChanged()
{
    CCustomControl::OnSingleColorForMainChanged();
    AddUpdateFlags(kGaugeMainRange);
    Invalidate();
}

int CGauge::CanDropChannel(CChannel* channel)
{
    if (!channel) return 0;
    // A channel already shown answers 5 before its type is looked at; otherwise 2 accepts it and 0
    // refuses.
    if (FindGaugeData(ChannelIdText(channel))) return 5;
    return IsGaugeChannel(channel) ? 2 : 0;
}

void CGauge::DropChannel(CChannel* channel)
{
    if (!channel || !IsGaugeChannel(channel)) return;
    SetMainChannel(ChannelIdText(channel));
    SetCaption(channel->GetTitle(false));
}

void CGauge::SetChannel(CChannel* channel)
{
    if (!channel) return;
    // Takes the channel out of the gauge. The caption is cleared even when no entry had that name.
    RemoveChannel(ChannelIdText(channel));
    SetCaption(tstring());
}

void CGauge::UpdateLayout()
{
    CCustomControl::UpdateLayout();
    for (auto& data : m_data) data->Update();
}

void CGauge::DrawFrame(HDC dc)
{
    HDC memory = m_backBuffer->GetDC();
    if (!memory) {
        // No buffer yet (a window not sized): draw straight on.
        CCustomControl::DrawFrame(dc);
        DrawGauge(dc, false);
        return;
    }
    // Drawing happens only when the buffer is dirty; other paints, such as after a window moved
    // away, just copy the last picture.
    if (m_backBuffer->TakeDirty()) {
        CCustomControl::DrawFrame(memory);
        DrawGauge(memory, false);
    }
    m_backBuffer->Blit(dc, 0, 0);
}

void CGauge::PrintFrame(HDC dc)
{
    CCustomControl::PrintFrame(dc);
    // Printing bypasses the back buffer and draws straight on the printer's device context.
    DrawGauge(dc, true);
}

bool CGauge::Load(IChunkReader* reader)
{
    if (!CCustomControl::Load(reader)) return false;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkColorBandGroup) {
            m_bands->Load(child);
        } else if (child->GetId() == kChunkGaugeData) {
            auto* data = new CMainGaugeData(this);
            data->Load(child);
            // Entries are added to those already in the list, and each is created as
            // CMainGaugeData whatever class saved it.
            m_data.emplace_back(data);
            AddUpdateFlags(kGaugeDataList);
        }
    }
    bool useDefault = true;
    // This must be read before the font, because SetLocalFont creates a font only while the
    // default is switched off.
    if (reader->ReadBool("UseDefaultFont", useDefault)) SetUseDefaultFont(useDefault);
    LOGFONTW font{};
    if (reader->ReadFont("Font", font)) SetLocalFont(font);
    tstring linkTo;
    if (reader->ReadTString("LinkTo", linkTo)) SetDataSourceName(linkTo);
    return true;
}

void CGauge::Save(IChunkWriter* writer)
{
    CCustomControl::Save(writer);
    for (const auto& data : m_data) {
        // Child writers belong to their parent.
        if (IChunkWriter* child = writer->CreateChildById(kChunkGaugeData)) data->Save(child);
    }
    if (IChunkWriter* child = writer->CreateChildById(kChunkColorBandGroup)) m_bands->Save(child);
    writer->WriteBool("UseDefaultFont", m_useDefaultFont);
    if (!m_localFont.IsNull()) {
        LOGFONTW font{};
        if (::GetObjectW(m_localFont, sizeof(font), &font)) writer->WriteFont("Font", font);
    }
    // After Terminate there is no main reference, and an empty source name is written.
    writer->WriteTString("LinkTo", m_mainRef ? m_mainRef->GetSourceName() : tstring());
}

// ---- CMinMaxGauge ----

CMinMaxGauge::CMinMaxGauge()
{
    // Printed at its own proportions rather than stretched to the page.
    SetPrintScaledToFit(false);
}

void CMinMaxGauge::OnAutoScaleOptionsChanged()
{
    // Fixed limits do not depend on the data, so mode 1 needs no update here.
    if (m_scaleMode != 1) AddUpdateFlags(kGaugeMainRange);
}

void CMinMaxGauge::ResetSettings()
{
    m_scaleMode = 0;
}

void CMinMaxGauge::ScaleToDisplayRange()
{
    CGaugeData* main = GetMainGaugeData();
    if (!main) return;
    float min = 0.0f, max = 0.0f;
    // The current display range is copied into the fixed limits. They take effect only in scale
    // mode 1, which is not switched on here.
    main->GetDisplayRange(min, max);
    SetMinimumValue(min);
    SetMaximumValue(max);
}

void CMinMaxGauge::SetScaleMode(int mode)
{
    if (mode == m_scaleMode) return;
    m_scaleMode = mode;
    AddUpdateFlags(kGaugeSettings);
}

void CMinMaxGauge::SetMinimumValue(float value)
{
    if (value == m_minimum) return;
    m_minimum = value;
    AddUpdateFlags(kGaugeSettings);
}

void CMinMaxGauge::SetMaximumValue(float value)
{
    if (value == m_maximum) return;
    m_maximum = value;
    AddUpdateFlags(kGaugeSettings);
}

void CMinMaxGauge::UpdateFaceLayout(const FaceLayoutFlags& face, const std::function<void()>& dropFace,
                                    const std::function<void()>& buildFace)
{
    // The flags are read before CGauge::UpdateLayout runs, so the choice rests on what was pending
    // at the start.
    const DWORD flags = GetUpdateFlags();
    if (flags & face.rebuild) {
        // The old face goes first and the data is brought up to date before the new one is built,
        // so buildFace can work from current values. The caption is placed last.
        dropFace();
        // With a new list the entries are told to look up their channels again in the update that
        // follows.
        if (flags & kGaugeDataList) MarkGaugeDataChanged();
        CGauge::UpdateLayout();
        buildFace();
        CalcCaptionLayout();
        ClearUpdateFlags(face.rebuild | kGaugeRelayout);
    } else {
        const bool relayout = (flags & face.relayout) != 0;
        CGauge::UpdateLayout();
        if (relayout) CalcCaptionLayout();
        ClearUpdateFlags(kGaugeRelayout);
    }
    ClearUpdateFlags(face.drawn | kGaugeRangeContents | kGaugeCursor | kGaugeDatum);
}

bool CMinMaxGauge::GetScaleRange(float& min, float& max)
{
    int flags = 0;
    return GetScaleRange(min, max, flags);
}

bool CMinMaxGauge::GetScaleRange(float& min, float& max, int& flags)
{
    flags = 0;
    bool ok = false;
    bool dataTried = false;
    // Mode 0 uses the channel's limits and fills gaps from the data, mode 1 the fixed limits, and
    // other modes the data alone. The flags report where the limits came from and stay 0 for fixed
    // ones.
    if (m_scaleMode == 0) {
        float lo = min, hi = max;
        int found = 0;
        ok = GetChannelLimits(lo, hi, found);
        flags |= found;
        if (ok) {
            min = lo;
            max = hi;
        } else {
            // Each limit the channel does not give comes from the data; with
            // no data there is no scale, and the caller's limits stay whole.
            float dataMin = 0, dataMax = 0;
            dataTried = true;
            ok = GetDataRange(dataMin, dataMax);
            if (ok) {
                // If the channel gives only a minimum of 0 and the data runs from 12 to 80, the
                // scale becomes 0 to 80 with the maximum marked as coming from the data.
                min = (found & kScaleMinFromChannel) ? lo : dataMin;
                max = (found & kScaleMaxFromChannel) ? hi : dataMax;
                if (!(found & kScaleMinFromChannel)) flags |= kScaleMinFromData;
                if (!(found & kScaleMaxFromChannel)) flags |= kScaleMaxFromData;
            }
        }
    } else if (m_scaleMode == 1) {
        min = m_minimum;
        max = m_maximum;
        ok = true;
    } else {
        dataTried = true;
        ok = GetDataRange(min, max);
        if (ok) flags |= kScaleMinFromData | kScaleMaxFromData;
    }
    // The absolute difference is tested, so a reversed scale such as 100 down to 0 is accepted.
    if (ok && std::fabs(max - min) < kDegenerateScale) {
        // Data is asked for only if it has not been tried. If the limits still coincide, say both
        // at 7, they are spread to 6 and 8 so that the scale has a width to divide by.
        if (!dataTried) GetDataRange(min, max);
        if (std::fabs(max - min) < kDegenerateScale) {
            min -= 1.0f;
            max += 1.0f;
        }
        flags |= kScaleMinFromData | kScaleMaxFromData;
    }
    return ok;
}

bool CMinMaxGauge::Load(IChunkReader* reader)
{
    if (!CGauge::Load(reader)) return false;
    int mode = 0;
    // Only mode 1 is restored as saved; other stored values come back as 0.
    if (reader->ReadInt("ScaleMode", mode)) SetScaleMode(mode == 1 ? 1 : 0);
    float value = 0;
    if (reader->ReadFloat("MinimumValue", value)) SetMinimumValue(value);
    if (reader->ReadFloat("MaximumValue", value)) SetMaximumValue(value);
    return true;
}

void CMinMaxGauge::Save(IChunkWriter* writer)
{
    CGauge::Save(writer);
    writer->WriteInt("ScaleMode", m_scaleMode);
    writer->WriteFloat("MinimumValue", m_minimum);
    writer->WriteFloat("MaximumValue", m_maximum);
}
