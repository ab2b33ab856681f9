#pragma once
// The process-wide services of the host, created at start and handed to the
// application context, which owns them until they are cleared at shutdown.

// Creates the log manager, the preferences manager (with every group loaded
// and the environment its defaults use), the error manager, the font manager
// and the printer settings, and registers them in the context. False, with
// nothing left registered, when a manager cannot be created.
bool CreateServices(const wchar_t* commandLine);

// Clears the context's service slots in the order log manager, preferences
// manager, error manager, font manager, printer settings.
void ReleaseServices();
