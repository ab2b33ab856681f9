/*
 * Fills the members from the version resource of the module that platform::ModuleInstance()
 * returns. The constructor does the whole job: module path, size of the version block, the block
 * itself, then one query per string. A step that fails ends it early, so the members not yet set
 * keep their default values and no error is reported.
 */
#include "core/PluginVersionInfo.h"

#include <windows.h>

#include <vector>

#include "platform/ModuleInstance.h"

namespace {

tstring QueryText(std::vector<BYTE>& block, const wchar_t* name)
{
    // Just this one string table is searched; a resource that keeps its strings under another
    // language and code page gives empty text.
    const tstring path = tstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void**>(&text), &length) || !text) return {};
    // The length counts the terminator when there is one.
    while (length > 0 && text[length - 1] == L'\0') --length;
    // The queried pointer leads into block, so the text is copied out before the constructor's
    // buffer goes away.
    return tstring(text, length);
}

} // namespace

CPluginVersionInfo::CPluginVersionInfo()
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(platform::ModuleInstance(), path, MAX_PATH)) return;
    m_modulePath = path;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) return;
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path, 0, size, block.data())) return;
    m_companyName = QueryText(block, L"CompanyName");
    m_productDescription = QueryText(block, L"ProductDescription");
    m_fileVersion = QueryText(block, L"FileVersion");
    m_fileDescription = QueryText(block, L"FileDescription");
    m_productName = QueryText(block, L"ProductName");
    m_legalCopyright = QueryText(block, L"LegalCopyright");
    m_internalName = QueryText(block, L"InternalName");
    m_originalFileName = QueryText(block, L"OriginalFilename");
}
