#pragma once
// Profiles: each folder under the profiles folder describes one kind of
// project and may carry a template for new projects. The list is read once
// per process and offered to the new-project wizard.

#include <memory>
#include <vector>

#include "core/tstring.h"

class CProfileInfo {
public:
    tstring folder;            // what a project stores as its Profile
    tstring name;              // shown to the user
    tstring defaultName;       // a format with one integer field; may be empty
};

using CProfileList = std::vector<std::unique_ptr<CProfileInfo>>;

// Reads every "<folder>\<entry>\<locale>\Analysis\Profile.xml" whose
// document element is "Profile" with a "Name", in the order the folder
// lists its entries.
CProfileList ScanProfiles(const tstring& folder, const tstring& locale);

// The process's list, scanned on the first call from the profiles folder
// and the locale of the preferences; kept until the process ends.
const CProfileList& GetProfileList();
// Frees the kept list, so that the next call scans again: for the library's
// shutdown and for tests that change the profiles folder.
void ForgetProfileList();

// True when the format has exactly one field, and that an integer one
// (%d or %i, with flags and width); "%%" stands for itself.
bool IsSingleIntegerFormat(const tstring& format);
