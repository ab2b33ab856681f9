/*
 * Draws small symbols whose white and black bitmap pixels are replaced by colours from three
 * lookups. A table gives each symbol a bitmap and two colour sources; ColorOf resolves these and
 * CreateSymbolBitmap loads the recoloured bitmap. Draw keeps all symbols in an image list in
 * screen colours, while DrawTransparent builds a single bitmap in print colours on each call. The
 * lookups are borrowed: this object subscribes to them, and when one changes or is destroyed the
 * image list is dropped for the next Draw to rebuild.
 */
#include "analysis/symbols/FormulaSymbols.h"

#include "AnalysisStrings.h"
#include "core/ResourceModules.h"
#include "core/notifier/ObserverEvents.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace {

enum ColorSource { kWhite, kComponent, kChannel, kRangeKey };

struct SymbolColor {
    ColorSource source;
    int entry;             // channel or range-key entry
    const char* name;      // component colour
};

struct SymbolDef {
    int bitmap;
    SymbolColor white;     // what white becomes
    SymbolColor black;     // what black becomes
};

constexpr SymbolColor kWhiteColor{kWhite, 0, nullptr};
constexpr SymbolColor kBackground{kComponent, 0, "CptDataBackground"};
constexpr SymbolColor Channel(int entry) { return {kChannel, entry, nullptr}; }

// The position in this table is the index passed to the drawing methods, so the order must not
// change on its own. Rows may share a bitmap: IDB_SYMBOL_TRIANGLE_UP serves rows 0, 2 and 10 in
// different colours.
const SymbolDef kSymbols[CFormulaSymbols::kCount] = {
    {IDB_SYMBOL_TRIANGLE_UP, kBackground, kBackground},
    {IDB_SYMBOL_TRIANGLE_DOWN, kWhiteColor, Channel(4)},
    {IDB_SYMBOL_TRIANGLE_UP, kWhiteColor, Channel(0)},
    {IDB_SYMBOL_TIP_TO_TIP, kWhiteColor, Channel(2)},
    {IDB_SYMBOL_TRIANGLE_BARS, kWhiteColor, Channel(0)},
    {IDB_SYMBOL_DIAMOND, kWhiteColor, Channel(1)},
    {IDB_SYMBOL_LINE_LEFT, kWhiteColor, Channel(2)},
    {IDB_SYMBOL_LINE_RIGHT, kWhiteColor, Channel(2)},
    {IDB_SYMBOL_TRIANGLE_OUTLINE, kWhiteColor, Channel(2)},
    {IDB_SYMBOL_CROSS_BAR, kWhiteColor, Channel(5)},
    {IDB_SYMBOL_TRIANGLE_UP, kWhiteColor, Channel(2)},
    {IDB_SYMBOL_FRAMED_I_MAIN, {kComponent, 0, "CursorMain"}, kBackground},
    {IDB_SYMBOL_FRAMED_I_DATUM, {kComponent, 0, "CursorDatum"}, kBackground},
    {IDB_SYMBOL_FRAMED_TRIANGLE, {kComponent, 0, "CursorMain"}, kBackground},
    {IDB_SYMBOL_FRAMED_DIAMOND, Channel(1), kBackground},
    {IDB_SYMBOL_FRAMED_STROKE, Channel(5), kBackground},
    {IDB_SYMBOL_TRIANGLE_OUTLINE_KEY, kWhiteColor, {kRangeKey, 0, nullptr}},
};

constexpr COLORREF kWhiteRgb = RGB(255, 255, 255);

} // namespace

CFormulaSymbols* GetFormulaSymbols()
{
    // Lives for the process: the library's end frees what it holds.
    static CFormulaSymbols* symbols = new CFormulaSymbols;
    return symbols;
}

// The old lookups are unsubscribed before the members are replaced, so that no former scheme goes
// on notifying this object. Null is accepted for each of the three.
void CFormulaSymbols::SetColorSchemes(CColorLookup* component, CColorLookup* channel, CColorLookup* rangeKey)
{
    for (CColorLookup* old : {m_component, m_channel, m_rangeKey}) {
        if (old) old->Unsubscribe(this, 0);
    }
    m_component = component;
    m_channel = channel;
    m_rangeKey = rangeKey;
    for (CColorLookup* lookup : {m_component, m_channel, m_rangeKey}) {
        if (lookup) lookup->Subscribe(this, kNotifyColorsChanged | kNotifyDestroyed);
    }
    DropImages();
}

void CFormulaSymbols::ForgetColorSchemes(CColorLookup* component, CColorLookup* channel, CColorLookup* rangeKey)
{
    // Clears the schemes only if all three are still the ones given, so a caller that finishes
    // late cannot remove schemes set by another one since.
    if (m_component == component && m_channel == channel && m_rangeKey == rangeKey)
        SetColorSchemes(nullptr, nullptr, nullptr);
}

void CFormulaSymbols::Reset()
{
    SetColorSchemes(nullptr, nullptr, nullptr);
}

void CFormulaSymbols::DropImages()
{
    if (m_images) ImageList_Destroy(m_images);
    // Null is what tells Draw to build the list again.
    m_images = nullptr;
}

void CFormulaSymbols::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kColorSchemeTypeId) return;
    if (events & kNotifyDestroyed) {
        // One lookup may fill several roles, so all three pointers are compared. They are cleared
        // without unsubscribing because the subject is already being destroyed.
        for (CColorLookup** held : {&m_component, &m_channel, &m_rangeKey}) {
            if (*held && static_cast<ISubject*>(*held) == subject) *held = nullptr;
        }
    }
    if (events & (kNotifyDestroyed | kNotifyColorsChanged)) DropImages();
}

// name matters only for component colours and entry only for the two indexed sources. A missing
// lookup and one that does not know the colour are treated alike.
COLORREF CFormulaSymbols::ColorOf(int source, int entry, const char* name, bool print)
{
    CLookupColor color;
    bool found = false;
    switch (source) {
    case kComponent:
        found = m_component && m_component->GetNamedColor(name, color);
        break;
    case kChannel:
        found = m_channel && m_channel->GetIndexedColor(entry, color);
        break;
    case kRangeKey:
        found = m_rangeKey && m_rangeKey->GetIndexedColor(entry, color);
        break;
    default:
        return kWhiteRgb;
    }
    // Without colours the mark keeps its white-on-black look.
    if (!found) return source == kComponent ? kWhiteRgb : RGB(0, 0, 0);
    return print ? color.print : color.screen;
}

// The entries 4 and 0 match the black colours of rows 1 and 2 in kSymbols, so a change there needs
// the same change here.
COLORREF CFormulaSymbols::GetSymbolColor(int kind, bool print)
{
    if (kind == 1) return ColorOf(kChannel, 4, nullptr, print);
    if (kind == 2) return ColorOf(kChannel, 0, nullptr, print);
    return kWhiteRgb;
}

// The caller owns the returned bitmap. An index outside the table gives null.
HBITMAP CFormulaSymbols::CreateSymbolBitmap(int index, bool print)
{
    if (index < 0 || index >= kCount) return nullptr;
    const SymbolDef& symbol = kSymbols[index];
    COLORMAP map[2] = {
        {kWhiteRgb, ColorOf(symbol.white.source, symbol.white.entry, symbol.white.name, print)},
        {RGB(0, 0, 0), ColorOf(symbol.black.source, symbol.black.entry, symbol.black.name, print)},
    };
    HINSTANCE module = CResourceModules::Instance().FindResourceModule(MAKEINTRESOURCEW(symbol.bitmap), RT_BITMAP);
    return CreateMappedBitmap(module, symbol.bitmap, 0, map, 2);
}

void CFormulaSymbols::Draw(int index, HDC dc, int x, int y)
{
    // Index 0 draws nothing, yet its row is still added to the image list below so that list
    // positions match table indexes.
    if (index <= 0 || index >= kCount || !dc) return;
    if (!m_images) {
        m_images = ImageList_Create(kSize, kSize, ILC_COLOR32 | ILC_MASK, kCount, 10);
        if (!m_images) return;
        for (int i = 0; i < kCount; ++i) {
            const platform::Bitmap bitmap(CreateSymbolBitmap(i, false));
            // The image list copies the pixels, so the local bitmap can be freed at the end of
            // each round.
            ImageList_Add(m_images, bitmap, nullptr);
        }
    }
    ImageList_Draw(m_images, index, dc, x, y, ILD_NORMAL);
}

void CFormulaSymbols::DrawTransparent(int index, HDC dc, int x, int y)
{
    if (index <= 0 || index >= kCount || !dc) return;
    const platform::Bitmap bitmap(CreateSymbolBitmap(index, true));
    // The selection made below is declared last and so undone first, before the DC and the bitmap
    // are freed.
    platform::DC source;
    if (bitmap.IsNull() || !source.CreateCompatibleDC(dc)) return;
    // Every pixel of a symbol is a scheme colour, so the symbol is copied
    // whole: a key colour would make any scheme colour equal to it vanish.
    const platform::ScopedSelectObject selected(source, bitmap);
    BitBlt(dc, x, y, kSize, kSize, source, 0, 0, SRCCOPY);
}
