#pragma once
// The named fonts of the graphs: the key fonts every plot shares and the
// time/distance graph's own. They are registered with the host's font
// manager when there is one; without it (a component hosted by a test or a
// tool) the library keeps its own copies made from the same specs.
#include <windows.h>

namespace tdgraph {
constexpr char kAxisFont[] = "xy.axis_font";
constexpr char kVerticalAxisFont[] = "xy.vaxis_font";
constexpr char kSizerFont[] = "xy.haxis_sizer_font";
constexpr char kKeyFont[] = "xy.key_font";
constexpr char kKeyStrikeoutFont[] = "xy.key_font_strikeout";
constexpr char kGraphKeyFont[] = "graph.key_font";
constexpr char kGraphKeyStrikeoutFont[] = "graph.key_font_strikeout";

// Registers (and removes) the plots' key fonts.
void InitialiseGraphControls();
void FinaliseGraphControls();
// Registers (and removes) the time/distance graph's fonts in the order the
// host expects them.
void InitialiseXYGraphs();
void FinaliseXYGraphs();
// The font of that name; never null once the library is initialised.
HFONT GetGraphFont(const char* name);
// The keys' 11-pixel Tahoma, which the other plots' fonts are made from too.
LOGFONTW KeyFont(bool strikeout);
} // namespace tdgraph
