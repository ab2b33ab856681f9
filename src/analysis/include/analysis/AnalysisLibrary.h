#pragma once
// The analysis library's lifetime in a module, after the platform, core, ui
// and data libraries' (see platform/PlatformLibrary.h for the order).

void AnalysisInitialise();
// Frees the formula symbols' images and lets go of their colours.
void AnalysisFinalise();
