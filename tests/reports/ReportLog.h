#pragma once
// A log built by the report tests: outings, laps and sections as ranges of
// the log's range block (laps hang off their outing's marker, so laps of one
// outing are contiguous and laps of two outings are not) and channels with
// known samples.
#include <utility>
#include <vector>

#include "../tdgraph/TestLog.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/markers/MarkerBlock.h"

constexpr const wchar_t* kLaps = L"Outings:Laps";
constexpr const wchar_t* kSections = L"Outings:Laps:Track Sections:Default";

inline double Seconds(double s) { return s * 1e6; }

class CReportLog {
public:
    explicit CReportLog(double endSeconds) : m_log(Seconds(endSeconds)) {}

    CDataLayer* Layer() { return m_log.All()->GetDataLayer(); }
    CDataSource& GetSource() { return m_log.GetSource(); }
    // An outing starting at that time (seconds); its laps and sections are
    // placed relative to it.
    CMarker* Outing(double startSeconds)
    {
        CMarker* outing = m_log.AddGroupMarker(L"Outings", Seconds(startSeconds), L"OUT", L"");
        m_outingStart[outing] = startSeconds;
        return outing;
    }
    // A trusted range of the group between two times of the log (seconds).
    CRange* AddRange(const wchar_t* group, CMarker* outing, double start, double end, const wchar_t* name)
    {
        CMarker* a = Child(outing, start);
        CMarker* b = Child(outing, end);
        auto range = std::make_unique<CRange>(a, b, name);
        range->SetFlags(CRange::kTrusted);
        return Layer()->GetRangeBlock()->GetOrCreateRangeGroup(group)->AddRange(std::move(range));
    }
    // Laps of one outing, back to back from its start, with sections of the
    // given durations (seconds), named S1, S2...
    std::vector<CRange*> AddLaps(CMarker* outing, double start, const std::vector<std::vector<double>>& sections,
                                 int firstLap)
    {
        std::vector<CRange*> laps;
        double t = start;
        for (size_t i = 0; i < sections.size(); ++i) {
            const double lapStart = t;
            for (size_t s = 0; s < sections[i].size(); ++s) {
                tstring name;
                name.Format(L"S%d", static_cast<int>(s + 1));
                AddRange(kSections, outing, t, t + sections[i][s], name.c_str());
                t += sections[i][s];
            }
            tstring name;
            name.Format(L"Lap %d", firstLap + static_cast<int>(i));
            laps.push_back(AddRange(kLaps, outing, lapStart, t, name.c_str()));
        }
        return laps;
    }
    // A logged channel whose descriptor the layer's descriptor block holds.
    CTestChannel* Add(const char* name, double rate, const std::vector<float>& values, int decimals = 2)
    {
        auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name));
        auto* descriptor = ownedDescriptor.get();
        descriptor->SetDisplayDPS(decimals);
        Layer()->GetLoggedDescriptorBlock()->AddDescriptor(std::move(ownedDescriptor));
        platform::ComPtr<IDataArray> array;
        SampledFloats(rate, values).As(array);
        return AddOwned(Layer()->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CTestChannel>(descriptor, array));
    }
    CTestLog& Log() { return m_log; }

private:
    CMarker* Child(CMarker* outing, double time)
    {
        return Layer()->PeekMarkerBlock()->AddMarker(L"Marks",
                                                     outing->CreateChild(Seconds(time - m_outingStart[outing])));
    }

    CTestLog m_log;
    std::map<CMarker*, double> m_outingStart;
};
