// Annotations of the time/distance graph: notes at the cursor kept as
// markers of the log's "Annotations" group (saved with the log's side
// file), added, edited and removed through the annotation dialog and the
// annotation's own menu.
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/dialogs/AnnotationDialog.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/panes/MarkerContainers.h"
#include "ui/actions/ActionList.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace tdgraph;

namespace {

constexpr wchar_t kAnnotationGroup[] = L"Annotations";
constexpr wchar_t kAnnotationType[] = L"ANO";

} // namespace

CVxlPopupMenu* CXYControl::GetAnnotationMenu()
{
    // Built on first use and then kept until Terminate. A command whose action is not registered
    // is left out of the menu.
    if (!m_annotationMenu) {
        m_annotationMenu = std::make_unique<CVxlPopupMenu>(-1);
        for (int id : {kCmdEditAnnotation, kCmdRemoveAnnotation}) {
            if (CVxlAction* action = GetActions()->FindAction(id))
                m_annotationMenu->AddChild(std::make_unique<CVxlMenuItem>(action), false);
        }
    }
    return m_annotationMenu.get();
}

CVxlPopupMenu* CXYControl::ShowAnnotationMenu(CXYAnnotation* annotation)
{
    // The menu commands receive only an action, not the annotation, so the target is stored first;
    // OnEditAnnotation and OnRemoveAnnotation pick it up from the strips.
    m_strips.SetAnnotationTarget(annotation);
    return GetAnnotationMenu();
}

// The menu of the item under the mouse, else the component's.
CVxlPopupMenu* CXYControl::GetPopupMenu()
{
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(GetWindow(), &p);
    // An item that offers no menu at this point falls through to the component's own menu.
    if (CXYItem* item = m_root.FindChildAt(p)) {
        if (CVxlPopupMenu* menu = item->GetContextMenu(p)) return menu;
    }
    return CGraphControl::GetPopupMenu();
}

void CXYControl::OnMarkersChanged()
{
    CGraphControl::OnMarkersChanged();
    // The axis is rebuilt for the new markers but keeps the view the user has chosen.
    m_axis->AddFlags(kAxisRebuild | kAxisKeepView);
    AddUpdateFlags(kUpdateStatic);
    Invalidate();
}

// The components of the session load their annotations again.
void CXYControl::TellMarkersChanged()
{
    IControlContainer* sheet = GetWorksheet();
    IControlContainer* root = sheet ? sheet->GetRootContainer() : nullptr;
    // The root container passes the news on to the session; without one, this component can only
    // update itself.
    if (root) root->NotifyMarkersChanged();
    else OnMarkersChanged();
}

int CXYControl::OnAddAnnotation(CVxlAction*)
{
    double time = 0.0;
    CDataLayer* layer = GetMainDataLayer();
    // The time is read before the dialog opens, so the note belongs to the cursor position at
    // which the command was given.
    if (!layer || !m_cursor->GetMarker()->GetAbsoluteTime(time)) return 1;
    CXYAnnotationDialog dialog;
    // Any result other than 1 abandons the command before the group or a marker has been touched.
    if (dialog.DoModal(GetWindow()) != 1) return 1;
    CMarkerBlock* block = layer->GetMarkerBlock();
    if (!block) return 1;
    CMarkerGroup* group = block->GetOrCreateGroup(kAnnotationGroup);
    // Created at offset 0.0 from the log's origin, then moved to the cursor's absolute time.
    std::unique_ptr<CMarker> marker = layer->GetOriginMarker()->CreateChild(0.0);
    marker->SetAbsoluteTime(time);
    marker->SetClassName(kAnnotationType);
    tstring name;
    // The marker is named after the group's running number: if that is 7, the note is called "7"
    // and the next one gets 8.
    name.Format(L"%d", group->GetNextNumber());
    marker->SetName(name);
    marker->SetComment(dialog.GetText());
    marker->SetChannelBlock(layer->GetLoggedChannelBlock());
    group->SetNextNumber(group->GetNextNumber() + 1);
    // Marks the group as changed, as editing and removing do too.
    group->SetModified(true);
    // Ownership passes to the group, so the marker has to be complete by now and the local pointer
    // is empty afterwards.
    group->AddMarker(std::move(marker), true);
    TellMarkersChanged();
    return 1;
}

int CXYControl::OnEditAnnotation(CVxlAction*)
{
    // The target was set when the annotation's menu was shown. Without a target or its marker the
    // command does nothing.
    CXYAnnotation* annotation = m_strips.TakeAnnotationTarget();
    CMarker* marker = annotation ? annotation->GetMarker() : nullptr;
    if (!marker) return 1;
    CXYAnnotationDialog dialog;
    dialog.SetText(marker->GetComment());
    if (dialog.DoModal(GetWindow()) != 1) return 1;
    marker->SetComment(dialog.GetText());
    // The text itself changes on the marker, but it is the group that carries the modified flag.
    if (CMarkerGroup* group = marker->GetMarkerGroup()) group->SetModified(true);
    TellMarkersChanged();
    return 1;
}

int CXYControl::OnRemoveAnnotation(CVxlAction*)
{
    CXYAnnotation* annotation = m_strips.TakeAnnotationTarget();
    CMarker* marker = annotation ? annotation->GetMarker() : nullptr;
    if (!marker) return 1;
    // The displayed item goes before the marker it refers to. The marker was fetched above, so the
    // annotation is not needed after this call.
    m_strips.GetMarkerContainer()->RemoveMarker(annotation);
    // Holds the marker until the function returns, so it is still alive while the components are
    // told and let go of their own items for it.
    std::unique_ptr<CMarker> removed;
    if (CMarkerGroup* group = marker->GetMarkerGroup()) {
        removed = group->RemoveMarker(marker);
        group->SetModified(true);
    }
    TellMarkersChanged();
    return 1;
}
