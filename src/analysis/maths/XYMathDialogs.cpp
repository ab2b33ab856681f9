/*
 * Adapts the general filter and scale/offset dialogs to XY maths. Each constructor puts an
 * explanatory note above the inherited controls and stops the user browsing for another channel.
 * When a dialog opens, the item's values are loaded into it before the base class initialises;
 * when changes are applied, the active flag is settled before the base class does its part.
 */
#include "analysis/maths/XYMathDialogs.h"

#include <cmath>

#include "../res/MathsStrings.h"
#include "channels/controls/ChannelEditText.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathScaleOffset.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/VxlPanel.h"

namespace {

// Offsets this small are no offset at all.
constexpr float kNoOffset = 1e-6f;

// The note and a rule under it, above the dialog's own controls; the
// channel stays the trace's.
CVxlStatic* AddNote(CMathChannelItemDialog& dialog, UINT textId)
{
    if (CChannelEditText* channel = dialog.GetChannelEdit()) channel->SetNoBrowse(true);
    auto* panel = new CVxlPanel;
    panel->m_alignX.Assign(3);
    panel->m_stretchX.Assign(1);
    auto* note = new CVxlStatic;
    note->SetLabel(LoadResourceString(textId).c_str());
    note->m_spanX.Assign(4);
    note->m_stretchX.Assign(1);
    auto* rule = new CVxlHorizontalRule;
    rule->m_y.Assign(1);
    rule->m_spanX.Assign(4);
    rule->m_alignX.Assign(3);
    rule->m_stretchX.Assign(1);
    panel->AddChild(note);
    panel->AddChild(rule);
    dialog.GetRootPanel()->AddChild(panel);
    return note;
}

} // namespace

CXYMathFilterDialog::CXYMathFilterDialog(CMathBlock* block, CMathFilter* item, IEditMathContext* context)
    : CMathFilterDialog(item, block, context), m_filter(item)
{
    AddNote(*this, IDS_XYMATH_FILTER_NOTE);
}

bool CXYMathFilterDialog::OnInitDialog()
{
    if (m_filter) ShowItem(m_filter);
    return CMathFilterDialog::OnInitDialog();
}

void CXYMathFilterDialog::ApplyChanges()
{
    // The filter is active exactly when it has something to filter by: 0 samples with 5 ms turns
    // it on, 0 samples with 0 ms turns it off.
    SetActive(GetSamples() > 0 || GetTimeMs() > 0);
    CMathFilterDialog::ApplyChanges();
}

// The note starts with the global text; the pointer kept in m_note lets SetGlobalNote swap the
// wording later.
CXYMathScaleOffsetDialog::CXYMathScaleOffsetDialog(CMathBlock* block, CMathScaleOffset* item,
                                                   IEditMathContext* context)
    : CMathScaleOffsetDialog(item, block, context), m_scaleOffset(item),
      m_note(AddNote(*this, IDS_XYMATH_SCALE_OFFSET_GLOBAL))
{
}

void CXYMathScaleOffsetDialog::SetGlobalNote(bool global)
{
    m_note->SetLabel(LoadResourceString(global ? IDS_XYMATH_SCALE_OFFSET_GLOBAL : IDS_XYMATH_SCALE_OFFSET_LOCAL).c_str());
}

bool CXYMathScaleOffsetDialog::OnInitDialog()
{
    if (m_scaleOffset) {
        SetChannelName(m_scaleOffset->GetName());
        SetActive(m_scaleOffset->IsActive());
        float scale = 1, offset = 0;
        std::string unit;
        m_scaleOffset->GetScaleOffset(scale, offset, unit);
        SetUnit(unit);
        SetScale(scale);
        // A real extra offset is added to the stored one and switches the item on even if it was
        // saved inactive: a stored 2 with an extra 0.5 is shown as 2.5. Below the threshold both
        // the stored offset and the stored state stand.
        if (std::fabs(m_extraOffset) > kNoOffset) {
            SetOffset(offset + m_extraOffset);
            SetActive(true);
        } else {
            SetOffset(offset);
        }
    }
    return CMathScaleOffsetDialog::OnInitDialog();
}

void CXYMathScaleOffsetDialog::ApplyChanges()
{
    // Applying switches the item on, whatever state OnInitDialog loaded.
    SetActive(true);
    CMathScaleOffsetDialog::ApplyChanges();
}
