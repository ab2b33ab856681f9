// A dock window's placement state: its packed ordering value, the keys it
// writes in order for each placement, and what a saved layout gives back,
// damaged ones included.

#include <windows.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "frame/docking/VxlDockState.h"

namespace {

// Records the keys in the order they are written.
class KeyRecorder : public CChunkWriter {
public:
    // All four overrides drop the value, so what a test compares is the names, their order and any
    // key too many or too few.
    void WriteFloat(const char* key, float) override { keys.push_back(key); }
    void WriteColor(const char* key, COLORREF) override { keys.push_back(key); }
    void WriteRect(const char* key, const RECT&) override { keys.push_back(key); }
    void WriteInt(const char* key, int) override { keys.push_back(key); }
    std::vector<std::string> keys;
};

// Writes a chunk with the given body and reads it back into state.
template <class Fill>
CVxlDockState LoadFrom(Fill fill, CVxlDockState state = {})
{
    // state comes in by value: the caller's object stays as it was, and a field that Load does not
    // touch keeps what the caller put in it, or its default when none was passed.
    CMemBlobStream stream;
    {
        // The root writer is given up through Release, not delete, and that must come before
        // Rewind so that the reader starts on a finished chunk.
        auto* root = new CMemBlobChunkWriterRoot(stream);
        fill(*root);
        root->Release();
    }
    stream.Rewind();
    CMemBlobChunkReader reader(stream);
    EXPECT_TRUE(reader.IsValid());
    // Load is expected to succeed for every body used here, damaged ones too: bad values are
    // repaired, not reported as a failure.
    EXPECT_TRUE(state.Load(&reader));
    return state;
}

CVxlDockState RoundTrip(const CVxlDockState& saved)
{
    // The result is loaded into a default state, so a field that Save leaves out comes back as its
    // default and not as the saved object's value.
    return LoadFrom([&](IChunkWriter& writer) { saved.Save(&writer); });
}

RECT PrimaryWork()
{
    // Zeroed first, so a failed call gives an empty rectangle and not stray numbers.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

} // namespace

TEST(DockState, PackedStateOrdersByEdgeRowAndPosition)
{
    // The top two bits hold 3 minus the edge code, the next 14 the row, and the low 16 the offset
    // times 65535, cut to a whole number. Left, row 2, offset 0.5: 3 - 3 = 0, then 0x0002, then
    // 32767.5 cut to 0x7FFF. Right with row 0x3FFF fills all 14 row bits: 0x8000 + 0x3FFF =
    // 0xBFFF. Code 7 counts as 7 & 3 = 3, the same as left.
    const struct {
        int side, index;
        float offset;
        DWORD packed;
    } cases[] = {
        {3, 2, 0.5f, 0x00027FFF},   // left
        {0, 0, 1.0f, 0xC000FFFF},   // bottom
        {2, 1, 0.0f, 0x40010000},   // top
        {1, 0x3FFF, 0.25f, 0xBFFF3FFF},
        {7, 0, 0.5f, 0x00007FFF},   // further bits of the edge code are kept out
    };
    for (const auto& c : cases) {
        CVxlDockState state;
        state.dockSide = c.side;
        state.dockIndex = c.index;
        state.dockOffset = c.offset;
        EXPECT_EQ(state.GetPackedDockState(), c.packed) << "side " << c.side;
    }
}

TEST(DockState, KeysWrittenForEachPlacement)
{
    using Keys = std::vector<std::string>;
    const Keys docked = {"Visible", "IsDocked", "IsPinned", "DockOffset", "DockSide", "DockIndex"};
    // keys is a copy, so docked stays the common beginning for every row of the table.
    auto plus = [](Keys keys, std::initializer_list<const char*> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // The edge picks the size key: left and right store Width, top and bottom store Height.
    // Transparency belongs to floating windows only, which is why the bottom edge row sets it to 1
    // and still expects no such key. An opaque floating window leaves it out as well, and the mode
    // decides whether an alpha or a colour key follows.
    const struct {
        const char* what;
        int isDocked, side, transparency;
        Keys keys;
    } cases[] = {
        {"new window, left edge", 1, 3, 0, plus(docked, {"Width"})},
        {"top edge", 1, 2, 0, plus(docked, {"Height"})},
        {"bottom edge", 1, 0, 1, plus(docked, {"Height"})},
        {"right edge", 1, 1, 0, plus(docked, {"Width"})},
        {"floating, opaque", 0, 3, 0, {"Visible", "IsDocked", "Position"}},
        {"floating, alpha", 0, 3, 1, {"Visible", "IsDocked", "Position", "Transparency", "TransparencyAlpha"}},
        {"floating, colour key", 0, 3, 2,
         {"Visible", "IsDocked", "Position", "Transparency", "TransparencyColorKey"}},
    };
    for (const auto& c : cases) {
        CVxlDockState state;
        state.isDocked = c.isDocked;
        state.dockSide = c.side;
        state.transparency = c.transparency;
        KeyRecorder recorder;
        state.Save(&recorder);
        EXPECT_EQ(recorder.keys, c.keys) << c.what;
    }
}

TEST(DockState, DefaultsAndPlacementsRoundTrip)
{
    const CVxlDockState fresh = RoundTrip(CVxlDockState{});
    EXPECT_EQ(fresh.visible, 0);
    EXPECT_EQ(fresh.isDocked, 1);
    EXPECT_EQ(fresh.isPinned, 0);
    EXPECT_FLOAT_EQ(fresh.dockOffset, 0.5f);
    EXPECT_EQ(fresh.dockSide, 3);
    EXPECT_EQ(fresh.dockIndex, 0);
    EXPECT_EQ(fresh.width, 220);

    CVxlDockState pinned;
    pinned.visible = 1;
    pinned.isPinned = 1;
    pinned.dockSide = CVxlDockState::kSideTop;
    pinned.dockIndex = 2;
    pinned.dockOffset = 0.25f;
    pinned.height = 140;
    pinned.width = 300;   // not saved at the top edge
    const CVxlDockState back = RoundTrip(pinned);
    EXPECT_EQ(back.visible, 1);
    EXPECT_EQ(back.isPinned, 1);
    EXPECT_EQ(back.dockSide, 2);
    EXPECT_EQ(back.dockIndex, 2);
    EXPECT_FLOAT_EQ(back.dockOffset, 0.25f);
    EXPECT_EQ(back.height, 140);
    // 300 was never written, so this is the default of the state that RoundTrip loads into.
    EXPECT_EQ(back.width, 220);

    const RECT work = PrimaryWork();
    CVxlDockState floating;
    floating.isDocked = 0;
    floating.visible = 1;
    // Placed relative to the work area, 300 by 200 pixels, because Load moves a rectangle that
    // lies off the screen; fixed coordinates could come back changed on another desktop layout.
    floating.position = RECT{work.left + 50, work.top + 40, work.left + 350, work.top + 240};
    floating.transparency = CVxlDockState::kTransparencyColorKey;
    floating.transparencyValue = RGB(255, 0, 255);
    const CVxlDockState again = RoundTrip(floating);
    EXPECT_EQ(again.isDocked, 0);
    EXPECT_TRUE(::EqualRect(&again.position, &floating.position));
    EXPECT_EQ(again.transparency, 2);
    // RGB gives an unsigned COLORREF; 0x00FF00FF fits an int, so the cast loses nothing.
    EXPECT_EQ(again.transparencyValue, static_cast<int>(RGB(255, 0, 255)));
}

TEST(DockState, LoadingReadsOnlyTheKeysOfThePlacement)
{
    // A docked chunk that also carries floating keys, and the reverse: the
    // keys of the other placement leave their fields alone.
    CVxlDockState start;
    // A left of 10 can be told from the 500 in the chunk, which shows whether Position was read.
    start.position = RECT{10, 10, 230, 170};
    const CVxlDockState docked = LoadFrom(
        [](IChunkWriter& w) {
            // IsDocked selects the set of keys to read, and DockSide then selects Width or Height.
            // At the right edge the stored Height of 99 is passed over and the default 160 stays.
            w.WriteInt("IsDocked", 1);
            w.WriteInt("DockSide", 1);
            w.WriteRect("Position", RECT{500, 500, 600, 600});
            w.WriteInt("Transparency", 1);
            w.WriteInt("Height", 99);
        },
        start);
    EXPECT_EQ(docked.dockSide, 1);
    EXPECT_EQ(docked.transparency, 0);
    EXPECT_EQ(docked.height, 160) << "a right edge reads Width, not Height";
    EXPECT_EQ(docked.position.left, 10);

    const CVxlDockState floating = LoadFrom([](IChunkWriter& w) {
        // No start state is passed, so the expected 3, 0 and 0.5 are defaults. The stored docking
        // values are all valid ones; they are skipped because the window floats, not because they
        // are out of range.
        w.WriteInt("IsDocked", 0);
        w.WriteInt("DockSide", 0);
        w.WriteInt("DockIndex", 4);
        w.WriteFloat("DockOffset", 0.9f);
    });
    EXPECT_EQ(floating.isDocked, 0);
    EXPECT_EQ(floating.dockSide, 3);
    EXPECT_EQ(floating.dockIndex, 0);
    EXPECT_FLOAT_EQ(floating.dockOffset, 0.5f);

    // An empty chunk changes nothing.
    CVxlDockState mine;
    mine.visible = 1;
    mine.dockSide = 2;
    // Visible 1 and side 2 both differ from the defaults 0 and 3, so a Load that reset the fields
    // first would fail here.
    const CVxlDockState same = LoadFrom([](IChunkWriter&) {}, mine);
    EXPECT_EQ(same.visible, 1);
    EXPECT_EQ(same.dockSide, 2);
}

TEST(DockState, DamagedLayoutsComeBackVisibleAndReachable)
{
    const RECT work = PrimaryWork();
    // Far off every screen, with a size beyond reason and an invisible alpha.
    const CVxlDockState lost = LoadFrom([](IChunkWriter& w) {
        w.WriteInt("Visible", 1);
        w.WriteInt("IsDocked", 0);
        // This is 1000 wide and 110000 high. The width is to survive, while the height has to
        // shrink to fit the work area.
        w.WriteRect("Position", RECT{-40000, 90000, -39000, 200000});
        w.WriteInt("Transparency", 1);
        w.WriteInt("TransparencyAlpha", 0);
    });
    RECT overlap{};
    EXPECT_TRUE(::IntersectRect(&overlap, &lost.position, &work)) << "moved onto the screen";
    EXPECT_GE(lost.position.left, work.left);
    EXPECT_GE(lost.position.top, work.top);
    EXPECT_LE(lost.position.right, work.right);
    EXPECT_LE(lost.position.bottom, work.bottom);
    // Together with the bounds above, this needs a primary work area at least 1000 pixels wide.
    EXPECT_EQ(lost.position.right - lost.position.left, 1000);
    EXPECT_GE(lost.transparencyValue, 32) << "a window with alpha 0 cannot be seen";

    // An inverted rectangle on the screen gets a usable size where it is.
    const CVxlDockState inverted = LoadFrom([&](IChunkWriter& w) {
        w.WriteInt("IsDocked", 0);
        // Right minus left is -80, and so is bottom minus top. The top left corner is kept and the
        // default size of 220 by 160 takes the place of the negative one.
        w.WriteRect("Position", RECT{work.left + 100, work.top + 100, work.left + 20, work.top + 20});
    });
    EXPECT_EQ(inverted.position.left, work.left + 100);
    EXPECT_EQ(inverted.position.right - inverted.position.left, 220);
    EXPECT_EQ(inverted.position.bottom - inverted.position.top, 160);

    // Docking values out of range.
    const CVxlDockState docked = LoadFrom([](IChunkWriter& w) {
        w.WriteInt("IsDocked", 1);
        w.WriteInt("DockSide", 3);
        // Repairs differ by field: a negative row becomes 0, a negative width goes back to the
        // default 220, and an offset of 7.5 is cut to the upper limit 1.0.
        w.WriteInt("DockIndex", -7);
        w.WriteInt("Width", -5);
        w.WriteFloat("DockOffset", 7.5f);
    });
    EXPECT_EQ(docked.dockIndex, 0);
    EXPECT_EQ(docked.width, 220);
    EXPECT_FLOAT_EQ(docked.dockOffset, 1.0f);
    const CVxlDockState huge = LoadFrom([](IChunkWriter& w) {
        w.WriteInt("IsDocked", 1);
        // The top edge is needed for Height to be read at all.
        w.WriteInt("DockSide", 2);
        w.WriteInt("Height", 1000000);
        // NaN compares false with everything, so a plain range check can let it through; it has to
        // come back as the default 0.5. The oversized height is cut to 8192.
        w.WriteFloat("DockOffset", std::numeric_limits<float>::quiet_NaN());
    });
    EXPECT_EQ(huge.height, 8192);
    EXPECT_FLOAT_EQ(huge.dockOffset, 0.5f);
}
