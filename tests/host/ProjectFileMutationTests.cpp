// Damaged project files: every one is refused with a message, leaves the
// project that tried to read it as it was and leaves the file untouched.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "Mutations.h"
#include "TempFolder.h"
#include "host/projects/PrjSessionProxy.h"
#include "host/projects/Project.h"
#include "platform/com/ComObject.h"

namespace {

// Opens damaged project files in a project that already holds good data, and checks that a refusal
// changes nothing in it and sets an error message, and that the bytes on disk stay the same. The
// damage comes from cutting this text at its tags, from a table of handwritten documents, and from
// random mutation. All three go through ReadDamaged, which takes a ProjectState before Open and
// compares it with a second one afterwards. This text is also the good content each project is
// filled with first.
const std::string kValid = "<?xml version=\"1.0\"?>\n"
                           "<Project Version=\"101\" Name=\"Spa\" Profile=\"Circuit\">\n"
                           "  <Sessions>\n"
                           "    <Session Name=\"A\" XRef=\"a.session\" Plugin=\"Vexlo.StubA\"/>\n"
                           "    <Session Name=\"B\" XRef=\"b.session\" Plugin=\"Vexlo.StubB\"/>\n"
                           "  </Sessions>\n"
                           "</Project>\n";

// What a reader of the project can see of it.
struct ProjectState {
    // Copies, not references, so the snapshot keeps the old values while Open works on the
    // project.
    std::wstring name, path, profile;
    int proxies = 0;
    std::wstring firstPlugin;

    // GetProxy(0) is null for a project without sessions; firstPlugin is then an empty text
    // instead of a null access.
    explicit ProjectState(CProject& project)
        : name(project.GetName()),
          path(project.GetFilePath()),
          profile(project.GetProfileName()),
          proxies(project.GetProxyCount()),
          firstPlugin(project.GetProxy(0) ? project.GetProxy(0)->GetPluginName() : tstring())
    {
    }
    bool operator==(const ProjectState& other) const
    {
        return name == other.name && path == other.path && profile == other.profile && proxies == other.proxies &&
               firstPlugin == other.firstPlugin;
    }
};

// A project already filled from a good file in another folder, so that a
// refused read has something to spoil.
platform::ComPtr<CProject> FilledProject(const TempFolder& folder)
{
    // Fails without harm when the folder is there already, which happens from the second damaged
    // file on because the cases of a test share one TempFolder.
    CreateDirectoryW(folder.File(L"Good").c_str(), nullptr);
    const std::wstring good = folder.WriteFile(L"Good\\Project.vxlprj", kValid);
    auto project = platform::MakeComObject<CProject>();
    project->Open(good.c_str());
    return project;
}

// Runs one damaged file through a filled project: the answer is whether it
// was read. What went wrong (a refusal that changed the project, gave no
// message, or a file that changed) is added to the faults.
bool ReadDamaged(const TempFolder& folder, const std::string& bytes, std::vector<std::string>& faults)
{
    // A fresh project for each file, so that what one file did to it cannot hide or cause a fault
    // with the next.
    auto project = FilledProject(folder);
    CreateDirectoryW(folder.File(L"Bad").c_str(), nullptr);
    // The same file name in a different folder: a refused read that still took over the new path
    // shows up as a changed path.
    const std::wstring path = folder.WriteFile(L"Bad\\Project.vxlprj", bytes);
    const ProjectState before(*project);
    const bool read = project->Open(path.c_str());
    // Compared only after a refusal, since a successful read is meant to replace the state.
    if (!read && !(before == ProjectState(*project))) faults.push_back("refused but changed the project");
    if (!read && project->GetLastError().empty()) faults.push_back("refused without a message");
    // Checked for accepted files too: opening must not rewrite what it reads.
    if (bytes != ReadFileBytes(path)) faults.push_back("the file changed");
    return read;
}

// The same, checked at once.
bool ReadDamaged(const TempFolder& folder, const std::string& bytes, const std::string& label)
{
    // Reports each fault as a non-fatal failure under the label, so one bad case does not stop the
    // loop that called it.
    std::vector<std::string> faults;
    const bool read = ReadDamaged(folder, bytes, faults);
    for (const std::string& fault : faults) ADD_FAILURE() << label << ": " << fault;
    return read;
}

} // namespace

TEST(ProjectFileDamage, EveryTruncationAtAnElementBoundaryIsRefused)
{
    TempFolder folder;
    // Ends right after the closing tag and leaves out the final newline, because a cut there would
    // still be a whole document.
    const size_t end = kValid.find("</Project>") + std::string("</Project>").size();
    // Starts with the empty file. The loop adds a cut before each '<' and after each '>' but the
    // last: seven tags give 1 + 7 + 6 = 14 cuts, which the size check below relies on.
    std::vector<size_t> cuts = {0};
    for (size_t i = 0; i < end; ++i) {
        if (kValid[i] == '<') cuts.push_back(i);
        if (kValid[i] == '>' && i + 1 < end) cuts.push_back(i + 1);
    }
    ASSERT_GT(cuts.size(), 12u);
    for (size_t cut : cuts) {
        const std::string damaged = kValid.substr(0, cut);
        EXPECT_FALSE(ReadDamaged(folder, damaged, "cut at " + std::to_string(cut))) << damaged;
    }
    // The counterpart to the cuts: the same text up to the last '>' has to be read, so the
    // refusals above come from the cutting and not from the text itself.
    EXPECT_TRUE(ReadDamaged(folder, kValid.substr(0, end), "whole"));
}

// Several versions here would pass as 101 if converted loosely: 0x65 is 101 in hexadecimal, and
// 4294967397 is 2^32 + 101, which leaves 101 when cut to 32 bits. Negative numbers and leading
// zeros are still plain integers not above 101, so those files are read.
TEST(ProjectFileDamage, WrongTypesAndOversizedValuesAreRefused)
{
    TempFolder folder;
    std::string nested = "<Project Version=\"101\" Name=\"N\" Profile=\"P\">";
    // Well-formed nesting, closed as often as it is opened, so the depth is the only thing that
    // can get it refused.
    for (int i = 0; i < 300; ++i) nested += "<Sessions>";
    for (int i = 0; i < 300; ++i) nested += "</Sessions>";
    nested += "</Project>";
    // reads: 1 read, 0 refused, -1 either (the XML library decides).
    const struct {
        std::string xml;
        int reads;
        const char* what;
    } cases[] = {
        {"<Project Version=\"abc\" Name=\"N\" Profile=\"P\"/>", 0, "a version that is not a number"},
        {"<Project Version=\"101abc\" Name=\"N\" Profile=\"P\"/>", 0, "a version with text after it"},
        {"<Project Version=\"1.5\" Name=\"N\" Profile=\"P\"/>", 0, "a fractional version"},
        {"<Project Version=\"0x65\" Name=\"N\" Profile=\"P\"/>", 0, "a hexadecimal version"},
        {"<Project Version=\"4294967397\" Name=\"N\" Profile=\"P\"/>", 0, "a version past 32 bits"},
        {"<Project Version=\"99999999999999999999999\" Name=\"N\" Profile=\"P\"/>", 0, "a huge version"},
        {"<Project Version=\"2147483647\" Name=\"N\" Profile=\"P\"/>", 0, "the largest int as version"},
        {"<Project Version=\"-5\" Name=\"N\" Profile=\"P\"/>", 1, "an older (negative) version"},
        {"<Project Version=\"0000101\" Name=\"N\" Profile=\"P\"/>", 1, "leading zeros"},
        {"<Project Version=\"101\" Profile=\"P\"><Name>N</Name></Project>", 0, "the name as an element"},
        {"<Project Version=\"101\" Name=\"N\" Name=\"M\" Profile=\"P\"/>", 0, "a repeated attribute"},
        {"<Project Version=\"101\" Name=\"N\" Profile=\"P\">&undefined;</Project>", -1, "an undefined entity"},
        {"<!DOCTYPE Project [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
         "<Project Version=\"101\" Name=\"&b;\" Profile=\"P\"/>",
         -1, "entities in the name"},
        {nested, 0, "elements nested 300 deep"},
        {"<Project Version=\"101\" Name=\"N\" Profile=\"P\"/>\xff\xfe", 0, "bytes after the document"},
        {"<Project Version=\"101\" Name=\"\xc3\x28\" Profile=\"P\"/>", 0, "a name that is not UTF-8"},
        {"\xef\xbb\xbf<Project Version=\"101\" Name=\"N\" Profile=\"P\"/>", 1, "a byte-order mark"},
        {"<Project Version=\"101\" Name=\"N\" Profile=\"P\"><Sessions><Session/></Sessions></Project>", 1,
         "an empty session entry"},
    };
    for (const auto& c : cases) {
        const bool read = ReadDamaged(folder, c.xml, c.what);
        // Rows with -1 leave the outcome open, yet ReadDamaged has already checked them for a
        // changed project, an absent message or a changed file.
        if (c.reads >= 0) {
            EXPECT_EQ(c.reads == 1, read) << c.what;
        }
    }
}

TEST(ProjectFileDamage, RandomDamageIsReadOrRefusedCleanly)
{
    TempFolder folder;
    mutation::Format format;
    // Pieces of project file syntax, plus the byte 0xFF, which cannot occur in UTF-8.
    format.tokens = {"<Project", "<Sessions>", "</Sessions>", "<Session ", "/>", ">", "\"", "Version=\"",
                     "Name=\"", "&amp;", "<![CDATA[", "<!--", "\xff"};
    format.maxSize = 4096;
    std::mutex lock;
    std::vector<std::string> faults;
    const mutation::Summary summary = mutation::Run(
        "project-file", {kValid}, format, 300, mutation::FixtureFolder(L"project-file"), [&](const std::string& bytes) {
            // Faults are gathered in a local list first, so the mutex is held only while they are
            // appended to the shared one and not during the file work.
            std::vector<std::string> found;
            ReadDamaged(folder, bytes, found);
            std::lock_guard<std::mutex> guard(lock);
            faults.insert(faults.end(), found.begin(), found.end());
        });
    // Keeps a run that tried too few files from passing just because it found no faults.
    EXPECT_GE(summary.cases, 300u);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}
