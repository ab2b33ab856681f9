/*
 * Makes the gauge types known to the control factory at start-up and withdraws them at shutdown,
 * with one table driving both so the two lists can't drift apart.
 */
#include "gauges/GaugesLibrary.h"

#include <iterator>

#include "display/controls/ControlFactory.h"
#include "gauges/BarGauge.h"
#include "gauges/DialGauge.h"
#include "gauges/GaugeFonts.h"
#include "gauges/NumericGauge.h"
#include "gauges/NumericListGauge.h"
#include "gauges/StatusLightGauge.h"
#include "gauges/WheelGauge.h"

namespace {

// The new gauge is returned with one reference added, which the caller must release.
template <class T>
IControl* NewGauge(IControlContainer*)
{
    T* gauge = new T();
    gauge->AddRef();
    return gauge;
}

struct GaugeKind {
    const char* typeName;
    IControl* (*create)(IControlContainer*);
};

constexpr GaugeKind kKinds[] = {
    {"Vexlo.Dial", &NewGauge<CDialGauge>},
    {"Vexlo.Bar", &NewGauge<CBarGauge>},
    {"Vexlo.NumericGauge", &NewGauge<CNumericGauge>},
    {"Vexlo.List", &NewGauge<CNumericListGauge>},
    {"Vexlo.Light", &NewGauge<CStatusLightGauge>},
    {"Vexlo.Wheel", &NewGauge<CWheelGauge>},
};

} // namespace

void GaugesInitialise()
{
    RegisterGaugeFonts();
    for (const GaugeKind& kind : kKinds) RegisterControlType(ControlFactoryGroup::Gauges, kind.typeName, kind.create);
}

// Undoes GaugesInitialise in reverse: the types go first, so no gauge can be created through them
// once the fonts are gone.
void GaugesFinalise()
{
    for (const GaugeKind& kind : kKinds) UnregisterControlType(ControlFactoryGroup::Gauges, kind.typeName);
    UnregisterGaugeFonts();
}
