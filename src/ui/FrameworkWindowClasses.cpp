#include "ui/CtrlFactory.h"
#include "ui/QtyCombo.h"
#include "ui/UnitCombo.h"
#include "ui/UnitEditText.h"
#include "ui/UnitsCombo.h"
#include "ui/VxlBitmapButton.h"
#include "ui/VxlButton.h"
#include "ui/VxlCheckBox.h"
#include "ui/VxlComboBox.h"
#include "ui/VxlComboBoxOwnerDrawn.h"
#include "ui/VxlEdit.h"
#include "ui/VxlFloatEdit.h"
#include "ui/VxlFloatSpinEdit.h"
#include "ui/VxlGrid.h"
#include "ui/VxlHSplitterPanel.h"
#include "ui/VxlHorizontalRule.h"
#include "ui/VxlIntEdit.h"
#include "ui/VxlIntSpinEdit.h"
#include "ui/VxlListView.h"
#include "ui/VxlPanel.h"
#include "ui/VxlPathEdit.h"
#include "ui/VxlRadioButton.h"
#include "ui/VxlStatic.h"
#include "ui/VxlSwitchPanel.h"
#include "ui/VxlTabPanel.h"
#include "ui/VxlToolBar.h"
#include "ui/VxlTree.h"
#include "ui/VxlVSplitterPanel.h"
#include "ui/VxlView.h"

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
    factory.Register<CVxlVSplitterPanel>("CVxlVSplitterPanel");
    factory.Register<CVxlHSplitterPanel>("CVxlHSplitterPanel");
    factory.Register<CVxlView>("CVxlView");
    factory.Register<CVxlSwitchPanel>("CVxlSwitchPanel");
    factory.Register<CVxlTabPanel>("CVxlTabPanel");
    factory.Register<CVxlTree>("CVxlTree");
    factory.Register<CVxlFloatSpinEdit>("CVxlFloatSpinEdit");
    factory.Register<CVxlIntSpinEdit>("CVxlIntSpinEdit");
    factory.Register<CVxlListView>("CVxlListView");
    factory.Register<CVxlToolBar>("CVxlToolBar");
    factory.Register<CVxlStatic>("CVxlStatic");
    factory.Register<CVxlHorizontalRule>("CVxlHorizontalRule");
    factory.Register<CUnitEditText>("CUnitEditText");
    factory.Register<CUnitCombo>("CUnitCombo");
    factory.Register<CUnitsCombo>("CUnitsCombo");
    factory.Register<CQtyCombo>("CQtyCombo");
    factory.Register<CVxlGrid>("CVxlGrid");
}
