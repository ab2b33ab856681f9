#include "ui/CtrlFactory.h"
#include "ui/VxlBitmapButton.h"
#include "ui/VxlButton.h"
#include "ui/VxlCheckBox.h"
#include "ui/VxlComboBox.h"
#include "ui/VxlComboBoxOwnerDrawn.h"
#include "ui/VxlEdit.h"
#include "ui/VxlFloatEdit.h"
#include "ui/VxlFloatSpinEdit.h"
#include "ui/VxlHorizontalRule.h"
#include "ui/VxlIntEdit.h"
#include "ui/VxlIntSpinEdit.h"
#include "ui/VxlPanel.h"
#include "ui/VxlPathEdit.h"
#include "ui/VxlRadioButton.h"
#include "ui/VxlStatic.h"
#include "ui/VxlTree.h"

// The framework's window classes that layouts name; each control class is
// added here as it is built.
void RegisterFrameworkWindowClasses(CVxlCtrlFactoryImpl& factory)
{
    factory.Register<CVxlButton>("CVxlButton");
    factory.Register<CVxlBitmapButton>("CVxlBitmapButton");
    factory.Register<CVxlCheckBox>("CVxlCheckBox");
    factory.Register<CVxlComboBox>("CVxlComboBox");
    factory.Register<CVxlComboBoxOwnerDrawn>("CVxlComboBoxOwnerDrawn");
    factory.Register<CVxlEdit>("CVxlEdit");
    factory.Register<CVxlPathEdit>("CVxlPathEdit");
    factory.Register<CVxlIntEdit>("CVxlIntEdit");
    factory.Register<CVxlFloatEdit>("CVxlFloatEdit");
    factory.Register<CVxlPanel>("CVxlPanel");
    factory.Register<CVxlRadioButton>("CVxlRadioButton");
    factory.Register<CVxlStatic>("CVxlStatic");
    factory.Register<CVxlTree>("CVxlTree");
    factory.Register<CVxlFloatSpinEdit>("CVxlFloatSpinEdit");
    factory.Register<CVxlIntSpinEdit>("CVxlIntSpinEdit");
    factory.Register<CVxlHorizontalRule>("CVxlHorizontalRule");
}
