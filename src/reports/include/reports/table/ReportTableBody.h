#pragma once
#include <windows.h>

#include <functional>
#include <vector>

#include "platform/window/ScrollView.h"
#include "platform/window/WindowImpl.h"
#include "reports/table/BlockStore.h"
#include "reports/table/ReportBodyIndex.h"
#include "reports/table/ReportTableCells.h"
#include "reports/table/ReportTablePanel.h"

class CVxlReportTableBody : public platform::WindowImpl<CVxlReportTableBody>, public CVxlReportTablePanel {
public:
    static constexpr int kMessageMargin = 4;
    static platform::WindowClassInfo GetWndClassInfo() { return {L"CVxlReportTableBody", nullptr, CS_DBLCLKS, IDC_ARROW, 0}; }

    explicit CVxlReportTableBody(CVxlReportTable* table);
    bool ProcessWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&, DWORD) override;

    CRptTblBodyCell* AddCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column);
    CRptTblBodyCell* FindCell(CRptTblHeaderCell* row, CRptTblHeaderCell* column) const;
    // The body cells in the order added.
    const std::vector<CRptTblBodyCell*>& GetCells() const { return m_cells.Objects(); }
    void DeleteCells();
    void LayoutCells(HDC dc);
    void SetMessage(const tstring& text);
    bool IsMessageMode() const { return m_messageMode; }
    const tstring& GetMessageText() const { return m_message; }
    // The message into the buffer of that many characters, cut to fit and
    // terminated; the characters copied (none out of message mode).
    size_t CopyMessageText(wchar_t* buffer, size_t capacity) const;
    SIZE GetDefaultSize() const;
    // Re-fits the scroll bars to the content.
    void UpdateContent();
    POINT GetOffset() const { return m_scroll.GetOffset(); }
    void ScrollTo(POINT offset) { m_scroll.ScrollTo(offset); }
    void SetOnScroll(std::function<void(POINT, POINT)> follow) { m_scroll.onScroll = std::move(follow); }
    void PaintContent(HDC dc, const RECT* clip, int output) override;

    TableMouseEvent mouse;

private:
    SIZE MessageBoxSize() const;
    void PaintCells(HDC dc, const RECT* clip, int output);

    CBlockStore<CRptTblBodyCell> m_cells;
    CRptTblTextPool m_texts;
    CReportBodyIndex m_index;
    std::vector<POINT> m_places;   // each cell's column and row in the last layout; kept for the next
    // Draws each cell on screen in turn.
    CRptTblDrawnBodyCell m_drawn{this};
    bool m_messageMode = false;
    tstring m_message;
    SIZE m_messageSize{0, 0};
    platform::ScrollView m_scroll{&m_hWnd};
};
