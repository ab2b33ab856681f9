// Combo boxes as real windows: items and their data before and after the
// window, sorted entries found again for removal, the user's selections
// from the keyboard, and the owner-drawn combo box's drop-down height.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlHost.h"
#include "ControlText.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlComboBoxOwnerDrawn.h"

namespace {

// The control's entries: text and item data.
std::vector<std::pair<std::wstring, void*>> EntriesOf(HWND combo)
{
    // Asks the control itself through messages, not the framework's own item list, so a comparison
    // shows whether the two agree. The order is that of the control's indexes.
    std::vector<std::pair<std::wstring, void*>> entries;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        entries.emplace_back(ComboItemText(combo, index),
                             reinterpret_cast<void*>(SendMessageW(combo, CB_GETITEMDATA, index, 0)));
    }
    return entries;
}

// Just the addresses matter: four distinct pointers to serve as item data.
int g_data[4];

TEST(VxlComboBox, ItemsAddedBeforeTheWindowAppearWithTheirData)
{
    ControlHost host;
    auto* combo = host.Add(new CVxlComboBox);
    EXPECT_EQ(combo->AddItem(L"Metres", &g_data[0]), 0);
    EXPECT_EQ(combo->AddItem(L"Feet", &g_data[1]), 1);
    EXPECT_EQ(combo->AddItem(L"Miles", &g_data[2]), 2);
    // Adding items selects none of them, and null is the answer for no selection, both here and
    // once the window exists.
    EXPECT_EQ(combo->GetSelectedData(), nullptr);
    tstring text;
    EXPECT_FALSE(combo->GetSelectedText(text));
    host.Show();
    HWND hwnd = combo->GetHwnd();
    const std::vector<std::pair<std::wstring, void*>> expected = {
        {L"Metres", &g_data[0]}, {L"Feet", &g_data[1]}, {L"Miles", &g_data[2]}};
    EXPECT_EQ(EntriesOf(hwnd), expected);
    EXPECT_EQ(combo->GetSelectedData(), nullptr);
    EXPECT_EQ(combo->FindItem(L"Feet")->data, &g_data[1]);
    EXPECT_EQ(combo->FindItemByData(&g_data[2])->text, L"Miles");
    // The framework's lookup is case-sensitive: "Feet" is there, "feet" is not.
    EXPECT_FALSE(combo->HasItem(L"feet"));

    combo->SelectItemData(&g_data[1]);
    EXPECT_EQ(combo->GetSelectedData(), &g_data[1]);
    EXPECT_TRUE(combo->GetSelectedText(text));
    EXPECT_EQ(text, L"Feet");
    EXPECT_EQ(combo->GetText(), L"Feet");
    combo->SelectItemData(&g_data[3]);   // not there: nothing changes
    EXPECT_EQ(combo->GetSelectedData(), &g_data[1]);
    // A prefix is enough: "Mi" passes over "Metres" and picks "Miles".
    combo->SelectString(L"Mi");
    EXPECT_EQ(combo->GetSelectedData(), &g_data[2]);

    // A new window shows the same items, without the selection.
    combo->DestroyWindow();
    // The items are kept apart from the window, so creating it again has to fill it from them.
    combo->Create();
    EXPECT_EQ(EntriesOf(combo->GetHwnd()), expected);
    EXPECT_EQ(combo->GetSelectedData(), nullptr);

    combo->ResetContent();
    EXPECT_EQ(combo->GetItemCount(), 0);
    EXPECT_EQ(SendMessageW(combo->GetHwnd(), CB_GETCOUNT, 0, 0), 0);
}

TEST(VxlComboBox, SortedEntriesAreRemovedExactly)
{
    ControlHost host;
    auto* combo = host.Add(new CVxlComboBox);
    // Set before the window is made, so that the sort style is there at its creation.
    combo->SetSorted(true);
    host.Show();
    HWND hwnd = combo->GetHwnd();
    EXPECT_NE(GetWindowLongPtrW(hwnd, GWL_STYLE) & CBS_SORT, 0);
    // AddItem returns the sorted position at that moment. Throttle gets 0, Brake goes before it at
    // 0, Speed between them at 1, and Gear between Brake and Speed at 1.
    EXPECT_EQ(combo->AddItem(L"Throttle", &g_data[0]), 0);
    EXPECT_EQ(combo->AddItem(L"Brake", &g_data[1]), 0);
    EXPECT_EQ(combo->AddItem(L"Speed", &g_data[2]), 1);
    EXPECT_EQ(combo->AddItem(L"Gear", &g_data[3]), 1);
    // The order is now Brake, Gear, Speed, Throttle, so the 0 returned for Throttle is out of
    // date; FindItem must give the present index, 3.
    EXPECT_EQ(combo->FindItem(L"Throttle")->index, 3);

    // The result is the number of items left: 4 becomes 3, then 2, and a text that isn't in the
    // list leaves it at 2.
    EXPECT_EQ(combo->RemoveItem(L"Throttle"), 3);
    EXPECT_EQ(combo->RemoveItem(L"Brake"), 2);
    EXPECT_EQ(combo->RemoveItem(L"Nothing"), 2);
    const std::vector<std::pair<std::wstring, void*>> left = {{L"Gear", &g_data[3]}, {L"Speed", &g_data[2]}};
    EXPECT_EQ(EntriesOf(hwnd), left);
}

TEST(VxlComboBox, RemovingFromAnUnsortedList)
{
    ControlHost host;
    auto* combo = host.Add(new CVxlComboBox);
    for (int i = 0; i < 3; ++i) combo->AddItem(std::wstring(1, L'A' + i), &g_data[i]);
    host.Show();
    combo->RemoveItem(L"A");
    // Removing "A" moved "B" from index 1 to 0. With a stale index this would take out "C"
    // instead.
    combo->RemoveItem(L"B");
    const std::vector<std::pair<std::wstring, void*>> left = {{L"C", &g_data[2]}};
    EXPECT_EQ(EntriesOf(combo->GetHwnd()), left);
    combo->DestroyWindow();
    // Without a window the removal works on the kept items, and 0 remain.
    EXPECT_EQ(combo->RemoveItem(L"C"), 0);
}

TEST(VxlComboBox, TheUsersSelectionFiresOnce)
{
    ControlHost host;
    auto* combo = host.Add(new CVxlComboBox);
    for (int i = 0; i < 3; ++i) combo->AddItem(std::wstring(1, L'A' + i), &g_data[i]);
    EventProbe changes, keys;
    combo->SelChangeEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    combo->KeyDownEvent.SetHandler(MakeEventHandler(&keys, &EventProbe::OnEvent));
    host.Show();
    HWND hwnd = combo->GetHwnd();
    // Selecting from code sends no selection notification, so the count must still be 0 before the
    // key press.
    combo->SetCurSel(0);
    EXPECT_EQ(changes.calls, 0);

    // The control moves from entry 0 to 1 and notifies its parent; the host reflects that
    // notification back, which is how the combo box comes to fire its event.
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(changes.calls, 1);
    EXPECT_EQ(changes.a, reinterpret_cast<INT_PTR>(combo));
    EXPECT_EQ(combo->GetSelectedData(), &g_data[1]);
    EXPECT_EQ(keys.calls, 1);
    EXPECT_EQ(keys.b, VK_DOWN);
}

TEST(VxlComboBox, EditableAndPlacedHeights)
{
    ControlHost host;
    auto* plain = host.Add(new CVxlComboBox, 0, 0);
    auto* drawn = host.Add(new CVxlComboBoxOwnerDrawn, 1, 0);
    auto* editable = host.Add(new CVxlComboBox, 2, 0);
    editable->SetEditable(true);
    editable->AddItem(L"Lap", nullptr);
    host.Show();

    RECT cell{10, 10, 100, 35};   // 25 pixels high
    plain->SetBounds(&cell);
    drawn->SetBounds(&cell);
    // The window heights given (400, and the cell's 25 with a list of 160
    // below it) show in the dropped rectangles; the closed parts are alike.
    const auto droppedHeight = [](CVxlComboBox* combo) {
        // The dropped rectangle covers the closed part together with the list, so it reveals the
        // height the window was given, which the ordinary window rectangle does not.
        RECT dropped{};
        SendMessageW(combo->GetHwnd(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        return dropped.bottom - dropped.top;
    };
    // The closed parts cancel out in the difference, leaving 400 - 185 = 215 whatever the font.
    EXPECT_EQ(droppedHeight(drawn) - droppedHeight(plain), 400 - (25 + 160));
    // The difference alone would hold if both were wrong by the same amount, so this also sets a
    // floor of 375 for the taller one.
    EXPECT_GE(droppedHeight(drawn), 400 - 25);
    EXPECT_NE(GetWindowLongPtrW(drawn->GetHwnd(), GWL_STYLE) & CBS_OWNERDRAWVARIABLE, 0);

    // The low two bits hold the kind of combo box as a number. The drop-down list value 3 includes
    // the bit of the drop-down value 2, so the whole field is compared, not a single bit.
    EXPECT_EQ(GetWindowLongPtrW(editable->GetHwnd(), GWL_STYLE) & 3, CBS_DROPDOWN);
    SetWindowTextW(editable->GetHwnd(), L"Outing 3");
    EXPECT_EQ(editable->GetText(), L"Outing 3");
    editable->SetEditable(false);
    // The handle is fetched again, so the check also holds if the switch replaced the window.
    EXPECT_EQ(GetWindowLongPtrW(editable->GetHwnd(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
}

// A click on a placed box drops its list down, rows and all.
TEST(VxlComboBox, AClickDropsTheListDown)
{
    ControlHost host;
    auto* combo = host.Add(new CVxlComboBox, 0, 0);
    for (const wchar_t* venue : {L"Brandmoor Park", L"Spa", L"Vexlo Dragway"}) combo->AddItem(venue, nullptr);
    host.Show();
    RECT cell{10, 10, 160, 31};
    combo->SetBounds(&cell);
    HWND hwnd = combo->GetHwnd();
    RECT box{};
    GetClientRect(hwnd, &box);
    const LPARAM middle = MAKELPARAM(box.right / 2, box.bottom / 2);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, middle);
    EXPECT_TRUE(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0));
    // The size member must be filled in, or GetComboBoxInfo fails.
    COMBOBOXINFO info{sizeof(info)};
    ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
    RECT list{};
    // The dropped list is a window of its own, so its height is measured separately from the box.
    GetWindowRect(info.hwndList, &list);
    const int row = static_cast<int>(SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0));
    EXPECT_GE(list.bottom - list.top, 3 * row) << "the list shows all three venues";
    // Closes the list again, so it isn't still open when the host goes away.
    SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
}

} // namespace
