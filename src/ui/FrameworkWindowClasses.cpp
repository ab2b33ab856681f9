#include "ui/CtrlFactory.h"
#include "ui/VxlListView.h"
#include "ui/VxlPanel.h"
#include "ui/VxlSwitchPanel.h"
#include "ui/VxlTabPanel.h"
#include "ui/VxlToolBar.h"
#include "ui/VxlView.h"

// The framework's window classes that layouts name; each control class is
// added here as it is built.
void RegisterFrameworkWindowClasses(CVxlCtrlFactoryImpl& factory)
{
    factory.Register<CVxlPanel>("CVxlPanel");
    factory.Register<CVxlView>("CVxlView");
    factory.Register<CVxlSwitchPanel>("CVxlSwitchPanel");
    factory.Register<CVxlTabPanel>("CVxlTabPanel");
    factory.Register<CVxlListView>("CVxlListView");
    factory.Register<CVxlToolBar>("CVxlToolBar");
}
