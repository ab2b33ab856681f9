#include "core/DocumentFileTypes.h"

#include <map>
#include <memory>

namespace {

struct DocumentFileType {
    tstring extension;
    tstring filter;
};

using DocumentFileTypeTable = std::map<int, DocumentFileType>;

std::unique_ptr<DocumentFileTypeTable>& HeldTable()
{
    static std::unique_ptr<DocumentFileTypeTable> table;
    return table;
}

const DocumentFileTypeTable& Table()
{
    std::unique_ptr<DocumentFileTypeTable>& table = HeldTable();
    if (!table) {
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
        table = std::make_unique<DocumentFileTypeTable>();
        for (const auto& type : kTypes) {
            DocumentFileType& record = (*table)[type.kind];
            record.extension = type.extension;
            // The dialog wants zeros where the string table has '|'.
            record.filter.LoadFromResource(type.filterId).ReplaceChar(L'|', L'\0');
        }
    }
    return *table;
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
    return type ? L"." + type->extension : tstring();
}

const wchar_t* GetDocumentFileFilter(int kind)
{
    const DocumentFileType* type = Find(kind);
    return type ? type->filter.c_str() : L"";
}

void FreeDocumentFileTypes()
{
    HeldTable().reset();
}
