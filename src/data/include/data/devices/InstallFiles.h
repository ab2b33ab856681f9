#pragma once
// Files of the installation folder: the preference "InstallDir" joined with
// a file name (a bare name, relative to the current folder, when the
// preference is empty or there is no preferences manager).

#include "core/tpath.h"
#include "core/tstring.h"

tpath GetInstallFilePath(const tstring& name);
