#pragma once
// The data-axis strip of a session window: on one time line, the ranges of
// the group that holds the Main range (the Main range highlighted), the
// cursor and the zoom box. Dragging the box or its edges moves the zoom;
// a double click asks for a range as the Main range and zooms to all of it.
// It reads and writes the "Cursor", "Main" and "Zoom" ports of the control
// it is connected to.
#include <memory>
#include <vector>

#include "display/controls/ControlInterfaces.h"
#include "interfaces/notify/Subject.h"
#include "ui/controls/VxlCustom.h"

class CBackBuffer;
class CColorSchemeEntryRef;
class CComponentColorScheme;
class CDataPortRef;
class CMarker;
class CRange;

class CDataAxis : public CVxlCustom, public IObserver, public IDataPortObserver {
public:
    static constexpr int kNameWidth = 64;
    static constexpr int kHeight = 12;

    explicit CDataAxis(IControlSession* session);
    ~CDataAxis() override;

    void Connect(IControl* control);
    // Forgets the values too: their data may go with the control.
    void Disconnect();
    const tstring& GetLabel() const { return m_name; }

    CMarker* GetCursorMarker() const { return m_cursor; }
    void SetCursorMarker(CMarker* marker);
    CRange* GetMainRange() const { return m_main; }
    void SetMainRange(CRange* range);
    CRange* GetZoomRange() const { return m_zoom; }
    void SetZoomRange(CRange* range);
    double GetExtent() const { return m_extent; }
    const RECT& GetZoomBox() const { return m_zoomBox; }
    const RECT& GetDataArea() const { return m_dataArea; }
    // 0 none, 1 the left edge, 2 the right edge, 3 the whole box.
    int HitTestZoom(POINT point) const;

    // IObserver: the component colour scheme changed.
    void OnNotify(ISubject* subject, DWORD events) override;
    // IDataPortObserver
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;

    DWORD GetWndExStyle() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    struct CRangeHit {
        RECT rect;
        CRange* range;
    };
    void BindColors();
    void UpdateExtent();
    double MarkerTime(CMarker* marker) const;
    int TimeToPixel(double time) const;
    double PixelToTime(int offset) const;
    int MarkerToPixel(CMarker* marker) const;
    void Paint(HDC dc, const RECT& client);
    void OnLButtonDown(POINT point);
    void OnMouseMove(POINT point);
    void OnLButtonUp();
    void OnLButtonDblClk(POINT point);
    CRange* HeldZoomRange() const;
    COLORREF Color(int which) const;

    IControlSession* m_session; // not owned
    CComponentColorScheme* m_scheme = nullptr; // not owned; observed
    tstring m_name;
    CMarker* m_cursor = nullptr;
    CRange* m_main = nullptr;
    CRange* m_zoom = nullptr;
    std::unique_ptr<CDataPortRef> m_cursorRef, m_mainRef, m_zoomRef;
    int m_dataWidth = 1;
    double m_extent = 1.0;
    double m_zoomDuration = 0;
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colors;
    std::vector<CRangeHit> m_hits;
    RECT m_zoomBox{0, 0, 0, 0};
    RECT m_dataArea{0, 0, 0, 0};
    int m_dragMode = 0;
    POINT m_dragStart{0, 0};
    double m_dragStartTime = 0;
    std::unique_ptr<CBackBuffer> m_buffer;
};
