#pragma once
// The numeric gauge: the value at the cursor as text, centred in a box that
// takes the colour of the colour band holding the value (with black or
// white text for contrast); the first overlay's value in a second box below.
#include "gauges/Gauge.h"

// Black or white, whichever is further from the band colour.
COLORREF ContrastTextColor(COLORREF band);

class CNumericGauge : public CGauge {
public:
    const char* GetTypeName() override { return "Vexlo.NumericGauge"; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void UpdateLayout() override;
    void DrawGauge(HDC dc, bool printing) override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

private:
    void DrawBox(HDC dc, const RECT& box, CGaugeData* data, bool printing);
};
