#pragma once
// What the analysis tests share: files read back whole, the folder of the
// test program, and sessions of real projects in a temporary folder.

#include <windows.h>

#include <string>

#include "Installation.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "host/projects/Project.h"
#include "platform/com/ComObject.h"

inline std::string ReadBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// Writes the file, making its folders first.
inline void WriteFileAt(const std::wstring& path, const std::string& bytes)
{
    tpath(path).CreateParentFolder();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

inline bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A project of the kind in <folder>\<name>\Project.vxlprj (nothing written)
// and an initialised analysis session of it.
struct SessionFixture {
    SessionFixture(const TempFolder& folder, const std::wstring& kind, const std::wstring& name = L"Spa")
    {
        project = platform::MakeComObject<CProject>();
        project->SetProfileName(kind);
        project->SetPath(tpath(folder.File(name + L"\\Project.vxlprj")));
        session = platform::MakeComObject<CDelvarSession>();
        session->Initialise(project.Get(), nullptr);
    }
    ~SessionFixture()
    {
        session = nullptr;
        project = nullptr;
    }
    std::wstring ProjectFolder() const { return tpath(project->GetFilePath()).GetFolder().GetString(); }

    platform::ComPtr<CProject> project;
    platform::ComPtr<CDelvarSession> session;
};

// The log file opened and attached to the channel profile; null (nothing
// attached) when it does not open.
inline CSessionChannelProfile::CLoggedItem* OpenLogInto(CSessionChannelProfile* profile, const std::wstring& path)
{
    auto item = std::make_unique<CSessionChannelProfile::CLoggedItem>(path, nullptr);
    if (!item->Open(profile->GetQuantityMgr(), profile->GetImportMap(), 0)) return nullptr;
    CSessionChannelProfile::CLoggedItem* opened = item.get();
    profile->AddItem(std::move(item));
    return opened;
}
