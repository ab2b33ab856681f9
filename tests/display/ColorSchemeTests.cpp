/*
 * Checks the colour schemes for components, channels and range keys: their defaults, lookup by
 * index, comparison, removal of entries and storage in chunks. An entry holds a mode and a value
 * for the screen and for print, and a colour is resolved from them when it is asked for. Loading
 * works on top of the defaults, so what a stream leaves out keeps its default setting. References
 * copy the resolved colours out of a scheme when they are bound to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "DefaultSchemes.h"
#include "display/colors/ColorScheme.h"

namespace {

// Writes the scheme into a blob "UserPrefs" chunk and reads it into another.
template <class TScheme>
void RoundTrip(const TScheme& from, TScheme& to)
{
    // The steps depend on their order: releasing the writer ends the writing, Rewind returns to
    // the start, and only then is a reader set on the stream. The stream has to outlive both.
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("UserPrefs", stream);
    from.Save(writer);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    to.Load(reader);
    reader->Release();
}

} // namespace

TEST(ColorSchemeTest, DefaultsHoldTheKindTableAndColourLists)
{
    DefaultSchemes schemes;
    ASSERT_EQ(20, schemes.components.GetEntryCount());
    struct Row {
        int kind;
        const char* name;
        // What screenValue means depends on the mode: a system colour index such as COLOR_BTNFACE,
        // or the RGB value itself. The comparison is therefore on the raw setting and does not
        // depend on the colours of the machine.
        int screenMode, screenValue;
        COLORREF print;
    };
    const Row rows[] = {
        {0, "CptFrame", kColorModeSystem, COLOR_BTNFACE, RGB(0, 0, 0)},
        {4, "CptFocusRect", kColorModeSystem, COLOR_ACTIVECAPTION, RGB(255, 255, 255)},
        {8, "CptDataRangeBackground", kColorModeRGB, static_cast<int>(RGB(240, 240, 240)), RGB(240, 240, 240)},
        {15, "CursorMain", kColorModeRGB, static_cast<int>(RGB(0, 0, 200)), RGB(0, 0, 200)},
        {19, "AnnotationMark", kColorModeSystem, COLOR_INACTIVECAPTION, RGB(0, 0, 0)},
    };
    for (const Row& row : rows) {
        CColorSchemeEntry* entry = schemes.components.GetEntry(row.kind);
        ASSERT_NE(nullptr, entry) << row.name;
        EXPECT_STREQ(row.name, GetComponentColorName(row.kind));
        EXPECT_EQ(row.screenMode, entry->GetScreenMode()) << row.name;
        EXPECT_EQ(row.screenValue, entry->GetScreenValue()) << row.name;
        EXPECT_EQ(row.print, entry->GetPrintColor()) << row.name;
    }
    EXPECT_EQ(L"Component frame", static_cast<CComponentColorSchemeEntry*>(schemes.components.GetEntry(0))->GetCaption());
    EXPECT_EQ(8, schemes.channels.GetEntryCount());
    EXPECT_EQ(8, schemes.channels.GetFixedCount());
    // Only the first three range-key entries are fixed; the other six can be removed. In the
    // channel scheme the eight defaults are all fixed.
    EXPECT_EQ(9, schemes.rangeKeys.GetEntryCount());
    EXPECT_EQ(3, schemes.rangeKeys.GetFixedCount());
    EXPECT_EQ(RGB(255, 144, 0), schemes.channels.GetEntry(1)->GetScreenColor());
    EXPECT_EQ(RGB(255, 144, 0), schemes.rangeKeys.GetEntry(8)->GetPrintColor());
}

TEST(ColorSchemeTest, IndexedSchemesWrapAroundAndComponentIndexesAreBounded)
{
    DefaultSchemes schemes;
    struct Case {
        const CColorScheme* scheme;
        int index;
        int expected;
    };
    // The expected entries are those of an unsigned 32-bit remainder. 10 modulo 8 is 2 and 9
    // modulo 9 is 0; -1 counts as 4294967295, which leaves 7 when divided by 8 and 3 when divided
    // by 9. So -1 reaches the last entry of the channels but not of the range keys.
    const Case cases[] = {{&schemes.channels, 10, 2}, {&schemes.channels, -1, 7}, {&schemes.rangeKeys, -1, 3},
                          {&schemes.rangeKeys, 9, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.scheme->GetEntry(c.index)->GetIndex()) << c.index;
    EXPECT_EQ(nullptr, schemes.components.GetEntry(20));
    EXPECT_EQ(nullptr, schemes.components.GetEntry(-1));
}

TEST(ColorSchemeTest, EntriesResolveSystemRgbAndSameAsScreenSettings)
{
    CChannelColorSchemeEntry fresh;
    EXPECT_EQ(RGB(0, 0, 0), fresh.GetScreenColor());
    CComponentColorSchemeEntry unset;
    EXPECT_EQ(0u, unset.GetScreenColor());
    EXPECT_EQ(0u, unset.GetPrintColor());

    // Print mode UseScreen stores no colour of its own; the print colour is whatever the screen
    // setting resolves to, here the system's button face.
    CComponentColorSchemeEntry face(0, "CptFrame", 6877, kColorModeSystem, COLOR_BTNFACE, kColorModeUseScreen, 0);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), face.GetPrintColor());
    face.SetPrintRGB(RGB(1, 2, 3));
    EXPECT_EQ(kColorModeRGB, face.GetPrintMode());
    face.SetPrintSameAsScreen();
    EXPECT_EQ(kColorModeUseScreen, face.GetPrintMode());
    // The switch from white to black contrast lies between the greys 127 and 128, so these two pin
    // the threshold from both sides.
    EXPECT_EQ(GetContrastColor(RGB(128, 128, 128)), RGB(0, 0, 0));
    EXPECT_EQ(GetContrastColor(RGB(127, 127, 127)), RGB(255, 255, 255));
}

TEST(ColorSchemeTest, DifferencesCompareRawSettings)
{
    DefaultSchemes schemes;
    std::unique_ptr<CColorScheme> clone = schemes.channels.Clone();
    CColorSchemeEntry* entry = schemes.channels.GetEntry(0);
    // Setting the value an entry already has leaves its raw setting equal, so the scheme does not
    // count as changed.
    entry->SetScreenRGB(RGB(255, 0, 0));   // the colour it has
    EXPECT_FALSE(schemes.channels.IsDifferent(*clone));
    // Here the mode changes too, and that makes a difference whatever colour the system index
    // stands for at the moment.
    entry->SetScreenSysColor(COLOR_BTNFACE);
    EXPECT_TRUE(schemes.channels.IsDifferent(*clone));
    schemes.channels.CopyFrom(*clone);
    EXPECT_FALSE(schemes.channels.IsDifferent(*clone));
    // The clone owns its entries: a change in it must not show up in the source, and so the two
    // now differ.
    static_cast<CIndexedColorScheme*>(clone.get())->SetEntryColor(3, RGB(1, 1, 1));
    EXPECT_TRUE(schemes.channels.IsDifferent(*clone));
    CRangeKeyColorScheme otherFixed(nullptr);
    otherFixed.AddCopiesOf(schemes.channels);
    // The entries are copies of the channel entries, so the fixed count, 3 against 8, is enough to
    // make the schemes differ.
    otherFixed.SetFixedCount(3);
    EXPECT_TRUE(schemes.channels.IsDifferent(otherFixed));
}

TEST(ColorSchemeTest, RemovingEntriesNeverGoesBelowTheFixedCount)
{
    DefaultSchemes schemes;
    const std::unique_ptr<CColorSchemeEntry> last = schemes.rangeKeys.RemoveLastEntry();
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(8, last->GetIndex());
    // The removed entry belongs to the caller now and no longer points back at the scheme.
    EXPECT_EQ(nullptr, last->GetScheme());
    EXPECT_EQ(8, schemes.rangeKeys.GetEntryCount());
    schemes.rangeKeys.RemoveExtraEntries();
    EXPECT_EQ(3, schemes.rangeKeys.GetEntryCount());
    // Three entries are left and all are fixed, so a further removal returns null and changes
    // nothing.
    EXPECT_EQ(nullptr, schemes.rangeKeys.RemoveLastEntry());
    EXPECT_EQ(3, schemes.rangeKeys.GetEntryCount());
    // An index past the end appends one entry at the next free place and does not fill a gap: 40
    // becomes 3.
    CColorSchemeEntry* appended = schemes.rangeKeys.SetEntryColor(40, RGB(9, 9, 9));
    EXPECT_EQ(3, appended->GetIndex());
}

// An override scheme keeps one slot per kind: an entry for a kind beyond
// them is dropped, and nothing answers it.
TEST(ColorSchemeTest, OverrideSchemeTakesEntriesOnlyIntoItsSlots)
{
    // Two slots serve the kinds 0 and 1. kCptFrame is kind 0 and fits; kCursorMain is kind 15 and
    // has no slot, so null comes back in place of an entry.
    CComponentOverrideColorScheme overrides(nullptr, 2);
    CColorSchemeEntry* frame = overrides.SetRGBEntry(kCptFrame, "CptFrame", 0, RGB(1, 2, 3), RGB(1, 2, 3));
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame, overrides.GetEntry(kCptFrame));
    EXPECT_EQ(&overrides, frame->GetScheme());
    EXPECT_EQ(nullptr, overrides.SetRGBEntry(kCursorMain, "CursorMain", 0, RGB(4, 5, 6), RGB(4, 5, 6)));
    EXPECT_EQ(nullptr, overrides.FindEntry("CursorMain"));
    // The count is that of the slots, although only one of them has been filled.
    EXPECT_EQ(2, overrides.GetEntryCount());
}

TEST(ColorSchemeTest, SchemesRoundTripThroughChunks)
{
    DefaultSchemes saved;
    // The three changes cover the different settings to be stored: a plain RGB value, print same
    // as screen, and a system colour.
    saved.components.GetEntry(kCursorMain)->SetScreenRGB(RGB(1, 2, 3));
    saved.components.GetEntry(kCptFrame)->SetPrintSameAsScreen();
    saved.components.GetEntry(kCptBackground)->SetScreenSysColor(COLOR_WINDOW);
    // Index 8 goes before 9 because new entries are appended one at a time behind the eight
    // defaults.
    saved.channels.SetEntryColor(8, RGB(10, 20, 30));
    saved.channels.SetEntryColor(9, RGB(40, 50, 60));

    DefaultSchemes loaded;
    RoundTrip(saved.components, loaded.components);
    RoundTrip(saved.channels, loaded.channels);
    EXPECT_FALSE(loaded.components.IsDifferent(saved.components));
    EXPECT_EQ(10, loaded.channels.GetEntryCount());
    EXPECT_EQ(RGB(40, 50, 60), loaded.channels.GetEntry(9)->GetScreenColor());
    EXPECT_FALSE(loaded.channels.IsDifferent(saved.channels));
}

TEST(ColorSchemeTest, LoadingIsLenientAndChangesOnlyWhatTheFileNames)
{
    // A component scheme that lists only CursorMain, an unknown name, a
    // SysColor setting with an unknown name but a valid RGB, and a print
    // setting in lower case; a range-key scheme with entries 0 and 1.
    CMemBlobStream stream;
    {
        auto* root = new CMemBlobChunkWriter("UserPrefs", stream);
        IChunkWriter* components = root->CreateChild("ComponentColorScheme");
        IChunkWriter* cursor = components->CreateChild("Entry");
        cursor->WriteStringA("Name", "CursorMain");
        IChunkWriter* screen = cursor->CreateChild("RenderMode");
        screen->WriteStringW("Mode", L"SCREEN");
        screen->WriteColor("RGB", RGB(7, 8, 9));
        IChunkWriter* print = cursor->CreateChild("RenderMode");
        print->WriteStringW("Mode", L"print");
        print->WriteBool("UseScreen", true);
        IChunkWriter* frame = components->CreateChild("Entry");
        frame->WriteStringA("Name", "CptFrame");
        // The unknown system colour name invalidates the whole setting: the RGB value beside it is
        // not used as a substitute, and the frame keeps its default system colour.
        IChunkWriter* bad = frame->CreateChild("RenderMode");
        bad->WriteStringW("Mode", L"SCREEN");
        bad->WriteBool("SysColor", true);
        bad->WriteStringA("Name", "COLOR_NOSUCH");
        bad->WriteColor("RGB", RGB(1, 1, 1));
        components->CreateChild("Entry")->WriteStringA("Name", "NoSuchKind");
        IChunkWriter* keys = root->CreateChild("RangeKeyColorScheme");
        for (int i = 0; i < 2; ++i) {
            IChunkWriter* entry = keys->CreateChild("Entry");
            entry->WriteInt("Idx", i);
            IChunkWriter* mode = entry->CreateChild("RenderMode");
            mode->WriteStringW("Mode", L"SCREEN");
            mode->WriteColor("RGB", RGB(100 + i, 0, 0));
        }
        root->Release();
    }
    DefaultSchemes schemes;
    // An untouched set of defaults, against which the kinds that the stream does not change are
    // compared.
    DefaultSchemes reference;
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    schemes.components.Load(reader);
    schemes.rangeKeys.Load(reader);
    reader->Release();

    EXPECT_EQ(RGB(7, 8, 9), schemes.components.GetEntry(kCursorMain)->GetScreenColor());
    EXPECT_EQ(kColorModeUseScreen, schemes.components.GetEntry(kCursorMain)->GetPrintMode());
    EXPECT_EQ(kColorModeSystem, schemes.components.GetEntry(kCptFrame)->GetScreenMode());
    for (int kind = 0; kind < kComponentColorKindCount; ++kind) {
        if (kind == kCursorMain) continue;
        EXPECT_FALSE(schemes.components.GetEntry(kind)->ScreenColorDiffers(*reference.components.GetEntry(kind)));
    }
    // The stream lists two entries. The scheme drops from nine to its fixed count of three, not to
    // two, and entry 2 keeps its default colour.
    ASSERT_EQ(3, schemes.rangeKeys.GetEntryCount());
    EXPECT_EQ(RGB(100, 0, 0), schemes.rangeKeys.GetEntry(0)->GetScreenColor());
    EXPECT_EQ(RGB(101, 0, 0), schemes.rangeKeys.GetEntry(1)->GetScreenColor());
    EXPECT_EQ(RGB(0, 174, 0), schemes.rangeKeys.GetEntry(2)->GetScreenColor());
}

// An entry is loaded at its own index, whatever indexes the file skips;
// indexes past the largest scheme are not read.
TEST(ColorSchemeTest, IndexedEntriesLoadAtTheirOwnIndex)
{
    CMemBlobStream stream;
    {
        auto* root = new CMemBlobChunkWriter("UserPrefs", stream);
        IChunkWriter* scheme = root->CreateChild("ChannelColorScheme");
        // The gap from 8 to 19 and the far index 100000 are the cases of interest. The colour
        // takes index modulo 256 because a channel of RGB holds one byte.
        for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 20, 100000}) {
            IChunkWriter* entry = scheme->CreateChild("Entry");
            entry->WriteInt("Idx", index);
            IChunkWriter* mode = entry->CreateChild("RenderMode");
            mode->WriteStringW("Mode", L"SCREEN");
            mode->WriteColor("RGB", RGB(index % 256, 1, 2));
        }
        root->Release();
    }
    DefaultSchemes schemes;
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    schemes.channels.Load(reader);
    reader->Release();
    ASSERT_EQ(21, schemes.channels.GetEntryCount());
    for (int index = 0; index < 21; ++index) {
        // Index 20 makes the scheme grow to 21 entries, and the skipped ones from 8 to 19 are
        // filled in black. Index 100000 adds nothing.
        const COLORREF expected = index < 8 || index == 20 ? RGB(index, 1, 2) : RGB(0, 0, 0);
        EXPECT_EQ(expected, schemes.channels.GetEntry(index)->GetScreenColor()) << index;
        EXPECT_EQ(index, schemes.channels.GetEntry(index)->GetIndex());
    }
}

TEST(ColorSchemeTest, ReferencesCacheScreenAndPrintColours)
{
    DefaultSchemes schemes;
    CColorSchemeEntryRef cursor(kCursorMain);
    // Until it is bound, a reference answers 0. Afterwards GetColor(0) gives the screen colour and
    // GetColor(1) the print colour.
    EXPECT_EQ(0u, cursor.GetColor(0));
    cursor.Bind(&schemes.components);
    EXPECT_EQ(RGB(0, 0, 200), cursor.GetColor(0));
    EXPECT_EQ(RGB(0, 0, 200), cursor.GetColor(1));
    CColorSchemeEntryRef frame(kCptFrame);
    frame.Bind(&schemes.components);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), frame.GetColor(0));
    EXPECT_EQ(RGB(0, 0, 0), frame.GetColor(1));
    // A new index drops the colours cached for the old one, and kind 99 has no entry to replace
    // them.
    frame.SetIndex(99);
    EXPECT_EQ(0u, frame.GetColor(0));
    frame.SetCachedColor(1, RGB(5, 5, 5));
    frame.Bind(&schemes.components);   // no entry 99: colours stay
    EXPECT_EQ(RGB(5, 5, 5), frame.GetColor(1));
    // Unlike a scheme without a matching entry, a null scheme clears the cached colours.
    cursor.Bind(nullptr);
    EXPECT_EQ(0u, cursor.GetColor(0));
}
