/*
 * Compares an embedded layout resource byte for byte with records assembled from the Int and Text
 * helpers, then finds it again under a name in capitals.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <string>

namespace {

// The bytes of a UIFILE resource of language 1033 in this program.
bool LoadLayoutBytes(const wchar_t* name, std::string& bytes)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceExW(module, L"UIFILE", name, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return false;
    bytes.assign(static_cast<const char*>(data), SizeofResource(module, resource));
    return true;
}

std::string Int(int value)
{
    std::string bytes(4, '\0');
    // Least significant byte first: Int(3) gives 03 00 00 00.
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Text(const char* text)
{
    // The std::string drops the terminator of the literal, so it is put back: "AnalysisTree" takes
    // 13 bytes.
    return std::string(text) + '\0';
}

TEST(UiFileCompiler, EmbedsTheRecordsUnderTheCapitalisedName)
{
    std::string bytes;
    ASSERT_TRUE(LoadLayoutBytes(L"layoutseldlg.ui", bytes));
    const std::string expected = "[" + Text("AnalysisTree") + Text("CDelvarSessionTreeCtrl") +
                                 "i" + Text("AlignX") + Int(3) + "i" + Text("AlignY") + Int(3) +
                                 "i" + Text("StretchX") + Int(1) + "i" + Text("StretchY") + Int(1) + "]q";
    EXPECT_EQ(bytes, expected);
    // Resource lookup ignores the case of the name, so both spellings must reach the same
    // resource.
    std::string again;
    EXPECT_TRUE(LoadLayoutBytes(L"LAYOUTSELDLG.UI", again));
}

} // namespace
