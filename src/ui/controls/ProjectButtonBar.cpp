#include "ui/controls/ProjectButtonBar.h"

#include <memory>
#include <vector>

#include "interfaces/host/IVxlReBar.h"
#include "ui/actions/ActionList.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

void CProjectButtonBar::LendButtons(const VxlLentButton* buttons, int count)
{
    for (int i = 0; i < count; ++i) {
        const VxlLentButton& lent = buttons[i];
        if (!lent.action) continue;
        auto button = std::make_unique<CVxlToolBarButton>(lent.action, lent.breakBefore, lent.breakAfter);
        button->SetPriority(lent.priority);
        m_toolBar->AddButton(std::move(button));
    }
    if (m_band) m_band->Update();
}

void CProjectButtonBar::TakeBackButtons(const int* commandIds, int count)
{
    for (int i = 0; i < count; ++i)
        m_toolBar->RemoveButton(m_toolBar->FindButton(commandIds[i]));
    if (m_band) m_band->Update();
}

void LendProjectToolBarButtons(IVxlButtonBar* bar, CActionList* actions, std::span<const int> commandIds, int priority,
                               int priorityStep)
{
    if (!bar || !actions) return;
    std::vector<VxlLentButton> buttons;
    for (int id : commandIds) {
        CVxlAction* action = actions->FindAction(id);
        if (!action) continue;
        buttons.push_back({action, priority, false, false});
        priority += priorityStep;
    }
    bar->LendButtons(buttons.data(), static_cast<int>(buttons.size()));
}

void TakeBackProjectToolBarButtons(IVxlButtonBar* bar, std::span<const int> commandIds)
{
    if (bar) bar->TakeBackButtons(commandIds.data(), static_cast<int>(commandIds.size()));
}
