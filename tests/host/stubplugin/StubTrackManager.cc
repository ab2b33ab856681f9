// A track manager plug-in for the host's tests, named "Vexlo.VivizOvi". Its
// track files hold the text "track <TrackName>"; any other content, or no
// file, reads as no track. Each file it is asked to open is recorded as
// "open <path>" in the file VEXLO_STUB_LOG names.
#include <windows.h>

#include <string>

#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/IVivizOviPlugin.h"

namespace {

// Takes the whole line rather than an event name, and adds the newline itself. Only NewTrack and
// OpenTrack call it, so releases and checksum requests leave no trace in the log.
void Record(const std::wstring& line)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"VEXLO_STUB_LOG", path, MAX_PATH)) return;
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string narrow;
    // Characters are cut to one byte, so a path beyond ASCII is not logged as it was given.
    for (wchar_t c : line + L"\n") narrow += static_cast<char>(c);
    DWORD written = 0;
    WriteFile(file, narrow.data(), static_cast<DWORD>(narrow.size()), &written, nullptr);
    CloseHandle(file);
}

// All or nothing: false if the file cannot be opened or fewer bytes arrive than its size. An empty
// file reads as true with no bytes. After a failed read, bytes holds filler and must not be used.
bool ReadAll(const wchar_t* path, std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bytes.assign(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    const bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read == bytes.size();
    CloseHandle(file);
    return ok;
}

// The common CRC-32, worked bit by bit from the low end, without a table. Empty input gives 0,
// since the start value is inverted straight back; "123456789" gives 0xCBF43926.
unsigned Crc32(const std::string& bytes)
{
    unsigned crc = 0xFFFFFFFFu;
    // The bytes must be unsigned: a signed 0x80 would be widened to 0xFFFFFF80 and upset the upper
    // bits.
    for (unsigned char byte : bytes) {
        crc ^= byte;
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only when a one is shifted out, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class StubTrack final : public ITrack {
public:
    explicit StubTrack(int checksum = 0) : m_checksum(checksum) {}
    // A stub has no observers.
    int GetTypeId() override { return 117; }
    INotifier* GetNotifier() override { return nullptr; }
    void Subscribe(IObserver*, DWORD) override {}
    void Unsubscribe(IObserver*, DWORD) override {}
    bool IsSubscribed(IObserver*, DWORD) override { return false; }
    // The only way to end a track: the destructor is private, so neither an outside delete nor a
    // local variable compiles.
    void STDMETHODCALLTYPE Delete() override { delete this; }
    void STDMETHODCALLTYPE SetChecksum(int checksum) override { m_checksum = checksum; }
    // A null folder becomes empty text, because a wstring cannot be assigned from a null pointer.
    void STDMETHODCALLTYPE SetFolder(const wchar_t* folder) override { m_folder = folder ? folder : L""; }
    int STDMETHODCALLTYPE GetChecksum() override { return m_checksum; }
    void STDMETHODCALLTYPE SetName(const wchar_t* name) override { m_name = name ? name : L""; }
    // The pointer belongs to the track and goes stale at the next SetName or Delete.
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    // A stub track has no length and no sections.
    float STDMETHODCALLTYPE GetTrackLength() override { return 0.0f; }
    bool STDMETHODCALLTYPE IsClosedTrack() override { return true; }
    int STDMETHODCALLTYPE GetSectionCategoryCount() override { return 0; }
    const wchar_t* STDMETHODCALLTYPE GetSectionCategoryName(int) override { return nullptr; }
    int STDMETHODCALLTYPE GetSectionTypeCount(int) override { return 0; }
    const wchar_t* STDMETHODCALLTYPE GetSectionTypeName(int, int) override { return nullptr; }
    int STDMETHODCALLTYPE GetSectionCount(int) override { return 0; }
    bool STDMETHODCALLTYPE GetSection(int, int, TrackSectionView*) override { return false; }
    const wchar_t* STDMETHODCALLTYPE GetSectionTypeOf(int, int, int) override { return nullptr; }
    const std::wstring& Folder() const { return m_folder; }

private:
    ~StubTrack() = default;
    int m_checksum;
    std::wstring m_name;
    std::wstring m_folder;
};

class StubTrackManager final : public IVivizOviPlugin {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        // One pointer answers for all three interfaces, which relies on IPlugin being the leading
        // base of IVivizOviPlugin.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, __uuidof(IPlugin)) || IsEqualIID(iid, __uuidof(IVivizOviPlugin)))
            *out = static_cast<IVivizOviPlugin*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return L"Vexlo.VivizOvi"; }
    const wchar_t* STDMETHODCALLTYPE GetProductName() override { return L"Stub tracks"; }
    const wchar_t* STDMETHODCALLTYPE GetCompanyName() override { return L"Vexlo"; }
    const wchar_t* STDMETHODCALLTYPE GetVersion() override { return L"1.0"; }
    const wchar_t* STDMETHODCALLTYPE GetModulePath() override { return L""; }
    // The track manager has no session of its own here.
    bool STDMETHODCALLTYPE CreateSession(IProject*, ISession** session) override
    {
        // Cleared even though the call fails, so the caller is not left with an uninitialised
        // pointer.
        if (session) *session = nullptr;
        return false;
    }

    ITrack* STDMETHODCALLTYPE NewTrack() override
    {
        Record(L"new");
        return new StubTrack;
    }
    ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* path) override
    {
        // Recorded before the file is touched, so failed attempts are logged too; a null path
        // leaves "open " with nothing after it.
        Record(std::wstring(L"open ") + (path ? path : L""));
        std::string bytes;
        // The null test must come before ReadAll. Content shorter than six bytes simply compares
        // unequal, so it also gives no track.
        if (!path || !ReadAll(path, bytes) || bytes.compare(0, 6, "track ") != 0) return nullptr;
        // Taken over the whole file, prefix included, so it has the same bits as GetFileChecksum
        // gives for that file.
        auto* track = new StubTrack(static_cast<int>(Crc32(bytes)));
        // All that follows the prefix is the name: "track Oval" gives "Oval", and a trailing
        // newline would become part of it.
        const std::string name = bytes.substr(6);
        track->SetName(std::wstring(name.begin(), name.end()).c_str());
        return track;
    }
    // Works for any readable file, whether or not it holds a track. On failure the caller's
    // checksum is left untouched.
    bool STDMETHODCALLTYPE GetFileChecksum(const wchar_t* path, unsigned* checksum) override
    {
        std::string bytes;
        if (!checksum || !path || !ReadAll(path, bytes)) return false;
        *checksum = Crc32(bytes);
        return true;
    }
    // The stand-in writes and edits nothing.
    bool STDMETHODCALLTYPE SaveTrack(ITrack*) override { return false; }
    bool STDMETHODCALLTYPE ExportTrack(ITrack*, const wchar_t*) override { return false; }
    bool STDMETHODCALLTYPE EditTrack(ITrack*, ITrackGenerateContext*) override { return false; }

private:
    ULONG m_refs = 1;
};

} // namespace

extern "C" __declspec(dllexport) int VxlInitialisePlugin(IUnknown* context)
{
    // The context is only tested, not kept, so VxlFinalisePlugin has nothing to release.
    return context != nullptr;
}

extern "C" __declspec(dllexport) int VxlCreatePlugin(IPlugin** plugin)
{
    // On success the caller receives the manager with its count at one, and must release it.
    if (!plugin) return 0;
    *plugin = static_cast<IVivizOviPlugin*>(new StubTrackManager);
    return 1;
}

extern "C" __declspec(dllexport) void VxlFinalisePlugin() {}
