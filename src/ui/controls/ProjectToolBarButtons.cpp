#include "ui/controls/ProjectToolBarButtons.h"

#include "interfaces/host/IVxlReBar.h"
#include "ui/actions/ActionList.h"
#include "ui/controls/IVxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"

namespace {

constexpr const char* kProjectBand = "project";

IVxlToolBar* ProjectToolBar(IVxlReBar* rebar)
{
    IVxlReBarBand* band = rebar ? rebar->FindBand(kProjectBand) : nullptr;
    return band ? dynamic_cast<IVxlToolBar*>(band->GetChild()) : nullptr;
}

} // namespace

void LendProjectToolBarButtons(IVxlReBar* rebar, CActionList* actions, std::span<const int> commandIds, int priority,
                               int priorityStep)
{
    IVxlToolBar* project = ProjectToolBar(rebar);
    if (!project || !actions) return;
    for (int id : commandIds) {
        CVxlAction* action = actions->FindAction(id);
        if (!action) continue;
        auto* button = new CVxlToolBarButton(action, false, false);
        button->SetPriority(priority);
        priority += priorityStep;
        project->AddButton(button);
    }
    rebar->FindBand(kProjectBand)->Update();
}

void TakeBackProjectToolBarButtons(IVxlReBar* rebar, std::span<const int> commandIds)
{
    IVxlToolBar* project = ProjectToolBar(rebar);
    if (!project) return;
    for (int id : commandIds)
        if (IVxlToolBarButton* found = project->FindButton(id)) {
            project->RemoveButton(found);
            found->Delete();
        }
    rebar->FindBand(kProjectBand)->Update();
}
