#pragma once
// The data-select control of a circuit session under Xvfb, with logs built
// by the test (beacons at chosen sample indexes give the laps) and the
// shipped circuit profile copied beside the test program.
#include <gtest/gtest.h>

#include <commctrl.h>

#include "AnalysisTestSupport.h"
#include "ControlText.h"
#include "LdTestFile.h"
#include "LdTestUnits.h"
#include "ShownMoments.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/RangeList.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DataSelectControl.h"
#include "display/controls/ControlContainer.h"
#include "display/ports/DataPort.h"
#include "host/plugins/PluginMgr.h"
#include "markers/profile/ProfileFile.h"

namespace dstest {

// Beacon groups at these word indexes of a 10 Hz beacon channel. In the
// default log the reader times them at 1, 6, 10 and 20 s (laps of 5, 4 and
// 10 s), see CircuitLog.
inline const std::vector<int> kBeaconWords = {0, 20, 30, 60};

inline LdTestChannel Channel(int16_t id, const char* name, std::vector<int16_t> samples)
{
    LdTestChannel c;
    c.id = id;
    c.name = name;
    c.rate = 10;
    c.samples = std::move(samples);
    return c;
}

// The group at word w states w * 100 milliseconds, which the reader adds to
// the whole second the group starts in; and a beacon record shorter than the
// log has its rate corrected to fit the log. So these words do not give
// beacons at w / 10 s: see BeaconWordsAreTimedByTheReadersRules.
inline std::string CircuitLog(const std::vector<int>& beaconWords = kBeaconWords, size_t beaconCount = 0,
                              size_t speedCount = 200)
{
    std::vector<int16_t> beacons(beaconCount ? beaconCount : beaconWords.back() + 20, 0);
    uint32_t count = 0;
    for (int at : beaconWords) {
        const std::vector<int16_t> words = BeaconWords(++count, static_cast<uint16_t>(at * 100), 1);
        std::copy(words.begin(), words.end(), beacons.begin() + at);
    }
    LdTestLog log;
    log.venue = "Spa";
    log.venueSection = false;
    log.channels = {Channel(1, "Speed", std::vector<int16_t>(speedCount, 50)), Channel(110, "Beacon", beacons)};
    return LdTestFile(log).Bytes();
}

// The user sizes a column of a panel's list (a width below 0 leaves it): the
// width, then the header's end-of-tracking notice, which the panel (the
// list's parent) hears.
inline void SizeColumn(HWND list, int column, int width)
{
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    if (width >= 0) SendMessageW(list, LVM_SETCOLUMNWIDTH, column, width);
    NMHEADERW track = {};
    track.hdr.hwndFrom = header;
    track.hdr.idFrom = GetDlgCtrlID(header);
    track.hdr.code = HDN_ENDTRACKW;
    track.iItem = column;
    SendMessageW(GetParent(list), WM_NOTIFY, track.hdr.idFrom, reinterpret_cast<LPARAM>(&track));
}

// The pixel widths of a list's columns.
inline std::vector<int> ColumnWidths(HWND list)
{
    std::vector<int> widths;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) widths.push_back(static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0)));
    return widths;
}

inline std::vector<std::wstring> Names(const CRangeList* list)
{
    std::vector<std::wstring> names;
    if (list)
        for (CRange* range : *list) names.push_back(range->GetName());
    return names;
}

// Beacons at these times in milliseconds. The reader times a group at the
// whole second its first word falls in plus the group's milliseconds; group
// k starts at word 6k + 1, which falls in second 3k.
inline std::string CircuitLogAtTimes(const std::vector<int>& times, int metresPerSample = 1, const char* driver = "Smith")
{
    std::vector<int16_t> beacons(6 * times.size() + 6, 0);
    for (size_t k = 0; k < times.size(); ++k) {
        const int milliseconds = times[k] - 3000 * static_cast<int>(k);
        const std::vector<int16_t> words = BeaconWords(static_cast<uint32_t>(k + 1), static_cast<uint16_t>(milliseconds), 1);
        std::copy(words.begin(), words.end(), beacons.begin() + 6 * k + 1);
    }
    LdTestLog log;
    log.venue = "Spa";
    log.driver = driver;
    log.venueSection = false;
    // A distance channel of one metre a sample (or the given metres).
    std::vector<int16_t> metres(200);
    for (size_t i = 0; i < metres.size(); ++i) metres[i] = static_cast<int16_t>(i * metresPerSample);
    LdTestChannel distance = Channel(2, "Corr Dist", metres);
    distance.unit = "m";
    log.channels = {Channel(1, "Speed", std::vector<int16_t>(200, 50)), distance, Channel(110, "Beacon", beacons)};
    return LdTestFile(log).Bytes();
}

// The outing row of a test log in the laps panel: the circuit profile heads
// each outing with the log's driver (when it has one) and its start, the
// logger's 23/07/2006 14:05:59 in the user's short date and time forms.
inline std::wstring OutingRow(const std::wstring& driver)
{
    return L"Outing 1, " + (driver.empty() ? std::wstring() : driver + L", ") + ShownDate(2006, 7, 23) + L" " +
           ShownTime(14, 5);
}

class DataSelectControlTest : public testing::Test {
protected:
    // The word indexes of the beacons of both logs (10 words a second).
    virtual std::vector<int> Beacons() const { return kBeaconWords; }
    // Beacon times in milliseconds instead (when not empty).
    virtual std::vector<int> BeaconTimes() const { return {}; }
    // The distance channel's metres a sample, with beacon times.
    virtual int MetresPerSample() const { return 1; }
    std::string Log() const
    {
        return BeaconTimes().empty() ? CircuitLog(Beacons()) : CircuitLogAtTimes(BeaconTimes(), MetresPerSample());
    }
    void SetUp() override
    {
        GetAppContext()->SetDataTypeRegistry(&registry);
        spaPath = logs.WriteFile(L"spa.ld", Log());
        outing = OutingRow(BeaconTimes().empty() ? L"" : L"Smith");
        monzaPath = logs.WriteFile(L"monza.ld", Log());
        // The shipped circuit profile, copied beside the test program.
        CDelvarProfile* profile = fixture.session->GetProfile();
        ASSERT_NE(profile, nullptr);
        if (profile->GetDataViews().empty()) {
            ASSERT_TRUE(profile->Initialise(fixture.session.Get(),
                                            MakeProfileFilePath(tstring((TestProgramFolder() + L"\\Profiles").c_str()), L"Circuit", L"en")))
                << ToUtf8(profile->GetLoadMessage());
        }
        channels = fixture.session->GetChannelProfile(true);
        channels->SetQuantityMgr(units.Release());
        control = std::make_unique<CDataSelectControl>(fixture.session.Get());
        ASSERT_TRUE(control->Create(nullptr, RECT{0, 0, 400, 300}));
        control->AddProfilePanels();
        laps = control->FindPanel(L"Laps");
        ASSERT_NE(laps, nullptr);
    }
    void TearDown() override
    {
        control.reset();
        fixture.session = nullptr;
        fixture.project = nullptr;
        PumpMessages();
        // The profile's track sections look the log's venue up through the
        // project, which builds the process's plug-in manager: the plug-ins
        // beside the test program load into this fixture's context. They go
        // with it, or the next test to start the program reuses them with
        // the data-type registry cleared below and its logs get no laps.
        CPluginMgr::Destroy();
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    void Open(const std::vector<std::wstring>& paths)
    {
        std::vector<tstring> files;
        for (const std::wstring& path : paths) files.push_back(tstring(path.c_str()));
        control->OpenLogFiles(files);
        PumpMessages();
    }
    // The range list a component bound to the panel's port would read.
    CRangeList* PortList(CDSCtrlRangePanel* panel, const char* name)
    {
        CDataPort* port = nullptr;
        if (!panel->GetPortSource()->FindPort(name, &port)) return nullptr;
        CRangeList* list = nullptr;
        static_cast<CRLDataPort*>(port)->GetValue(&list);
        return list;
    }
    // The seconds between consecutive beacons as the log reader times them.
    std::vector<double> LapSeconds(CDataSource* source)
    {
        std::vector<double> seconds;
        CChannel* channel = source->GetLayer(tstring())->FindChannel(CQualifiedName("Beacon (Internal)"));
        IDataArray* array = nullptr;
        if (!channel || channel->GetDataArray(nullptr, &array) != 0 || !array) return seconds;
        for (uint32_t i = 1; i < array->GetCount(); ++i)
            seconds.push_back((array->GetSampleTime(i) - array->GetSampleTime(i - 1)) / 1e6);
        array->Release();
        return seconds;
    }
    void SelectItem(HWND list, int item)
    {
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, item, reinterpret_cast<LPARAM>(&state));
    }
    void PressKey(HWND list, WPARAM key)
    {
        SendMessageW(list, WM_KEYDOWN, key, 0);
        SendMessageW(list, WM_KEYUP, key, 0xC0000000);
    }

    CDataTypeRegistry registry;
    TempFolder folder;
    TempFolder logs;
    SessionFixture fixture{folder, L"Circuit"};
    LdTestUnits units;
    CSessionChannelProfile* channels = nullptr;
    std::unique_ptr<CDataSelectControl> control;
    CDSCtrlRangePanel* laps = nullptr;
    std::wstring spaPath, monzaPath;
    std::wstring outing;   // the logs' outing row in the laps panel
};

} // namespace dstest