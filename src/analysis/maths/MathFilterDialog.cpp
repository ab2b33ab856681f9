/*
 * Lets the user edit a smoothing filter on a channel, whose width is given either as a time or as
 * a number of samples. Two radio buttons choose the mode, and UpdateMode enables the matching
 * field whenever the mode changes. ShowItem loads the filter into the controls, ValidateChanges
 * tests the channel and the value in use, and StoreValues writes the result back. InstallEditor
 * ties these steps together in a function registered for filter items, which reports true only
 * after the user has confirmed.
 */
#include "analysis/maths/MathFilterDialog.h"

#include <cmath>

#include "../res/MathsStrings.h"
#include "channels/controls/ChannelEditText.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/items/MathFilter.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr int kHelpId = 59;
// Three decimals of a second are one millisecond, the step in which GetTimeMs and SetTimeMs
// exchange the value.
constexpr int kTimeDecimals = 3;

} // namespace

CMathFilterDialog::CMathFilterDialog(CMathFilter* item, CMathBlock* block, IEditMathContext* context)
    : CMathChannelItemDialog(L"mathfilterdlg.ui", item, block, context)
{
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_FILTER_CAPTION).c_str());
    // The cast gives null when the layout lacks the control or has another type under that name,
    // which is why the methods below test each pointer before use.
    m_timeMode = dynamic_cast<CVxlRadioButton*>(FindControl("TimeBTN"));
    m_samplesMode = dynamic_cast<CVxlRadioButton*>(FindControl("SamplesBTN"));
    m_time = dynamic_cast<CVxlFloatEdit*>(FindControl("TimeEDT"));
    m_timeLabel = dynamic_cast<CVxlStatic*>(FindControl("TimeLBL"));
    m_samples = dynamic_cast<CVxlIntSpinEdit*>(FindControl("SamplesEDT"));
    m_samplesLabel = dynamic_cast<CVxlStatic*>(FindControl("SamplesLBL"));
    if (m_time) {
        m_time->SetDecimalPlaces(kTimeDecimals);
        m_time->SetRange(0.0f, kMaxSeconds);
    }
    if (m_samples) m_samples->SetRange(0, kMaxSamples);
    // Time is the mode at the start, with both values 0; ShowItem replaces these for an existing
    // filter.
    SetUseTime(true);
    ResetValues();
    for (CVxlRadioButton* mode : {m_timeMode, m_samplesMode})
        if (mode) mode->ClickEvent.AppendHandler(MakeEventHandler(this, &CMathFilterDialog::OnModeClicked));
}

bool CMathFilterDialog::GetUseTime()
{
    return m_timeMode && m_timeMode->GetCheck();
}

void CMathFilterDialog::SetUseTime(bool useTime)
{
    // Both buttons are set, so one is checked and the other is not. UpdateMode is called directly
    // and does not depend on a click event.
    if (m_timeMode) m_timeMode->SetCheck(useTime);
    if (m_samplesMode) m_samplesMode->SetCheck(!useTime);
    UpdateMode();
}

int CMathFilterDialog::GetSamples()
{
    return m_samples ? m_samples->GetValue() : 0;
}

void CMathFilterDialog::SetSamples(int samples)
{
    if (m_samples) m_samples->SetValue(samples);
}

int CMathFilterDialog::GetTimeMs()
{
    // Rounds instead of cutting off: 0.29 held as a float is about 0.28999999, which gives
    // 289.99999 milliseconds and would otherwise become 289 instead of 290.
    return m_time ? static_cast<int>(std::lround(m_time->GetValue() * 1000.0)) : 0;
}

void CMathFilterDialog::SetTimeMs(int milliseconds)
{
    if (m_time) m_time->SetValue(static_cast<float>(milliseconds / 1000.0));
}

bool CMathFilterDialog::OnInitDialog()
{
    const bool focused = CMathChannelItemDialog::OnInitDialog();
    // Repeated after the base class has set up the dialog, so the enabled state matches the mode
    // chosen before it opened.
    UpdateMode();
    return focused;
}

void CMathFilterDialog::UpdateMode()
{
    // The field of the other mode is only disabled; its value stays and is there again when the
    // user switches back.
    const bool byTime = GetUseTime();
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_time, m_timeLabel})
        if (window) window->SetEnabled(byTime);
    for (CVxlWindow* window : std::initializer_list<CVxlWindow*>{m_samples, m_samplesLabel})
        if (window) window->SetEnabled(!byTime);
}

int CMathFilterDialog::OnModeClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateMode();
    return 0;
}

void CMathFilterDialog::ResetValues()
{
    SetSamples(0);
    SetTimeMs(0);
}

void CMathFilterDialog::OnChannelChanged()
{
    CChannel* channel = GetResolvedChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    // The unit follows the chosen channel and is empty when the channel cannot be resolved or has
    // no descriptor. StoreValues later writes it to the filter.
    m_unit = descriptor ? descriptor->GetDisplayUnitName() : std::string();
}

HWND CMathFilterDialog::GetValueFocus()
{
    CVxlWindow* edit = GetUseTime() ? static_cast<CVxlWindow*>(m_time) : static_cast<CVxlWindow*>(m_samples);
    return edit ? edit->GetHwnd() : nullptr;
}

// The result is false in each case, so a check can report its problem and refuse in one return
// statement. The focus moves after the message box has closed.
bool CMathFilterDialog::Refuse(unsigned textId, HWND focus)
{
    ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), LoadResourceString(IDS_MATHS_INVALID_VALUE).c_str(),
                  MB_ICONERROR | MB_OK);
    if (focus) FocusControl(focus);
    return false;
}

bool CMathFilterDialog::ValidateChanges()
{
    if (!GetResolvedChannel()) {
        CChannelEditText* channel = GetChannelEdit();
        return Refuse(IDS_MATHS_SELECT_CHANNEL, channel && channel->GetBox() ? channel->GetBox()->GetHwnd() : nullptr);
    }
    const bool byTime = GetUseTime();
    // Only the value of the chosen mode is tested; a leftover in the disabled field does not keep
    // the dialog open.
    if (!byTime && GetSamples() > kMaxSamples) return Refuse(IDS_MATHS_SMOOTH_RANGE, GetValueFocus());
    if (byTime && m_time && m_time->GetValue() > kMaxSeconds) return Refuse(IDS_MATHS_SMOOTH_RANGE, GetValueFocus());
    return CMathChannelItemDialog::ValidateChanges();
}

void CMathFilterDialog::StoreValues(CMathExpression* item)
{
    auto* filter = dynamic_cast<CMathFilter*>(item);
    if (!filter) return;
    // Both values are stored whatever the mode, so the one not in use is kept with the filter too.
    filter->SetSamples(GetSamples());
    filter->SetTimeMs(GetTimeMs());
    filter->SetUseTime(GetUseTime());
    filter->SetUnit(m_unit);
}

void CMathFilterDialog::ShowItem(CMathFilter* item)
{
    SetChannelName(item->GetName());
    SetActive(item->IsActive());
    SetUseTime(item->GetUseTime());
    SetTimeMs(item->GetTimeMs());
    SetSamples(item->GetSamples());
    // Comes last so that the filter's own unit stands, whatever the calls above have done to
    // m_unit.
    SetUnit(item->GetUnit());
}

void CMathFilterDialog::InstallEditor()
{
    SetMathItemEditor("MathFilter", [](IMathBase* base, HWND parent, IEditMathContext* context) {
        auto* item = dynamic_cast<CMathFilter*>(base);
        if (!item) return false;
        CMathFilterDialog dialog(item, item->GetBlock(), context);
        dialog.ShowItem(item);
        // On cancel the function returns before anything is written, so the item stays as it was.
        if (dialog.DoModal(parent) != kEndedByOK) return false;
        dialog.StoreInItem(item);
        return true;
    });
}
