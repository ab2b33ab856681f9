#pragma once
// Exporters of a report table: the table walks its headings and values into
// one (CVxlReportTable::Export). The file exporter writes comma-separated
// UTF-8 text with a byte-order mark; the clipboard exporter builds
// tab-separated text and puts it on the clipboard.
#include <windows.h>

#include <cstdio>
#include <string>

#include "core/tstring.h"

class IReportExporter {
public:
    virtual ~IReportExporter() = default;
    virtual void AddHeading(const tstring& text) = 0;
    virtual void EndHeadings() = 0;
    virtual void AddRowHeading(const tstring& text) = 0;
    virtual void AddRowValue(const tstring& text) = 0;
    virtual void EndRow() = 0;
    virtual void End() = 0;
};

class CReportCSVExporter : public IReportExporter {
public:
    // The failure box is owned by the owner's top-level window, which stays
    // disabled while it shows.
    explicit CReportCSVExporter(HWND owner = nullptr) : m_owner(owner) {}
    ~CReportCSVExporter() override;
    CReportCSVExporter(const CReportCSVExporter&) = delete;
    CReportCSVExporter& operator=(const CReportCSVExporter&) = delete;

    // Closes a file still open, then creates the path for writing; on
    // failure a message box says so and later writes do nothing.
    bool OpenFile(const tstring& path);
    static const wchar_t* GetDefaultExtension() { return L"csv"; }
    // "Comma Delimited (*.csv)", "*.csv", as a file-dialog filter.
    static const wchar_t* GetFilter() { return L"Comma Delimited (*.csv)\0*.csv\0"; }

    void AddHeading(const tstring& text) override;
    void EndHeadings() override { Write(L"\r\n"); }
    void AddRowHeading(const tstring& text) override { Write(Quote(text)); }
    void AddRowValue(const tstring& text) override { Write(L", " + Quote(text)); }
    void EndRow() override { Write(L"\r\n"); }
    void End() override { Write(L"\r\n"); }

    // A text holding a comma, a quote or a line break in quotes, with its
    // quotes doubled; any other text unchanged.
    static tstring Quote(const tstring& text);

private:
    void Write(const tstring& text);

    HWND m_owner;             // not owned
    FILE* m_file = nullptr;   // owned
    int m_headings = 0;
};

class CReportExcelExporter : public IReportExporter {
public:
    explicit CReportExcelExporter(HWND owner) : m_owner(owner) {}

    void AddHeading(const tstring& text) override;
    void EndHeadings() override { m_text += L"\n"; }
    void AddRowHeading(const tstring& text) override { m_text += text; }
    void AddRowValue(const tstring& text) override { m_text += L"\t" + text; }
    void EndRow() override { m_text += L"\n"; }
    // Appends the last line end and places the text on the clipboard.
    void End() override;
    const tstring& GetText() const { return m_text; }

private:
    tstring m_text;
    HWND m_owner;   // not owned
    int m_headings = 0;
};
