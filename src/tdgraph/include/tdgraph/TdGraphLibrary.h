#pragma once
// Start-up and shut-down of the time/distance graph library: its fonts and
// its component kind on the worksheet factory.
void TdGraphInitialise();
void TdGraphFinalise();
