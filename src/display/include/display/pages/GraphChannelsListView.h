#pragma once
// The owner-drawn channel list of the graphs' channel pages: a report list
// whose items each carry a row object (the item's LPARAM) that draws its
// cells and answers the page's buttons. Heading rows stand for an axis or a
// pane; channel rows draw a check box (with the list's "CheckBoxes"
// property) and a colour swatch before their text. The rows belong to the
// page that fills the list.
#include <windows.h>
#include <commctrl.h>

#include "platform/gdi/Font.h"
#include "ui/controls/VxlListView.h"

class CVxlButton;

class CGraphChannelsListView : public CVxlListView {
public:
    // Commands a row may allow (CRow::CanDo).
    static constexpr int kMoveUp = 1;
    static constexpr int kMoveDown = 2;
    static constexpr int kEdit = 4;
    static constexpr int kRemove = 8;

    class CRow {
    public:
        virtual ~CRow() = default;
        // True when the click changed the row (the list then repaints).
        virtual bool OnClick(int subItem, POINT point) = 0;
        // Draws one cell; the custom-draw answer.
        virtual LRESULT Draw(CGraphChannelsListView* list, NMLVCUSTOMDRAW* record) = 0;
        virtual bool CanDo(int commands) = 0;
        virtual bool Edit(HWND owner) = 0;
        virtual bool Add() = 0;
        virtual bool Remove() = 0;
        virtual bool MoveUp() = 0;
        virtual bool MoveDown() = 0;
        virtual void Select() = 0;
    };

    // An axis or pane heading: bold first cell on a light grey band.
    class CAxisRow : public CRow {
    public:
        bool OnClick(int, POINT) override { return false; }
        LRESULT Draw(CGraphChannelsListView* list, NMLVCUSTOMDRAW* record) override;
    };

    // A channel: check box, colour swatch and text in the first cell; the
    // third and fourth cells are greyed unless flag 1 or 2 is set.
    class CTraceRow : public CRow {
    public:
        static constexpr int kIndent = 16;
        static constexpr int kCheckSize = 16;
        static constexpr int kGap = 4;
        static constexpr int kSwatchSize = 12;

        bool OnClick(int subItem, POINT point) override;
        LRESULT Draw(CGraphChannelsListView* list, NMLVCUSTOMDRAW* record) override;
        virtual bool IsChecked() = 0;
        virtual void SetChecked(bool checked) = 0;
        virtual COLORREF GetColor() = 0;

        void SetFlags(int bits) { m_flags |= bits; }
        void ClearFlags(int bits) { m_flags &= ~bits; }
        int GetFlags() const { return m_flags; }
        const RECT& GetCheckRect() const { return m_checkRect; }

    private:
        int m_flags = 0;
        RECT m_checkRect{0, 0, 0, 0};
    };

    // The "Min" and "Max" cells (columns 2 and 3) of the rows of one
    // rebuild: an axis row's overall range, plain; a channel row's range,
    // each end from the data in brackets, and the first rows holding the
    // overall ends flagged 1 and 2 (drawn in the normal text colour).
    class CRangeCells {
    public:
        // Without an overall range, no row is flagged.
        CRangeCells(CGraphChannelsListView* list, int decimals, bool overall, float minimum, float maximum);
        void ShowOverall(int item);
        void ShowChannel(int item, CTraceRow* row, float minimum, float maximum, int fromData);

    private:
        void Show(int item, float minimum, float maximum, int fromData);

        CGraphChannelsListView* m_list; // not owned
        int m_decimals;
        bool m_overall;
        float m_minimum, m_maximum;
        bool m_minimumMarked = false, m_maximumMarked = false;
    };

    // The page's row buttons; any may be missing.
    struct RowButtons {
        CVxlButton* remove;
        CVxlButton* edit;
        CVxlButton* moveUp;
        CVxlButton* moveDown;
    };

    CGraphChannelsListView();

    // Runs a page button's command (kRemove, kMoveUp, kMoveDown, or Edit for
    // any other) on the row when it allows it; true when the row changed.
    static bool RunCommand(CRow* row, int command, HWND owner);
    // Each button enabled when the row allows its command.
    static void EnableRowButtons(CRow* row, const RowButtons& buttons);

    // The pages' presentation: a report with check boxes, one whole row
    // selected at a time, the selection shown without the focus too. Set
    // before the list is made.
    void SetPageStyle();
    // The selected item's row; none before the list is made or without a
    // selection.
    CRow* GetSelectedRow();
    // A click on an item's check box: a channel row shows or hides its
    // channel and the list repaints; false for any other item.
    bool ToggleChecked(int item);
    // The focus comes to the list when the window that had it was disabled
    // (or none has it), so that the keyboard still reaches the page.
    void TakeFocusFromDisabled();

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The row of an item; none outside the list.
    CRow* GetRow(int item);
    // The list's font made bold; made on first use.
    HFONT GetBoldFont();
    bool HasFocus() const { return ::GetFocus() == m_hWnd; }

private:
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* record);
    // True when the list's own handling must not see the click.
    bool OnLButtonDown(POINT point);

    platform::Font m_boldFont;
};
