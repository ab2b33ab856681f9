#include "ui/CtrlFactory.h"
#include "ui/VxlBitmapButton.h"
#include "ui/VxlButton.h"
#include "ui/VxlCheckBox.h"
#include "ui/VxlHSplitterPanel.h"
#include "ui/VxlPanel.h"
#include "ui/VxlRadioButton.h"
#include "ui/VxlSwitchPanel.h"
#include "ui/VxlTabPanel.h"
#include "ui/VxlVSplitterPanel.h"
#include "ui/VxlView.h"

// The framework's window classes that layouts name; each control class is
// added here as it is built.
void RegisterFrameworkWindowClasses(CVxlCtrlFactoryImpl& factory)
{
    factory.Register<CVxlButton>("CVxlButton");
    factory.Register<CVxlBitmapButton>("CVxlBitmapButton");
    factory.Register<CVxlCheckBox>("CVxlCheckBox");
    factory.Register<CVxlPanel>("CVxlPanel");
    factory.Register<CVxlRadioButton>("CVxlRadioButton");
    factory.Register<CVxlVSplitterPanel>("CVxlVSplitterPanel");
    factory.Register<CVxlHSplitterPanel>("CVxlHSplitterPanel");
    factory.Register<CVxlView>("CVxlView");
    factory.Register<CVxlSwitchPanel>("CVxlSwitchPanel");
    factory.Register<CVxlTabPanel>("CVxlTabPanel");
}
