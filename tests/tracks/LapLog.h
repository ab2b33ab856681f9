#pragma once
// A one-layer log with logged float channels at a fixed rate from time 0
// and one lap (a range of a group that the range rules fill with whole
// lengths of the track), with a channel profile that knows metres and
// metres per second squared.

#include <windows.h>

#include <memory>
#include <vector>

#include "../data/ArrayChannel.h"
#include "FloatArrays.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"

// Finds channels by name in the one layer's logged channels, as the
// session's profile does in its layer.
class CLayerChannelProfile : public CChannelProfile {
public:
    CChannel* FindChannel(const CQualifiedName& name, CChannelBlock* block = nullptr) override
    {
        CChannelBlock* where = block ? block : (layer ? layer->GetLoggedChannelBlock() : nullptr);
        CChannel* channel = nullptr;
        return where && where->FindChannel(name, &channel) ? channel : nullptr;
    }
    CDataLayer* layer = nullptr;   // not owned
};

class CLapLog {
public:
    CLapLog(double lapStart, double lapEnd)
    {
        CreateQuantityMgr(&m_units);
        m_metres = m_units->AddQuantity("length", L"Length", "m")->AddUnit(L"metre", "m", L"m");
        m_perSecondSquared = m_units->AddQuantity("acceleration", L"Acceleration", "m.s-2")->AddUnit(L"metre/s/s", "m/s/s", L"m/s/s");
        m_profile.SetQuantityMgr(m_units);
        m_source.SetProfile(&m_profile);
        m_layer = m_source.AddLayer(std::make_unique<CDataLayer>(tstring()));
        m_profile.layer = m_layer;
        COriginMarker* origin = m_source.GetOriginMarker();
        std::unique_ptr<CMarker> sol = origin->CreateChild(0.0);
        m_sol = sol.get();
        m_sol->SetClassName(L"SOL");
        m_sol->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        std::unique_ptr<CMarker> eol = origin->CreateChild(lapEnd * 2);
        eol->SetClassName(L"EOL");
        eol->SetEndLimit();
        eol->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        m_layer->PeekMarkerBlock()->SetLimits(std::move(sol), std::move(eol));
        m_start = std::make_unique<CMarker>(m_sol, lapStart, 0.0f);
        m_end = std::make_unique<CMarker>(m_sol, lapEnd, 0.0f);
        m_start->SetTime(lapStart);
        m_end->SetTime(lapEnd);
        m_group = std::make_unique<CRangeGroup>(L"Laps");
        // As a range rule with "TrackLength" leaves its group.
        m_group->SetTrackLength(true);
        m_lap = m_group->AddRange(std::make_unique<CRange>(m_start.get(), m_end.get(), L"Lap 1"));
        m_free = std::make_unique<CRange>(m_start.get(), m_end.get(), L"Free");
        m_userGroup = std::make_unique<CRangeGroup>(L"User Ranges");
        m_user = m_userGroup->AddRange(std::make_unique<CRange>(m_start.get(), m_end.get(), L"Mine"));
    }
    CRange* Lap() const { return m_lap; }
    // Another lap of the same group.
    CRange* AddLap(double start, double end, const wchar_t* name)
    {
        m_extra.push_back(std::make_unique<CMarker>(m_sol, start, 0.0f));
        CMarker* from = m_extra.back().get();
        from->SetTime(start);
        m_extra.push_back(std::make_unique<CMarker>(m_sol, end, 0.0f));
        CMarker* to = m_extra.back().get();
        to->SetTime(end);
        CRange* lap = m_group->AddRange(std::make_unique<CRange>(from, to, name));
        return lap;
    }
    // The same span outside any range group.
    CRange* FreeRange() const { return m_free.get(); }
    // The same span in a group of the user's own ranges, not a lap group.
    CRange* UserRange() const { return m_user; }
    IUnit* Metres() const { return m_metres; }
    IUnit* PerSecondSquared() const { return m_perSecondSquared; }

    // Samples at a fixed rate from time 0 in the unit (none: unitless).
    void Add(const char* name, double rate, const std::vector<float>& values, IUnit* unit)
    {
        platform::ComPtr<IFloatDataArray> floats = MakeFloatArray(rate, values);
        if (unit) floats->SetUnit(unit);
        platform::ComPtr<IDataArray> array;
        floats.As(array);
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        m_layer->GetLoggedChannelBlock()->AddChannel(std::make_unique<CArrayChannel>(m_descriptors.back().get(), array));
    }

private:
    IQuantityMgr* m_units = nullptr;   // owned by the profile
    IUnit* m_metres = nullptr;
    IUnit* m_perSecondSquared = nullptr;
    CLayerChannelProfile m_profile;
    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;
    CDataSource m_source;
    CDataLayer* m_layer = nullptr;
    CMarker* m_sol = nullptr;
    std::unique_ptr<CMarker> m_start, m_end;
    std::vector<std::unique_ptr<CMarker>> m_extra;
    std::unique_ptr<CRangeGroup> m_group;
    CRange* m_lap = nullptr;   // owned by the group
    std::unique_ptr<CRange> m_free;
    std::unique_ptr<CRangeGroup> m_userGroup;
    CRange* m_user = nullptr;   // owned by the user's group
};
