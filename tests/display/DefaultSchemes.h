#pragma once
// The three colour schemes of a session, each with its built-in defaults
// (no session behind them).

#include "display/colors/ColorScheme.h"

struct DefaultSchemes {
    DefaultSchemes()
    {
        SetDefaultChannelColors(channels);
        SetDefaultRangeKeyColors(rangeKeys);
        AddDefaultComponentColors(components);
    }
    CChannelColorScheme channels{nullptr};
    CRangeKeyColorScheme rangeKeys{nullptr};
    CComponentColorScheme components{nullptr};
};
