#pragma once
// The names of a stint's files: placeholders such as <Track> or <YYYY> in the
// output folder and base-name templates, replaced from the stint.

#include <map>
#include <string>

#include "telvane/sampling/Stint.h"

// Placeholder text to value, in ascending byte order of the placeholder.
std::map<std::string, std::string>& FileNamePlaceholders();
void DestroyFileNamePlaceholders();

// Fills the placeholders from the stint. The track, vehicle and driver
// names come from the simulator and are made safe file-name components
// before they go in, so they can name neither a folder nor a device.
void BuildFileNamePlaceholders(const Stint& stint);

// Replaces each placeholder in ascending order, every occurrence, case
// sensitively.
std::string ExpandPlaceholders(const std::string& text);

// One safe file-name component: control characters, < > : \ / " | ? * and a
// leading blank become "_", every "." becomes "_", trailing blanks become
// "_", a reserved device name gets a leading "_"; never empty.
std::string SanitizeFileName(const std::string& text);

// Creates every missing folder along the path; false for an empty path.
bool EnsureFolderExists(const std::string& folder);

// The separator (when the folder does not end in one) and the sanitised,
// expanded base name.
std::string MakeOutputFileName(const std::string& expandedFolder, const std::string& baseNameTemplate);
