/*
 * Fills the registry handed to it with the framework's own windows, pairing each class with the
 * text under which it can be created. CUiFileLoader looks up the class name of a layout record
 * here first and turns to its own component factory only when the registry returns null. The
 * strings are therefore data shared with layouts: they must stay as they are even when a C++ class
 * is renamed.
 */
#include "ui/window/CtrlFactory.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"
#include "ui/units/UnitEditText.h"
#include "ui/units/UnitsCombo.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/controls/VxlDateTime.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlExplorerTree.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlGrid.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlHyperLink.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlListBox.h"
#include "ui/controls/VxlListView.h"
#include "ui/window/VxlPanel.h"
#include "ui/controls/VxlPathEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlRichEdit.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlTabControl.h"
#include "ui/controls/VxlTabPanel.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlTrackBar.h"
#include "ui/controls/VxlTree.h"
#include "ui/controls/VxlVideo.h"
#include "ui/controls/VxlVideoControl.h"
#include "ui/splitter/VxlVSplitterPanel.h"
#include "ui/controls/VxlView.h"

// The framework's window classes that layouts name; each control class is
// added here as it is built.
void RegisterFrameworkWindowClasses(CVxlCtrlFactoryImpl& factory)
{
    // This runs inside the registry's constructor, before g_ctrlFactory is assigned. Use the
    // parameter: calling GetCtrlFactory from here would construct another registry, which would
    // call this function again without end.
    factory.Register<CVxlButton>("CVxlButton");
    factory.Register<CVxlBitmapButton>("CVxlBitmapButton");
    factory.Register<CVxlCheckBox>("CVxlCheckBox");
    factory.Register<CVxlComboBox>("CVxlComboBox");
    factory.Register<CVxlComboBoxOwnerDrawn>("CVxlComboBoxOwnerDrawn");
    factory.Register<CVxlEdit>("CVxlEdit");
    factory.Register<CVxlRichEdit>("CVxlRichEdit");
    factory.Register<CVxlPathEdit>("CVxlPathEdit");
    factory.Register<CVxlIntEdit>("CVxlIntEdit");
    factory.Register<CVxlFloatEdit>("CVxlFloatEdit");
    factory.Register<CVxlPanel>("CVxlPanel");
    factory.Register<CVxlGroupBox>("CVxlGroupBox");
    factory.Register<CVxlRadioButton>("CVxlRadioButton");
    factory.Register<CVxlVSplitterPanel>("CVxlVSplitterPanel");
    factory.Register<CVxlHSplitterPanel>("CVxlHSplitterPanel");
    factory.Register<CVxlView>("CVxlView");
    factory.Register<CVxlSwitchPanel>("CVxlSwitchPanel");
    factory.Register<CVxlTabPanel>("CVxlTabPanel");
    factory.Register<CVxlTabControl>("CVxlTabControl");
    factory.Register<CVxlTree>("CVxlTree");
    factory.Register<CVxlTrackBar>("CVxlTrackBar");
    factory.Register<CVxlExplorerTree>("CVxlExplorerTree");
    factory.Register<CVxlFloatSpinEdit>("CVxlFloatSpinEdit");
    factory.Register<CVxlIntSpinEdit>("CVxlIntSpinEdit");
    // Code that builds its windows directly, as CUnitsDialog does with its lists, does not depend
    // on these entries; only creation by name does.
    factory.Register<CVxlListView>("CVxlListView");
    factory.Register<CVxlListBox>("CVxlListBox");
    factory.Register<CVxlToolBar>("CVxlToolBar");
    factory.Register<CVxlStatic>("CVxlStatic");
    factory.Register<CVxlImage>("CVxlImage");
    factory.Register<CVxlHorizontalRule>("CVxlHorizontalRule");
    factory.Register<CUnitEditText>("CUnitEditText");
    factory.Register<CUnitCombo>("CUnitCombo");
    // A combo created by name has no quantity manager yet; its units are enumerated when
    // SetQuantityMgr supplies one.
    factory.Register<CUnitsCombo>("CUnitsCombo");
    factory.Register<CQtyCombo>("CQtyCombo");
    factory.Register<CVxlGrid>("CVxlGrid");
    factory.Register<CVxlColor>("CVxlColor");
    // No include above bears this class's name, so its declaration arrives through one of the
    // others. Check for such classes before dropping a header that looks unneeded.
    factory.Register<CVxlColorSwatchCtrl>("CVxlColorSwatchCtrl");
    factory.Register<CVxlDateTime>("CVxlDateTime");
    factory.Register<CVxlHyperLink>("CVxlHyperLink");
    factory.Register<CVxlVideo>("CVxlVideo");
    // Declared, like the swatch class, in a header not named after it.
    factory.Register<CVxlVideoPreview>("CVxlVideoPreview");
}
