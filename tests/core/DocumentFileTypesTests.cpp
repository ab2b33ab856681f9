/*
 * Checks the extension, dotted extension and file dialog filter of each document kind, and the
 * empty texts for unknown kinds. The filters contain zero characters, so they are compared as
 * whole strings through WholeFilter.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "core/DocumentFileTypes.h"

namespace {

// The filter up to and including its double zero.
std::wstring WholeFilter(const wchar_t* filter)
{
    // A single zero only separates two parts; the loop stops at the first of two zeros in a row.
    const wchar_t* end = filter;
    while (*end || end[1]) ++end;
    return std::wstring(filter, end + 2);
}

TEST(DocumentFileTypes, ExtensionsAndFiltersByKind)
{
    struct Case { int kind; const wchar_t* extension; const wchar_t* description; } cases[] = {
        {DocumentFileProject, L"vxlprj", L"Vexlo Project Files"},
        {DocumentFileAnalysis, L"vxlanl", L"Vexlo Analysis Files"},
        {DocumentFileWorkbook, L"vxlwkb", L"Vexlo Workbook Files"},
        {DocumentFileTrackManager, L"vxltrk", L"Vexlo Track Manager Files"},
    };
    // The second round runs after FreeDocumentFileTypes, so the texts must come back after being
    // freed.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_STREQ(GetDocumentFileExtension(c.kind), c.extension);
            EXPECT_EQ(GetDocumentFileExtensionDot(c.kind), std::wstring(L".") + c.extension);
            const std::wstring pattern = std::wstring(L"*.") + c.extension;
            // For projects this is "Vexlo Project Files (*.vxlprj)", a zero, "*.vxlprj" and two
            // zeros.
            const std::wstring expected = std::wstring(c.description) + L" (" + pattern + L")" + L'\0' + pattern +
                                          L'\0' + L'\0';
            EXPECT_EQ(WholeFilter(GetDocumentFileFilter(c.kind)), expected) << c.kind;
        }
        FreeDocumentFileTypes();
    }
}

TEST(DocumentFileTypes, UnknownKindsGiveEmptyText)
{
    for (int kind : {-1, 4, 100}) {
        EXPECT_STREQ(GetDocumentFileExtension(kind), L"");
        EXPECT_STREQ(GetDocumentFileFilter(kind), L"");
        EXPECT_EQ(GetDocumentFileExtensionDot(kind), L"");
    }
}

} // namespace
