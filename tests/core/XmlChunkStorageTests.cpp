/*
 * Takes chunk documents through the writer, the disk and the reader. A writer root collects named
 * values and child chunks in memory and writes the file on Save or on release; OpenChunkFile gives
 * a reader root whose chunks turn attribute text back into values. The tests release just the root
 * and use child pointers only before that. The first fixture covers content, layout and
 * conversions, and the one derived from it covers targets and files that must be refused. A failed
 * Save is told to its caller, while a failure during release goes to an installed handler.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "TempFolder.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkReader.h"
#include "core/chunks/XML10ChunkWriter.h"

namespace {

// The path is relative, so the tests must run with the folder that holds data\chunks as the
// working directory.
std::wstring DataFile(const wchar_t* name)
{
    return std::wstring(L"data\\chunks\\") + name;
}

// Lists the direct entries of a folder, subfolders included, and returns an empty list when the
// search cannot start. The tests compare the count to notice temporary files that a save left
// behind.
std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // wcscmp returns zero for equal texts, so this skips the "." and ".." entries that Windows
        // reports for a folder.
        if (wcscmp(found.cFileName, L".") && wcscmp(found.cFileName, L"..")) names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// Writes the document of the golden file AllValues.xml.
void WriteAllValues(IChunkWriter* root)
{
    IChunkWriter* project = root->CreateChildById(kChunkProject);
    project->WriteInt("Version", 101);
    project->WriteTString("Name", L"Caf\u00e9 \u20ac");
    project->WriteStringA("Profile", "Circuit");
    project->WriteDouble("Time", 0.1);
    project->WriteDouble("Big", 1e6);
    project->WriteDouble("Precise", 123.456789012345);
    project->WriteDouble("Third", 1.0 / 3.0);
    project->WriteFloat("Scale", 0.5f);
    project->WriteSize("Size", SIZE{640, 480});
    project->WritePoint("Origin", POINT{-3, 7});
    project->WriteRect("Bounds", RECT{1, 2, 3, 4});
    project->WriteColor("Colour", RGB(255, 128, 0));
    project->WriteBool("Active", true);
    project->WriteBool("Hidden", false);
    project->WriteFont("Font", ChunkTestFont());
    project->WriteBlob("Blob", 3, "abc");
    project->WriteString("Quote", "a<b & \"c\"");
    // The same key is written twice on purpose: the later value wins, and the reading test expects
    // 2.
    project->WriteInt("Twice", 1);
    project->WriteInt("Twice", 2);
    project->WriteStringW("Wide", L"  spaced  ");
    IChunkWriter* sessions = project->CreateChild("Sessions");
    sessions->CreateChildById(kChunkSession)->WriteStringA("Plugin", "Vexlo.Delvarer");
    // This session stays empty; it gives the reading test a second child to step to.
    sessions->CreateChild("Session");
    project->CreateChildById(kChunkXAxis);
}

class XmlChunkStorage : public testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(XmlChunkStorage, SavedDocumentMatchesTheGoldenFile)
{
    const std::wstring path = m_folder.File(L"AllValues.vxlprj");
    IChunkWriter* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    ASSERT_TRUE(root->IsValid());
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);   // nothing written before the release
    WriteAllValues(root);
    root->Release();
    const std::string golden = ReadFileBytes(DataFile(L"AllValues.xml"));
    // Without this check an empty golden text would match an empty output and the test would pass.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(ReadFileBytes(path), golden);
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 1u);   // no temporary file left behind
}

TEST_F(XmlChunkStorage, EveryValueTypeReadsBack)
{
    // Reads the stored golden file and not fresh writer output, so a mistake shared by writer and
    // reader cannot cancel itself out.
    IChunkReader* root = nullptr;
    tstring error;
    ASSERT_TRUE(OpenChunkFile(DataFile(L"AllValues.xml"), root, &error)) << error.c_str();
    IChunkReader* project = root->GetFirstChild();
    ASSERT_NE(project, nullptr);
    // Chunk names match without regard to case, and the id is found from the name.
    EXPECT_TRUE(project->IsNamed("project"));
    EXPECT_EQ(project->GetId(), kChunkProject);

    int version = 0;
    EXPECT_TRUE(project->ReadInt("Version", version));
    EXPECT_EQ(version, 101);
    tstring name;
    EXPECT_TRUE(project->ReadTString("Name", name));
    EXPECT_EQ(name, L"Caf\u00e9 \u20ac");
    std::string profile;
    EXPECT_TRUE(project->ReadString("Profile", profile));
    EXPECT_EQ(profile, "Circuit");
    double time = 0, big = 0, precise = 0, third = 0;
    EXPECT_TRUE(project->ReadDouble("Time", time));
    EXPECT_TRUE(project->ReadDouble("Big", big));
    EXPECT_TRUE(project->ReadDouble("Precise", precise));
    EXPECT_TRUE(project->ReadDouble("Third", third));
    // Exact equality holds because the file carries enough digits to restore each double, even for
    // 1/3.
    EXPECT_EQ(time, 0.1);
    EXPECT_EQ(big, 1e6);
    EXPECT_EQ(precise, 123.456789012345);
    EXPECT_EQ(third, 1.0 / 3.0);
    float scale = 0;
    EXPECT_TRUE(project->ReadFloat("Scale", scale));
    EXPECT_EQ(scale, 0.5f);
    SIZE size{};
    EXPECT_TRUE(project->ReadSize("Size", size));
    EXPECT_TRUE(size.cx == 640 && size.cy == 480);
    POINT origin{};
    EXPECT_TRUE(project->ReadPoint("Origin", origin));
    EXPECT_TRUE(origin.x == -3 && origin.y == 7);
    RECT bounds{};
    EXPECT_TRUE(project->ReadRect("Bounds", bounds));
    EXPECT_TRUE(bounds.left == 1 && bounds.top == 2 && bounds.right == 3 && bounds.bottom == 4);
    COLORREF colour = 0;
    EXPECT_TRUE(project->ReadColor("Colour", colour));
    EXPECT_EQ(colour, RGB(255, 128, 0));
    // Both variables start with the opposite of the expected value, so a read that left them alone
    // would be noticed.
    bool active = false, hidden = true;
    EXPECT_TRUE(project->ReadBool("Active", active));
    EXPECT_TRUE(project->ReadBool("Hidden", hidden));
    EXPECT_TRUE(active);
    EXPECT_FALSE(hidden);
    LOGFONTW font{};
    EXPECT_TRUE(project->ReadFont("Font", font));
    const LOGFONTW expected = ChunkTestFont();
    // Compares the raw bytes of the whole structure, including the characters behind the end of
    // the face name. That works only because font starts zeroed and ReadFont leaves no stray data
    // there.
    EXPECT_EQ(std::memcmp(&font, &expected, sizeof(font)), 0);
    std::string quote;
    EXPECT_TRUE(project->ReadString("Quote", quote));
    EXPECT_EQ(quote, "a<b & \"c\"");
    int twice = 0;
    EXPECT_TRUE(project->ReadInt("Twice", twice));
    EXPECT_EQ(twice, 2);
    tstring wide;
    EXPECT_TRUE(project->ReadTString("Wide", wide));
    EXPECT_EQ(wide, L"  spaced  ");   // spaces kept

    // Bytes are not stored in XML; missing keys and wrong types keep the default.
    char blob[3] = {'x', 'x', 'x'};
    EXPECT_FALSE(project->ReadBlob("Blob", 3, blob));
    EXPECT_EQ(blob[0], 'x');
    int number = 42;
    EXPECT_FALSE(project->ReadInt("Missing", number));
    // "Profile" holds "Circuit", which has no leading number, so the read fails and number keeps
    // its 42.
    EXPECT_FALSE(project->ReadInt("Profile", number));
    EXPECT_EQ(number, 42);
    // A failed read changes no member: the single number 101 must not end up in cx while cy stays
    // 6.
    SIZE partial{5, 6};
    EXPECT_FALSE(project->ReadSize("Version", partial));   // only one number
    EXPECT_TRUE(partial.cx == 5 && partial.cy == 6);
    // Starts from a filled font so that even a partial overwrite by the failing read shows up in
    // the comparison.
    LOGFONTW untouched = ChunkTestFont();
    EXPECT_FALSE(project->ReadFont("Size", untouched));
    EXPECT_EQ(std::memcmp(&untouched, &expected, sizeof(untouched)), 0);

    IChunkReader* sessions = project->GetFirstChild();
    ASSERT_NE(sessions, nullptr);
    EXPECT_TRUE(sessions->IsNamed("Sessions"));
    // -1 is the id of a chunk whose name has no id of its own; such chunks are told apart by name.
    EXPECT_EQ(sessions->GetId(), -1);
    IChunkReader* first = sessions->GetFirstChild();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ReadString("Plugin", profile));
    EXPECT_EQ(profile, "Vexlo.Delvarer");
    // The parent keeps the position of the walk. GetFirstChild stood on the first session, so this
    // call gives the second, the next one null, and the one after that begins again.
    EXPECT_NE(sessions->GetNextChild(), nullptr);
    EXPECT_EQ(sessions->GetNextChild(), nullptr);
    EXPECT_EQ(sessions->GetNextChild(), first);   // starts over after the end
    EXPECT_EQ(sessions->GetFirstChild(), first);  // the same reader every time
    // Each reader has its own position: walking the children of sessions did not move the one in
    // project, which goes on to the axis chunk.
    IChunkReader* axis = project->GetNextChild();
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->GetId(), kChunkXAxis);
    EXPECT_EQ(project->GetNextChild(), nullptr);

    // The root itself has no name and no values.
    EXPECT_EQ(root->GetId(), -1);
    EXPECT_FALSE(root->IsNamed("Project"));
    EXPECT_FALSE(root->ReadInt("Version", number));
    root->Release();
}

TEST_F(XmlChunkStorage, ReadsTheWrappedLayoutAndOlderNumberForms)
{
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(DataFile(L"Wrapped.xml"), root));
    IChunkReader* workbook = root->GetFirstChild();
    ASSERT_NE(workbook, nullptr);
    EXPECT_EQ(workbook->GetId(), kChunkWorkbook);
    double start = 0;
    EXPECT_TRUE(workbook->ReadDouble("Start", start));
    EXPECT_EQ(start, 1234570.0);
    float gain = 0;
    EXPECT_TRUE(workbook->ReadFloat("Gain", gain));
    EXPECT_EQ(gain, 0.1f);
    IChunkReader* worksheets = workbook->GetFirstChild();   // the comment is skipped
    ASSERT_NE(worksheets, nullptr);
    EXPECT_TRUE(worksheets->IsNamed("WORKSHEETS"));
    int count = 0;
    // GetNextChild returns null once at the end and then starts over, so a loop has to stop at
    // that first null.
    for (IChunkReader* sheet = worksheets->GetFirstChild(); sheet; sheet = worksheets->GetNextChild()) ++count;
    EXPECT_EQ(count, 2);
    // The wrapper element is not shown as a chunk: the workbook is the root's only child.
    EXPECT_EQ(root->GetNextChild(), nullptr);
    root->Release();

    // version: the top chunk's "Version", 0 when it has none.
    struct Case { const char* xml; const char* top; int version; } cases[] = {
        {"<vexlo.storage><Workbook/></vexlo.storage>", "Workbook", 0},
        {"<Vexlo.Storage/>", "Vexlo.Storage", 0},                   // no child: the wrapper is the chunk
        {"<!-- c --><Project Version=\"1\"/>", "Project", 1},
        // A document type or processing instruction is no chunk: the element is.
        {"<!DOCTYPE Project [<!ELEMENT Project ANY>]><Project Version=\"2\"/>", "Project", 2},
        {"<?editor tabs=\"2\"?><Project Version=\"3\"/>", "Project", 3},
    };
    // An outer vexlo.storage element is passed over when it has a child, and is itself the top
    // chunk when it has none. Comments, document types and processing instructions are passed over
    // too.
    for (const Case& c : cases) {
        const std::wstring path = m_folder.WriteFile(L"case.xml", c.xml);
        ASSERT_TRUE(OpenChunkFile(path, root)) << c.xml;
        IChunkReader* top = root->GetFirstChild();
        ASSERT_NE(top, nullptr) << c.xml;
        EXPECT_TRUE(top->IsNamed(c.top)) << c.xml;
        int version = 0;
        // For cases with version 0 the read must fail and leave the starting 0 in place, so the
        // equality check after it still holds.
        EXPECT_EQ(top->ReadInt("Version", version), c.version != 0) << c.xml;
        EXPECT_EQ(version, c.version) << c.xml;
        root->Release();
    }
}

TEST_F(XmlChunkStorage, ConvertsAttributeTexts)
{
    const std::wstring path = m_folder.WriteFile(
        L"forms.xml", "<C Oct=\"010\" Hex=\"0x1F\" Letters=\"abc\" Trail=\"12px\" Empty=\"\" Red=\"256,0,0\" "
                      "NoFace=\"1,2,3,4,5,6,7,8,9,10,11,12,13,\" Quoted=\"1,0,0,0,400,0,0,0,0,0,0,0,0,Tahoma&quot;x\" "
                      "Long=\"1,0,0,0,400,0,0,0,0,0,0,0,300,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\"/>");
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(path, root));
    IChunkReader* chunk = root->GetFirstChild();
    ASSERT_NE(chunk, nullptr);
    // Numbers convert as in CXmlAttribute: "010" is octal 8 and "12px" stops after 12. A failed
    // read must leave the starting -7.
    struct IntCase { const char* key; bool ok; int value; } ints[] = {
        {"Oct", true, 8}, {"Hex", true, 31}, {"Letters", false, -7}, {"Trail", true, 12}, {"Empty", false, -7},
    };
    for (const IntCase& c : ints) {
        int value = -7;
        EXPECT_EQ(chunk->ReadInt(c.key, value), c.ok) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    std::string text = "kept";
    EXPECT_TRUE(chunk->ReadString("Empty", text));
    EXPECT_EQ(text, "");
    text = "kept";
    // With the third argument true, empty text counts as missing: the read fails and the string is
    // kept. Without it, the empty text is a valid value.
    EXPECT_FALSE(chunk->ReadString("Empty", text, true));
    EXPECT_EQ(text, "kept");
    COLORREF colour = 1;
    EXPECT_TRUE(chunk->ReadColor("Red", colour));
    // Each part is cut to its low byte: 256 & 0xFF is 0, so the result is black and not a failure.
    EXPECT_EQ(colour, 0u);
    LOGFONTW font{};
    // Thirteen numbers and a trailing comma are not enough; a font without a face name is refused.
    EXPECT_FALSE(chunk->ReadFont("NoFace", font));
    // The parser turns &quot; into a quote, and the face name ends there, which leaves Tahoma
    // without the x.
    EXPECT_TRUE(chunk->ReadFont("Quoted", font));
    EXPECT_STREQ(font.lfFaceName, L"Tahoma");
    EXPECT_TRUE(chunk->ReadFont("Long", font));
    // lfFaceName holds 32 characters with its terminator. The text has 36 letters, so the 26
    // capitals and the first five small letters remain.
    EXPECT_STREQ(font.lfFaceName, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");   // cut to 31
    // The field is one byte wide, so 300 is stored as 300 - 256 = 44.
    EXPECT_EQ(font.lfPitchAndFamily, 300 & 0xFF);
    root->Release();
}

TEST_F(XmlChunkStorage, TextsXmlCannotHoldNeverSpoilTheDocument)
{
    const std::wstring path = m_folder.File(L"odd.xml");
    IChunkWriter* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    IChunkWriter* top = root->CreateChild("Project");
    // The literals are split because a hex escape takes every hex digit that follows; "\x01b"
    // would be read as a single character.
    top->WriteStringA("Control", "a\x01" "b\x1F");
    top->WriteStringA("Latin1", "caf\xE9");
    top->WriteTString("Wide", tstring(L"x\x0By\tz"));
    root->Release();
    IChunkReader* reader = nullptr;
    tstring error;
    // Opening succeeds only if the odd characters were removed or replaced while writing, because
    // an XML parser rejects the whole document for one of them.
    ASSERT_TRUE(OpenChunkFile(path, reader, &error)) << error.c_str();
    std::string text;
    EXPECT_TRUE(reader->GetFirstChild()->ReadString("Control", text));
    EXPECT_EQ(text, "ab");
    EXPECT_TRUE(reader->GetFirstChild()->ReadString("Latin1", text));
    EXPECT_EQ(text, "caf\xEF\xBF\xBD");
    tstring wide;
    EXPECT_TRUE(reader->GetFirstChild()->ReadTString("Wide", wide));
    // The tab comes back only if it was written as a character reference: XML parsers turn a
    // literal tab inside an attribute into a space.
    EXPECT_EQ(wide, L"xy\tz");
    reader->Release();
}

TEST_F(XmlChunkStorage, NonAsciiPathsWork)
{
    // The names mix a symbol, Japanese and Polish letters, which no single ANSI code page holds,
    // so every step has to use the wide path.
    const std::wstring path = m_folder.Path() + L"\\Saison \u2603 \u65e5\u672c\\Runde \u0141\u00f3d\u017a.vxlwkb";
    IChunkWriter* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));   // creates the missing folder too
    root->CreateChildById(kChunkWorkbook)->WriteTString("Name", L"\u65e5\u672c");
    root->Release();
    IChunkReader* reader = nullptr;
    tstring error;
    ASSERT_TRUE(OpenChunkFile(path, reader, &error)) << error.c_str();
    tstring name;
    EXPECT_TRUE(reader->GetFirstChild()->ReadTString("Name", name));
    EXPECT_EQ(name, L"\u65e5\u672c");
    reader->Release();
}

TEST_F(XmlChunkStorage, ASecondTopChunkReplacesTheFirst)
{
    const std::wstring path = m_folder.File(L"top.xml");
    // This pointer type gives access to Save and GetSaveError, which the tests do not use through
    // IChunkWriter.
    CXML10ChunkWriterRoot* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    root->WriteInt("Dropped", 1);   // no top chunk yet
    IChunkWriter* first = root->CreateChild("First");
    // A document has one root element, so this chunk takes the place of First in the tree.
    root->CreateChild("Second");
    // The pointer to the replaced chunk stays usable until the root is released; what is written
    // through it is lost.
    first->WriteInt("Late", 1);     // harmless, but not in the file
    // Values written on the root go to the current top chunk, so this one lands on Second.
    root->WriteInt("OnTop", 2);
    ASSERT_TRUE(root->Save());
    root->Release();
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\"?>\n<Second OnTop=\"2\"/>\n");
}

TEST_F(XmlChunkStorage, NodeWrappersLeaveTheElementsToTheirDocument)
{
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, BAD_CAST "Maths", nullptr);
    xmlDocSetRootElement(doc, element);
    IChunkWriter* writer = CreateNodeChunkWriter(element);
    writer->WriteInt("Version", 2);
    writer->CreateChildById(kChunkExpression)->WriteStringA("Name", "Sum");
    // Releases the wrappers only. The element stays in the document, and the reader below depends
    // on that.
    writer->Release();
    IChunkReader* reader = CreateNodeChunkReader(element);
    EXPECT_TRUE(reader->IsNamed("Maths"));
    int version = 0;
    EXPECT_TRUE(reader->ReadInt("Version", version));
    EXPECT_EQ(version, 2);
    ASSERT_NE(reader->GetFirstChild(), nullptr);
    EXPECT_EQ(reader->GetFirstChild()->GetId(), kChunkExpression);
    reader->Release();
    EXPECT_EQ(xmlDocGetRootElement(doc), element);
    // The document is still ours to free, and this has to come after the last use of a wrapper
    // because they work on its nodes.
    xmlFreeDoc(doc);
}

TEST_F(XmlChunkStorage, ExternalEntitiesAreNeverLoaded)
{
    // The entity is declared only in this outside file, so its text can reach Name only if the
    // parser loads the file.
    m_folder.WriteFile(L"ext.dtd", "<!ENTITY secret \"from the outside\">");
    const std::wstring path = m_folder.WriteFile(
        L"doc.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE Project SYSTEM \"ext.dtd\">\n<Project Name=\"&secret;\" Version=\"1\"/>");
    IChunkReader* root = nullptr;
    tstring error;
    if (!OpenChunkFile(path, root, &error)) return;   // refusing the document is as good
    IChunkReader* top = root->GetFirstChild();
    std::string name;
    // Steps over any other child until the Project chunk or the null at the end; the loop body is
    // empty on purpose.
    for (; top && !top->IsNamed("Project"); top = root->GetNextChild()) {}
    ASSERT_NE(top, nullptr);
    // The result is ignored because a missing, empty or unresolved value is equally fine. What
    // counts is that the outside text does not appear.
    top->ReadString("Name", name);
    EXPECT_EQ(name.find("outside"), std::string::npos);
    root->Release();
}

class XmlChunkFailures : public XmlChunkStorage {
protected:
    // Static because the handler is passed as a plain function pointer without an object. The list
    // it fills is static for the same reason, and SetUp empties it since it outlives each test.
    static void Capture(const tstring& message) { s_reported.push_back(message); }
    void SetUp() override
    {
        s_reported.clear();
        SetChunkSaveFailureHandler(&Capture);
    }
    // Removes the handler so that saves in later tests do not add to this list.
    void TearDown() override { SetChunkSaveFailureHandler(nullptr); }

    std::wstring WriteOriginal(const wchar_t* name)
    {
        return m_folder.WriteFile(name, "<?xml version=\"1.0\"?>\n<Project Version=\"1\"/>\n");
    }

    static std::vector<tstring> s_reported;
};

std::vector<tstring> XmlChunkFailures::s_reported;

TEST_F(XmlChunkFailures, ReadOnlyTargetIsReportedAndKept)
{
    const std::wstring path = WriteOriginal(L"locked.vxlprj");
    const std::string original = ReadFileBytes(path);
    // Set after the original bytes were read; from here on the save cannot replace the file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);

    CXML10ChunkWriterRoot* root = nullptr;
    // Making the root succeeds even for a target that cannot be written; the problem appears only
    // when saving.
    ASSERT_TRUE(CreateChunkFile(path, root));
    root->CreateChildById(kChunkProject)->WriteInt("Version", 2);
    EXPECT_FALSE(root->Save());
    EXPECT_NE(root->GetSaveError().find(L"locked.vxlprj"), tstring::npos) << root->GetSaveError().c_str();
    root->Release();                   // the caller was told: no second report
    EXPECT_TRUE(s_reported.empty());
    EXPECT_EQ(ReadFileBytes(path), original);

    IChunkWriter* plain = nullptr;     // released without a Save: the failure is reported there
    ASSERT_TRUE(CreateChunkFile(path, plain));
    plain->CreateChildById(kChunkProject)->WriteInt("Version", 3);
    plain->Release();
    ASSERT_EQ(s_reported.size(), 1u);
    EXPECT_NE(s_reported[0].find(L"locked.vxlprj"), tstring::npos);
    EXPECT_EQ(ReadFileBytes(path), original);
    // Neither of the two failed saves may leave a temporary file beside the original.
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 1u);
    // Windows refuses to delete a read-only file, so the attribute is cleared before cleanup.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(XmlChunkFailures, UnwritableTargetsFailWithAMessage)
{
    CreateDirectoryW(m_folder.File(L"folder.xml").c_str(), nullptr);
    const std::wstring file = WriteOriginal(L"plain.txt");
    const std::wstring cases[] = {
        m_folder.File(L"folder.xml"),        // a folder of that name
        m_folder.File(L"bad<name>.xml"),     // characters no file name may hold
        file + L"\\below.xml",              // a file where the folder should be
    };
    for (const std::wstring& path : cases) {
        // Refused when the root is made or when it is saved, never silently.
        CXML10ChunkWriterRoot* root = nullptr;
        tstring error;
        // A refusal at this point must leave root null and explain itself in error. There is
        // nothing to release then, so the loop goes straight on.
        if (!CreateChunkFile(path, root, &error)) {
            EXPECT_EQ(root, nullptr);
            EXPECT_FALSE(error.empty()) << path;
            continue;
        }
        root->CreateChildById(kChunkProject);
        EXPECT_FALSE(root->Save()) << path;
        EXPECT_FALSE(root->GetSaveError().empty()) << path;
        root->Release();
    }
    // Each failure was returned to the caller, so nothing may reach the handler as well.
    EXPECT_TRUE(s_reported.empty());
    // FilesIn counts folders too, so the two entries are folder.xml and plain.txt.
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 2u);
}

TEST_F(XmlChunkFailures, FileHeldOpenByAnotherProgramIsKept)
{
    const std::wstring path = WriteOriginal(L"busy.vxlwkb");
    const std::string original = ReadFileBytes(path);
    // Share mode 0 keeps everyone else from opening the file while the handle lives, even this
    // same process. That makes the save fail, and it is why the handle is closed before the bytes
    // are read again.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CXML10ChunkWriterRoot* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    root->CreateChildById(kChunkWorkbook)->WriteInt("Version", 9);
    EXPECT_FALSE(root->Save());
    EXPECT_NE(root->GetSaveError().find(L"busy.vxlwkb"), tstring::npos);
    CloseHandle(held);
    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(FilesIn(m_folder.Path()).size(), 1u);
    // A failed Save keeps the document in memory, so the caller can retry without building it
    // again.
    EXPECT_TRUE(root->Save());   // once the file is free the same document can be saved
    root->Release();
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\"?>\n<Workbook Version=\"9\"/>\n");
    EXPECT_TRUE(s_reported.empty());
}

TEST_F(XmlChunkFailures, AnEmptyDocumentNeverReplacesAFile)
{
    const std::wstring path = WriteOriginal(L"kept.vxlprj");
    const std::string original = ReadFileBytes(path);
    IChunkWriter* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    root->WriteInt("Version", 2);   // no top chunk to hold it
    // Nothing was created below the root, so there is no document to write. The release keeps the
    // old file and reports to the handler, as no Save told the caller.
    root->Release();
    EXPECT_EQ(ReadFileBytes(path), original);
    ASSERT_EQ(s_reported.size(), 1u);
    EXPECT_NE(s_reported[0].find(L"kept.vxlprj"), tstring::npos);
}

TEST_F(XmlChunkFailures, SaveThenReleaseWritesOnlyWhatChanged)
{
    const std::wstring path = m_folder.File(L"twice.xml");
    CXML10ChunkWriterRoot* root = nullptr;
    ASSERT_TRUE(CreateChunkFile(path, root));
    IChunkWriter* top = root->CreateChild("Workbook");
    top->WriteInt("Version", 1);
    ASSERT_TRUE(root->Save());
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\"?>\n<Workbook Version=\"1\"/>\n");
    // A change made through a child after Save marks the document as changed, so the release
    // writes the file a second time.
    top->CreateChild("Worksheets")->WriteInt("Count", 0);
    root->Release();
    EXPECT_EQ(ReadFileBytes(path), "<?xml version=\"1.0\"?>\n<Workbook Version=\"1\">\n  <Worksheets Count=\"0\"/>\n</Workbook>\n");

    // Saved and unchanged: the release leaves the file alone (read-only now, so a
    // second write would be reported).
    ASSERT_TRUE(CreateChunkFile(path, root));
    root->CreateChild("Workbook");
    ASSERT_TRUE(root->Save());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    root->Release();
    EXPECT_TRUE(s_reported.empty());
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(XmlChunkFailures, UnreadableFilesAreRefusedWithAMessage)
{
    // The third field is text the message must contain besides the file name: a line for broken
    // markup, and just the name where there may be no useful line.
    struct Case { const wchar_t* name; const char* bytes; const wchar_t* mention; } cases[] = {
        {L"truncated.xml", "<?xml version=\"1.0\"?>\n<Project Version=\"1\">\n  <Sessions>\n", L"line"},
        {L"empty.xml", "", L"empty.xml"},
        {L"garbage.xml", "\x01\x02 not xml", L"garbage.xml"},
        {L"badattr.xml", "<Project Version=1/>", L"line 1"},
    };
    for (const Case& c : cases) {
        const std::wstring path = m_folder.WriteFile(c.name, c.bytes);
        // Starts as a non-null value that is never dereferenced, to prove that a failing call sets
        // the pointer to null itself.
        IChunkReader* root = reinterpret_cast<IChunkReader*>(1);
        tstring error;
        EXPECT_FALSE(OpenChunkFile(path, root, &error)) << c.name;
        EXPECT_EQ(root, nullptr);
        EXPECT_NE(error.find(c.mention), tstring::npos) << error.c_str();
        EXPECT_NE(error.find(c.name), tstring::npos) << error.c_str();
    }
    IChunkReader* root = nullptr;
    tstring error;
    EXPECT_FALSE(OpenChunkFile(m_folder.File(L"missing.xml"), root, &error));
    EXPECT_NE(error.find(L"missing.xml"), tstring::npos);
}

} // namespace
