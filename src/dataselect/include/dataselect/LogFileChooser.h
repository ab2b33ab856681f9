#pragma once
// Where the data-select control's "Open Log File" command asks the user for
// log files. The default is the system's file-open dialog filtered to log
// files; the program's own open-log-file dialog replaces it by installing
// its chooser.

#include <windows.h>

#include <vector>

#include "core/tstring.h"

class CDelvarSession;

// Shows the chooser over owner, starting in folder. True when the user
// chose files: their full paths in files, and the folder they came from in
// folder.
using LogFileChooser = bool (*)(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files);

bool ChooseLogFiles(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files);
// Null puts the system's dialog back.
void SetLogFileChooser(LogFileChooser chooser);
