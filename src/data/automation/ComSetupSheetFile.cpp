/*
 * Lets a script build the cache file of a setup spreadsheet. SetExcelFileName comes first, as it
 * fixes both the spreadsheet path and the cache path. Add then makes dated entries, the Add of an
 * entry makes named channels, and the channel setters store the values; Write collects this tree
 * through GetEntry and encodes it. Write uses the digest that get_ExcelFileMD5 left in m_digest,
 * so that property has to be read beforehand for the cache to carry the digest of the spreadsheet.
 */
#include "data/automation/ComSetupSheetFile.h"

#include <cstring>

#include "core/TextConversion.h"
#include "core/tpath.h"
#include "platform/com/Automation.h"

namespace {

std::string Utf8(BSTR text)
{
    return ToUtf8(platform::FromBstr(text));
}

}  // namespace

STDMETHODIMP CComSetupSheetFileChannel::SetStringValue(BSTR value)
{
    return platform::Guarded([&] {
        setupsheet::CachedValue text;
        text.kind = setupsheet::CachedValue::Kind::Text;
        text.text = Utf8(value);
        // Replaces the whole value, so the last setter called decides both content and kind.
        m_channel.value = std::move(text);
        return S_OK;
    });
}

STDMETHODIMP CComSetupSheetFileChannel::SetNumericValue(double value, BSTR unit, int places)
{
    return platform::Guarded([&] {
        // The kind is left at its default here; only the text setter changes it.
        setupsheet::CachedValue number;
        number.number = value;
        number.unit = Utf8(unit);
        number.places = places;
        m_channel.value = std::move(number);
        return S_OK;
    });
}

// Copies the channels in the order they were added, and two with the same name both stay. As this
// runs during Write, values set up to that moment are included.
setupsheet::CachedDate CComSetupSheetFileDateTime::GetEntry() const
{
    setupsheet::CachedDate entry;
    entry.moment = m_date;
    for (const auto& channel : m_channels) entry.channels.push_back(channel->GetEntry());
    return entry;
}

STDMETHODIMP CComSetupSheetFileDateTime::Add(BSTR name, IVxlSetupSheetFileChannel** result)
{
    if (!result) return E_POINTER;
    *result = nullptr;
    return platform::Guarded([&] {
        platform::ComPtr<CComSetupSheetFileChannel> channel = platform::MakeComObject<CComSetupSheetFileChannel>();
        if (!channel) return S_FALSE;
        channel->SetName(Utf8(name));
        // The list and the script share one object, so a value set later through the returned
        // pointer ends up in this entry.
        m_channels.push_back(channel);
        return channel->QueryInterface(__uuidof(IVxlSetupSheetFileChannel), reinterpret_cast<void**>(result));
    });
}

void CComSetupSheetFile::SetExcelFileName(const tstring& path)
{
    m_excelPath = path;
    m_cachePath = setupsheet::CachePathFor(path);
    // The folder is created now, so that it exists by the time Write stores the file.
    tpath(m_cachePath).GetFolder().CreateFolderChain();
}

STDMETHODIMP CComSetupSheetFile::get_ExcelFileName(BSTR* name)
{
    return platform::ToBstr(m_excelPath, name);
}

STDMETHODIMP CComSetupSheetFile::get_ExcelFileMD5(BSTR* digest)
{
    if (!digest) return E_POINTER;
    *digest = nullptr;
    return platform::Guarded([&] {
        // Reads the spreadsheet again on each request, so the result follows changes to the file,
        // and leaves the digest in m_digest for Write.
        m_digest.FromFile(tpath(m_excelPath));
        return platform::ToBstr(FromUtf8(m_digest.ToString()), digest);
    });
}

STDMETHODIMP CComSetupSheetFile::get_MD5(BSTR* digest)
{
    if (!digest) return E_POINTER;
    *digest = nullptr;
    return platform::Guarded([&] {
        std::vector<uint8_t> bytes;
        // The size has to be tested before the digest is read at offset 8. A missing or shorter
        // file gives an empty string.
        if (!setupsheet::ReadCacheFile(m_cachePath, bytes) || bytes.size() < setupsheet::kHeadSize)
            return platform::ToBstr(std::wstring(), digest);
        return platform::ToBstr(FromUtf8(FormatMD5Digest(bytes.data() + 8)), digest);
    });
}

STDMETHODIMP CComSetupSheetFile::SendToFront(long window)
{
    // Only the spreadsheet program's own main windows: a script may not
    // push any other window forward.
    const HWND target = reinterpret_cast<HWND>(static_cast<INT_PTR>(window));
    // Room for 15 characters and the end mark. A longer class name is cut off, which cannot make
    // it equal to the six letters compared below.
    wchar_t className[16] = {};
    if (!IsWindow(target) || GetAncestor(target, GA_ROOT) != target ||
        !GetClassNameW(target, className, 16) || wcscmp(className, L"XLMAIN") != 0)
        return S_FALSE;
    // Windows may refuse the change, so S_OK tells only that the window passed the tests.
    SetForegroundWindow(target);
    return S_OK;
}

STDMETHODIMP CComSetupSheetFile::Add(DATE date, IVxlSetupSheetFileDateTime** result)
{
    if (!result) return E_POINTER;
    *result = nullptr;
    return platform::Guarded([&] {
        platform::ComPtr<CComSetupSheetFileDateTime> entry = platform::MakeComObject<CComSetupSheetFileDateTime>();
        if (!entry) return S_FALSE;
        entry->SetDate(date);
        m_dates.push_back(entry);
        return entry->QueryInterface(__uuidof(IVxlSetupSheetFileDateTime), reinterpret_cast<void**>(result));
    });
}

STDMETHODIMP CComSetupSheetFile::Write()
{
    return platform::Guarded([&] {
        setupsheet::CacheContent content;
        std::memcpy(content.digest, m_digest.Bytes(), setupsheet::kDigestSize);
        // The entries stay in m_dates, so a second Write stores the earlier ones again together
        // with those added since.
        for (const auto& date : m_dates) content.dates.push_back(date->GetEntry());
        if (!setupsheet::WriteCacheFile(m_cachePath, setupsheet::EncodeCache(content))) return S_FALSE;
        m_written = true;
        return S_OK;
    });
}

STDMETHODIMP CComSetupSheetFile::Skip(long row, BSTR reason)
{
    return platform::Guarded([&] {
        // With the path Setup.xls, row 12 and the reason "no date", the line kept is "Setup.xls,
        // row 12: no date".
        m_skipped.push_back(FormatString(L"%s, row %ld: %s", m_excelPath.c_str(), row, platform::FromBstr(reason).c_str()));
        return S_OK;
    });
}
