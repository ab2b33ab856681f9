// The track report's storage, without a session: the channels and report
// group it reads from its chunk, a load that replaces the lists instead of
// adding to them, and the note channel's own settings.
#include <gtest/gtest.h>

#include "ControlStorage.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"

// Loads one chunk twice into the same report, then passes the result through Save into a second
// one. Counts of 1 after the second load show that the lists were replaced.
TEST(TrackReportStorage, ChannelsComeFromTheControlChunkAndAReloadKeepsOneSet)
{
    CTrackReportCtrl report;
    // Kept in a variable because both loads must write exactly the same chunk.
    auto write = [](IChunkWriter* writer) {
        writer->CreateChild("ContourChannel")->WriteTString("ID", std::wstring(L"Speed"));
        IChunkWriter* note = writer->CreateChild("NoteChannel");
        note->WriteTString("ID", std::wstring(L"Gear"));
        note->WriteInt("FormulaClass", 1);
        note->WriteStringA("FormulaName", "Delta");
        IChunkWriter* extras = note->CreateChild("ExtraChannels");
        extras->CreateChild("Channel")->WriteTString("ID", std::wstring(L"Speed"));
        extras->CreateChild("Channel")->WriteTString("ID", std::wstring(L"RPM"));
        IChunkWriter* notes = writer->CreateChild("Notes");
        notes->WriteTString("ReportGroup", std::wstring(L"Laps:Corners"));
        // Inside "Notes" a note channel is not the report's.
        notes->CreateChild("NoteChannel")->WriteTString("ID", std::wstring(L"Throttle"));
    };
    LoadInto(report, write);
    LoadInto(report, write);
    // The counts are asserted, since the lines after them take the first element.
    ASSERT_EQ(report.GetContourChannels().size(), 1u);
    EXPECT_EQ(report.GetContourChannels()[0]->GetChannelName(), "Speed");
    ASSERT_EQ(report.GetNoteChannels().size(), 1u);
    // Points to the channel inside the report, which is not loaded again while the pointer is in
    // use.
    CTrackRptNoteChan* gear = report.GetNoteChannels()[0];
    EXPECT_EQ(gear->GetChannelName(), "Gear");
    ASSERT_NE(gear->GetFormula(), nullptr);
    EXPECT_STREQ(gear->GetFormula()->name, "Delta");
    // The order of the chunk is kept.
    EXPECT_EQ(gear->GetExtraChannels(), (std::vector<std::string>{"Speed", "RPM"}));
    // The channel's name and the formula's, joined by a colon.
    EXPECT_EQ(gear->GetNoteStateGroup(), "Gear:Delta");
    EXPECT_EQ(report.GetReportGroup(), L"Laps:Corners");

    // Saved and read back into a new report: the same.
    CTrackReportCtrl copy;
    // The report saves straight into the chunk that the copy is then loaded from.
    LoadInto(copy, [&](IChunkWriter* writer) { report.Save(writer); });
    ASSERT_EQ(copy.GetNoteChannels().size(), 1u);
    EXPECT_EQ(copy.GetNoteChannels()[0]->GetExtraChannels(), gear->GetExtraChannels());
    EXPECT_EQ(copy.GetContourChannels().size(), 1u);
    EXPECT_EQ(copy.GetReportGroup(), L"Laps:Corners");
}

// A formula is set only if class and name are both present and the name belongs to that class.
// "Delta" is found under class 1 but not under class 0, where "rngmaths.float.max" is.
TEST(TrackReportStorage, AFormulaNeedsItsClassAndItsName)
{
    // The two flags say whether an attribute is written at all, so a class that is left out is a
    // different case from a written 0.
    const struct {
        bool writeClass, writeName;
        int formulaClass;
        const char* name;
        bool set;
    } rows[] = {
        {true, true, 1, "Delta", true},
        {true, true, 0, "rngmaths.float.max", true},
        {true, false, 1, "", false},
        {false, true, 0, "Delta", false},
        {true, true, 0, "Delta", false},   // Delta is a value-change formula only
    };
    for (const auto& row : rows) {
        CTrackReportCtrl report;
        LoadInto(report, [&](IChunkWriter* writer) {
            IChunkWriter* note = writer->CreateChild("NoteChannel");
            note->WriteTString("ID", std::wstring(L"Gear"));
            if (row.writeClass) note->WriteInt("FormulaClass", row.formulaClass);
            if (row.writeName) note->WriteStringA("FormulaName", row.name);
        });
        // The channel itself is loaded in every row; an unusable formula leaves it without one.
        ASSERT_EQ(report.GetNoteChannels().size(), 1u);
        EXPECT_EQ(report.GetNoteChannels()[0]->GetFormula() != nullptr, row.set) << row.formulaClass << row.name;
    }
}

TEST(TrackReportNotes, ANewReportHasNoZoomLinkAndExtraChannelsIgnoreCase)
{
    CTrackReportCtrl report;
    EXPECT_FALSE(report.GetLinkZoom());
    EXPECT_TRUE(report.HasDataLegend());
    // Built directly on the report and not added to its lists. Being declared later, it is
    // destroyed before the report it points to.
    CTrackRptNoteChan gear(&report);
    EXPECT_TRUE(gear.AddExtraChannel("Speed"));
    // Refused as a duplicate of "Speed"; the list keeps the first spelling.
    EXPECT_FALSE(gear.AddExtraChannel("SPEED"));
    EXPECT_TRUE(gear.AddExtraChannel("RPM"));
    EXPECT_EQ(gear.GetExtraChannels(), (std::vector<std::string>{"Speed", "RPM"}));
}
