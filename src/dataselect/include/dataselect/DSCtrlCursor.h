#pragma once
// The status bar's cursor text of a range panel: the Main cursor's time and
// distance and, with a datum, the differences to it, the distance in the
// display unit of the Main range's distance channel.
#include <windows.h>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/host/IVxlStatusBar.h"

class CChannelDescriptor;
class CMarker;
class IDistanceProvider;
class IUnit;
struct IFloatDataArray;

class CDSCtrlCursor : public IObserver, public IVxlPaneDrawer {
public:
    CDSCtrlCursor() = default;
    ~CDSCtrlCursor();
    CDSCtrlCursor(const CDSCtrlCursor&) = delete;
    CDSCtrlCursor& operator=(const CDSCtrlCursor&) = delete;

    // The converter of the Main range's log, or none.
    void SetDistanceSource(IDistanceProvider* provider);
    void UpdateText(CMarker* cursor, CMarker* datum);
    // From the distance array's unit into the display unit.
    float ConvertDistance(float value) const;
    const tstring& GetText() const { return m_text; }

    void OnNotify(ISubject* subject, DWORD events) override;
    bool Draw(const DRAWITEMSTRUCT* item) override;

private:
    void DropDescriptor();

    CChannelDescriptor* m_descriptor = nullptr;   // observed
    IDistanceProvider* m_provider = nullptr;      // not owned
    IFloatDataArray* m_array = nullptr;           // one reference held
    IUnit* m_arrayUnit = nullptr;                 // not owned
    IUnit* m_displayUnit = nullptr;               // not owned
    int m_decimals = 2;
    tstring m_text;
};
