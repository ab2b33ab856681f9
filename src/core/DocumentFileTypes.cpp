/*
 * Keeps the extension and dialog filter of each document kind in one table, built by the first
 * lookup. The pointers handed out lead into that table, so they are valid only until
 * FreeDocumentFileTypes; a lookup after that builds a new table. An unknown kind gives empty text.
 */
#include "core/DocumentFileTypes.h"

#include <map>
#include <memory>
#include <utility>

namespace {

struct DocumentFileType {
    tstring extension;
    tstring filter;
};

using DocumentFileTypeTable = std::map<int, DocumentFileType>;

constinit DocumentFileTypeTable* g_table = nullptr;   // freed by FreeDocumentFileTypes

const DocumentFileTypeTable& Table()
{
    if (!g_table) {
        static constexpr struct {
            int kind;
            unsigned int filterId;
            const wchar_t* extension;
        } kTypes[] = {
            {DocumentFileProject, 7010, L"vxlprj"},
            {DocumentFileAnalysis, 7011, L"vxlanl"},
            {DocumentFileWorkbook, 7012, L"vxlwkb"},
            {DocumentFileTrackManager, 7015, L"vxltrk"},
        };
        // Owned locally until it is complete: if filling it throws, the partial table is freed and
        // g_table stays null, so the next lookup starts again.
        auto table = std::make_unique<DocumentFileTypeTable>();
        for (const auto& type : kTypes) {
            DocumentFileType& record = (*table)[type.kind];
            record.extension = type.extension;
            // The dialog wants zeros where the string table has '|'.
            record.filter.LoadFromResource(type.filterId).ReplaceChar(L'|', L'\0');
        }
        g_table = table.release();
    }
    return *g_table;
}

const DocumentFileType* Find(int kind)
{
    const DocumentFileTypeTable& table = Table();
    const auto it = table.find(kind);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

const wchar_t* GetDocumentFileExtension(int kind)
{
    const DocumentFileType* type = Find(kind);
    return type ? type->extension.c_str() : L"";
}

tstring GetDocumentFileExtensionDot(int kind)
{
    const DocumentFileType* type = Find(kind);
    // Extensions are stored without the dot, so L"vxlprj" is returned as L".vxlprj".
    return type ? L"." + type->extension : tstring();
}

const wchar_t* GetDocumentFileFilter(int kind)
{
    const DocumentFileType* type = Find(kind);
    return type ? type->filter.c_str() : L"";
}

void FreeDocumentFileTypes()
{
    // The pointer is cleared as well as the table deleted, so a second call does nothing.
    delete std::exchange(g_table, nullptr);
}
