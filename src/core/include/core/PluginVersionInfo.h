#pragma once
// The version block of the module this code runs in (the program, or a
// plug-in library): the texts of "\StringFileInfo\040904B0\" and the
// module's file path. Missing texts are empty.

#include "core/tstring.h"

class CPluginVersionInfo {
public:
    CPluginVersionInfo();

    const tstring& GetCompanyName() const { return m_companyName; }
    const tstring& GetProductDescription() const { return m_productDescription; }
    const tstring& GetFileVersion() const { return m_fileVersion; }
    const tstring& GetFileDescription() const { return m_fileDescription; }
    const tstring& GetProductName() const { return m_productName; }
    const tstring& GetLegalCopyright() const { return m_legalCopyright; }
    const tstring& GetInternalName() const { return m_internalName; }
    const tstring& GetOriginalFileName() const { return m_originalFileName; }
    const tstring& GetModulePath() const { return m_modulePath; }

private:
    tstring m_companyName;
    tstring m_productDescription;
    tstring m_fileVersion;
    tstring m_fileDescription;
    tstring m_productName;
    tstring m_legalCopyright;
    tstring m_internalName;
    tstring m_originalFileName;
    tstring m_modulePath;
};
