#pragma once
// What a setup-sheet script sees as "SetupSheetFile": one workbook and its
// cache. The script adds dated entries and their values, then writes the
// cache; the host asks afterwards whether it was written.

#include <vector>

#include "VxlData.h"
#include "core/MD5Digest.h"
#include "core/tstring.h"
#include "data/setupsheet/SetupSheetCache.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

class CComSetupSheetFileChannel : public platform::ComObject<platform::Dual<IVxlSetupSheetFileChannel>> {
public:
    void SetName(const std::string& name) { m_channel.name = name; }
    const setupsheet::CachedChannel& GetEntry() const { return m_channel; }

    STDMETHODIMP SetStringValue(BSTR value) override;
    STDMETHODIMP SetNumericValue(double value, BSTR unit, int places) override;

private:
    ~CComSetupSheetFileChannel() override = default;

    setupsheet::CachedChannel m_channel;
};

class CComSetupSheetFileDateTime : public platform::ComObject<platform::Dual<IVxlSetupSheetFileDateTime>> {
public:
    void SetDate(DATE date) { m_date = date; }
    // The entry with its channels, in the order they were added.
    setupsheet::CachedDate GetEntry() const;

    STDMETHODIMP Add(BSTR channel, IVxlSetupSheetFileChannel** result) override;

private:
    ~CComSetupSheetFileDateTime() override = default;

    DATE m_date = 0;
    std::vector<platform::ComPtr<CComSetupSheetFileChannel>> m_channels;
};

class CComSetupSheetFile : public platform::ComObject<platform::Dual<IVxlSetupSheetFile>> {
public:
    // The workbook; its cache is <folder>\Cache\<title>.vss, and the "Cache"
    // folder is made at once.
    void SetExcelFileName(const tstring& path);
    const tstring& GetCachePath() const { return m_cachePath; }
    // Whether Write replaced the cache file during this object's life.
    bool IsWritten() const { return m_written; }
    // What the script left out of the cache and why, one line each
    // ("<workbook>, row <n>: <reason>"), in the order said.
    const std::vector<tstring>& GetSkipped() const { return m_skipped; }

    STDMETHODIMP get_ExcelFileName(BSTR* name) override;
    STDMETHODIMP get_ExcelFileMD5(BSTR* digest) override;
    STDMETHODIMP get_MD5(BSTR* digest) override;
    STDMETHODIMP SendToFront(long window) override;
    STDMETHODIMP Add(DATE date, IVxlSetupSheetFileDateTime** result) override;
    // S_OK once every byte is in place; S_FALSE, with the old cache kept,
    // when the file cannot be written.
    STDMETHODIMP Write() override;
    STDMETHODIMP Skip(long row, BSTR reason) override;

private:
    ~CComSetupSheetFile() override = default;

    tstring m_excelPath;
    tstring m_cachePath;
    CMD5Digest m_digest;
    bool m_written = false;
    std::vector<platform::ComPtr<CComSetupSheetFileDateTime>> m_dates;
    std::vector<tstring> m_skipped;
};
