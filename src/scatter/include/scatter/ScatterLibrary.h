#pragma once
// Start-up and shut-down of the scatter library: its fonts and its component
// kind on the worksheet factory.
void ScatterInitialise();
void ScatterFinalise();
