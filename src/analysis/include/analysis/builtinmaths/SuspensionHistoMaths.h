#pragma once
// The suspension histogram's link to the session's suspension maths: the
// maths' settings page in the histogram's properties, and the damper
// velocities computed again after OK.

namespace builtinmaths {
void RegisterSuspensionHistoMaths();
void UnregisterSuspensionHistoMaths();
} // namespace builtinmaths
