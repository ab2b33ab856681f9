/*
 * Registers the editor controls with the control factory, each under a string equal to its class
 * name. Registration must come before anything asks the factory for one of these names.
 */
#include "display/editors/EditorWindowClasses.h"

#include "display/editors/ArbitraryWidthBandsCtrl.h"
#include "display/editors/BandColorListCtrl.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/ChannelColorSchemeCtrl.h"
#include "display/editors/ChannelColorSelectCtrl.h"
#include "display/editors/ColorBandGroupCtrl.h"
#include "display/editors/ComponentColorSchemeCtrl.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "display/editors/RangeKeyColorSchemeCtrl.h"
#include "display/editors/ScaleCtrl.h"
#include "ui/window/CtrlFactory.h"

void RegisterEditorWindowClasses()
{
    CVxlCtrlFactoryImpl* factory = GetCtrlFactory();
    // Without a factory nothing is registered, and the caller gets no sign of it.
    if (!factory) return;
    // The compiler checks the template argument but not the string, so renaming a class means
    // changing both, along with whatever looks the control up by that string.
    factory->Register<CScaleCtrl>("CScaleCtrl");
    factory->Register<CArbitraryWidthBandsCtrl>("CArbitraryWidthBandsCtrl");
    factory->Register<CEvenWidthBandsCtrl>("CEvenWidthBandsCtrl");
    factory->Register<CBandOptionsCtrl>("CBandOptionsCtrl");
    factory->Register<CBandColorListCtrl>("CBandColorListCtrl");
    factory->Register<CColorBandGroupCtrl>("CColorBandGroupCtrl");
    factory->Register<CManagedBandColorListCtrl>("CManagedBandColorListCtrl");
    factory->Register<CComponentColorSchemeCtrl>("CComponentColorSchemeCtrl");
    factory->Register<CChannelColorSchemeCtrl>("CChannelColorSchemeCtrl");
    factory->Register<CRangeKeyColorSchemeCtrl>("CRangeKeyColorSchemeCtrl");
    factory->Register<CChannelColorSelectCtrl>("CChannelColorSelectCtrl");
}
