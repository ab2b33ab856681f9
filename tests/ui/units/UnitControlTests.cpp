// Unit controls and unit dialogs over a small quantity manager: combos that
// list and select units and quantities, the unit text with its select
// dialog, and the dialog of all quantities and units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlText.h"
#include "DialogTestWindows.h"
#include "RealInput.h"
#include "ui/window/CtrlFactory.h"
#include "ui/units/QtyCombo.h"
#include "ui/units/UnitCombo.h"
#include "ui/units/UnitEditText.h"
#include "ui/units/UnitSelectDialog.h"
#include "ui/units/UnitsCombo.h"
#include "ui/units/UnitsDialog.h"
#include "ui/controls/VxlView.h"

namespace {

// Gives each test a fresh manager with two quantities that have units and one that has none. The
// tests hold plain pointers to these objects and use them only while the manager is held.
class UnitControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateQuantityMgr(&m_manager));
        // Quantities and units are added out of alphabetical order, Length before Empty and Metres
        // before Kilometres, so a list that merely kept the insertion order would fail the sorting
        // checks.
        m_length = m_manager->AddQuantity("m", L"Length", "m");
        m_metre = m_length->AddUnit(L"Metres", "m", L"m");
        m_kilometre = m_length->AddUnit(L"Kilometres", "km", L"km");
        // The factor turns the base unit into this one: 1500 metres times 0.001 are 1.5
        // kilometres.
        m_kilometre->SetConversion(0.001f, 0.0f);
        m_temperature = m_manager->AddQuantity("K", L"Temperature", "K");
        m_celsius = m_temperature->AddUnit(L"Celsius", "C", L"\u00b0C");
        m_celsius->SetConversion(0.001f, -273.15f);
        m_empty = m_manager->AddQuantity("e", L"Empty", "");
        ASSERT_TRUE(m_length && m_metre && m_kilometre && m_temperature && m_celsius && m_empty);
    }
    void TearDown() override
    {
        // TearDown also runs when a check in SetUp failed, and then there may be no manager to
        // release.
        if (m_manager) m_manager->Release();
    }

    IQuantityMgr* m_manager = nullptr;
    IQuantity* m_length = nullptr;
    IQuantity* m_temperature = nullptr;
    IQuantity* m_empty = nullptr;
    IUnit* m_metre = nullptr;
    IUnit* m_kilometre = nullptr;
    IUnit* m_celsius = nullptr;
};

// What the user does: picks an entry, which the parent reflects back.
void UserPicks(HWND combo, int index)
{
    // CB_SETCURSEL does not send CBN_SELCHANGE by itself, so the notification has to follow as a
    // second message. It carries the control's id in the low word and the code in the high word.
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    SendMessageW(combo, OCM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Asks the combo for its unit at the moment the event arrives, which shows that the new unit is
// already in place when handlers run. The combo pointer has to be set before the first event.
struct SelectionLog {
    CUnitCombo* combo = nullptr;
    std::vector<IUnit*> seen;
    int Heard(INT_PTR, INT_PTR, INT_PTR)
    {
        seen.push_back(combo->GetUnit());
        return 0;
    }
};

void SelectRow(HWND list, int row)
{
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = row >= 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    // Index -1 addresses all rows at once, and with a state of 0 it clears selection and focus
    // everywhere. The state mask limits the change to those two bits.
    SendMessageW(list, LVM_SETITEMSTATE, row >= 0 ? row : static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

} // namespace

TEST_F(UnitControls, UnitComboListsSortedAndFollowsTheUsersPick)
{
    TestRoot root(300, 200);
    auto* combo = new CUnitCombo;
    root.AddChild(combo);
    ASSERT_NE(root.Create(), nullptr);
    EXPECT_EQ(combo->m_defaultCX.GetValue(), 130);

    combo->SetQuantity(m_length);
    EXPECT_TRUE(combo->IsEnabled());
    EXPECT_EQ(ComboItemTexts(combo->GetHwnd()), (std::vector<std::wstring>{L"Kilometres (km)", L"Metres (m)"}));
    combo->SetUnit(m_metre);
    EXPECT_EQ(combo->GetSelectedData(), m_metre);
    combo->SetUnit(m_celsius);   // no item holds it: the selection stays
    EXPECT_EQ(combo->GetSelectedData(), m_metre);

    SelectionLog log;
    log.combo = combo;
    combo->SelChangeEvent.AppendHandler(MakeEventHandler(&log, &SelectionLog::Heard));
    UserPicks(combo->GetHwnd(), 0);
    // Entry 0 is Kilometres after sorting. Comparing the whole log also proves that one pick
    // raises the event once.
    EXPECT_EQ(log.seen, std::vector<IUnit*>{m_kilometre});

    combo->SetQuantity(nullptr);
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_TRUE(ComboItemTexts(combo->GetHwnd()).empty());
}

TEST_F(UnitControls, UnitsComboAndQtyComboListTheManager)
{
    TestRoot root(300, 200);
    auto* units = new CUnitsCombo;
    auto* quantities = new CQtyCombo;
    quantities->SetQuantityMgr(m_manager);   // before the window: adds nothing
    quantities->m_y.Assign(1);
    root.AddChild(units);
    root.AddChild(quantities);
    ASSERT_NE(root.Create(), nullptr);
    EXPECT_TRUE(ComboItemTexts(quantities->GetHwnd()).empty());

    units->SetQuantityMgr(m_manager);
    EXPECT_TRUE(units->IsEnabled());
    // Units of all quantities are merged into one sorted list, to which Empty adds nothing. The
    // brackets hold the display text, as the degree sign shows, and not the symbol "C".
    EXPECT_EQ(ComboItemTexts(units->GetHwnd()),
              (std::vector<std::wstring>{L"Celsius (\u00b0C)", L"Kilometres (km)", L"Metres (m)"}));
    units->SetUnit(m_metre);
    // Moves the selection from Metres, entry 2, to entry 0 without a notification, so the combo
    // still remembers metres. Setting metres again then changes nothing, and the selection is
    // still 0.
    SendMessageW(units->GetHwnd(), CB_SETCURSEL, 0, 0);
    units->SetUnit(m_metre);   // the same unit: the selection is left alone
    EXPECT_EQ(SendMessageW(units->GetHwnd(), CB_GETCURSEL, 0, 0), 0);

    // Set while the list is still empty: the quantity is remembered and becomes the selection once
    // the items are there.
    quantities->SetQuantity(m_temperature);
    quantities->SetQuantityMgr(m_manager);
    // The second call adds the three names to those already listed, so each appears twice in the
    // expected texts.
    quantities->SetQuantityMgr(m_manager);
    EXPECT_EQ(ComboItemTexts(quantities->GetHwnd()), (std::vector<std::wstring>{L"Empty", L"Empty", L"Length", L"Length",
                                                                            L"Temperature", L"Temperature"}));
    EXPECT_EQ(quantities->GetSelectedData(), m_temperature);

    // Layouts create all four by name.
    for (const char* name : {"CUnitEditText", "CUnitCombo", "CUnitsCombo", "CQtyCombo"}) {
        IVxlWindow* window = GetCtrlFactory()->CreateWindow(name);
        EXPECT_NE(window, nullptr) << name;
        // The windows made here are handed to no parent, so the test deletes them itself.
        if (window) window->Delete();
    }
}

TEST_F(UnitControls, UnitTextPicksThroughTheSelectDialog)
{
    // In a view, which hands the button's click back to it.
    TestRoot root(300, 100, true);
    auto* view = new CVxlView;
    auto* text = new CUnitEditText;
    view->AddChild(text);
    root.AddChild(view);
    ASSERT_NE(root.Create(), nullptr);
    root.UpdateLayout();   // a button clicks only where it has a size
    EXPECT_FALSE(text->GetEdit()->IsEnabled());
    EXPECT_FALSE(text->GetButton()->IsEnabled());

    text->SetQuantity(m_length);
    text->SetUnit(m_kilometre);
    EXPECT_TRUE(text->GetButton()->IsEnabled());
    EXPECT_EQ(text->GetEdit()->GetText(), L"km");
    EXPECT_NE(GetWindowLongPtrW(text->GetEdit()->GetHwnd(), GWL_STYLE) & ES_READONLY, 0);

    // The dialog lists the units in symbol order with the current one
    // selected; the user picks the other.
    static std::vector<std::wstring> listed;
    // A list without a selection answers -1, so -2 can only mean that the callback did not get as
    // far as asking.
    static int preselected = -2;
    static int pick = 1;
    auto drive = [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = FindWindowW(L"#32770", L"Select Units");
        // The timer may fire before the dialog is up. Returning without killing it gives another
        // try 50 milliseconds later.
        if (!dialog) return;
        KillTimer(nullptr, id);
        HWND list = FindWindowExW(dialog, nullptr, L"VxlListView", nullptr);
        listed = ListColumnTexts(list, 0);
        preselected = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        // The old selection is cleared first, so that a pick of -1 really leaves no row selected.
        SelectRow(list, -1);
        if (pick >= 0) SelectRow(list, pick);
        // Posted, not sent, so the dialog closes only after this callback has returned.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    // The timer has to be set before the click, because the click does not return until the dialog
    // has closed. The dialog's own message loop delivers the timer meanwhile.
    SetTimer(nullptr, 0, 50, drive);
    SendMessageW(text->GetButton()->GetHwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"Kilometres", L"Metres"}));
    EXPECT_EQ(preselected, 0);
    EXPECT_EQ(text->GetUnit(), m_metre);
    EXPECT_EQ(text->GetEdit()->GetText(), L"m");

    // OK with no row selected: no unit, an empty text, disabled.
    pick = -1;
    // The first timer killed itself on finding its dialog, so the second click needs a new one.
    SetTimer(nullptr, 0, 50, drive);
    SendMessageW(text->GetButton()->GetHwnd(), BM_CLICK, 0, 0);
    EXPECT_EQ(text->GetUnit(), nullptr);
    EXPECT_EQ(text->GetEdit()->GetText(), L"");
    EXPECT_FALSE(text->GetButton()->IsEnabled());
}

TEST_F(UnitControls, UnitsDialogShowsQuantitiesAndTheirUnitsSorted)
{
    Scripted<CUnitsDialog> dialog(m_manager);
    std::vector<std::wstring> quantities, emptyUnits, symbols, displays, scales, offsets, lengthSymbols;
    int columns = 0;
    HWND help = nullptr;
    // The script runs while DoModal is still active and only gathers results, by reference, into
    // locals that outlive the call. The checks follow once the dialog has closed.
    dialog.script = [&](Scripted<CUnitsDialog>& running) {
        HWND quantityList = running.GetQuantityList()->GetHwnd();
        HWND unitList = running.GetUnitList()->GetHwnd();
        quantities = ListColumnTexts(quantityList, 0);
        emptyUnits = ListColumnTexts(unitList, 0);   // row 0, Empty, is selected
        // Row 2 is Temperature. The selection change is handled inside the message, so the unit
        // list can be read straight away.
        SelectRow(quantityList, 2);
        symbols = ListColumnTexts(unitList, 0);
        displays = ListColumnTexts(unitList, 1);
        scales = ListColumnTexts(unitList, 3);
        offsets = ListColumnTexts(unitList, 4);
        // Going on to Length shows that the unit list is replaced and not extended: only "km" and
        // "m" are expected.
        SelectRow(quantityList, 1);
        lengthSymbols = ListColumnTexts(unitList, 0);
        columns = static_cast<int>(SendMessageW(reinterpret_cast<HWND>(SendMessageW(unitList, LVM_GETHEADER, 0, 0)),
                                                HDM_GETITEMCOUNT, 0, 0));
        help = GetDlgItem(running.GetHwnd(), 9);
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(quantities, (std::vector<std::wstring>{L"Empty", L"Length", L"Temperature"}));
    EXPECT_TRUE(emptyUnits.empty());
    EXPECT_EQ(symbols, std::vector<std::wstring>{L"C"});
    EXPECT_EQ(displays, std::vector<std::wstring>{L"\u00b0C"});
    EXPECT_EQ(scales, std::vector<std::wstring>{L"0.001"});
    EXPECT_EQ(offsets, std::vector<std::wstring>{L"-273.15"});
    EXPECT_EQ(lengthSymbols, (std::vector<std::wstring>{L"km", L"m"}));
    EXPECT_EQ(columns, 5);
    EXPECT_NE(help, nullptr);
}

// What opening the dialog shows without any resize: rows drawn, numbers as
// written (single precision values with the fewest digits that read back),
// and headers whose text fits.
TEST_F(UnitControls, UnitsDialogPaintsAtOnceWithReadableNumbersAndWholeHeaders)
{
    IQuantity* speed = m_manager->AddQuantity("m/s", L"Speed", "m.s-1");
    ASSERT_NE(speed, nullptr);
    struct Case {
        const char* symbol;
        float scale;
        float offset;
        const wchar_t* scaleText;
        const wchar_t* offsetText;
    };
    // The seven digits of 1234567 would become 1.23457e+006 with six significant ones, while 3.6f
    // printed with too many would show 3.5999999. The exponent is expected with three digits.
    const Case cases[] = {
        {"a", 3.6f, 0.0f, L"3.6", L"0"},
        {"b", 0.000621371f, 0.0f, L"0.000621371", L"0"},
        {"c", 1.8f, -459.67f, L"1.8", L"-459.67"},
        {"d", 2.0e-7f, 0.5f, L"2e-007", L"0.5"},
        {"e", 1234567.0f, 100000.0f, L"1234567", L"100000"},
    };
    // Name and display text are the same for all five units, so the symbols a to e alone set the
    // order in which the rows are compared with the cases.
    for (const Case& row : cases) speed->AddUnit(L"Unit", row.symbol, L"u")->SetConversion(row.scale, row.offset);

    Scripted<CUnitsDialog> dialog(m_manager);
    int inkInRow = 0;
    std::vector<std::wstring> scales, offsets, headers;
    std::vector<int> headerRoom;   // column width less the header text's width
    // The first step selects Speed, and the second reads the units that this brought up and then
    // closes the dialog.
    dialog.steps = {
        [&](Scripted<CUnitsDialog>& running) {
            HWND quantityList = running.GetQuantityList()->GetHwnd();
            // Row 1, "Length", is neither selected nor focused.
            RECT row{LVIR_LABEL};
            // The message reads the wanted part of the row from the rectangle's first member, set
            // to LVIR_LABEL above, and then overwrites the rectangle with the bounds.
            SendMessageW(quantityList, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
            const COLORREF background = static_cast<COLORREF>(SendMessageW(quantityList, LVM_GETBKCOLOR, 0, 0));
            // Everything that is not background counts as ink. On a selected row the highlight
            // would count as well and hide missing text.
            inkInRow = ScreenPixels(quantityList, row).CountOtherThan(background);
            SelectRow(quantityList, 2);   // Speed
        },
        [&](Scripted<CUnitsDialog>& running) {
            HWND unitList = running.GetUnitList()->GetHwnd();
            scales = ListColumnTexts(unitList, 3);
            offsets = ListColumnTexts(unitList, 4);
            HWND header = reinterpret_cast<HWND>(SendMessageW(unitList, LVM_GETHEADER, 0, 0));
            HDC dc = GetDC(header);
            // A fresh device context has the system font selected, so the header's own font must
            // go in before its texts are measured.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(header, WM_GETFONT, 0, 0)));
            const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t text[64] = {};
                HDITEMW item{};
                item.mask = HDI_TEXT | HDI_WIDTH;
                item.pszText = text;
                item.cchTextMax = 64;
                SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
                SIZE extent{};
                GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
                headers.push_back(text);
                // A negative value means that the text is wider than its column.
                headerRoom.push_back(item.cxy - extent.cx);
            }
            SelectObject(dc, old);
            ReleaseDC(header, dc);
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        },
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_GT(inkInRow, 20);
    std::vector<std::wstring> expectedScales, expectedOffsets;
    for (const Case& row : cases) {
        expectedScales.push_back(row.scaleText);
        expectedOffsets.push_back(row.offsetText);
    }
    EXPECT_EQ(scales, expectedScales);
    EXPECT_EQ(offsets, expectedOffsets);
    EXPECT_EQ(headers, (std::vector<std::wstring>{L"Text Unit", L"Display Unit", L"Name", L"Scale", L"Offset"}));
    // The header draws its text inset by three edges on each side.
    const int margins = 6 * GetSystemMetrics(SM_CXEDGE);
    for (size_t i = 0; i < headerRoom.size(); ++i) EXPECT_GE(headerRoom[i], margins) << headers[i];
}
