// The data-select control of a circuit session under Xvfb: logs built by the
// test open through the control's message, their outings and laps (from the
// shipped circuit profile's rules) appear as list rows, and the Main,
// Reference and Overlay selections reach the panels' range-list ports. The
// rows and ports never keep a range the rules delete.
#include "DataSelectTestFixture.h"
#include "ModalDialogs.h"

#include <thread>

using namespace dstest;


TEST_F(DataSelectControlTest, OneTabPerDataViewOfTheProfile)
{
    ASSERT_EQ(control->GetPanelCount(), 2);
    EXPECT_EQ(control->GetPanel(0)->GetName(), L"Laps");
    EXPECT_EQ(control->GetPanel(1)->GetName(), L"Outings");
    EXPECT_EQ(SendMessageW(control->GetTabs(), TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(control->GetActivePanel(), laps);
    EXPECT_TRUE(IsWindowVisible(laps->GetWindow()));
    EXPECT_FALSE(IsWindowVisible(control->FindPanel(L"Outings")->GetWindow()));
    // The nine ports a worksheet binds to by name.
    for (const char* name : {"Main", "Main.All", "Reference", "Reference.All", "Overlay", "Overlay.All"})
        EXPECT_NE(PortList(laps, name), nullptr) << name;
    const struct {
        const char* name;
        int type;
    } markers[] = {{"Cursor", kMarkerPort}, {"Datum", kMarkerPort}, {"Zoom", kRangePort}};
    for (const auto& marker : markers) {
        CDataPort* port = nullptr;
        ASSERT_TRUE(laps->GetPortSource()->FindPort(marker.name, &port)) << marker.name;
        EXPECT_EQ(port->GetPortType(), marker.type) << marker.name;
    }
}

TEST_F(DataSelectControlTest, AnOpenedLogShowsItsOutingAndLapsAndTheFastestLapBecomesMain)
{
    Open({spaPath});
    ASSERT_EQ(control->GetDataSources().size(), 1u);
    CDataSource* source = control->GetDataSources().front();
    EXPECT_TRUE(channels->ContainsFile(spaPath));

    const std::vector<double> seconds = LapSeconds(source);
    ASSERT_EQ(seconds.size(), 3u);
    HWND list = laps->GetListView();
    // The laps between the beacons, after the out lap from the start of the
    // log and before the in lap to its end (here no longer than the last
    // beacon).
    EXPECT_EQ(ListColumnTexts(list, kNameColumn),
              (std::vector<std::wstring>{outing, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"In Lap"}));
    for (int lap = 0; lap < 3; ++lap) {
        CRange* range = laps->GetListRow(lap + 2)->GetRowRange();
        ASSERT_NE(range, nullptr);
        EXPECT_NEAR(range->GetDuration() / 1e6, seconds[lap], 1e-3) << lap;
    }
    // The shortest lap is main on load (the out and in laps are not whole
    // laps); Main.All is every lap of its group.
    const size_t fastest = std::min_element(seconds.begin(), seconds.end()) - seconds.begin();
    const std::wstring fastestName = L"Lap " + std::to_wstring(fastest + 1);
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{fastestName});
    EXPECT_EQ(Names(PortList(laps, "Main.All")),
              (std::vector<std::wstring>{L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"In Lap"}));
    EXPECT_TRUE(Names(PortList(laps, "Reference")).empty());
    EXPECT_EQ(ListCellText(list, static_cast<int>(fastest) + 2, kMainColumn), L"M");
    EXPECT_EQ(control->GetMainRange()->GetName(), fastestName);

    // The outings view lists the outing as the heading that names its log
    // and, below it, as the row that can be Main: it is Main on load.
    CDSCtrlRangePanel* outingsPanel = control->FindPanel(L"Outings");
    HWND outings = outingsPanel->GetListView();
    EXPECT_EQ(ListColumnTexts(outings, kNameColumn), (std::vector<std::wstring>{outing, L"Outing 1"}));
    EXPECT_EQ(Names(PortList(outingsPanel, "Main")), std::vector<std::wstring>{L"Outing 1"});
    EXPECT_EQ(ListCellText(outings, 1, kMainColumn), L"M");
}

TEST_F(DataSelectControlTest, KeysInTheListChooseMainReferenceAndOverlays)
{
    Open({spaPath});
    HWND list = laps->GetListView();
    SetFocus(list);
    const struct {
        int item;
        WPARAM key;
        std::vector<std::wstring> main, reference, overlay;
    } steps[] = {
        {4, 'M', {L"Lap 3"}, {}, {}},
        {2, 'R', {L"Lap 3"}, {L"Lap 1"}, {}},
        {2, 'R', {L"Lap 3"}, {}, {}},   // the current reference again clears it
        {3, 'O', {L"Lap 3"}, {}, {L"Lap 2"}},
        {2, 'O', {L"Lap 3"}, {}, {L"Lap 2", L"Lap 1"}},
        {3, 'O', {L"Lap 3"}, {}, {L"Lap 1"}},   // a second time takes it out
        {0, 'M', {L"Lap 3"}, {}, {L"Lap 1"}},   // the outing row is no range
        {2, VK_RETURN, {L"Lap 1"}, {}, {L"Lap 1"}},
    };
    for (const auto& step : steps) {
        SelectItem(list, step.item);
        PressKey(list, step.key);
        EXPECT_EQ(Names(PortList(laps, "Main")), step.main) << step.item << " " << step.key;
        EXPECT_EQ(Names(PortList(laps, "Reference")), step.reference) << step.item << " " << step.key;
        EXPECT_EQ(Names(PortList(laps, "Overlay")), step.overlay) << step.item << " " << step.key;
    }
    EXPECT_EQ(ListCellText(list, 2, kMainColumn), L"M");
    EXPECT_EQ(ListCellText(list, 2, kReferenceColumn), L"");
    EXPECT_EQ(ListCellText(list, 2, kOverlayColumn), L"O");
    // Next and previous walk the laps through the Main range-list port.
    CRLDataPort* main = control->GetRangeListPort(kMainPort);
    ASSERT_NE(main, nullptr);
    main->SelectNextRange();
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{L"Lap 2"});
    main->SelectNextRange();
    main->SelectNextRange();
    main->SelectNextRange();   // nothing after the in lap of a circuit log
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{L"In Lap"});
    main->SelectPreviousRange();
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{L"Lap 3"});
    main->SelectRange(laps->GetListRow(2)->GetRowRange());
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{L"Lap 1"});
}

TEST_F(DataSelectControlTest, RulesThatRebuildTheLapsLeaveNoStaleRangeAndTheSelectionComesBackByName)
{
    Open({spaPath});
    HWND list = laps->GetListView();
    SetFocus(list);
    SelectItem(list, 4);
    PressKey(list, 'M');
    SelectItem(list, 2);
    PressKey(list, 'O');
    CRange* oldMain = control->GetMainRange();
    ASSERT_NE(oldMain, nullptr);

    CDataLayer* layer = control->GetDataSources().front()->GetLayer(tstring());
    fixture.session->GetProfile()->ApplyRangeRules(layer->GetRangeBlock());
    // The old ranges are gone at once: no port or row holds them, even before
    // the change reaches the panel through the message loop.
    for (const char* name : {"Main", "Main.All", "Overlay"})
        for (CRange* range : *PortList(laps, name)) EXPECT_NE(range, oldMain) << name;
    for (CDSCtrlRow* row : laps->GetSelectionRows().front()->GetChildren())
        for (CDSCtrlRow* lap : row->GetChildren()) EXPECT_NE(lap->GetRowRange(), oldMain);

    PumpMessages();
    EXPECT_EQ(ListColumnTexts(list, kNameColumn),
              (std::vector<std::wstring>{outing, L"Out Lap", L"Lap 1", L"Lap 2", L"Lap 3", L"In Lap"}));
    EXPECT_EQ(Names(PortList(laps, "Main")), std::vector<std::wstring>{L"Lap 3"});
    EXPECT_EQ(Names(PortList(laps, "Overlay")), std::vector<std::wstring>{L"Lap 1"});
    CRange* newMain = control->GetMainRange();
    ASSERT_NE(newMain, nullptr);
    const auto& current = newMain->GetRangeGroup()->GetRanges();
    EXPECT_NE(std::find(current.begin(), current.end(), newMain), current.end());
    EXPECT_EQ(laps->GetListRow(4)->GetRowRange(), newMain);
}

TEST_F(DataSelectControlTest, OpeningTwiceOrAMissingFileAndClosing)
{
    // The missing file is refused with a message naming it.
    std::wstring told;
    std::thread user([&told] { told = modal::AnswerMessageBox(L"Open Log File", IDOK); });
    Open({spaPath, logs.File(L"missing.ld"), spaPath});
    user.join();
    EXPECT_NE(told.find(L"missing.ld"), std::wstring::npos) << told;
    Open({spaPath});
    ASSERT_EQ(control->GetDataSources().size(), 1u);
    Open({monzaPath});
    ASSERT_EQ(control->GetDataSources().size(), 2u);
    // The most recent log first; both logs' "Outing 1" share one group row
    // over the laps of both.
    EXPECT_EQ(control->GetDataSources().front()->GetPath(), monzaPath);
    EXPECT_EQ(SendMessageW(laps->GetListView(), LVM_GETITEMCOUNT, 0, 0), 11);
    ASSERT_EQ(laps->GetSelectionRows().size(), 2u);
    EXPECT_EQ(laps->GetSelectionRows().front()->GetPath(), monzaPath);

    // Closing the log that holds main moves main to the other log's fastest lap.
    CDataSource* monza = control->GetDataSources().front();
    ASSERT_EQ(control->GetMainRange()->GetDataSource(), monza);
    control->CloseDataSource(monza);
    EXPECT_FALSE(channels->ContainsFile(monzaPath));
    ASSERT_NE(control->GetMainRange(), nullptr);
    EXPECT_EQ(control->GetMainRange()->GetDataSource()->GetPath(), spaPath);
    EXPECT_EQ(SendMessageW(laps->GetListView(), LVM_GETITEMCOUNT, 0, 0), 6);

    control->CloseAllDataSources();
    EXPECT_TRUE(control->GetDataSources().empty());
    EXPECT_FALSE(channels->ContainsFile(spaPath));
    EXPECT_TRUE(channels->GetAttachedLogs().empty());
    EXPECT_EQ(control->GetMainRange(), nullptr);
    EXPECT_TRUE(Names(PortList(laps, "Main.All")).empty());
    EXPECT_EQ(SendMessageW(laps->GetListView(), LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(DataSelectControlTest, WorksheetComponentsReachThePanelsPortsByName)
{
    Open({spaPath});
    IControlContainer* root = fixture.session->GetControlRoot();
    ASSERT_NE(root, nullptr);
    CDataPortRef main(L"Laps", "Main", kRangeListPort);
    ASSERT_TRUE(main.Connect(root, nullptr));
    CRangeList* list = nullptr;
    static_cast<CRLDataPort*>(main.GetPort())->GetValue(&list);
    EXPECT_EQ(Names(list), Names(PortList(laps, "Main")));
    EXPECT_FALSE(Names(list).empty());
    main.Disconnect(nullptr);
    // A second panel of a name the container holds is refused.
    EXPECT_EQ(control->AddPanel(control->GetSession()->GetProfile()->FindDataView(L"Laps")), nullptr);
}

// The laps of logs written with beacon groups at chosen words of a 10 Hz
// beacon record. A group's time is the whole second before its first word
// plus its milliseconds (0 meaning 1000); a beacon record whose length
// differs from the log's gets the rate round((words + 1) / log seconds).
// Laps run from beacon to beacon inside the outing (start to end of log), and
// of equal laps the earlier one is the fastest.
TEST_F(DataSelectControlTest, BeaconWordsAreTimedByTheReadersRules)
{
    const struct {
        const char* what;
        size_t beaconCount, speedCount;
        std::vector<double> beaconSeconds, lapSeconds;
        const wchar_t* main;
    } cases[] = {
        // 80 words in a 20 s log: rate 4; groups in seconds 0, 4, 7 and 14.
        {"the shipped fixture", 80, 200, {1, 6, 10, 20}, {5, 4, 10}, L"Lap 2"},
        // 80 words in an 8 s log: rate 10 kept; the beacon at 11 s lies after
        // the log's end and closes no lap.
        {"log ends at the beacon record's end", 80, 80, {1, 3, 5, 11}, {2, 2}, L"Lap 1"},
        // 200 words in a 20 s log: rate 10 kept; Lap 1 and Lap 2 tie.
        {"12 s of log after the last beacon", 200, 200, {1, 3, 5, 11}, {2, 2, 6}, L"Lap 1"},
    };
    int file = 0;
    for (const auto& c : cases) {
        const std::wstring path = logs.WriteFile(L"case" + std::to_wstring(++file) + L".ld",
                                                 CircuitLog(kBeaconWords, c.beaconCount, c.speedCount));
        Open({path});
        ASSERT_EQ(control->GetDataSources().size(), 1u) << c.what;
        CDataSource* source = control->GetDataSources().front();

        CChannel* channel = source->GetLayer(tstring())->FindChannel(CQualifiedName("Beacon (Internal)"));
        ASSERT_NE(channel, nullptr) << c.what;
        IDataArray* array = nullptr;
        ASSERT_EQ(channel->GetDataArray(nullptr, &array), 0) << c.what;
        std::vector<double> beaconSeconds;
        for (uint32_t i = 0; i < array->GetCount(); ++i) beaconSeconds.push_back(array->GetSampleTime(i) / 1e6);
        array->Release();
        EXPECT_EQ(beaconSeconds, c.beaconSeconds) << c.what;

        std::vector<double> lapSeconds;
        std::vector<CRange*> ranges;
        for (CDSCtrlSelectionRow* row : laps->GetSelectionRows()) row->CollectRanges(ranges);
        for (CRange* range : ranges)
            if (range->GetName().find(L"Lap ") == 0) lapSeconds.push_back(range->GetDuration() / 1e6);
        EXPECT_EQ(lapSeconds, c.lapSeconds) << c.what;
        ASSERT_NE(control->GetMainRange(), nullptr) << c.what;
        EXPECT_EQ(control->GetMainRange()->GetName(), c.main) << c.what;
        control->CloseAllDataSources();
    }
}
