/*
 * Holds the colours of components, channels and range keys as entries with a screen and a print
 * setting. A scheme owns its entries, each entry can point back to its scheme, and the scheme is a
 * subject that others observe for changes. There are two families: component schemes find an entry
 * by kind or name, and an override scheme can refer to a base scheme; indexed schemes are numbered
 * lists that can grow past a fixed part. The base class gives the common frame for loading and
 * saving, and each family supplies the handling of its entries.
 */
#pragma once
// Colour schemes: every colour a component draws has a screen and a print
// setting, each a system colour, an RGB value or (print only) "as on the
// screen". Components hold references to entries by index and cache the
// resolved colours.
#include <windows.h>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CColorScheme;
class IControlSession;

// Bits of a colour setting's mode.
constexpr int kColorModeUseScreen = 1;
constexpr int kColorModeSystem = 2;
constexpr int kColorModeRGB = 4;

// kColorBandsChanged has the same value, so the number alone does not tell an observer which kind
// of subject changed.
constexpr DWORD kColorSchemeChanged = 0x100;

// One colour with its two settings. The class is abstract, and Clone lets a scheme copy an entry
// without knowing its exact type.
class CColorSchemeEntry {
public:
    CColorSchemeEntry() = default;
    CColorSchemeEntry(int index, int screenMode, int screenValue, int printMode, int printValue);
    virtual ~CColorSchemeEntry() = default;
    // A plain copy would carry the scheme pointer along and point to a scheme that does not own
    // it; Clone and CopyFrom take its place.
    CColorSchemeEntry(const CColorSchemeEntry&) = delete;
    CColorSchemeEntry& operator=(const CColorSchemeEntry&) = delete;

    virtual void CopyFrom(const CColorSchemeEntry& other);
    virtual void CopyScreenColorFrom(const CColorSchemeEntry& other);
    virtual void CopyPrintColorFrom(const CColorSchemeEntry& other);
    virtual std::unique_ptr<CColorSchemeEntry> Clone() const = 0;
    virtual bool ScreenColorDiffers(const CColorSchemeEntry& other) const;
    virtual bool PrintColorDiffers(const CColorSchemeEntry& other) const;

    int GetIndex() const { return m_index; }
    // Stores the pointer without any notice. The entry does not own the scheme, so the pointer
    // must be replaced before the scheme goes.
    void SetScheme(CColorScheme* scheme) { m_scheme = scheme; }
    CColorScheme* GetScheme() const { return m_scheme; }
    int GetScreenMode() const { return m_screenMode; }
    int GetScreenValue() const { return m_screenValue; }
    int GetPrintMode() const { return m_printMode; }
    int GetPrintValue() const { return m_printValue; }
    // These two answer a colour ready for drawing, while the getters above give mode and value as
    // stored.
    COLORREF GetScreenColor() const;
    COLORREF GetPrintColor() const;
    void SetScreenRGB(COLORREF rgb);
    void SetScreenSysColor(int index);
    void SetPrintRGB(COLORREF rgb);
    void SetPrintSysColor(int index);
    // Has no counterpart for the screen, whose setting is the one that print refers to.
    void SetPrintSameAsScreen();

    void LoadRenderModes(IChunkReader* entry);
    void SaveRenderModes(IChunkWriter* entry) const;

protected:
    // Mode and value are set as a pair, because the mode decides whether the value is read as a
    // system colour index or as an RGB colour.
    void SetScreen(int mode, int value);
    void SetPrint(int mode, int value);

private:
    CColorScheme* m_scheme = nullptr;   // not owned
    // Stays -1 in an entry that has not been given a place; there is no separate setter for it.
    int m_index = -1;
    int m_screenMode = 0;
    int m_screenValue = 0;
    // A new entry prints as on the screen until a print colour is set.
    int m_printMode = kColorModeUseScreen;
    int m_printValue = 0;
};

class CIndexedColorSchemeEntry : public CColorSchemeEntry {
public:
    CIndexedColorSchemeEntry(int index, COLORREF rgb);
};

class CChannelColorSchemeEntry : public CIndexedColorSchemeEntry {
public:
    // A blank entry with index -1 and colour 0, which is black as a COLORREF.
    CChannelColorSchemeEntry() : CIndexedColorSchemeEntry(-1, 0) {}
    CChannelColorSchemeEntry(int index, COLORREF rgb) : CIndexedColorSchemeEntry(index, rgb) {}
    std::unique_ptr<CColorSchemeEntry> Clone() const override;
};

class CRangeKeyColorSchemeEntry : public CIndexedColorSchemeEntry {
public:
    CRangeKeyColorSchemeEntry() : CIndexedColorSchemeEntry(-1, 0) {}
    CRangeKeyColorSchemeEntry(int index, COLORREF rgb) : CIndexedColorSchemeEntry(index, rgb) {}
    std::unique_ptr<CColorSchemeEntry> Clone() const override;
};

// Adds a name and a caption to the two settings, so that an entry can be found by text as well as
// by index.
class CComponentColorSchemeEntry : public CColorSchemeEntry {
public:
    CComponentColorSchemeEntry() = default;
    CComponentColorSchemeEntry(int kind, const char* name, int captionId, int screenMode, int screenValue,
                               int printMode, int printValue);
    // The parameter is of the base type, so the other entry may be one without name or caption.
    void CopyFrom(const CColorSchemeEntry& other) override;
    std::unique_ptr<CColorSchemeEntry> Clone() const override;
    const std::string& GetName() const { return m_name; }
    const tstring& GetCaption() const { return m_caption; }

private:
    tstring m_caption;
    std::string m_name;
};

// Owns its entries and its notifier, but only points to the session, which must outlive it or be
// replaced.
class CColorScheme : public CSubject {
public:
    explicit CColorScheme(IControlSession* session) : m_session(session) {}
    ~CColorScheme() override;
    CColorScheme(const CColorScheme&) = delete;
    CColorScheme& operator=(const CColorScheme&) = delete;

    int GetTypeId() override { return kColorSchemeTypeId; }
    INotifier* GetNotifier() override;

    virtual void CopyFrom(const CColorScheme& other) = 0;
    virtual std::unique_ptr<CColorScheme> Clone() const = 0;
    virtual bool IsDifferent(const CColorScheme& other) const;
    // Takes the entry; answers it, or null when the scheme had no place for
    // it and dropped it.
    virtual CColorSchemeEntry* AddEntry(std::unique_ptr<CColorSchemeEntry> entry);
    // The entry of that index, or null when there is none.
    virtual CColorSchemeEntry* GetEntry(int index) const;
    // Names the chunk for storage, so changing a name would cut off schemes already saved under
    // it.
    virtual const char* GetChunkName() const = 0;
    // The default accepts any chunk without looking at it; a scheme type that has to check one
    // overrides this.
    virtual bool CanLoad(IChunkReader*) { return true; }
    virtual void SaveAttributes(IChunkWriter*) const {}
    // Must read what SaveEntries writes, so a change to one of the two needs the matching change
    // in the other.
    virtual void LoadEntries(IChunkReader* scheme) = 0;
    virtual void SaveEntries(IChunkWriter* scheme) const = 0;

    IControlSession* GetSession() const { return m_session; }
    // Counts slots, null ones included, so the number can be higher than that of the entries
    // present.
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Callers that walk the list must test each pointer, as a slot may be null.
    const std::vector<std::unique_ptr<CColorSchemeEntry>>& GetEntries() const { return m_entries; }
    void OnEntryChanged(CColorSchemeEntry* entry);
    void AddCopiesOf(const CColorScheme& other);
    void DeleteEntries();
    // Not virtual, like Save: scheme types vary the stored form through the virtual chunk and
    // entry methods above.
    void Load(IChunkReader* parent);
    void Save(IChunkWriter* parent) const;
    // Announces a change of colours or entries.
    void Announce();

protected:
    // Protected, so that a scheme keeps its session unless its class offers a setter, as the
    // override scheme does.
    void SetSessionPointer(IControlSession* session) { m_session = session; }
    std::vector<std::unique_ptr<CColorSchemeEntry>> m_entries;   // may hold null slots

private:
    INotifier* m_notifier = nullptr;   // owned
    IControlSession* m_session;        // not owned
};

class CComponentColorScheme : public CColorScheme {
public:
    using CColorScheme::CColorScheme;
    void CopyFrom(const CColorScheme& other) override;
    std::unique_ptr<CColorScheme> Clone() const override;
    const char* GetChunkName() const override { return "ComponentColorScheme"; }
    void LoadEntries(IChunkReader* scheme) override;
    void SaveEntries(IChunkWriter* scheme) const override;
    virtual CComponentColorSchemeEntry* FindEntry(const char* name) const;
    // The screen colour is a system colour index, so it can follow the user's settings, while the
    // print colour is a fixed RGB value.
    CColorSchemeEntry* SetSysColorEntry(int kind, const char* name, int captionId, int sysColor, COLORREF printRgb);
    CColorSchemeEntry* SetRGBEntry(int kind, const char* name, int captionId, COLORREF screenRgb, COLORREF printRgb);
};

// Keeps entries in numbered slots, where an empty slot is null, and can refer to another scheme as
// its base.
class CComponentOverrideColorScheme : public CComponentColorScheme {
public:
    // The slot count limits which indexes the scheme can take, since AddEntry drops an entry that
    // has no slot.
    CComponentOverrideColorScheme(IControlSession* session, int slotCount);
    void CopyFrom(const CColorScheme& other) override;
    std::unique_ptr<CColorScheme> Clone() const override;
    // Takes the entry into the slot of its index; drops an entry with none.
    CColorSchemeEntry* AddEntry(std::unique_ptr<CColorSchemeEntry> entry) override;
    CColorSchemeEntry* GetEntry(int index) const override;
    CComponentColorSchemeEntry* FindEntry(const char* name) const override;
    // A plain pointer, null until set here; the base must outlive this scheme or be replaced
    // first.
    void SetBaseScheme(CColorScheme* base) { m_base = base; }
    CColorScheme* GetBaseScheme() const { return m_base; }
    void SetSession(IControlSession* session) { SetSessionPointer(session); }

private:
    CColorScheme* m_base = nullptr;   // not owned
};

// A numbered list of colours whose first entries are fixed and whose later ones can be removed
// again.
class CIndexedColorScheme : public CColorScheme {
public:
    // Files may name entries far past the defaults; more than this are not
    // taken from a file.
    static constexpr int kMaxEntries = 256;

    using CColorScheme::CColorScheme;
    bool IsDifferent(const CColorScheme& other) const override;
    void CopyFrom(const CColorScheme& other) override;
    // The entry at index modulo the count: any index selects an entry.
    CColorSchemeEntry* GetEntry(int index) const override;
    void LoadEntries(IChunkReader* scheme) override;
    void SaveEntries(IChunkWriter* scheme) const override;
    // Lets the code of this class make entries without knowing which derived type the scheme
    // holds.
    virtual std::unique_ptr<CColorSchemeEntry> CreateEntry(int index, COLORREF rgb) const = 0;

    // Only stores the number; no entry is added or removed.
    void SetFixedCount(int count) { m_fixedCount = count; }
    int GetFixedCount() const { return m_fixedCount; }
    CColorSchemeEntry* SetEntryColor(int index, COLORREF rgb);
    // Hands the last entry back, out of the scheme; null when only fixed
    // entries are left.
    std::unique_ptr<CColorSchemeEntry> RemoveLastEntry();
    void RemoveExtraEntries();

protected:
    // TScheme is the calling class itself and must have a constructor that takes just the session.
    template <class TScheme>
    std::unique_ptr<CColorScheme> CloneAs() const
    {
        auto copy = std::make_unique<TScheme>(GetSession());
        // Copied separately, because AddCopiesOf takes the base type, which has no fixed count.
        copy->SetFixedCount(m_fixedCount);
        copy->AddCopiesOf(*this);
        return copy;
    }

private:
    // With the default of 1, RemoveLastEntry leaves at least the first entry in place.
    int m_fixedCount = 1;
};

// GetChannelSchemeColor looks up a channel's colour index here. As the index wraps round, with 8
// entries index 10 gives entry 10 mod 8 = 2, so channels past the end repeat colours.
class CChannelColorScheme : public CIndexedColorScheme {
public:
    using CIndexedColorScheme::CIndexedColorScheme;
    std::unique_ptr<CColorScheme> Clone() const override { return CloneAs<CChannelColorScheme>(); }
    const char* GetChunkName() const override { return "ChannelColorScheme"; }
    std::unique_ptr<CColorSchemeEntry> CreateEntry(int index, COLORREF rgb) const override
    {
        return std::make_unique<CChannelColorSchemeEntry>(index, rgb);
    }
};

// Has the same workings as the channel scheme, but a type of its own, by which
// CRangeKeyColorSchemeCtrl tells the schemes it accepts.
class CRangeKeyColorScheme : public CIndexedColorScheme {
public:
    using CIndexedColorScheme::CIndexedColorScheme;
    std::unique_ptr<CColorScheme> Clone() const override { return CloneAs<CRangeKeyColorScheme>(); }
    const char* GetChunkName() const override { return "RangeKeyColorScheme"; }
    std::unique_ptr<CColorSchemeEntry> CreateEntry(int index, COLORREF rgb) const override
    {
        return std::make_unique<CRangeKeyColorSchemeEntry>(index, rgb);
    }
};

// A component's hold on one colour: the entry index and the resolved screen
// (0) and print (1) colours.
class CColorSchemeEntryRef {
public:
    explicit CColorSchemeEntryRef(int index) : m_index(index) {}
    virtual ~CColorSchemeEntryRef() = default;
    // The class has no member that keeps the scheme, so the colours held here go stale when the
    // scheme changes, until they are bound or set again.
    virtual void Bind(const CColorScheme* scheme);
    virtual void SetIndex(int index);
    int GetIndex() const { return m_index; }
    // Any output other than 0 counts as print, so the array index stays within 0 and 1.
    void SetCachedColor(int output, COLORREF color) { m_colors[output ? 1 : 0] = color; }
    COLORREF GetColor(int output) const { return m_colors[output ? 1 : 0]; }

private:
    int m_index;
    // Both colours are black until the first binding or SetCachedColor.
    COLORREF m_colors[2] = {0, 0};
};

// The component colour kinds.
enum ComponentColorKind : int {
    // The values run on from 0 without a gap, so a kind put in the middle renumbers those after
    // it.
    kCptFrame = 0,
    kCptBackground,
    kCptForeground,
    kCptForeground2,
    kCptFocusRect,
    kCptDataBackground,
    kCptDataForeground,
    kCptDataForeground2,
    kCptDataRangeBackground,
    kCptDataGrid,
    kCptDataHeadingBackground,
    kCptDataHeadingForeground,
    kCptDataHighlightBackground,
    kCptDataHighlightForeground,
    kChnlegBackground,
    kCursorMain,
    kCursorDatum,
    kCursorZoom,
    kRangeMark,
    kAnnotationMark,
    // Comes to 20, one more than kAnnotationMark at 19; it has to stay last to remain the count.
    kComponentColorKindCount
};

// Null for a kind outside 0..19.
const char* GetComponentColorName(int kind);
void AddDefaultComponentColors(CComponentColorScheme& scheme);
void SetDefaultChannelColors(CChannelColorScheme& scheme);
void SetDefaultRangeKeyColors(CRangeKeyColorScheme& scheme);
COLORREF GetContrastColor(COLORREF rgb);
void BindColorSchemeEntryRefs(const std::vector<CColorSchemeEntryRef*>& refs, const CColorScheme* scheme);
bool GetSysColorName(int index, std::string& name);
bool GetSysColorIndex(const char* name, int& index);
// The table of system colours a setting may name, in the editors' order.
struct SysColorRow {
    const char* name;
    int index;
    int captionId;
};
// Answers a view of the rows, not a copy, and the caller cannot change them through it.
std::span<const SysColorRow> GetSysColorTable();
