#pragma once
// Each test executable defines these for the libraries it links: initialised
// in their order (platform, core, then those above) before the tests, and
// finalised in the reverse order after them.

void InitialiseTestedLibraries();
void FinaliseTestedLibraries();
