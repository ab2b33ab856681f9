/*
 * Builds a page of launch buttons, each bound to a handler that opens one dialog, screen or menu.
 * OpenDialog calls the three dialog handlers by index, so code can open the same dialogs as a
 * click does. Those handlers return only when their modal dialog has closed, and they ignore its
 * result.
 */
#include <memory>

#include "LauncherPage.h"

#include "ui/units/UnitSelectDialog.h"
#include "ui/units/UnitsDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/screens/VxlProgressScreen.h"
#include "ui/dialogs/VxlQueryDialog.h"

// The manager is used again each time a units dialog opens, so it must outlive the page.
CLauncherPage::CLauncherPage(IQuantityMgr* manager) : m_manager(manager)
{
    SetLabel(L"Dialogs and menus");
    AddLauncher(L"Query dialog...", 0, &CLauncherPage::OpenQuery);
    AddLauncher(L"Quantities and units...", 1, &CLauncherPage::OpenUnits);
    AddLauncher(L"Select a unit...", 2, &CLauncherPage::OpenUnitSelect);
    AddLauncher(L"Progress screen", 3, &CLauncherPage::ShowProgress);
    AddLauncher(L"Context menu", 4, &CLauncherPage::ShowMenu);

    static const wchar_t* const kEntries[] = {L"&Copy\nCopies the selection", L"&Paste", L"&Zoom"};
    int order = 100;
    for (const wchar_t* label : kEntries) {
        auto item = std::make_unique<CVxlMenuItem>();
        item->GetAction()->SetLabel(label);
        item->SetOrder(order++);
        m_menu.AddChild(std::move(item));
    }
    // Both settings go by position: a change to kEntries would disable another entry or move the
    // separator.
    m_menu.GetItem(1)->AsMenuItem()->GetAction()->SetEnabled(false);
    m_menu.GetItem(2)->SetSeparatorBefore(true);
}

CVxlButton* CLauncherPage::AddLauncher(const wchar_t* label, int row,
                                       int (CLauncherPage::*open)(INT_PTR, INT_PTR, INT_PTR))
{
    auto* button = new CVxlButton;
    button->SetLabel(label);
    button->m_y.Assign(row);
    button->m_defaultCX.Assign(160);
    button->ClickEvent.AppendHandler(MakeEventHandler(this, open));
    AddChild(button);
    return button;
}

void CLauncherPage::OpenDialog(int index)
{
    // The order here is the dialog index. The bound below comes from GetDialogCount, not from this
    // array, so the two must change together or an index could run past the end.
    int (CLauncherPage::*const openers[])(INT_PTR, INT_PTR, INT_PTR) = {&CLauncherPage::OpenQuery,
                                                                       &CLauncherPage::OpenUnits,
                                                                       &CLauncherPage::OpenUnitSelect};
    // An index out of range opens nothing. The zeros are placeholders, as the handlers ignore
    // their arguments.
    if (index >= 0 && index < GetDialogCount()) (this->*openers[index])(0, 0, 0);
}

int CLauncherPage::OpenQuery(INT_PTR, INT_PTR, INT_PTR)
{
    CVxlQueryDialog dialog;
    dialog.SetTitle(L"New Alias");
    dialog.SetPrompt(L"Alias name:");
    dialog.SetValue(L"Engine speed");
    dialog.DoModal(m_hWnd);
    return 0;
}

int CLauncherPage::OpenUnits(INT_PTR, INT_PTR, INT_PTR)
{
    CUnitsDialog dialog(m_manager);
    dialog.DoModal(m_hWnd);
    return 0;
}

int CLauncherPage::OpenUnitSelect(INT_PTR, INT_PTR, INT_PTR)
{
    IQuantity* length = m_manager->FindQuantity("m");
    CUnitSelectDialog dialog(length);
    // The quantity may be missing, so the unit is looked up only when it was found.
    if (length) dialog.SetChosenUnit(length->FindUnit("km"));
    dialog.DoModal(m_hWnd);
    return 0;
}

int CLauncherPage::ShowProgress(INT_PTR, INT_PTR, INT_PTR)
{
    auto* screen = new CVxlProgressScreen(m_hWnd);
    // A screen that failed to start is still this method's to delete.
    if (!screen->Start()) {
        delete screen;
        return 0;
    }
    screen->SetRange(0, 20);
    screen->SetText(L"Generating ... ");
    // Positions 0 to 20 make 21 steps of 100 ms, so the click handler blocks for about 2.1
    // seconds.
    for (int step = 0; step <= 20; ++step) {
        screen->SetPos(step);
        ::Sleep(100);   // busy: this thread pumps nothing meanwhile
    }
    screen->Close();
    return 0;
}

int CLauncherPage::ShowMenu(INT_PTR, INT_PTR, INT_PTR)
{
    POINT point{20, 20};
    m_menu.TrackPopup(this, &point, true, false);
    return 0;
}
