#pragma once
// A graph with a list of channel traces in one data area and one of them
// active: the channel key in the plot's top-left corner (a click selects,
// a double click removes), the trace menu over the key, the "Active
// Channel" submenu of the component menu, and PgUp/PgDn through the traces.
// The trace list belongs to the derived plot, which answers the queries.
#include <memory>

#include "tdgraph/control/GraphControl.h"

class CVxlPopupMenu;

namespace tdgraph {
// Actions on the active trace.
constexpr int kCmdHideChannel = 13981;
constexpr int kCmdRemoveChannel = 13982;
constexpr int kCmdChannelProperties = 13983;
constexpr int kCmdEditMaths = 13984;
constexpr int kCmdChannelStatus = 13985;
constexpr int kCmdPreviousChannel = 13986;
constexpr int kCmdNextChannel = 13987;
constexpr int kIdsActiveChannelMenu = 11077;
// The plot rectangle's insets beside the margins.
constexpr int kGraphRightInset = 11;
constexpr int kGraphTopInset = 18;
} // namespace tdgraph

class CGraphCtrlActiveTrace : public CGraphControl {
public:
    explicit CGraphCtrlActiveTrace(bool hasColorLegend);
    ~CGraphCtrlActiveTrace() override;

    // The trace list, answered by the plot. Indices outside the list give
    // null, an empty name, "visible" and no change.
    virtual int GetTraceCount() = 0;
    virtual CChannel* GetTraceChannel(int index) = 0;
    virtual tstring GetTraceName(int index) = 0;
    virtual tstring GetTraceKeyText(int index) = 0;
    virtual tstring GetTraceMenuTitle(int index) = 0;
    virtual COLORREF GetTraceColor(int index, bool print) = 0;
    virtual bool IsTraceVisible(int index) = 0;
    virtual void SetTraceVisible(int index, bool visible) = 0;
    // The key entry under a client point; -1 for none.
    virtual int HitTestKey(int x, int y);
    virtual bool HasTraceForChannel(const tstring& name) = 0;
    // A new trace becomes the active one.
    virtual void AddTraceForChannel(const tstring& name) = 0;
    // The active trace becomes the first, or none when no trace is left.
    virtual void RemoveTraceForChannel(const tstring& name) = 0;

    // A popup with a title item and the trace actions; -1 gives no label.
    virtual std::unique_ptr<CVxlPopupMenu> CreateTraceMenu(int labelId);
    // Made on first use.
    virtual CVxlPopupMenu* GetTraceMenu();
    virtual void UpdateTraceMenu(CVxlPopupMenu* menu);
    virtual void OnKeyDblClk(UINT keys, POINT point);
    virtual RECT GetGraphRect();
    virtual int GetLeftMargin() { return 47; }
    virtual int GetBottomMargin() { return 32; }
    virtual RECT CalcKeyRect(HDC dc);
    virtual void DrawKey(HDC dc, bool print);
    virtual void SelectNextTrace();
    virtual void SelectPreviousTrace();
    virtual void LoadActiveTrace(IChunkReader* reader);

    int GetActiveTrace() const { return m_activeTrace; }

    // IControl
    void Initialise() override;
    void Terminate() override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    bool OnLButtonDown(POINT* position, UINT keys) override;
    bool OnSetCursor(POINT* position) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    CVxlPopupMenu* GetPopupMenu() override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void UpdateControlMenu() override;

protected:
    void SetActiveTrace(int index) { m_activeTrace = index; }
    // The key's layout over an area: rows of the row height from its top.
    struct KeyLayout {
        RECT rect{0, 0, 0, 0};
        int rowHeight = 0;
    };
    // Measures the texts of the traces in the key font; the key sits in the
    // area's top-left corner, never past its right edge, rows tall.
    KeyLayout LayOutKey(HDC dc, const RECT& area, int first, int count, int rows);
    // Draws rows of key entries (trace first + i in row i) over the key.
    void DrawKeyRows(HDC dc, const RECT& key, int rowHeight, int first, int count, bool print);
    // The row of the key a point falls in; -1 outside it.
    static int KeyRowAt(const RECT& key, int rows, int x, int y);

private:
    int OnHideChannel(CVxlAction*);
    int OnRemoveChannel(CVxlAction*);
    int OnChannelProperties(CVxlAction*);
    int OnEditMaths(CVxlAction*);
    int OnChannelStatus(CVxlAction*);
    int OnPreviousChannel(CVxlAction*);
    int OnNextChannel(CVxlAction*);
    CChannel* GetActiveChannel();

    int m_activeTrace = -1;
    CVxlPopupMenu* m_activeChannelMenu = nullptr;   // owned by the component menu
    std::unique_ptr<CVxlPopupMenu> m_traceMenu;
};
