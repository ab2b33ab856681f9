// Display modes: a graph on a worksheet takes the settings of the mode that
// the analysis profile's data view of the worksheet's data source names for
// time/distance graphs, read from a profile file written by the test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GraphFixture.h"
#include "TempFolder.h"
#include "core/TextConversion.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "markers/profile/Profile.h"
#include "markers/profile/ProfileDataView.h"
#include "markers/profile/ProfileFile.h"
#include "markers/rules/MarkerRule.h"
#include "markers/rules/RangeRule.h"

namespace {

// "Laps" has two modes for the graph (Wide the default); "Outings" names a
// default that does not exist; "Sections" has modes only for another type.
constexpr char kProfileXml[] = R"xml(<Profile Name="Modes"><DataViews>
  <DataView Title="Laps"><ComponentClasses>
    <ComponentClass Id="Vexlo.TimeDistance"><Modes Default="wide">
      <Mode Id="Wide" Name="Whole outing" DataExtent="2" LinkZoom="1" EnableOverlays="0" ShowDataLegend="0"/>
      <Mode Id="Single" Name="One lap" DataExtent="0" ShowYAxis="0" ShowXAxisScrollBar="1" ShowKeyStats="1"
            ShowBands="0" BandGroup="Stints" BandMode="1" ShowMarkers="0" MarkerGroup="Beacons" ShowXAxis="0"/>
    </Modes></ComponentClass>
  </ComponentClasses></DataView>
  <DataView Title="Outings"><ComponentClasses>
    <ComponentClass Id="Vexlo.TimeDistance"><Modes Default="Gone"><Mode Id="Plain" DataExtent="1"/></Modes></ComponentClass>
  </ComponentClasses></DataView>
  <DataView Title="Sections"><ComponentClasses>
    <ComponentClass Id="Vexlo.Scatter"><Modes Default="G"><Mode Id="G" DataExtent="3"/></Modes></ComponentClass>
  </ComponentClasses></DataView>
</DataViews></Profile>)xml";

// The least profile a profile file can be read into.
class ViewsProfile : public CProfile {
public:
    const wchar_t* GetTypeName() const override { return L"Circuit"; }
    CRangeRuleSet* GetRangeRules() override { return &m_rangeRules; }
    MarkerRuleMap* GetMarkerRules() override { return &m_markerRules; }
    void ApplyRangeRules(CRangeBlock*) override {}
    void ApplyMarkerRules(CMarkerBlock*) override {}
    CProfileDataView* AddDataView(const tstring& title) override
    {
        views.push_back(std::make_unique<CProfileDataView>(title));
        return views.back().get();
    }
    std::vector<std::unique_ptr<CProfileDataView>> views;

private:
    CRangeRuleSet m_rangeRules;
    MarkerRuleMap m_markerRules;
};

// A session whose profile's data views answer for the component classes.
class ProfileSession : public CTestSession {
public:
    CProfileComponentClass* FindComponentClass(const tstring& source, const char* typeName) override
    {
        for (const auto& view : profile.views)
            if (view->GetTitle() == source) return view->GetComponentClass(typeName);
        return nullptr;
    }
    ViewsProfile profile;
};

class GraphModes : public GraphSheet {
public:
    struct Settings {
        int extent;
        bool linkZoom;
        int overlays;
        bool legend;
        bool operator==(const Settings&) const = default;
    };

protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        ASSERT_TRUE(ReadProfileFile(folder.WriteFile(L"Profile.xml", kProfileXml), session.profile));
        tree.sheets.session = &session;
    }
    static Settings Of(CXYControl* graph)
    {
        return {graph->GetDataExtent(), graph->GetLinkZoom(), graph->GetEnableOverlays(), graph->GetShowDataLegend()};
    }

    TempFolder folder;
    ProfileSession session;
};

// What a new graph starts with: extent -1, zoom linked, overlays on, legend.
constexpr GraphModes::Settings kOwnSettings{-1, true, 1, true};

} // namespace

TEST_F(GraphModes, ANewGraphTakesTheDefaultModeOfItsDataSourcesView)
{
    struct Case {
        const wchar_t* source;
        const char* modeId;
        Settings settings;
    };
    const Case cases[] = {
        // The default is found whatever its case; the mode's own id is kept.
        {L"Laps", "Wide", {2, true, 0, false}},
        {L"Outings", "", kOwnSettings},     // the named default does not exist
        {L"Sections", "", kOwnSettings},    // no modes for this type
        {L"Nowhere", "", kOwnSettings},     // no data view of that title
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(ToUtf8(test.source));
        sheet->SetDataSourceName(test.source);
        CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 50, 50});
        ASSERT_NE(nullptr, graph);
        EXPECT_EQ(test.modeId, graph->GetModeId());
        EXPECT_EQ(test.settings, Of(graph));
        sheet->RemoveControl(graph);
    }
}

TEST_F(GraphModes, AChosenModeAppliesWithItsDefaultsAndAnUnknownOneChangesNothing)
{
    sheet->SetDataSourceName(L"Laps");
    CXYControl* graph = AddGraph(L"Graph", RECT{0, 0, 50, 50});
    ASSERT_EQ("Wide", graph->GetModeId());

    // Keys the mode leaves out take their defaults: no linked zoom, overlays
    // on (after the extent switched them on anyway), the legend shown.
    graph->SetModeId("SINGLE");
    EXPECT_EQ("SINGLE", graph->GetModeId());
    EXPECT_EQ((Settings{0, false, 1, true}), Of(graph));
    EXPECT_NE(nullptr, graph->GetCurrentMode());
    // The graph's own keys: the value axis, the strips and the statistics.
    EXPECT_FALSE(graph->GetSettings().GetShowYAxis());
    EXPECT_TRUE(graph->GetSettings().GetShowXAxisScrollBar());
    EXPECT_TRUE(graph->GetSettings().GetShowYAxisScrollBar());
    EXPECT_TRUE(graph->GetSettings().GetShowKeyStats());
    EXPECT_FALSE(graph->GetStrips().GetShowBands());
    EXPECT_EQ(L"Stints", graph->GetStrips().GetBandGroup());
    EXPECT_EQ(1, graph->GetStrips().GetBandMode());
    EXPECT_FALSE(graph->GetStrips().GetShowMarkers());
    EXPECT_EQ(L"Beacons", graph->GetStrips().GetMarkerGroup());
    EXPECT_FALSE(graph->GetSettings().GetShowXAxis());

    graph->SetDataExtent(5);
    graph->SetModeId("Missing");
    EXPECT_EQ("Missing", graph->GetModeId());
    EXPECT_EQ(nullptr, graph->GetCurrentMode());
    EXPECT_EQ((Settings{5, false, 1, true}), Of(graph));

    // Re-binding to the worksheet's source falls back to the default mode,
    // whose missing keys take their defaults.
    graph->UseContainerDataSource();
    EXPECT_EQ("Wide", graph->GetModeId());
    EXPECT_EQ((Settings{2, true, 0, false}), Of(graph));
    EXPECT_TRUE(graph->GetSettings().GetShowYAxis());
    EXPECT_FALSE(graph->GetSettings().GetShowXAxisScrollBar());
    EXPECT_FALSE(graph->GetSettings().GetShowKeyStats());
    EXPECT_TRUE(graph->GetStrips().GetShowBands());
    EXPECT_EQ(L"", graph->GetStrips().GetBandGroup());
    EXPECT_EQ(0, graph->GetStrips().GetBandMode());
    EXPECT_TRUE(graph->GetStrips().GetShowMarkers());
    EXPECT_EQ(L"", graph->GetStrips().GetMarkerGroup());
    EXPECT_TRUE(graph->GetSettings().GetShowXAxis());

    // A stored mode id is written, but the graph keeps the mode it has.
    graph->SetModeId("Single");
    CMemBlobStream stream;
    SaveControl(graph, stream);
    auto* check = new CMemBlobChunkReaderRoot(stream);
    std::string stored;
    EXPECT_TRUE(check->ReadString("ModeId", stored));
    EXPECT_EQ("Single", stored);
    check->Release();
}

TEST_F(GraphModes, AGraphOutsideAWorksheetHasNoModes)
{
    auto* graph = new CXYControl();
    graph->AddRef();
    graph->Initialise();
    EXPECT_EQ(nullptr, graph->GetComponentClass());
    graph->SetModeId("Wide");
    EXPECT_EQ(kOwnSettings, Of(graph));
    graph->Terminate();
    graph->Release();
}
