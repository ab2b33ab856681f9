// Edits of a whole 2,000-band axis (reversing its band colours, hiding and
// showing all bands) beside one regeneration of that axis, in the same run:
// each edit should cost about one regeneration, not one per band. Plain
// loops over the same number of band records give the floor.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "../data/BestTime.h"
#include "core/CoreLibrary.h"
#include "display/bands/ManagedBandAxis.h"
#include "platform/PlatformLibrary.h"

namespace {

constexpr int kBands = 2000;
constexpr int kRepeats = 30;

struct PlainBand {
    int flags;
    float min, max;
    COLORREF color;
    bool visible;
};

} // namespace

int main()
{
    platform::PlatformInitialise();
    CoreInitialise();
    {
        CEvenWidthBandAxis axis;
        axis.SetMaxBandCount(kBands);
        axis.SetDataRange(0, 1000);
        axis.SetBandMode(1);
        axis.SetBandCount(kBands);
        axis.SetPaletteMode(CManagedBandAxis::kManual);
        std::printf("axis of %d bands\n", axis.GetBandCount());

        const double rebuildMs = BestMilliseconds([&] { axis.Changed(); }, kRepeats);
        const double reverseMs = BestMilliseconds([&] { axis.ReverseBandColors(); }, kRepeats);
        bool visible = false;
        const double hideAllMs = BestMilliseconds(
            [&] {
                axis.SetAllBandsVisible(visible);
                visible = !visible;
            },
            kRepeats);

        // The floor: the same records in a reused vector, written in place.
        std::vector<PlainBand> plain(static_cast<size_t>(axis.GetBandCount()));
        const double plainBuildMs = BestMilliseconds(
            [&] {
                double border = 0;
                for (PlainBand& band : plain) {
                    const double previous = border;
                    border += 0.5;
                    band = {7, static_cast<float>(previous), static_cast<float>(border), 0, true};
                }
            },
            kRepeats);
        const double plainReverseMs = BestMilliseconds(
            [&] {
                for (size_t i = 0, n = plain.size(); i < n / 2; ++i) std::swap(plain[i].color, plain[n - 1 - i].color);
            },
            kRepeats);

        std::printf("%-28s %10s %14s\n", "", "ms", "x regeneration");
        std::printf("%-28s %10.3f %14.2f\n", "one regeneration", rebuildMs, 1.0);
        std::printf("%-28s %10.3f %14.2f\n", "reverse band colours", reverseMs, reverseMs / rebuildMs);
        std::printf("%-28s %10.3f %14.2f\n", "hide or show all bands", hideAllMs, hideAllMs / rebuildMs);
        std::printf("%-28s %10.3f %14.2f\n", "plain loop: build records", plainBuildMs, plainBuildMs / rebuildMs);
        std::printf("%-28s %10.3f %14.2f\n", "plain loop: reverse colours", plainReverseMs, plainReverseMs / rebuildMs);
    }
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}
