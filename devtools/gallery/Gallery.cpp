// The control gallery: every framework control kind on the pages of one
// paged dialog, plus a page that opens the other dialogs, screens and a
// menu. "--screenshot <prefix>" captures each page, checks it and exits
// with 1 when a page showed too little.

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "GalleryDialog.h"
#include "GalleryResources.h"
#include "LauncherPage.h"
#include "core/CoreLibrary.h"
#include "core/units/Units.h"
#include "platform/PlatformLibrary.h"
#include "platform/com/ScopedOle.h"
#include "ui/UiLibrary.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"
#include "ui/units/UnitEditText.h"
#include "ui/units/UnitsCombo.h"
#include "ui/controls/ActionHandler.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"
#include "ui/controls/VxlExplorerTree.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlGrid.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlListBox.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlPathEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/controls/VxlTree.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

namespace {

// A few quantities with units to show in the unit controls.
IQuantityMgr* MakeUnits()
{
    // The caller has to release the returned manager. Null means that it could not be created, and
    // main then exits with 2.
    IQuantityMgr* manager = nullptr;
    if (!CreateQuantityMgr(&manager)) return nullptr;
    IQuantity* length = manager->AddQuantity("m", L"Length", "m");
    length->AddUnit(L"Metres", "m", L"m");
    // The first number is a factor on the value in the quantity's first unit: 1000 m times 0.001
    // is 1 km. The first unit of each quantity is the base and gets no conversion.
    length->AddUnit(L"Kilometres", "km", L"km")->SetConversion(0.001f, 0.0f);
    length->AddUnit(L"Miles", "mi", L"mi")->SetConversion(0.000621371f, 0.0f);
    IQuantity* speed = manager->AddQuantity("m/s", L"Speed", "m.s-1");
    speed->AddUnit(L"Metres per second", "m/s", L"m/s");
    speed->AddUnit(L"Kilometres per hour", "km/h", L"km/h")->SetConversion(3.6f, 0.0f);
    IQuantity* temperature = manager->AddQuantity("K", L"Temperature", "K");
    temperature->AddUnit(L"Kelvin", "K", L"K");
    // Here the factor is 1 and the second number is an offset: 300 K becomes 26.85 degrees
    // Celsius.
    temperature->AddUnit(L"Celsius", "C", L"\u00b0C")->SetConversion(1.0f, -273.15f);
    return manager;
}

CVxlPagedDialogLayoutPage* LayoutPage(const wchar_t* layout, const wchar_t* label)
{
    auto* page = new CVxlPagedDialogLayoutPage(layout);
    page->SetLabel(label);
    return page;
}

// Finds a control by its layout name and type. A control of another type gives null, as does a
// null from FindControl, so callers test the result and leave that control unfilled.
template <class T>
T* Control(CVxlPagedDialogLayoutPage* page, const char* name)
{
    return dynamic_cast<T*>(page->FindControl(name));
}

// Every basic control with something in it: entries, values, an image and
// tree items. The tree and the image button take theirs once they exist.
class CBasicLayoutPage : public CVxlPagedDialogLayoutPage {
public:
    // What can be set before the window exists is set here: the combo entries and the check marks.
    // The rest waits for OnInitPage.
    CBasicLayoutPage() : CVxlPagedDialogLayoutPage(L"gallery-basic.ui")
    {
        SetLabel(L"Basic controls");
        // Both combos are reached as CVxlComboBox, so the owner-drawn one is filled by the same
        // code as long as it derives from that class.
        for (const char* name : {"ComboBox", "DrawnComboBox"}) {
            if (auto* combo = Control<CVxlComboBox>(this, name)) {
                for (const wchar_t* entry : {L"Engine speed", L"Throttle position", L"Lateral G"})
                    combo->AddItem(entry, nullptr);
            }
        }
        if (auto* check = Control<CVxlCheckBox>(this, "CheckBox")) check->SetCheck(true);
        if (auto* radio = Control<CVxlRadioButton>(this, "RadioDistance")) radio->SetCheck(true);
    }
    void OnInitPage() override
    {
        // The base class runs first, since the values below are meant for controls that already
        // have their windows.
        CVxlPagedDialogLayoutPage::OnInitPage();
        for (const char* name : {"ComboBox", "DrawnComboBox"}) {
            // Selects the first entry, "Engine speed", which the constructor added.
            if (auto* combo = Control<CVxlComboBox>(this, name)) combo->SetCurSel(0);
        }
        if (auto* text = Control<CVxlEdit>(this, "TextEdit")) text->SetText(L"Oulton Park, 14 laps");
        if (auto* number = Control<CVxlFloatEdit>(this, "FloatEdit")) number->SetValue(97.25f);
        if (auto* whole = Control<CVxlIntEdit>(this, "IntEdit")) whole->SetValue(7200);
        if (auto* steps = Control<CVxlFloatSpinEdit>(this, "FloatSpinEdit")) steps->SetValue(1.5f);
        if (auto* steps = Control<CVxlIntSpinEdit>(this, "IntSpinEdit")) steps->SetValue(3);
        if (auto* path = Control<CVxlPathEdit>(this, "PathEdit")) path->SetPath(L"C:\\Logs\\Oulton Park\\2026\\Run 12.ld");
        if (auto* image = Control<CVxlBitmapButton>(this, "ImageButton")) {
            // The bitmap comes from the program's resources, with magenta, RGB(255, 0, 255),
            // passed as its colour key. A negative index means there is no image to set, and the
            // button stays as it was.
            const int disc = image->AddImage(IDB_GALLERY_DISC, RGB(255, 0, 255));
            if (disc >= 0) image->SetImages(disc);
        }
        if (auto* tree = Control<CVxlTree>(this, "Tree")) {
            // The returned handle is the parent for the three laps. TVI_LAST appends, so the items
            // appear in the order of these calls.
            HTREEITEM session = tree->InsertItem(L"Session 1", -1, -1, TVI_ROOT, TVI_LAST);
            for (const wchar_t* lap : {L"Lap 1", L"Lap 2", L"Lap 3"}) tree->InsertItem(lap, -1, -1, session, TVI_LAST);
            tree->InsertItem(L"Session 2", -1, -1, TVI_ROOT, TVI_LAST);
            // Expanding comes after the laps are inserted, because a tree item without children
            // has nothing to open.
            tree->Expand(session);
        }
    }
};

// The explorer tree opened at the Windows folder, beside a list box whose
// lines are added before its window exists.
class CFoldersLayoutPage : public CVxlPagedDialogLayoutPage {
public:
    CFoldersLayoutPage() : CVxlPagedDialogLayoutPage(L"gallery-folders.ui")
    {
        SetLabel(L"Folders");
        if (auto* lines = Control<CVxlListBox>(this, "Lines")) {
            for (const wchar_t* line : {L"0.0", L"2.5", L"5.0", L"7.5", L"10.0"}) lines->AddString(tstring(line));
        }
    }
    void OnInitPage() override
    {
        CVxlPagedDialogLayoutPage::OnInitPage();
        if (auto* folders = Control<CVxlExplorerTree>(this, "Folders")) {
            // The buffer starts zeroed, so it holds an empty string rather than stray characters
            // if the call fails.
            wchar_t windows[MAX_PATH]{};
            ::GetWindowsDirectoryW(windows, MAX_PATH);
            // The path is set before Populate, so the tree is filled with its target already
            // known.
            folders->SetPath(tstring(windows));
            folders->Populate();
        }
    }
};

// The actions of the tool bar's buttons; no keys of their own.
class CGalleryActions : public CActionHandler {
public:
    HWND GetAcceleratorWindow() override { return nullptr; }
};

// The tool bar's buttons come from actions with images.
void FillToolBar(CVxlPagedDialogLayoutPage* page, CActionHandler& actions)
{
    // Does nothing when the layout has no tool bar of that name, and then the page gets no action
    // handler either.
    auto* tools = Control<CVxlToolBar>(page, "Tools");
    if (!tools) return;
    // The page is given the address of the handler, so the handler has to outlive it. main
    // declares it ahead of the dialog for that reason.
    page->SetActionHandler(&actions);
    const struct {
        int command;
        int bitmap;
        const wchar_t* label;
    } buttons[] = {{41001, IDB_GALLERY_ARROW, L"Open"}, {41002, IDB_GALLERY_SQUARE, L"Layout"},
                   {41003, IDB_GALLERY_DISC, L"Record"}};
    for (const auto& button : buttons) {
        // AddAction returns a plain pointer to an action that the handler keeps, while the button
        // made from it belongs to the tool bar. The label is set before the button is built from
        // the action.
        CVxlAction* action = actions.GetActions()->AddAction(button.command, button.bitmap, 0);
        action->SetLabel(button.label);
        tools->AddButton(std::make_unique<CVxlToolBarButton>(action, false, false));
    }
}

// Fills the "Channels" list with three columns and four rows. The rows live in the caller's
// container, whose address goes to the list, so that container must outlive the page.
void FillListPage(CVxlPagedDialogLayoutPage* page, CVxlListViewItems& rows)
{
    auto* list = dynamic_cast<CVxlListView*>(page->FindControl("Channels"));
    if (!list) return;
    for (const wchar_t* title : {L"Channel", L"Unit", L"Rate"})
        list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(title, CVxlListViewColumn::kFitContents, 80));
    const wchar_t* channels[][3] = {{L"Engine Speed", L"rpm", L"100 Hz"},
                                    {L"Throttle Pos", L"%", L"50 Hz"},
                                    {L"Ground Speed", L"km/h", L"20 Hz"},
                                    {L"Lateral G", L"G", L"50 Hz"}};
    for (const auto& channel : channels) {
        // The constructor takes the text of column 0; the unit and the rate go in as columns 1 and
        // 2, in the order the columns were added.
        auto row = std::make_unique<CVxlListViewItem>(channel[0], -1, nullptr, false);
        row->SetText(channel[1], 1);
        row->SetText(channel[2], 2);
        rows.push_back(std::move(row));
    }
    // The items are handed over after the loop, once the container is complete.
    list->SetItems(&rows);
}

void FillGridPage(CVxlPagedDialogLayoutPage* page)
{
    auto* table = dynamic_cast<CVxlGrid*>(page->FindControl("Table"));
    if (!table) return;
    const wchar_t* headings[] = {L"Sector 1", L"Sector 2", L"Sector 3", L"Lap time", L"Top speed"};
    const wchar_t* laps[][5] = {{L"31.84", L"42.10", L"28.75", L"1:42.69", L"241"},
                                {L"30.92", L"41.38", L"28.11", L"1:40.41", L"246"},
                                {L"30.75", L"41.02", L"27.96", L"1:39.73", L"248"},
                                {L"31.20", L"41.64", L"28.40", L"1:41.24", L"244"},
                                {L"30.61", L"40.97", L"27.88", L"1:39.46", L"249"}};
    // Row 0 and column 0 hold the headings, so five laps of five values need a grid of 6 by 6. The
    // data at laps[lap][column] goes to cell (lap + 1, column + 1).
    table->SetRowCount(1 + static_cast<int>(std::size(laps)));
    table->SetColumnCount(1 + static_cast<int>(std::size(headings)));
    table->SetAllColumnWidths(64);
    for (int column = 0; column < static_cast<int>(std::size(headings)); ++column)
        table->GetCell(0, column + 1).SetText(headings[column]);
    for (int lap = 0; lap < static_cast<int>(std::size(laps)); ++lap) {
        // The string is a temporary that ends with this statement, so SetText must have taken its
        // text by then.
        table->GetCell(lap + 1, 0).SetText((L"Lap " + std::to_wstring(lap + 1)).c_str());
        for (int column = 0; column < 5; ++column) table->GetCell(lap + 1, column + 1).SetText(laps[lap][column]);
    }
    // Row 5, column 4 is the lap time of lap 5, 1:39.46, the fastest in the table; it gets a light
    // green background.
    table->GetCell(5, 4).SetBackColour(RGB(200, 240, 200));
    table->SelectCell(2, 4);
}

// Sets what the unit controls can take before their windows exist. The manager must hold a
// quantity "m" with units "km" and "mi", as MakeUnits adds them, because the quantity is used
// without a null check.
void FillUnitsPage(CVxlPagedDialogLayoutPage* page, IQuantityMgr* manager)
{
    IQuantity* length = manager->FindQuantity("m");
    if (auto* quantity = dynamic_cast<CQtyCombo*>(page->FindControl("Quantity"))) quantity->SetQuantity(length);
    if (auto* unit = dynamic_cast<CUnitCombo*>(page->FindControl("Unit"))) {
        // The quantity goes in before the unit, since the unit is one of that quantity's own.
        unit->SetQuantity(length);
        unit->SetUnit(length->FindUnit("km"));
    }
    if (auto* any = dynamic_cast<CUnitsCombo*>(page->FindControl("AnyUnit"))) any->SetQuantityMgr(manager);
    if (auto* text = dynamic_cast<CUnitEditText*>(page->FindControl("UnitText"))) {
        text->SetQuantity(length);
        text->SetUnit(length->FindUnit("mi"));
    }
}

// The quantity combo lists the manager only once its window exists.
class CUnitsLayoutPage : public CVxlPagedDialogLayoutPage {
public:
    // The page is filled in two steps: the constructor gives the controls their quantities and
    // units, and OnInitPage gives the quantity combo its manager and makes the selections again.
    CUnitsLayoutPage(IQuantityMgr* manager) : CVxlPagedDialogLayoutPage(L"gallery-dialogs.ui"), m_manager(manager)
    {
        SetLabel(L"Splitters and units");
        FillUnitsPage(this, manager);
    }
    void OnInitPage() override
    {
        CVxlPagedDialogLayoutPage::OnInitPage();
        if (auto* quantity = dynamic_cast<CQtyCombo*>(FindControl("Quantity"))) quantity->SetQuantityMgr(m_manager);
        IQuantity* length = m_manager->FindQuantity("m");
        // The unit is chosen a second time, now that the combo has a window in which to show the
        // choice.
        if (auto* unit = dynamic_cast<CUnitCombo*>(FindControl("Unit"))) unit->SetUnit(length->FindUnit("km"));
        if (auto* any = dynamic_cast<CUnitsCombo*>(FindControl("AnyUnit"))) any->SetUnit(length->FindUnit("m"));
    }

private:
    // main releases the manager only after the block holding the dialog has ended, so the pointer
    // stays good while the dialog runs.
    IQuantityMgr* m_manager;   // not owned
};

} // namespace

// These two are defined in FramePage.cpp and DockingPage.cpp and have no header, so a changed
// signature must be changed here too.
CVxlPagedDialogPage* MakeFramePage();
CVxlPagedDialogPage* MakeDockingPage();

int main(int argc, char** argv)
{
    std::wstring prefix;
    // The loop stops one short of the end because the option needs a value after it: a final
    // "--screenshot" is ignored and the gallery opens as usual. If the option is repeated, the
    // last value wins.
    for (int i = 1; i + 1 < argc; ++i) {
        // Each char is widened by itself, with no code page conversion, so the prefix should be
        // plain ASCII.
        if (std::string(argv[i]) == "--screenshot") prefix = std::wstring(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1]));
    }
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&classes);
    // Declared before the libraries, so OLE is still initialised when they are taken down, even on
    // the early return.
    platform::ScopedOleInit ole;
    // Held in an optional so that the libraries can be shut down at a chosen point below rather
    // than at the end of main.
    std::optional<platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope>> libraries(
        std::in_place);

    // Whether the manifest took: comctl32.dll is then the version 6
    // assembly's.
    ACTCTX_SECTION_KEYED_DATA redirection{};
    // The call checks this size, so it must be filled in first. The flags passed are 0, so no
    // activation context handle comes back that would need releasing.
    redirection.cbSize = sizeof(redirection);
    const bool controlsSix = ::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                                        L"comctl32.dll", &redirection) != FALSE;

    IQuantityMgr* manager = MakeUnits();
    if (!manager) return 2;
    // The rows and the actions are declared outside the dialog's block because its pages keep
    // using them; they must be destroyed after it.
    CVxlListViewItems rows;
    CGalleryActions actions;
    int blank = 0;
    {
        CGalleryDialog gallery;
        gallery.SetLabel(L"Vexlo control gallery");
        gallery.SetScreenshotPrefix(prefix);
        // The list and grid pages are filled before they are added, so their controls must accept
        // content before any window exists.
        auto* lists = LayoutPage(L"gallery-lists.ui", L"List controls");
        FillListPage(lists, rows);
        FillToolBar(lists, actions);
        auto* grid = LayoutPage(L"gallery-grid.ui", L"Grid");
        FillGridPage(grid);
        gallery.AddPage(new CBasicLayoutPage);
        gallery.AddPage(lists);
        gallery.AddPage(grid);
        gallery.AddPage(new CFoldersLayoutPage);
        gallery.AddPage(LayoutPage(L"gallery-pickers.ui", L"Pickers"));
        gallery.AddPage(LayoutPage(L"gallery-tabs.ui", L"Tabs"));
        gallery.AddPage(new CUnitsLayoutPage(manager));
        gallery.AddPage(new CLauncherPage(manager));
        gallery.AddPage(MakeFramePage());
        gallery.AddPage(MakeDockingPage());
        gallery.DoModal();
        // The count is copied out while the dialog still exists, as it is needed for the exit code
        // after the block.
        blank = gallery.GetBlankPages();
    }
    // The order is dialog, manager, libraries: the pages use the manager, and the manager comes
    // from the libraries.
    manager->Release();
    libraries.reset();
    // Without a prefix the run is interactive, and it ends with 0 whatever the manifest check or
    // the blank count says.
    if (prefix.empty()) return 0;
    // Checked before the blank count: without version 6 of the common controls the captures would
    // not show the intended look, so the run fails even if every page drew.
    if (!controlsSix) {
        std::printf("gallery screenshot: the manifest did not bring common controls 6\n");
        return 1;
    }
    if (blank != 0) std::printf("gallery screenshot: %d page(s) or dialog(s) with undrawn windows\n", blank);
    return blank == 0 ? 0 : 1;
}
