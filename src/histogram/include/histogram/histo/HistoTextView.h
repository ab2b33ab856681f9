#pragma once
// The histogram's Text style: a tab control over the plot area, one tab per
// channel, holding the report table that lists the active channel's bins.
#include <windows.h>

#include <memory>
#include <vector>

#include "core/TextConversion.h"
#include "platform/controls/TabCtrl.h"

class CColorScheme;
class CVxlReportTable;

class CHistoTextView {
public:
    static constexpr UINT kTabId = 100;

    CHistoTextView();
    ~CHistoTextView();
    CHistoTextView(const CHistoTextView&) = delete;
    CHistoTextView& operator=(const CHistoTextView&) = delete;

    // Hidden until shown.
    void Create(HWND parent, CColorScheme* scheme, HFONT font);
    void Destroy();
    bool IsCreated() const { return m_tabs.m_hWnd != nullptr; }
    // The tab control over the plot rectangle, the table inside it.
    void Place(const RECT& plot);
    void Show(bool shown);
    bool IsShown() const;
    void SetTabs(const std::vector<tstring>& titles, int selected);
    int GetSelectedTab() const { return m_tabs.m_hWnd ? m_tabs.GetCurSel() : -1; }
    HWND GetTabWindow() const { return m_tabs.m_hWnd; }
    CVxlReportTable& GetTable() { return *m_table; }

private:
    platform::TabCtrl m_tabs;
    std::unique_ptr<CVxlReportTable> m_table;
};
