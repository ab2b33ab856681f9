#pragma once
// What the benchmarks of the channel dialogs over one log of many channels
// in memory share: the channels' names and units, the log's source with a
// profile of the test units over it, and a dialog that takes its
// measurements inside its own modal loop.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchmarkDataContext.h"
#include "LdTestUnits.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"

// The common controls the dialogs are made of, registered for the process.
inline void InitDialogControls()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
}

// Channel i's name: a part, a kind and the number ("Engine Speed 0", "Oil
// Speed 1", ...), so that searches for a part or a kind find a tenth or an
// eighth of them.
inline std::string ManyChannelName(int i)
{
    static const char* const parts[] = {"Engine", "Oil",      "Water",  "Wheel", "Brake",
                                        "Gear",   "Throttle", "Damper", "Ride",  "Fuel"};
    static const char* const kinds[] = {"Speed", "Pressure", "Temp", "Position", "Height", "Rate", "Load", "Angle"};
    char name[64];
    std::snprintf(name, sizeof(name), "%s %s %d", parts[i % 10], kinds[(i / 10) % 8], i);
    return name;
}

// Channel i's display unit: bar and km/h in turn.
inline const char* ManyChannelUnit(int i)
{
    return i % 2 ? "km/h" : "bar";
}

// A profile whose only log is the source.
class SingleLogProfile : public CChannelProfile {
public:
    CDataSource* GetActiveDataSource() const override { return source; }
    std::vector<CDataSource*> GetAttachedDataSources() const override { return {source}; }
    CDataSource* source = nullptr;
};

// The type registry, and the source with the profile (with the test units)
// over it, for the object's life; the caller builds the log.
template <class Profile>
struct InMemoryLog {
    InMemoryLog()
    {
        profile.SetQuantityMgr(LdTestUnits().Release());
        source.SetProfile(&profile);
        profile.source = &source;
    }
    InMemoryLog(const InMemoryLog&) = delete;
    InMemoryLog& operator=(const InMemoryLog&) = delete;

    BenchmarkTypes types;
    Profile profile;
    CDataSource source;   // goes before the profile it points at
};

// A dialog that takes its measurements from a message posted once it has
// initialised, so that they run inside its own modal loop as the user's
// input does, then closes itself with the command.
template <class Dialog, int CloseCommand>
class MeasuredInLoop : public Dialog {
public:
    using Dialog::Dialog;

    bool OnInitDialog() override
    {
        const bool result = Dialog::OnInitDialog();
        this->PostMessage(kMeasure);
        return result;
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId != 0 || message != kMeasure)
            return Dialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        MeasureAll();
        this->PostMessage(WM_COMMAND, CloseCommand);
        result = 0;
        return true;
    }

protected:
    virtual void MeasureAll() = 0;

private:
    static constexpr UINT kMeasure = WM_APP + 1;
};
