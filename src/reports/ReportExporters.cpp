/*
 * Exports a report's text, either to a UTF-8 CSV file or to the clipboard as tab-separated text.
 * The CSV side writes as it goes and needs a successful OpenFile first, as Write drops text while
 * no file is open. The clipboard side gathers everything in m_text and hands it over in End.
 */
#include "reports/ReportExporters.h"

#include "core/TextConversion.h"

CReportCSVExporter::~CReportCSVExporter()
{
    if (m_file) fclose(m_file);
}

bool CReportCSVExporter::OpenFile(const tstring& path)
{
    if (m_file) fclose(m_file);
    // Binary: the text is UTF-8 and its line ends are written as they are.
    m_file = _wfopen(path.c_str(), L"wb");
    if (!m_file) {
        tstring message;
        message.Format(L"Could not open file '%s' for writing.", path.c_str());
        HWND owner = m_owner ? ::GetAncestor(m_owner, GA_ROOT) : nullptr;
        ::MessageBoxW(owner, message.c_str(), L"Data Export Failed", MB_OK | MB_ICONERROR);
        return false;
    }
    static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    fwrite(kByteOrderMark, 1, sizeof(kByteOrderMark), m_file);
    return true;
}

void CReportCSVExporter::Write(const tstring& text)
{
    if (!m_file) return;
    const std::string bytes = ToUtf8(text);
    fwrite(bytes.data(), 1, bytes.size(), m_file);
}

tstring CReportCSVExporter::Quote(const tstring& text)
{
    // Only text with a comma, a quote or a line break is quoted, with inner quotes doubled: 5"
    // pipe, long becomes "5"" pipe, long".
    if (text.find_first_of(L",\"\r\n") == tstring::npos) return text;
    tstring quoted = L"\"";
    for (wchar_t c : text) {
        if (c == L'"') quoted += L'"';
        quoted += c;
    }
    return quoted + L"\"";
}

void CReportCSVExporter::AddHeading(const tstring& text)
{
    Write((m_headings++ > 0 ? L"," : L"") + Quote(text));
}

void CReportExcelExporter::AddHeading(const tstring& text)
{
    if (m_headings++ > 0) m_text += L"\t";
    m_text += text;
}

void CReportExcelExporter::End()
{
    m_text += L"\n";
    if (!::OpenClipboard(m_owner)) return;
    if (::EmptyClipboard()) {
        // The size is in bytes and includes the closing null: three characters take (3 + 1) * 2 =
        // 8 bytes.
        const size_t bytes = (m_text.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* target = ::GlobalLock(memory)) {
                memcpy(target, m_text.c_str(), bytes);
                ::GlobalUnlock(memory);
                // Once SetClipboardData succeeds the system owns the memory, so it is freed here
                // only on failure.
                if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
            } else {
                ::GlobalFree(memory);
            }
        }
    }
    ::CloseClipboard();
}
