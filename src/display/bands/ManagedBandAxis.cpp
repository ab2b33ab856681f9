/*
 * Keeps a list of colour bands in step with settings such as borders, data range, band width or
 * count, open-ended bands and a palette. Setters and chunk loading lead to Changed, which saves
 * the look of the present bands, has the derived class rebuild m_bands, paints the palette or puts
 * the saved look back, and then informs the base group. One derived class builds its bands from a
 * list of borders, the other cuts a data range into equal widths. CBandIndexer takes its limits
 * from an even-width axis when constructed and turns values into band positions, four at a time
 * where it can.
 */
#include "display/bands/ManagedBandAxis.h"

#include <emmintrin.h>
#include <shlwapi.h>

#include <cmath>
#include <cstring>

#include "core/chunks/ChunkNameTable.h"

namespace {

// nearbyint follows the current rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

struct Hls {
    int h, l, s;
};

Hls ToHls(COLORREF color)
{
    WORD h = 0, l = 0, s = 0;
    ::ColorRGBToHLS(color, &h, &l, &s);
    return {h, l, s};
}

// The casts to WORD need non-negative input. Shell HLS values run from 0 to 240, and ApplyPalette
// stays inside that range because it uses lightness from 60 to 220 or a point between two
// converted colours.
COLORREF FromHls(int h, int l, int s)
{
    return ::ColorHLSToRGB(static_cast<WORD>(h), static_cast<WORD>(l), static_cast<WORD>(s));
}

// Band settings carried across a regeneration.
struct BandLook {
    // An open-ended band gets these defaults, visible and black, when no band was saved for that
    // end.
    bool visible = true;
    COLORREF color = 0;
};

} // namespace

CManagedBandAxis::~CManagedBandAxis()
{
    DeleteSavedBands();
}

void CManagedBandAxis::DeleteSavedBands()
{
    m_saved.clear();
}

// Copies each band into an ownerless CColorBand, because the rebuild replaces the originals. Older
// copies go first, so that m_saved matches m_bands one to one and in the same order.
void CManagedBandAxis::SaveBandSettings()
{
    DeleteSavedBands();
    for (const auto& band : m_bands) {
        m_saved.push_back(std::make_unique<CColorBand>(nullptr));
        m_saved.back()->CopyFrom(*band);
    }
}

// The order matters: the look must be saved before RebuildBands discards the bands, and the copies
// must live until ApplyPalette has read them. The base class hears of the change last, when the
// bands are complete.
void CManagedBandAxis::Changed()
{
    SaveBandSettings();
    RebuildBands();
    ApplyPalette();
    DeleteSavedBands();
    CColorBandGroup::Changed();
}

// Colours come from the gradient or blend when one of those modes is set, otherwise from the saved
// bands. Visibility comes from the saved bands in either case, so a hidden band stays hidden after
// a rebuild.
void CManagedBandAxis::ApplyPalette()
{
    const int n = static_cast<int>(m_bands.size());
    bool painted = false;
    if (m_paletteMode == kGradient) {
        const COLORREF base = m_gradientMode == kBandChanColor   ? m_bandChanColor
                              : m_gradientMode == kAxisChanColor ? m_axisChanColor
                                                                 : m_color1;
        const Hls hls = ToHls(base);
        for (int i = 0; i < n; ++i) {
            int lightness = hls.l;
            // Lightness is spread over 160 steps between 220 and 60, dark end last unless
            // reversed. Five bands get 220, 180, 140, 100 and 60. A single band keeps the
            // lightness of the base colour, which also avoids dividing by zero.
            if (n > 1) {
                const int step = RoundEven(i * 160.0 / (n - 1));
                lightness = m_reverseGradient ? 60 + step : 220 - step;
            }
            CColorBand* band = m_bands[i].get();
            // The band has no owner while its colour is set, so it has no axis to report to in the
            // middle of a rebuild. The owner must be put back afterwards.
            band->SetOwner(nullptr);
            band->SetColor(FromHls(hls.h, lightness, hls.s));
            band->SetOwner(this);
        }
        painted = true;
    } else if (m_paletteMode == kBlend) {
        const Hls a = ToHls(m_color1);
        const Hls b = ToHls(m_color2);
        for (int i = 0; i < n; ++i) {
            // The blend position runs from 0 at the first band to 1 at the last, so the ends get
            // exactly the two converted colours. With three bands the middle one has t = 0.5. A
            // single band takes m_color1.
            const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            CColorBand* band = m_bands[i].get();
            band->SetOwner(nullptr);
            // Hue, lightness and saturation are each interpolated as plain numbers. Hue therefore
            // goes straight from one value to the other and does not wrap: 20 to 220 passes
            // through 120.
            band->SetColor(FromHls(a.h + RoundEven((b.h - a.h) * static_cast<double>(t)),
                                   a.l + RoundEven((b.l - a.l) * static_cast<double>(t)),
                                   a.s + RoundEven((b.s - a.s) * static_cast<double>(t))));
            band->SetOwner(this);
        }
        painted = true;
    }
    // Saved colours are put back just when no palette has painted, since they would otherwise
    // overwrite it.
    RestoreBandSettings(!painted, true);
}

// Matches saved bands to new ones by role and position, not by their limits. The open-ended bands
// are set aside first so that switching one on or off does not shift the regular colours. Say
// less, A, B, greater were saved, and the axis now has three regular bands and a greater band:
// they get A, B, nothing and greater. Surplus saved bands are ignored.
void CManagedBandAxis::RestoreBandSettings(bool restoreColors, bool restoreVisibility)
{
    std::vector<const CColorBand*> saved;
    for (const std::unique_ptr<CColorBand>& band : m_saved) saved.push_back(band.get());
    BandLook less, greater;
    // Saved bands are judged by their own open ends, because m_lessMinBand and m_greaterMaxBand
    // may already hold the new setting.
    if (!saved.empty() && !saved.front()->GetUseMin()) {
        less = {saved.front()->GetVisible(), saved.front()->GetColor()};
        saved.erase(saved.begin());
    }
    // The list is tested for empty again, as removing the lower band may have taken the last
    // element.
    if (!saved.empty() && !saved.back()->GetUseMax()) {
        greater = {saved.back()->GetVisible(), saved.back()->GetColor()};
        saved.pop_back();
    }
    const int n = static_cast<int>(m_bands.size());
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        BandLook look;
        if (i == 0 && m_lessMinBand) {
            look = less;
        } else if (i == n - 1 && m_greaterMaxBand) {
            look = greater;
        } else if (j < saved.size()) {
            look = {saved[j]->GetVisible(), saved[j]->GetColor()};
            ++j;
        } else {
            // A regular band with no saved partner keeps the look RebuildBands gave it.
            continue;
        }
        CColorBand* band = m_bands[i].get();
        band->SetOwner(nullptr);
        if (restoreVisibility) band->SetVisible(look.visible);
        if (restoreColors) band->SetColor(look.color);
        band->SetOwner(this);
    }
}

// Calls the base version directly, so that Changed runs once here and not a second time through
// the override below. The new flags survive that rebuild because Changed saves them first.
void CManagedBandAxis::SetAllBandsVisible(bool visible)
{
    CColorBandGroup::SetBandVisibilities(std::vector<bool>(m_bands.size(), visible));
    Changed();
}

void CManagedBandAxis::SetBandVisibilities(const std::vector<bool>& visible)
{
    CColorBandGroup::SetBandVisibilities(visible);
    Changed();
}

// Swaps colours from both ends inwards, open-ended bands included; with an odd count the middle
// band keeps its own. Changed then carries the swapped colours over the rebuild, except in
// gradient or blend mode, where the palette is painted afresh.
void CManagedBandAxis::ReverseBandColors()
{
    const size_t n = m_bands.size();
    for (size_t i = 0; i < n / 2; ++i) {
        CColorBand* low = m_bands[i].get();
        CColorBand* high = m_bands[n - 1 - i].get();
        const COLORREF color = low->GetColor();
        low->SetOwner(nullptr);
        high->SetOwner(nullptr);
        low->SetColor(high->GetColor());
        high->SetColor(color);
        low->SetOwner(this);
        high->SetOwner(this);
    }
    Changed();
}

// The return leaves the calling method, so an unchanged value triggers nothing. The field is
// stored even when the condition is false, which keeps an inactive setting ready for a later mode
// switch. The value argument can be evaluated twice and should have no side effects.
#define VXL_SET_AND_CHANGE(field, value, condition) \
    do {                                            \
        if ((field) == (value)) return;             \
        (field) = (value);                          \
        if (condition) Changed();                   \
    } while (0)

void CManagedBandAxis::SetPaletteMode(int mode)
{
    VXL_SET_AND_CHANGE(m_paletteMode, mode, true);
}

void CManagedBandAxis::SetGradientMode(int mode)
{
    VXL_SET_AND_CHANGE(m_gradientMode, mode, m_paletteMode == kGradient);
}

void CManagedBandAxis::SetBandChanColor(COLORREF color)
{
    // This colour reaches the bands just when the gradient is on and takes its base from here, so
    // other states skip the rebuild.
    VXL_SET_AND_CHANGE(m_bandChanColor, color, m_paletteMode == kGradient && m_gradientMode == kBandChanColor);
}

void CManagedBandAxis::SetAxisChanColor(COLORREF color)
{
    VXL_SET_AND_CHANGE(m_axisChanColor, color, m_paletteMode == kGradient && m_gradientMode == kAxisChanColor);
}

void CManagedBandAxis::SetColor1(COLORREF color)
{
    VXL_SET_AND_CHANGE(m_color1, color, true);
}

void CManagedBandAxis::SetColor2(COLORREF color)
{
    VXL_SET_AND_CHANGE(m_color2, color, true);
}

void CManagedBandAxis::SetReverseGradient(bool reverse)
{
    VXL_SET_AND_CHANGE(m_reverseGradient, reverse, m_paletteMode == kGradient);
}

void CManagedBandAxis::SetCentredBands(bool centred)
{
    VXL_SET_AND_CHANGE(m_centredBands, centred, true);
}

void CManagedBandAxis::SetLessMinBand(bool on)
{
    VXL_SET_AND_CHANGE(m_lessMinBand, on, true);
}

void CManagedBandAxis::SetGreaterMaxBand(bool on)
{
    VXL_SET_AND_CHANGE(m_greaterMaxBand, on, true);
}

// A lower open-ended band has no minimum, but its maximum is the first border. With borders 0, 10,
// 20 the result is 0 whether or not that band exists. No bands gives 0 as well.
float CManagedBandAxis::GetBandsMin() const
{
    if (m_bands.empty()) return 0;
    const CColorBand* first = m_bands.front().get();
    return first->GetUseMin() ? first->GetMin() : first->GetMax();
}

float CManagedBandAxis::GetBandsMax() const
{
    if (m_bands.empty()) return 0;
    const CColorBand* last = m_bands.back().get();
    return last->GetUseMax() ? last->GetMax() : last->GetMin();
}

// The fields are assigned directly and not through the setters, which would rebuild the bands for
// every differing value.
void CManagedBandAxis::CopyFrom(const CManagedBandAxis& other)
{
    CColorBandGroup::CopyFrom(other);
    m_paletteMode = other.m_paletteMode;
    m_gradientMode = other.m_gradientMode;
    m_bandChanColor = other.m_bandChanColor;
    m_axisChanColor = other.m_axisChanColor;
    m_color1 = other.m_color1;
    m_color2 = other.m_color2;
    m_reverseGradient = other.m_reverseGradient;
    m_centredBands = other.m_centredBands;
    m_lessMinBand = other.m_lessMinBand;
    m_greaterMaxBand = other.m_greaterMaxBand;
}

void CManagedBandAxis::Load(IChunkReader* reader)
{
    CColorBandGroup::Load(reader);
    reader->ReadInt("PaletteMode", m_paletteMode);
    reader->ReadInt("GradientMode", m_gradientMode);
    reader->ReadColor("BandChanColor", m_bandChanColor);
    reader->ReadColor("AxisChanColor", m_axisChanColor);
    reader->ReadColor("Color1", m_color1);
    reader->ReadColor("Color2", m_color2);
    // The key is spelled "ReversGradient" in Save too. Both must stay the same, or stored settings
    // would no longer be found.
    reader->ReadBool("ReversGradient", m_reverseGradient);
    reader->ReadBool("CentredBands", m_centredBands);
    reader->ReadBool("GreaterMaxBand", m_greaterMaxBand);
    reader->ReadBool("LessMinBand", m_lessMinBand);
}

void CManagedBandAxis::Save(IChunkWriter* writer) const
{
    CColorBandGroup::Save(writer);
    writer->WriteInt("PaletteMode", m_paletteMode);
    writer->WriteInt("GradientMode", m_gradientMode);
    writer->WriteColor("BandChanColor", m_bandChanColor);
    writer->WriteColor("AxisChanColor", m_axisChanColor);
    writer->WriteColor("Color1", m_color1);
    writer->WriteColor("Color2", m_color2);
    writer->WriteBool("ReversGradient", m_reverseGradient);
    writer->WriteBool("CentredBands", m_centredBands);
    writer->WriteBool("GreaterMaxBand", m_greaterMaxBand);
    writer->WriteBool("LessMinBand", m_lessMinBand);
}

// Load fills in the fields without rebuilding, so Changed runs once, on the full set of settings.
void CManagedBandAxis::LoadChunk(IChunkReader* reader)
{
    Load(reader);
    Changed();
}

void CManagedBandAxis::SaveChunk(IChunkWriter* writer) const
{
    if (IChunkWriter* chunk = writer->CreateChildById(GetChunkType())) Save(chunk);
}

// ---- arbitrary borders ----

int CArbitraryWidthBandAxis::GetChunkType() const
{
    return kChunkArbitraryBandAxis;
}

// NaN and infinite borders are dropped. The rest keep their order and duplicates, so the values
// should come in ascending; 0, 10, 10 yields a band from 10 to 10.
void CArbitraryWidthBandAxis::SetBorders(const std::vector<float>& borders)
{
    m_borders.clear();
    for (float border : borders) {
        if (std::isfinite(border)) m_borders.push_back(border);
    }
    Changed();
}

void CArbitraryWidthBandAxis::CopyFrom(const CArbitraryWidthBandAxis& other)
{
    CManagedBandAxis::CopyFrom(other);
    m_borders = other.m_borders;
}

// m borders make m - 1 regular bands: 0, 10, 25 gives 0 to 10 and 10 to 25. One border makes none,
// though open-ended bands can still stand on either side of it. No borders means no bands at all.
void CArbitraryWidthBandAxis::RebuildBands()
{
    DeleteBands();
    const size_t m = m_borders.size();
    if (m == 0) return;
    if (GetLessMinBand()) AppendBand(std::make_unique<CColorBand>(this, 2, m_borders[0], m_borders[0], true, 0));
    for (size_t i = 1; i < m; ++i) {
        const int flags = i == m - 1 ? 15 : 7;
        AppendBand(std::make_unique<CColorBand>(this, flags, m_borders[i - 1], m_borders[i], true, 0));
    }
    if (GetGreaterMaxBand())
        AppendBand(std::make_unique<CColorBand>(this, 1, m_borders[m - 1], m_borders[m - 1], true, 0));
}

// Recovers the borders from the loaded bands, which RebuildBands needs as its source. Open-ended
// bands are left out: regular bands 0 to 10 and 10 to 25 give 0, 10, 25. Without regular bands the
// single border is read from the closed side of an open-ended one.
void CArbitraryWidthBandAxis::Load(IChunkReader* reader)
{
    CManagedBandAxis::Load(reader);
    m_borders.clear();
    const auto& bands = GetBands();
    size_t first = 0, end = bands.size();
    if (GetLessMinBand() && first < end) ++first;
    if (GetGreaterMaxBand() && first < end) --end;
    if (first < end) {
        m_borders.push_back(bands[first]->GetMin());
        for (size_t i = first; i < end; ++i) m_borders.push_back(bands[i]->GetMax());
    } else if (!bands.empty()) {
        if (GetLessMinBand())
            m_borders.push_back(bands.front()->GetMax());
        else if (GetGreaterMaxBand())
            m_borders.push_back(bands.back()->GetMin());
    }
}

// ---- even widths ----

int CEvenWidthBandAxis::GetChunkType() const
{
    return kChunkEvenWidthBandAxis;
}

void CEvenWidthBandAxis::SetBandMode(int mode)
{
    VXL_SET_AND_CHANGE(m_bandMode, mode, true);
}

void CEvenWidthBandAxis::SetDataMin(float value)
{
    if (!std::isfinite(value)) return;
    VXL_SET_AND_CHANGE(m_dataMin, value, true);
}

void CEvenWidthBandAxis::SetDataMax(float value)
{
    if (!std::isfinite(value)) return;
    VXL_SET_AND_CHANGE(m_dataMax, value, true);
}

// Sets both ends before the one rebuild, so no bands are built for a mix of old and new limits.
void CEvenWidthBandAxis::SetDataRange(float min, float max)
{
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (min == m_dataMin && max == m_dataMax) return;
    m_dataMin = min;
    m_dataMax = max;
    Changed();
}

// A negative width becomes 0. In mode 0 Changed then raises it to the minimum, so with data from 0
// to 100 and a limit of 50 bands a width of 0 ends up as 2.
void CEvenWidthBandAxis::SetBandWidth(float width)
{
    if (!std::isfinite(width)) return;
    const float value = width < 0 ? 0.0f : width;
    VXL_SET_AND_CHANGE(m_bandWidth, value, true);
}

// A negative count becomes 1, while 0 is kept and yields no bands in mode 1.
void CEvenWidthBandAxis::SetBandCount(int count)
{
    const int value = count < 0 ? 1 : count;
    VXL_SET_AND_CHANGE(m_bandCount, value, true);
}

void CEvenWidthBandAxis::SetMaxBandCount(int limit)
{
    const int value = limit < 1 ? 1 : limit;
    VXL_SET_AND_CHANGE(m_maxBandCount, value, true);
}

#undef VXL_SET_AND_CHANGE

// Centred bands stick out half a width at each end, so N of them cover N - 1 widths of data. For 0
// to 100 and a limit of 11 the minimum is 10 when centred and about 9.09 otherwise.
float CEvenWidthBandAxis::GetMinBandWidth() const
{
    if (m_dataMax <= m_dataMin) return 0;
    if (GetCentredBands() && m_maxBandCount > 1) return (m_dataMax - m_dataMin) / (m_maxBandCount - 1);
    return (m_dataMax - m_dataMin) / m_maxBandCount;
}

// Applies the band limit before the rebuild: in mode 0 by raising the width, in mode 1 by lowering
// the count.
void CEvenWidthBandAxis::Changed()
{
    if (m_bandMode == 0) {
        const float minimum = GetMinBandWidth();
        if (m_bandWidth < minimum) m_bandWidth = minimum;
    } else if (m_bandMode == 1) {
        if (m_bandCount > m_maxBandCount) m_bandCount = m_maxBandCount;
    }
    CManagedBandAxis::Changed();
}

// In mode 0 the width is given and the count derived; in mode 1 it is the other way round. The
// derived value is written back to its member. An empty or reversed data range leaves no bands,
// not even open-ended ones.
void CEvenWidthBandAxis::RebuildBands()
{
    DeleteBands();
    if (!(m_dataMax > m_dataMin)) return;
    const double range = static_cast<double>(m_dataMax) - m_dataMin;
    // One more than the limit may come from centring; anything beyond is a
    // width below the minimum that a caller set behind Changed's back.
    const int ceiling = m_maxBandCount + 1;
    if (m_bandMode == 0) {
        if (m_bandWidth <= 0) return;
        // The 0.001 absorbs rounding noise: a quotient of 3.0000002 gives 3 bands, not 4. A real
        // remainder still adds a band, so 105 over 10 gives 11, the last reaching past the data.
        const double count = std::ceil(range / m_bandWidth - 0.001);
        // The comparison is made in double, before the cast, so a huge quotient cannot overflow
        // int.
        m_bandCount = count > ceiling ? ceiling : static_cast<int>(count);
        if (GetCentredBands()) m_bandCount += 1;
    } else if (m_bandMode == 1) {
        if (m_bandCount <= 0) return;
        m_bandWidth = static_cast<float>(range / m_bandCount);
        if (GetCentredBands() && m_bandCount > 1) m_bandWidth = static_cast<float>(range / (m_bandCount - 1));
    }
    const int count = m_bandCount > ceiling + 1 ? ceiling + 1 : m_bandCount;
    double border = m_dataMin;
    // Moving the start down half a width puts band centres on the data limits. For 0 to 100 and
    // width 25, five bands run from -12.5 to 112.5 with centres at 0, 25, 50, 75 and 100.
    if (GetCentredBands() && count > 1) border = m_dataMin - m_bandWidth / 2.0;
    if (GetLessMinBand()) {
        const float start = static_cast<float>(border);
        AppendBand(std::make_unique<CColorBand>(this, 2, start, start, true, 0));
    }
    for (int i = 0; i < count; ++i) {
        // Neighbours convert the same double to float, so one band's maximum equals the next one's
        // minimum and no gap opens between them.
        const double previous = border;
        border += m_bandWidth;
        AppendBand(std::make_unique<CColorBand>(this, i == count - 1 ? 15 : 7, static_cast<float>(previous),
                                                static_cast<float>(border), true, 0));
    }
    if (GetGreaterMaxBand()) {
        const float end = static_cast<float>(border);
        AppendBand(std::make_unique<CColorBand>(this, 1, end, end, true, 0));
    }
}

// Non-finite numbers are ignored and leave the field as it was; negative widths and counts are
// corrected as in the setters.
void CEvenWidthBandAxis::Load(IChunkReader* reader)
{
    CManagedBandAxis::Load(reader);
    reader->ReadInt("BandMode", m_bandMode);
    float value = 0;
    if (reader->ReadFloat("DataMin", value) && std::isfinite(value)) m_dataMin = value;
    if (reader->ReadFloat("DataMax", value) && std::isfinite(value)) m_dataMax = value;
    if (reader->ReadFloat("BandWidth", value) && std::isfinite(value)) m_bandWidth = value < 0 ? 0 : value;
    int count = 0;
    if (reader->ReadInt("BandCount", count)) m_bandCount = count < 0 ? 1 : count;
}

void CEvenWidthBandAxis::Save(IChunkWriter* writer) const
{
    CManagedBandAxis::Save(writer);
    writer->WriteInt("BandMode", m_bandMode);
    writer->WriteFloat("DataMin", m_dataMin);
    writer->WriteFloat("DataMax", m_dataMax);
    writer->WriteFloat("BandWidth", m_bandWidth);
    writer->WriteInt("BandCount", m_bandCount);
}

void CEvenWidthBandAxis::CopyFrom(const CEvenWidthBandAxis& other)
{
    CManagedBandAxis::CopyFrom(other);
    m_bandMode = other.m_bandMode;
    m_dataMin = other.m_dataMin;
    m_dataMax = other.m_dataMax;
    m_bandWidth = other.m_bandWidth;
    m_bandCount = other.m_bandCount;
    m_maxBandCount = other.m_maxBandCount;
}

// ---- indexer ----

CBandIndexer::CBandIndexer(const CEvenWidthBandAxis& axis, const IUnitConversion* borderUnit,
                           const IUnitConversion* valueUnit)
    : m_lo(axis.GetBandsMin()), m_hi(axis.GetBandsMax()), m_count(axis.GetRegularBandCount()),
      m_hasLess(axis.GetLessMinBand()), m_hasGreater(axis.GetGreaterMaxBand())
{
    // The limits are converted once, through SI, into the unit of the values, so lookups need no
    // conversion per value.
    if (borderUnit && valueUnit && !borderUnit->IsSameUnit(valueUnit)) {
        m_lo = static_cast<float>(valueUnit->FromSI(borderUnit->ToSI(m_lo)));
        m_hi = static_cast<float>(valueUnit->FromSI(borderUnit->ToSI(m_hi)));
    }
    // A width of 0 counts as having no regular bands. SetScale comes after this, when the limits
    // and count are final.
    if (axis.GetBandWidth() == 0) m_count = 0;
    SetScale();
}

// Writes count positions, with -1 for values marked invalid; a null valid pointer means that all
// are valid. Values left over after the groups of four, or all of them when m_count is 0, go
// through GetBandIndex.
void CBandIndexer::GetBandIndices(const float* values, const BYTE* valid, uint32_t count, int32_t* bands) const
{
    uint32_t i = 0;
    if (m_count > 0) {
        // The common case of GetBandIndex in the same arithmetic: the value
        // widened to double, less L, times the scale, rounded to single
        // precision and truncated. Lanes outside it are asked one by one.
        const __m128d lo = _mm_set1_pd(m_lo), scale = _mm_set1_pd(m_scale);
        const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(static_cast<float>(m_count)), hi = _mm_set1_ps(m_hi);
        const __m128i first = _mm_set1_epi32(m_hasLess ? 1 : 0), none = _mm_set1_epi32(-1);
        for (; i + 4 <= count; i += 4) {
            const __m128 v = _mm_loadu_ps(values + i);
            const __m128d low = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(v), lo), scale);
            const __m128d high = _mm_mul_pd(_mm_sub_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), lo), scale);
            const __m128 scaled = _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
            // NaN fails the ordered comparisons, and a value equal to the upper limit is excluded
            // on purpose, so both are left to GetBandIndex, as are values outside the regular
            // bands.
            const __m128 inside =
                _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(scaled, zero), _mm_cmplt_ps(scaled, top)), _mm_cmpneq_ps(v, hi));
            __m128i counted = _mm_castps_si128(inside);
            __m128i skipped = _mm_setzero_si128();
            if (valid) {
                uint32_t four = 0;
                // memcpy reads four flags without needing alignment. They are then widened to one
                // 32-bit lane each, so that a zero flag becomes a full mask.
                std::memcpy(&four, valid + i, 4);
                const __m128i bytes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)),
                                                                           _mm_setzero_si128()),
                                                         _mm_setzero_si128());
                skipped = _mm_cmpeq_epi32(bytes, _mm_setzero_si128());
                counted = _mm_andnot_si128(skipped, counted);
            }
            // Truncation gives the regular band, and a lower open-ended band shifts it by one: 2.7
            // becomes 2, or 3 with that band present. Lanes outside the range hold meaningless
            // numbers here and are masked out below.
            const __m128i index = _mm_add_epi32(_mm_cvttps_epi32(scaled), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bands + i),
                             _mm_or_si128(_mm_and_si128(counted, index), _mm_andnot_si128(counted, none)));
            // A lane is unsure when it was neither resolved above nor marked invalid. Its
            // provisional -1 is then replaced by the scalar answer.
            const int unsure = ~_mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(counted, skipped))) & 0xF;
            if (unsure) {
                for (int lane = 0; lane < 4; ++lane) {
                    if (unsure & (1 << lane)) bands[i + lane] = GetBandIndex(values[i + lane]);
                }
            }
        }
    }
    for (; i < count; ++i) bands[i] = !valid || valid[i] ? GetBandIndex(values[i]) : -1;
}

