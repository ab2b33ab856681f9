/*
 * Turns a stint and the user's templates into folder and file names. BuildFileNamePlaceholders()
 * fills one shared table, which ExpandPlaceholders() then applies to any template, so it has to
 * run for the stint before a name is expanded. The table keeps its values until the next build.
 */
#include "telvane/output/FileNaming.h"

#include <windows.h>

#include <cctype>
#include <ctime>

std::map<std::string, std::string>& FileNamePlaceholders()
{
    static std::map<std::string, std::string> table;
    return table;
}

void BuildFileNamePlaceholders(const Stint& stint)
{
    auto& table = FileNamePlaceholders();
    table["<Track>"] = SanitizeFileName(stint.trackName);
    table["<Vehicle>"] = SanitizeFileName(stint.vehicleName);
    table["<Driver>"] = SanitizeFileName(stint.driverName);
    table["<StintNum>"] = std::to_string(stint.number);
    const std::time_t start = static_cast<std::time_t>(stint.startTime);
    std::tm local{};
    // localtime returns a pointer to shared storage, so the result is copied before use.
    if (const std::tm* converted = std::localtime(&start)) local = *converted;
    // Case matters here: "<MM>" is the month and "<mm>" the minute.
    const struct {
        const char* placeholder;
        const char* format;
    } times[] = {{"<DD>", "%d"},   {"<MM>", "%m"},   {"<YY>", "%y"}, {"<YYYY>", "%Y"}, {"<hh24>", "%H"},
                 {"<hh12>", "%I"}, {"<mm>", "%M"},   {"<ss>", "%S"}, {"<am_pm>", "%p"}};
    for (const auto& t : times) {
        char buffer[64] = "";
        std::strftime(buffer, sizeof buffer, t.format, &local);
        table[t.placeholder] = buffer;
    }
}

std::string ExpandPlaceholders(const std::string& text)
{
    std::string result = text;
    for (const auto& [placeholder, value] : FileNamePlaceholders()) {
        size_t at = 0;
        while ((at = result.find(placeholder, at)) != std::string::npos) {
            result.replace(at, placeholder.size(), value);
            // Searching on after the inserted value keeps the loop finite even if a value
            // contained its own placeholder.
            at += value.size();
        }
    }
    return result;
}

namespace {

// Only whole names match, in any case: "com1" is reserved, "COM10" is not.
bool IsReservedName(const std::string& name)
{
    std::string upper;
    for (char c : name) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
        if (upper == reserved) return true;
    }
    return upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

std::string SanitizeFileName(const std::string& text)
{
    std::string name = text;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool bad = c < 0x20 || std::string("<>:\\/\"|?*").find(static_cast<char>(c)) != std::string::npos ||
                         (i == 0 && std::isspace(c));
        if (bad || c == '.') name[i] = '_';
    }
    // Windows drops trailing blanks from a file name, so "a " and "a" would
    // be one file.
    for (size_t i = name.size(); i > 0 && name[i - 1] == ' '; --i) name[i - 1] = '_';
    if (name.empty()) return "_";
    // The test comes last because it must see the final characters: "nul" becomes "_nul", while
    // "nul " is already "nul_" and passes.
    if (IsReservedName(name)) name.insert(name.begin(), '_');
    return name;
}

bool EnsureFolderExists(const std::string& folder)
{
    if (folder.empty()) return false;
    std::string path = folder;
    // The added separator lets the loop create the last folder too.
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    for (size_t i = 0; i < path.size(); ++i) {
        // Parents come first, since CreateDirectoryA makes one level per call: "C:\Logs\A" gives
        // "C:\Logs", then "C:\Logs\A". A root, a drive or a doubled separator is skipped.
        if ((path[i] == '\\' || path[i] == '/') && i > 0 && path[i - 1] != ':' && path[i - 1] != '\\' &&
            path[i - 1] != '/') {
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
        }
    }
    return true;
}

// The result leaves out the folder itself: "Logs" and "<Track>_<StintNum>" give "\Spa_2" for stint
// 2 at Spa. Dots in the template become "_", so an extension has to be added afterwards.
std::string MakeOutputFileName(const std::string& expandedFolder, const std::string& baseNameTemplate)
{
    const char last = expandedFolder.empty() ? '\0' : expandedFolder.back();
    const std::string separator = last == '\\' || last == '/' ? "" : "\\";
    return separator + SanitizeFileName(ExpandPlaceholders(baseNameTemplate));
}
