/*
 * Builds a labelled group box with a mode label and a scale control, adds it to a panel and hands
 * back the scale control.
 */
#include "display/pages/ScaleGroup.h"

#include "display/editors/ScaleCtrl.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr UINT kScaleGroup = 12850;
constexpr UINT kModeLabel = 12883;
} // namespace

CScaleCtrl* AddScaleGroup(CVxlContainer* panel, int decimals, int labelAlignY)
{
    auto* group = new CVxlGroupBox;
    group->SetLabel(LoadResourceString(kScaleGroup).c_str());
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->m_stretchY.Assign(1);
    auto* mode = new CVxlStatic;
    mode->SetLabel(LoadResourceString(kModeLabel).c_str());
    mode->m_alignY.Assign(labelAlignY);
    auto* scale = new CScaleCtrl;
    scale->m_x.Assign(1);
    scale->m_alignX.Assign(3);
    scale->m_stretchX.Assign(1);
    scale->SetPrecision(decimals);
    group->AddChild(mode);
    group->AddChild(scale);
    panel->AddChild(group);
    // No pointer is kept here, so the result is the caller's direct way to the control, which
    // already sits in the panel's group.
    return scale;
}
