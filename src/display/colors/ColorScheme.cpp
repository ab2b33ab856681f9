/*
 * Holds colour schemes whose entries each carry a screen and a print setting, given as RGB, as a
 * Windows system colour or, for print, as the same as the screen. A scheme owns its entries, and
 * an entry calls back its scheme when a setting changes, which the scheme passes on through its
 * notifier. Component schemes find entries by name, indexed schemes by position, and an override
 * scheme falls back on a base scheme for empty slots. Loading writes the settings directly and
 * announces at the end. References keep copies of resolved colours and must be bound again after a
 * change.
 */
#include "display/colors/ColorScheme.h"

#include <cstring>

namespace {

struct KindRow {
    const char* name;
    int captionId;
    bool system;        // screen default is a system colour
    int screenValue;    // system index or RGB
    COLORREF print;
};

// Rows are addressed by kind, so their order must match the kind numbers. The names are also the
// keys under which entries are saved and found again.
const KindRow kKinds[kComponentColorKindCount] = {
    {"CptFrame", 6877, true, COLOR_BTNFACE, RGB(0, 0, 0)},
    {"CptBackground", 6860, true, COLOR_BTNFACE, RGB(255, 255, 255)},
    {"CptForeground", 6861, true, COLOR_BTNTEXT, RGB(0, 0, 0)},
    {"CptForeground2", 6873, true, COLOR_BTNSHADOW, RGB(200, 200, 200)},
    {"CptFocusRect", 6874, true, COLOR_ACTIVECAPTION, RGB(255, 255, 255)},
    {"CptDataBackground", 6862, true, COLOR_WINDOW, RGB(255, 255, 255)},
    {"CptDataForeground", 6863, true, COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {"CptDataForeground2", 6880, true, COLOR_BTNSHADOW, RGB(0, 0, 0)},
    {"CptDataRangeBackground", 6869, false, static_cast<int>(RGB(240, 240, 240)), RGB(240, 240, 240)},
    {"CptDataGrid", 6864, true, COLOR_BTNFACE, RGB(200, 200, 200)},
    {"CptDataHeadingBackground", 6875, true, COLOR_BTNFACE, RGB(240, 240, 240)},
    {"CptDataHeadingForeground", 6876, true, COLOR_BTNTEXT, RGB(0, 0, 0)},
    {"CptDataHighlightBackground", 6878, true, COLOR_HIGHLIGHT, RGB(255, 255, 255)},
    {"CptDataHighlightForeground", 6879, true, COLOR_HIGHLIGHTTEXT, RGB(0, 0, 0)},
    {"ChnlegBackground", 6865, true, COLOR_BTNFACE, RGB(240, 240, 240)},
    {"CursorMain", 6866, false, static_cast<int>(RGB(0, 0, 200)), RGB(0, 0, 200)},
    {"CursorDatum", 6867, false, static_cast<int>(RGB(0, 170, 0)), RGB(0, 170, 0)},
    {"CursorZoom", 6870, false, static_cast<int>(RGB(0, 250, 0)), RGB(0, 250, 0)},
    {"RangeMark", 6868, false, static_cast<int>(RGB(200, 0, 0)), RGB(200, 0, 0)},
    {"AnnotationMark", 6871, true, COLOR_INACTIVECAPTION, RGB(0, 0, 0)},
};

const COLORREF kChannelDefaults[] = {RGB(255, 0, 0),   RGB(255, 144, 0), RGB(0, 174, 0),   RGB(0, 175, 255),
                                     RGB(0, 0, 255),   RGB(176, 0, 255), RGB(255, 32, 224), RGB(184, 184, 0)};
const COLORREF kRangeKeyDefaults[] = {RGB(220, 0, 0),   RGB(0, 0, 0),     RGB(0, 174, 0),
                                      RGB(0, 175, 255), RGB(0, 0, 255),   RGB(176, 0, 255),
                                      RGB(255, 32, 224), RGB(184, 184, 0), RGB(255, 144, 0)};

// System colours are looked up at each call, so they follow the current Windows settings. A "use
// screen" mode has no colour of its own and gives 0 here; GetPrintColor deals with it first.
COLORREF Resolve(int mode, int value)
{
    if (mode & kColorModeSystem) return ::GetSysColor(value);
    if (mode & kColorModeRGB) return static_cast<COLORREF>(value);
    return 0;
}

// One "RenderMode" setting; false leaves the setting as it was.
bool ReadSetting(IChunkReader* reader, bool allowScreen, int& mode, int& value)
{
    bool flag = false;
    // The caller allows this just for print settings, since a screen setting cannot refer to
    // itself.
    if (allowScreen && reader->ReadBool("UseScreen", flag) && flag) {
        mode = kColorModeUseScreen;
        value = 0;
        return true;
    }
    flag = false;
    if (reader->ReadBool("SysColor", flag) && flag) {
        std::string name;
        int index = 0;
        // An unknown or absent name rejects the setting; a stored RGB is not tried in its place.
        if (!reader->ReadString("Name", name, true) || !GetSysColorIndex(name.c_str(), index)) return false;
        mode = kColorModeSystem;
        value = index;
        return true;
    }
    COLORREF rgb = 0;
    if (reader->ReadColor("RGB", rgb)) {
        mode = kColorModeRGB;
        value = static_cast<int>(rgb);
        return true;
    }
    return false;
}

// Calls the CopyFrom of the concrete type, so a component entry also brings its name and caption.
// The copy does not take over the scheme pointer; it belongs to no scheme until AddEntry sets one.
template <class TEntry>
std::unique_ptr<CColorSchemeEntry> CopyOf(const TEntry& entry)
{
    auto copy = std::make_unique<TEntry>();
    copy->CopyFrom(entry);
    return copy;
}

// Writes what ReadSetting reads, testing the modes in the same order. System colours are stored by
// name; an index that is not in the table writes no colour.
void WriteSetting(IChunkWriter* writer, int mode, int value)
{
    if (mode & kColorModeUseScreen) {
        writer->WriteBool("UseScreen", true);
    } else if (!(mode & kColorModeSystem)) {
        writer->WriteColor("RGB", static_cast<COLORREF>(value));
    } else {
        std::string name;
        if (GetSysColorName(value, name)) {
            writer->WriteBool("SysColor", true);
            writer->WriteStringA("Name", name.c_str());
        }
    }
}

} // namespace

// ---- entries ----

CColorSchemeEntry::CColorSchemeEntry(int index, int screenMode, int screenValue, int printMode, int printValue)
    : m_index(index), m_screenMode(screenMode), m_screenValue(screenValue), m_printMode(printMode),
      m_printValue(printValue)
{
}

// The scheme pointer is left alone. If this entry belongs to a scheme, a difference in both
// settings leads to two announcements.
void CColorSchemeEntry::CopyFrom(const CColorSchemeEntry& other)
{
    m_index = other.m_index;
    CopyScreenColorFrom(other);
    CopyPrintColorFrom(other);
}

void CColorSchemeEntry::CopyScreenColorFrom(const CColorSchemeEntry& other)
{
    SetScreen(other.m_screenMode, other.m_screenValue);
}

void CColorSchemeEntry::CopyPrintColorFrom(const CColorSchemeEntry& other)
{
    SetPrint(other.m_printMode, other.m_printValue);
}

// Compares settings, not resulting colours: an RGB value that happens to equal the present system
// colour still counts as different.
bool CColorSchemeEntry::ScreenColorDiffers(const CColorSchemeEntry& other) const
{
    return m_screenMode != other.m_screenMode || m_screenValue != other.m_screenValue;
}

bool CColorSchemeEntry::PrintColorDiffers(const CColorSchemeEntry& other) const
{
    return m_printMode != other.m_printMode || m_printValue != other.m_printValue;
}

COLORREF CColorSchemeEntry::GetScreenColor() const
{
    return Resolve(m_screenMode, m_screenValue);
}

// With "same as screen" the print colour follows the screen setting at the time of the call;
// nothing is copied.
COLORREF CColorSchemeEntry::GetPrintColor() const
{
    if (m_printMode & kColorModeUseScreen) return GetScreenColor();
    return Resolve(m_printMode, m_printValue);
}

// Equal settings return early, so no announcement goes out for them. The fields are stored before
// the scheme is told, so that listeners read the new colour.
void CColorSchemeEntry::SetScreen(int mode, int value)
{
    if (mode == m_screenMode && value == m_screenValue) return;
    m_screenMode = mode;
    m_screenValue = value;
    if (m_scheme) m_scheme->OnEntryChanged(this);
}

void CColorSchemeEntry::SetPrint(int mode, int value)
{
    if (mode == m_printMode && value == m_printValue) return;
    m_printMode = mode;
    m_printValue = value;
    if (m_scheme) m_scheme->OnEntryChanged(this);
}

// Replaces the system bit by the RGB bit and keeps other mode bits. The two must not stand
// together, because Resolve tests the system bit first and would take the RGB number for an index.
void CColorSchemeEntry::SetScreenRGB(COLORREF rgb)
{
    SetScreen((m_screenMode & ~kColorModeSystem) | kColorModeRGB, static_cast<int>(rgb));
}

void CColorSchemeEntry::SetScreenSysColor(int index)
{
    SetScreen((m_screenMode & ~kColorModeRGB) | kColorModeSystem, index);
}

// The "use screen" bit is cleared too, since GetPrintColor tests it first and would ignore the new
// value.
void CColorSchemeEntry::SetPrintRGB(COLORREF rgb)
{
    SetPrint((m_printMode & ~(kColorModeUseScreen | kColorModeSystem)) | kColorModeRGB, static_cast<int>(rgb));
}

void CColorSchemeEntry::SetPrintSysColor(int index)
{
    SetPrint((m_printMode & ~(kColorModeUseScreen | kColorModeRGB)) | kColorModeSystem, index);
}

// The old print value stays in m_printValue but is not used while this mode is set.
void CColorSchemeEntry::SetPrintSameAsScreen()
{
    SetPrint((m_printMode & ~(kColorModeSystem | kColorModeRGB)) | kColorModeUseScreen, m_printValue);
}

// Assigns the fields directly, so nothing is announced per entry and the scheme has to announce
// after loading. The mode text is compared in upper case. Settings that are absent or unreadable
// leave the current ones in place.
void CColorSchemeEntry::LoadRenderModes(IChunkReader* entry)
{
    for (IChunkReader* child = entry->GetFirstChild(); child; child = entry->GetNextChild()) {
        if (!child->IsNamed("RenderMode")) continue;
        tstring mode;
        if (!child->ReadTString("Mode", mode, true)) continue;
        mode.MakeUpper();
        int settingMode = 0, value = 0;
        if (mode == L"SCREEN") {
            if (ReadSetting(child, false, settingMode, value)) {
                m_screenMode = settingMode;
                m_screenValue = value;
            }
        } else if (mode == L"PRINT") {
            if (ReadSetting(child, true, settingMode, value)) {
                m_printMode = settingMode;
                m_printValue = value;
            }
        }
    }
}

void CColorSchemeEntry::SaveRenderModes(IChunkWriter* entry) const
{
    IChunkWriter* screen = entry->CreateChild("RenderMode");
    screen->WriteStringW("Mode", L"SCREEN");
    WriteSetting(screen, m_screenMode, m_screenValue);
    IChunkWriter* print = entry->CreateChild("RenderMode");
    print->WriteStringW("Mode", L"PRINT");
    WriteSetting(print, m_printMode, m_printValue);
}

// Screen and print start with the same fixed colour.
CIndexedColorSchemeEntry::CIndexedColorSchemeEntry(int index, COLORREF rgb)
    : CColorSchemeEntry(index, kColorModeRGB, static_cast<int>(rgb), kColorModeRGB, static_cast<int>(rgb))
{
}

std::unique_ptr<CColorSchemeEntry> CChannelColorSchemeEntry::Clone() const
{
    return CopyOf(*this);
}

std::unique_ptr<CColorSchemeEntry> CRangeKeyColorSchemeEntry::Clone() const
{
    return CopyOf(*this);
}

CComponentColorSchemeEntry::CComponentColorSchemeEntry(int kind, const char* name, int captionId, int screenMode,
                                                       int screenValue, int printMode, int printValue)
    : CColorSchemeEntry(kind, screenMode, screenValue, printMode, printValue), m_name(name)
{
    m_caption.LoadFromResource(captionId);
}

// Name and caption are copied just from another component entry; from any other kind the index and
// colours alone are taken.
void CComponentColorSchemeEntry::CopyFrom(const CColorSchemeEntry& other)
{
    CColorSchemeEntry::CopyFrom(other);
    if (auto* component = dynamic_cast<const CComponentColorSchemeEntry*>(&other)) {
        m_name = component->m_name;
        m_caption = component->m_caption;
    }
}

std::unique_ptr<CColorSchemeEntry> CComponentColorSchemeEntry::Clone() const
{
    return CopyOf(*this);
}

// ---- schemes ----

CColorScheme::~CColorScheme()
{
    // Listeners are told first, while the entries still exist. The notifier is released last
    // because it carries that message.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    DeleteEntries();
    if (m_notifier) ReleaseNotifier(m_notifier);
}

// Created on first use and then kept until the destructor releases it.
INotifier* CColorScheme::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CColorScheme::Announce()
{
    GetNotifier()->Notify(this, kColorSchemeChanged);
}

// Compares position by position. The double negation compares whether the slots are filled, so an
// empty slot against a filled one is a difference, and two empty slots are equal.
bool CColorScheme::IsDifferent(const CColorScheme& other) const
{
    if (m_entries.size() != other.m_entries.size()) return true;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const CColorSchemeEntry* mine = m_entries[i].get();
        const CColorSchemeEntry* theirs = other.m_entries[i].get();
        if (!mine != !theirs) return true;
        if (mine && (mine->ScreenColorDiffers(*theirs) || mine->PrintColorDiffers(*theirs))) return true;
    }
    return false;
}

// Takes ownership and returns a plain pointer that stays valid until the entry is removed; growth
// of the vector moves the owning pointers, not the entries. The scheme is set first so that later
// changes to the entry are announced.
CColorSchemeEntry* CColorScheme::AddEntry(std::unique_ptr<CColorSchemeEntry> entry)
{
    if (!entry) return nullptr;
    entry->SetScheme(this);
    m_entries.push_back(std::move(entry));
    Announce();
    return m_entries.back().get();
}

CColorSchemeEntry* CColorScheme::GetEntry(int index) const
{
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    return m_entries[index].get();
}

void CColorScheme::OnEntryChanged(CColorSchemeEntry*)
{
    Announce();
}

// Empty slots are skipped, so the copies close up instead of keeping their positions.
void CColorScheme::AddCopiesOf(const CColorScheme& other)
{
    for (const auto& entry : other.m_entries) {
        if (entry) AddEntry(entry->Clone());
    }
}

// Makes no announcement. Pointers to entries obtained earlier become invalid.
void CColorScheme::DeleteEntries()
{
    m_entries.clear();
}

// Uses the first child with this scheme's chunk name. The announcement at the end covers the
// entries, which are loaded without any of their own, and goes out even if nothing was found.
void CColorScheme::Load(IChunkReader* parent)
{
    IChunkReader* mine = nullptr;
    for (IChunkReader* child = parent->GetFirstChild(); child; child = parent->GetNextChild()) {
        if (child->IsNamed(GetChunkName())) {
            mine = child;
            break;
        }
    }
    if (mine && CanLoad(mine)) LoadEntries(mine);
    Announce();
}

void CColorScheme::Save(IChunkWriter* parent) const
{
    IChunkWriter* mine = parent->CreateChild(GetChunkName());
    if (!mine) return;
    SaveAttributes(mine);
    SaveEntries(mine);
}

// Copies pairwise by position up to the shorter list. No entries are added or removed, so both
// schemes should have the same order.
void CComponentColorScheme::CopyFrom(const CColorScheme& other)
{
    const auto& theirs = other.GetEntries();
    for (size_t i = 0; i < m_entries.size() && i < theirs.size(); ++i) {
        if (m_entries[i] && theirs[i]) m_entries[i]->CopyFrom(*theirs[i]);
    }
}

std::unique_ptr<CColorScheme> CComponentColorScheme::Clone() const
{
    auto copy = std::make_unique<CComponentColorScheme>(GetSession());
    copy->AddCopiesOf(*this);
    return copy;
}

// Stored entries are matched by name, so their order in the chunk does not matter and unknown
// names are skipped. Entries that are not mentioned keep their colours.
void CComponentColorScheme::LoadEntries(IChunkReader* scheme)
{
    for (IChunkReader* child = scheme->GetFirstChild(); child; child = scheme->GetNextChild()) {
        if (!child->IsNamed("Entry")) continue;
        std::string name;
        if (!child->ReadString("Name", name, true)) continue;
        if (CComponentColorSchemeEntry* entry = FindEntry(name.c_str())) entry->LoadRenderModes(child);
    }
    Announce();
}

void CComponentColorScheme::SaveEntries(IChunkWriter* scheme) const
{
    for (const auto& entry : m_entries) {
        auto* component = dynamic_cast<const CComponentColorSchemeEntry*>(entry.get());
        if (!component) continue;
        IChunkWriter* child = scheme->CreateChild("Entry");
        child->WriteStringA("Name", component->GetName().c_str());
        component->SaveRenderModes(child);
    }
}

// A linear, case-sensitive search that returns the first match. Empty slots fail the cast and are
// passed over. The name must not be null.
CComponentColorSchemeEntry* CComponentColorScheme::FindEntry(const char* name) const
{
    for (const auto& entry : m_entries) {
        auto* component = dynamic_cast<CComponentColorSchemeEntry*>(entry.get());
        if (component && component->GetName() == name) return component;
    }
    return nullptr;
}

// Updates the colours of an entry that already has this name, leaving its kind and caption as they
// are, and adds a new one otherwise. Repeated calls thus reset an entry and do not duplicate it.
CColorSchemeEntry* CComponentColorScheme::SetSysColorEntry(int kind, const char* name, int captionId, int sysColor,
                                                            COLORREF printRgb)
{
    if (CComponentColorSchemeEntry* entry = FindEntry(name)) {
        entry->SetScreenSysColor(sysColor);
        entry->SetPrintRGB(printRgb);
        return entry;
    }
    return AddEntry(std::make_unique<CComponentColorSchemeEntry>(kind, name, captionId, kColorModeSystem, sysColor,
                                                                 kColorModeRGB, static_cast<int>(printRgb)));
}

CColorSchemeEntry* CComponentColorScheme::SetRGBEntry(int kind, const char* name, int captionId, COLORREF screenRgb,
                                                       COLORREF printRgb)
{
    if (CComponentColorSchemeEntry* entry = FindEntry(name)) {
        entry->SetScreenRGB(screenRgb);
        entry->SetPrintRGB(printRgb);
        return entry;
    }
    return AddEntry(std::make_unique<CComponentColorSchemeEntry>(
        kind, name, captionId, kColorModeRGB, static_cast<int>(screenRgb), kColorModeRGB, static_cast<int>(printRgb)));
}

// The number of slots is fixed here and they all start empty, which means "not overridden". A
// negative count is treated as 0.
CComponentOverrideColorScheme::CComponentOverrideColorScheme(IControlSession* session, int slotCount)
    : CComponentColorScheme(session)
{
    m_entries.resize(slotCount > 0 ? slotCount : 0);
}

// Changes just those slots that are filled on both sides; an empty slot stays empty and keeps
// falling back to the base.
void CComponentOverrideColorScheme::CopyFrom(const CColorScheme& other)
{
    const auto& theirs = other.GetEntries();
    for (size_t i = 0; i < m_entries.size() && i < theirs.size(); ++i) {
        if (m_entries[i] && theirs[i]) m_entries[i]->CopyFrom(*theirs[i]);
    }
}

std::unique_ptr<CColorScheme> CComponentOverrideColorScheme::Clone() const
{
    auto copy = std::make_unique<CComponentOverrideColorScheme>(GetSession(), GetEntryCount());
    // AddEntry places each copy by its own index, so the gaps stay where they were.
    for (const auto& entry : m_entries) {
        if (entry) copy->AddEntry(entry->Clone());
    }
    return copy;
}

// The entry's index selects its slot, and an entry already there is destroyed, so older pointers
// to it become invalid. An index outside the slots is refused with null, and the entry passed in
// is destroyed.
CColorSchemeEntry* CComponentOverrideColorScheme::AddEntry(std::unique_ptr<CColorSchemeEntry> entry)
{
    if (!entry) return nullptr;
    const int index = entry->GetIndex();
    if (index < 0 || index >= GetEntryCount()) return nullptr;
    entry->SetScheme(this);
    m_entries[index] = std::move(entry);
    Announce();
    return m_entries[index].get();
}

// An entry from m_base is that scheme's own object, not a copy, so a change made through the
// result is a change to the base.
CColorSchemeEntry* CComponentOverrideColorScheme::GetEntry(int index) const
{
    if (CColorSchemeEntry* own = CColorScheme::GetEntry(index)) return own;
    return m_base ? m_base->GetEntry(index) : nullptr;
}

CComponentColorSchemeEntry* CComponentOverrideColorScheme::FindEntry(const char* name) const
{
    if (CComponentColorSchemeEntry* own = CComponentColorScheme::FindEntry(name)) return own;
    auto* base = dynamic_cast<CComponentColorScheme*>(m_base);
    return base ? base->FindEntry(name) : nullptr;
}

bool CIndexedColorScheme::IsDifferent(const CColorScheme& other) const
{
    auto* indexed = dynamic_cast<const CIndexedColorScheme*>(&other);
    if (!indexed || indexed->m_fixedCount != m_fixedCount) return true;
    return CColorScheme::IsDifferent(other);
}

// Takes over the fixed count first, because it decides how far the list may shrink. Entries at the
// end are then removed until the count reaches the fixed count or that of the other scheme: ten
// entries with 8 fixed and 5 in the other stop at 8. The remaining positions are overwritten, and
// clones are added for those this scheme lacks.
void CIndexedColorScheme::CopyFrom(const CColorScheme& other)
{
    auto* indexed = dynamic_cast<const CIndexedColorScheme*>(&other);
    if (!indexed) return;
    m_fixedCount = indexed->m_fixedCount;
    while (GetEntryCount() > m_fixedCount && GetEntryCount() > other.GetEntryCount()) RemoveLastEntry();
    const auto& theirs = other.GetEntries();
    for (size_t i = 0; i < theirs.size(); ++i) {
        if (i < m_entries.size())
            m_entries[i]->CopyFrom(*theirs[i]);
        else
            AddEntry(theirs[i]->Clone());
    }
}

// Wraps round, so any index finds a colour as long as there are entries: with eight, 9 gives entry
// 1. The cast to unsigned keeps a negative index in range as well; -1 gives entry 7.
CColorSchemeEntry* CIndexedColorScheme::GetEntry(int index) const
{
    if (m_entries.empty()) return nullptr;
    return m_entries[static_cast<unsigned int>(index) % m_entries.size()].get();
}

// An index outside the list appends one entry at the end, whatever its value: 20 in a list of
// eight creates entry 8. Callers that need a certain position must fill the list in order.
CColorSchemeEntry* CIndexedColorScheme::SetEntryColor(int index, COLORREF rgb)
{
    if (index >= 0 && index < GetEntryCount()) {
        CColorSchemeEntry* entry = m_entries[index].get();
        entry->SetScreenRGB(rgb);
        entry->SetPrintRGB(rgb);
        return entry;
    }
    return AddEntry(CreateEntry(GetEntryCount(), rgb));
}

// Stops at the fixed count; a negative one sets no lower limit other than an empty list. Ownership
// passes to the caller.
std::unique_ptr<CColorSchemeEntry> CIndexedColorScheme::RemoveLastEntry()
{
    const int count = GetEntryCount();
    if (count <= 0 || count <= m_fixedCount) return nullptr;
    std::unique_ptr<CColorSchemeEntry> last = std::move(m_entries.back());
    m_entries.pop_back();
    // Cuts the tie to this scheme, so that later changes to the removed entry no longer call back
    // here.
    last->SetScheme(nullptr);
    Announce();
    return last;
}

// A negative fixed count means that there is nothing to trim to, and the list is left alone.
void CIndexedColorScheme::RemoveExtraEntries()
{
    if (m_fixedCount >= 0 && GetEntryCount() > m_fixedCount) {
        m_entries.erase(m_entries.begin() + m_fixedCount, m_entries.end());
        Announce();
    }
}

void CIndexedColorScheme::LoadEntries(IChunkReader* scheme)
{
    // Added entries are dropped first, so that the list afterwards holds the fixed ones and those
    // the chunk provides, not leftovers.
    RemoveExtraEntries();
    for (IChunkReader* child = scheme->GetFirstChild(); child; child = scheme->GetNextChild()) {
        if (!child->IsNamed("Entry")) continue;
        int index = -1;
        if (!child->ReadInt("Idx", index) || index < 0) continue;
        // Without this limit a single large index would make the loop below add entries up to it.
        if (index >= kMaxEntries) continue;
        // An entry beyond the end takes its own index: the entries in
        // between are added black, as a new entry is, so that no colour
        // lands on another index.
        while (GetEntryCount() <= index) SetEntryColor(GetEntryCount(), 0);
        m_entries[index]->LoadRenderModes(child);
    }
}

void CIndexedColorScheme::SaveEntries(IChunkWriter* scheme) const
{
    for (const auto& entry : m_entries) {
        IChunkWriter* child = scheme->CreateChild("Entry");
        child->WriteInt("Idx", entry->GetIndex());
        entry->SaveRenderModes(child);
    }
}

// ---- references ----

void CColorSchemeEntryRef::Bind(const CColorScheme* scheme)
{
    // Without a scheme both colours become 0. If there is a scheme but it has no such entry, the
    // previous colours stay.
    if (!scheme) {
        m_colors[0] = m_colors[1] = 0;
        return;
    }
    if (const CColorSchemeEntry* entry = scheme->GetEntry(m_index)) {
        m_colors[0] = entry->GetScreenColor();
        m_colors[1] = entry->GetPrintColor();
    }
}

// The old colours belong to the old index, so they are cleared; the new ones arrive with the next
// Bind.
void CColorSchemeEntryRef::SetIndex(int index)
{
    m_index = index;
    m_colors[0] = m_colors[1] = 0;
}

// ---- free functions ----

const char* GetComponentColorName(int kind)
{
    if (kind < 0 || kind >= kComponentColorKindCount) return nullptr;
    return kKinds[kind].name;
}

// Fills an empty scheme or resets an existing one, since the setters look up each name first.
void AddDefaultComponentColors(CComponentColorScheme& scheme)
{
    for (int kind = 0; kind < kComponentColorKindCount; ++kind) {
        const KindRow& row = kKinds[kind];
        if (row.system)
            scheme.SetSysColorEntry(kind, row.name, row.captionId, row.screenValue, row.print);
        else
            scheme.SetRGBEntry(kind, row.name, row.captionId, static_cast<COLORREF>(row.screenValue), row.print);
    }
}

// The fixed count must be set before the trimming, which cuts down to it. Going up from 0, each
// SetEntryColor either overwrites entry i or appends exactly at i, so an empty scheme also ends
// with eight entries in order.
void SetDefaultChannelColors(CChannelColorScheme& scheme)
{
    scheme.SetFixedCount(8);
    scheme.RemoveExtraEntries();
    for (int i = 0; i < 8; ++i) scheme.SetEntryColor(i, kChannelDefaults[i]);
}

// Trims to the three fixed entries, then overwrites those and appends the other six defaults. The
// six can later be removed one by one with RemoveLastEntry, the first three cannot.
void SetDefaultRangeKeyColors(CRangeKeyColorScheme& scheme)
{
    scheme.SetFixedCount(3);
    scheme.RemoveExtraEntries();
    for (int i = 0; i < 9; ++i) scheme.SetEntryColor(i, kRangeKeyDefaults[i]);
}

// Picks black or white, whichever is further away by squared RGB distance. This comes down to the
// channel sum: up to 382 gives white, from 383 black. Grey 127 has 49152 towards white against
// 48387 and gets white; grey 128 gets black.
COLORREF GetContrastColor(COLORREF rgb)
{
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const int towardsWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    const int towardsBlack = r * r + g * g + b * b;
    return towardsWhite > towardsBlack ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void BindColorSchemeEntryRefs(const std::vector<CColorSchemeEntryRef*>& refs, const CColorScheme* scheme)
{
    for (CColorSchemeEntryRef* ref : refs) ref->Bind(scheme);
}

// Links the names used in saved schemes to Windows colour indices. Each index appears once, so
// name and index convert both ways without loss. Windows aliases such as COLOR_3DFACE are not
// listed and are not recognised. The table is static, so the returned span stays valid.
std::span<const SysColorRow> GetSysColorTable()
{
    static constexpr SysColorRow table[] = {
        {"COLOR_BTNFACE", 15, 6905},
        {"COLOR_BTNTEXT", 18, 6908},
        {"COLOR_BTNHIGHLIGHT", 20, 6910},
        {"COLOR_BTNSHADOW", 16, 6906},
        {"COLOR_3DDKSHADOW", 21, 6911},
        {"COLOR_3DLIGHT", 22, 6912},
        {"COLOR_ACTIVEBORDER", 10, 6900},
        {"COLOR_INACTIVEBORDER", 11, 6901},
        {"COLOR_WINDOWFRAME", 6, 6896},
        {"COLOR_WINDOW", 5, 6895},
        {"COLOR_WINDOWTEXT", 8, 6898},
        {"COLOR_ACTIVECAPTION", 2, 6892},
        {"COLOR_CAPTIONTEXT", 9, 6899},
        {"COLOR_INACTIVECAPTION", 3, 6893},
        {"COLOR_INACTIVECAPTIONTEXT", 19, 6909},
        {"COLOR_GRADIENTACTIVECAPTION", 27, 6916},
        {"COLOR_GRADIENTINACTIVECAPTION", 28, 6917},
        {"COLOR_MENU", 4, 6894},
        {"COLOR_MENUTEXT", 7, 6897},
        {"COLOR_MENUHILIGHT", 29, 6918},
        {"COLOR_MENUBAR", 30, 6919},
        {"COLOR_HIGHLIGHT", 13, 6903},
        {"COLOR_HIGHLIGHTTEXT", 14, 6904},
        {"COLOR_HOTLIGHT", 26, 6915},
        {"COLOR_INFOTEXT", 23, 6913},
        {"COLOR_INFOBK", 24, 6914},
        {"COLOR_BACKGROUND", 1, 6891},
        {"COLOR_APPWORKSPACE", 12, 6902},
        {"COLOR_SCROLLBAR", 0, 6890},
        {"COLOR_GRAYTEXT", 17, 6907},
    };
    return table;
}

// On failure the name is left untouched, and WriteSetting then omits the colour.
bool GetSysColorName(int index, std::string& name)
{
    for (const SysColorRow& row : GetSysColorTable()) {
        if (row.index == index) {
            name = row.name;
            return true;
        }
    }
    return false;
}

// The match is exact and case-sensitive. A null or unknown name returns false and leaves the index
// as it was.
bool GetSysColorIndex(const char* name, int& index)
{
    if (!name) return false;
    for (const SysColorRow& row : GetSysColorTable()) {
        if (std::strcmp(row.name, name) == 0) {
            index = row.index;
            return true;
        }
    }
    return false;
}
