/*
 * Holds value ranges with a colour and visibility, and the group that owns them, looks values up
 * in them and loads and saves them. A band's setter reports a real change to its owner, which
 * notifies the group's listeners; a band without an owner changes silently. Several group
 * operations rely on that, detaching bands or copying them ownerless before AppendBand adopts
 * them. Lookups take the first band that matches, so the list's order matters.
 */
#include "display/bands/ColorBand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/OwnedList.h"
#include "core/chunks/ChunkNameTable.h"

namespace {

float Finite(float value)
{
    // NaN is kept out of the limits here, in SetRange and in Load: it would never compare equal
    // and would break the ordering that sorting needs.
    return std::isnan(value) ? 0.0f : value;
}

} // namespace

CColorBand::CColorBand(CColorBandGroup* owner) : m_owner(owner) {}

CColorBand::CColorBand(CColorBandGroup* owner, int flags, float min, float max, bool visible, COLORREF color)
    : m_owner(owner), m_flags(flags), m_min(Finite(min)), m_max(Finite(max)), m_color(color), m_visible(visible)
{
}

void CColorBand::Changed()
{
    if (m_owner) m_owner->OnBandChanged(this);
}

void CColorBand::SetFlags(int flags)
{
    if (flags == m_flags) return;
    m_flags = flags;
    Changed();
}

void CColorBand::SetRange(float min, float max)
{
    if (std::isnan(min) || std::isnan(max)) return;
    if (min == m_min && max == m_max) return;
    m_min = min;
    m_max = max;
    Changed();
}

void CColorBand::SetColor(COLORREF color)
{
    if (color == m_color) return;
    m_color = color;
    Changed();
}

void CColorBand::SetVisible(bool visible)
{
    if (visible == m_visible) return;
    m_visible = visible;
    Changed();
}

bool CColorBand::Contains(float value) const
{
    // Both tests are negated comparisons, so a NaN value fails any band that uses a limit. A band
    // using neither limit contains everything.
    if (GetUseMin() && !(value > m_min || (IsMinInclusive() && value == m_min))) return false;
    if (GetUseMax() && !(value < m_max || (IsMaxInclusive() && value == m_max))) return false;
    return true;
}

void CColorBand::FormatRange(tstring& text, int decimals) const
{
    // Min 1.5 and an exclusive Max 2 with one decimal give "1.5...<2.0"; whether the Min is
    // inclusive shows only when it stands alone. With neither limit in use the text is left as it
    // was.
    if (GetUseMin() && GetUseMax()) {
        text.Format(IsMaxInclusive() ? L"%.*f...<=%.*f" : L"%.*f...<%.*f", decimals, static_cast<double>(m_min),
                    decimals, static_cast<double>(m_max));
    } else if (GetUseMax()) {
        text.Format(IsMaxInclusive() ? L"<=%.*f" : L"<%.*f", decimals, static_cast<double>(m_max));
    } else if (GetUseMin()) {
        text.Format(IsMinInclusive() ? L">=%.*f" : L">%.*f", decimals, static_cast<double>(m_min));
    }
}

void CColorBand::CopyFrom(const CColorBand& other)
{
    // The copy belongs to no group until one adopts it, so it cannot report to the source's owner.
    m_owner = nullptr;
    m_flags = other.m_flags;
    m_min = other.m_min;
    m_max = other.m_max;
    m_color = other.m_color;
    m_visible = other.m_visible;
}

int CColorBand::GetChunkType() const
{
    return kChunkColorBand;
}

void CColorBand::Load(IChunkReader* reader)
{
    // Fields are written directly, without a change notice, and a missing or NaN limit keeps its
    // present value.
    float value = 0;
    if (reader->ReadFloat("Min", value) && !std::isnan(value)) m_min = value;
    if (reader->ReadFloat("Max", value) && !std::isnan(value)) m_max = value;
    int flags = 0;
    if (reader->ReadInt("Flags", flags)) {
        m_flags = flags;
    } else {
        // Without a stored Flags value, each of these two touches only its own bit and leaves the
        // others alone.
        bool use = false;
        if (reader->ReadBool("UseMin", use)) m_flags = use ? (m_flags | kUseMin) : (m_flags & ~kUseMin);
        if (reader->ReadBool("UseMax", use)) m_flags = use ? (m_flags | kUseMax) : (m_flags & ~kUseMax);
    }
    reader->ReadColor("Color", m_color);
    reader->ReadBool("Visible", m_visible);
}

void CColorBand::Save(IChunkWriter* writer) const
{
    IChunkWriter* chunk = writer->CreateChildById(kChunkColorBand);
    if (!chunk) return;
    chunk->WriteInt("Flags", m_flags);
    chunk->WriteFloat("Min", m_min);
    chunk->WriteFloat("Max", m_max);
    chunk->WriteColor("Color", m_color);
    chunk->WriteBool("Visible", m_visible);
}

// Each band is ranked by its lowest reach (its Min, else its Max, else minus
// infinity), then by its highest (its Max, else plus infinity), then by its
// flags: a total order that agrees with the rules of the band list wherever
// they decide, and breaks their ties.
bool CompareColorBands(const CColorBand* a, const CColorBand* b)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    auto key = [](const CColorBand* band) {
        const float low = band->GetUseMin() ? band->GetMin() : (band->GetUseMax() ? band->GetMax() : -kInf);
        const float high = band->GetUseMax() ? band->GetMax() : kInf;
        return std::make_tuple(low, high, band->GetFlags());
    };
    // Greater means first, so the list runs from high to low: a band from 20 up, then 10 to 20
    // with key (10, 20), then one below 10 with key (10, 10).
    return key(a) > key(b);
}

CColorBandGroup::~CColorBandGroup()
{
    // Sent while the bands still exist, so listeners can read them one last time. A notifier that
    // was never asked for is not created just for this.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    DeleteBands();
    if (m_notifier) ReleaseNotifier(m_notifier);
}

INotifier* CColorBandGroup::GetNotifier()
{
    // Created on first use, which may be the first change, and held until the destructor releases
    // it.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CColorBandGroup::AppendBand(std::unique_ptr<CColorBand> band)
{
    // Neither sorts nor notifies; that is left to the callers.
    band->SetOwner(this);
    m_bands.push_back(std::move(band));
}

void CColorBandGroup::SetBands(const std::vector<std::unique_ptr<CColorBand>>& bands)
{
    // The given order is kept, and the whole replacement sends a single notice.
    CopyBandsFrom(bands);
    Changed();
}

CColorBand* CColorBandGroup::FindBand(float value) const
{
    const int index = FindBandIndex(value);
    return index >= 0 ? m_bands[index].get() : nullptr;
}

CColorBand* CColorBandGroup::GetBand(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_bands.size())) return nullptr;
    return m_bands[index].get();
}

int CColorBandGroup::FindBandIndex(float value) const
{
    for (size_t i = 0; i < m_bands.size(); ++i) {
        // Where ranges overlap or share an inclusive edge, the earlier band wins: in sorted order
        // a value of 10 falls to a band from >=10 rather than to one <=10.
        if (m_bands[i]->Contains(value)) return static_cast<int>(i);
    }
    return -1;
}

bool CColorBandGroup::GetColorForValue(float value, COLORREF& color) const
{
    const CColorBand* band = FindBand(value);
    // A hidden band still claims its values: no later band is tried and color stays untouched.
    if (!band || !band->GetVisible()) return false;
    color = band->GetColor();
    return true;
}

void CColorBandGroup::AddBand(int, std::unique_ptr<CColorBand> band)
{
    // The requested position is ignored, as sorting decides the place; it comes before the notice
    // so that listeners see the final order.
    if (!band) return;
    AppendBand(std::move(band));
    SortBands();
    Changed();
}

std::unique_ptr<CColorBand> CColorBandGroup::RemoveBand(int index)
{
    std::unique_ptr<CColorBand> removed = TakeOwned(m_bands, GetBand(index));
    if (removed) {
        // The caller now owns the band, and its later changes must not reach this group.
        removed->SetOwner(nullptr);
        Changed();
    }
    SortBands();
    return removed;
}

void CColorBandGroup::CopyBandColors(const CColorBandGroup& other)
{
    // Fetched by index each time: a change may regenerate the bands.
    for (int i = 0; i < GetBandCount() && i < other.GetBandCount(); ++i) {
        // Each colour that differs sends its own notice.
        if (CColorBand* band = GetBand(i)) band->SetColor(other.GetBand(i)->GetColor());
    }
}

void CColorBandGroup::SetBandVisibilities(const std::vector<bool>& visible)
{
    const size_t count = std::min(visible.size(), m_bands.size());
    for (size_t i = 0; i < count; ++i) {
        CColorBand* band = m_bands[i].get();
        // Detached for the moment so that SetVisible stays silent; no notice follows, and a caller
        // who needs one must arrange it.
        band->SetOwner(nullptr);
        band->SetVisible(visible[i]);
        band->SetOwner(this);
    }
}

void CColorBandGroup::OnBandChanged(CColorBand*)
{
    Changed();
}

int CColorBandGroup::GetChunkType() const
{
    return kChunkColorBandGroup;
}

void CColorBandGroup::Changed()
{
    GetNotifier()->Notify(this, kColorBandsChanged);
}

void CColorBandGroup::Load(IChunkReader* reader)
{
    // The stored bands replace the present ones in their stored order, without sorting or a
    // notice.
    DeleteBands();
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() != kChunkColorBand) continue;
        auto band = std::make_unique<CColorBand>(nullptr);
        band->Load(child);
        AppendBand(std::move(band));
    }
}

void CColorBandGroup::Save(IChunkWriter* writer) const
{
    for (const auto& band : m_bands) band->Save(writer);
}

void CColorBandGroup::CopyFrom(const CColorBandGroup& other)
{
    // Unlike SetBands, this sends no notice.
    CopyBandsFrom(other.GetBands());
}

void CColorBandGroup::CopyBandsFrom(const std::vector<std::unique_ptr<CColorBand>>& bands)
{
    // The list may hold this group's own bands: copy before deleting.
    std::vector<std::unique_ptr<CColorBand>> copies;
    for (const auto& band : bands) {
        copies.push_back(std::make_unique<CColorBand>(nullptr));
        copies.back()->CopyFrom(*band);
    }
    DeleteBands();
    for (auto& copy : copies) AppendBand(std::move(copy));
}

void CColorBandGroup::SortBands()
{
    std::sort(m_bands.begin(), m_bands.end(),
              [](const auto& a, const auto& b) { return CompareColorBands(a.get(), b.get()); });
}

void CColorBandGroup::DeleteBands()
{
    // Destroys the bands, so pointers obtained earlier from GetBand or FindBand are invalid
    // afterwards.
    m_bands.clear();
}
