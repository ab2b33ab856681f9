/*
 * Two property dialogs, one for a marker and one for a range, take their layout from .ui files and
 * look up their controls by name. The constructors find the controls and apply the editing
 * permissions, OnInitDialog fills them from the object, and ApplyChanges writes the permitted
 * values back. The object must therefore be set before the dialog opens. A control that is not
 * found stays null, and later code tests for that.
 */
#include "analysis/editors/MarkerEditDialogs.h"

#include "../res/EditorStrings.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {

// Null both when no control has the name and when the control is of another type.
template <class T>
T* Find(CVxlLayoutDialog<CVxlOkCancelDialog>& dialog, const char* name)
{
    return dynamic_cast<T*>(dialog.FindControl(name));
}

void SelectAll(CVxlEdit* edit)
{
    if (edit && edit->GetHwnd()) edit->SetSel(0, -1, true);
}

// A true result also proves the pointer is not null, so callers use it without a further test.
bool IsOn(CVxlWindow* window)
{
    return window && window->IsEnabled();
}

// The origin's offsets switched on or off while it lives.
class OffsetsSwitch {
public:
    // EnableOffsets hands back the former state, which the destructor restores on any way out of
    // the scope.
    OffsetsSwitch(CRange* range, bool on)
    {
        CMarker* start = range ? range->GetStartMarker() : nullptr;
        m_origin = start ? start->GetOriginMarker() : nullptr;
        if (m_origin) m_previous = m_origin->EnableOffsets(on);
    }
    ~OffsetsSwitch()
    {
        if (m_origin) m_origin->EnableOffsets(m_previous);
    }
    // A copy would restore the state a second time, possibly after someone else had changed it.
    OffsetsSwitch(const OffsetsSwitch&) = delete;
    OffsetsSwitch& operator=(const OffsetsSwitch&) = delete;

private:
    COriginMarker* m_origin = nullptr;   // not owned
    bool m_previous = false;
};

}  // namespace

CMarkerEditDialog::CMarkerEditDialog(bool allowNameEditing, bool allowTimeEditing)
    : CVxlLayoutDialog(L"markerdlg.ui"), m_allowName(allowNameEditing), m_allowTime(allowTimeEditing)
{
    m_allowResize.Assign(true);
    m_componentName.Assign("MarkerEditor");
    SetLabel(LoadResourceString(IDS_MARKER_PROPERTIES).c_str());
    m_name = Find<CVxlEdit>(*this, "NameEDT");
    m_parent = Find<CVxlEdit>(*this, "ParentEDT");
    m_time = Find<CVxlEdit>(*this, "TimeEDT");
    m_comment = Find<CVxlEdit>(*this, "CommentEDT");
    m_timeLabel = Find<CVxlStatic>(*this, "TimeLBL");
    m_timeFormat = Find<CVxlStatic>(*this, "TimeFormatLBL");
    if (m_name) m_name->SetEnabled(m_allowName);
    // The parent is for display; ApplyChanges never writes it.
    if (m_parent) m_parent->SetEnabled(false);
    if (m_time) m_time->SetEnabled(m_allowTime);
}

// A marker without a time is placed by distance, so the label and the unit change to metres. The
// boxes themselves are filled later, in OnInitDialog.
void CMarkerEditDialog::SetMarker(CMarker* marker)
{
    m_marker = marker;
    if (!marker) return;
    const bool time = marker->HasTime();
    if (m_timeFormat) m_timeFormat->SetLabel(time ? GetTimeFormatLabel(TF_MMSSHH).c_str() : L"m");
    if (m_timeLabel) m_timeLabel->SetLabel(LoadResourceString(time ? IDS_TIME_LABEL : IDS_DISTANCE_LABEL).c_str());
}

bool CMarkerEditDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_marker) {
        // With name editing off the name box shows the whole path; an
        // editable one shows the name OK stores.
        if (m_name) m_name->SetText(m_allowName ? m_marker->GetName() : m_marker->GetPath());
        if (m_parent && m_marker->GetParent()) m_parent->SetText(m_marker->GetParent()->GetPath());
        if (m_time) m_time->SetText(m_marker->FormatPosition(TF_MMSSHH));
        if (m_comment) m_comment->SetText(m_marker->GetComment());
    }
    // The comment box is the last choice and needs no test, since no permission switches it off.
    CVxlEdit* first = IsOn(m_name) ? m_name : IsOn(m_time) ? m_time : m_comment;
    if (first) {
        FocusControl(first->GetHwnd());
        SelectAll(first);
    }
    return false;
}

// Checks the boxes the user can edit and moves the focus to the first bad one. The marker judges
// the position text itself, because it may stand for a time or a distance.
bool CMarkerEditDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (IsOn(m_name) && m_name->GetText().empty()) {
        FocusControl(m_name->GetHwnd());
        return false;
    }
    if (m_marker && IsOn(m_time) && !m_marker->IsValidPositionText(m_time->GetText(), TF_MMSSHH)) {
        FocusControl(m_time->GetHwnd());
        SelectAll(m_time);
        return false;
    }
    return true;
}

void CMarkerEditDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (!m_marker) return;
    // With name editing off the box holds the whole path, so without the permission test the path
    // would be stored as the name.
    if (m_allowName && m_name) m_marker->SetName(m_name->GetText());
    if (m_comment) m_marker->SetComment(m_comment->GetText());
    if (m_allowTime && m_time) m_marker->SetPositionFromText(m_time->GetText(), TF_MMSSHH);
}

// useOffsets decides both how the duration is read and which marker a new duration moves, and the
// two must agree.
CRangeEditDialog::CRangeEditDialog(bool allowNameEditing, bool allowDurationEditing, bool useOffsets)
    : CVxlLayoutDialog(L"rangedlg.ui"), m_allowName(allowNameEditing), m_allowDuration(allowDurationEditing),
      m_useOffsets(useOffsets)
{
    m_allowResize.Assign(true);
    m_componentName.Assign("RangeEditor");
    SetLabel(LoadResourceString(IDS_RANGE_PROPERTIES).c_str());
    m_name = Find<CVxlEdit>(*this, "NameEDT");
    m_time = Find<CVxlEdit>(*this, "TimeEDT");
    m_trusted = Find<CVxlCheckBox>(*this, "TrustedCHK");
    if (auto* format = Find<CVxlStatic>(*this, "TimeFormatLBL")) format->SetLabel(GetTimeFormatLabel(TF_MMSSHH).c_str());
    if (m_name) m_name->SetEnabled(m_allowName);
    if (m_time) m_time->SetEnabled(m_allowDuration);
}

// The offsets are switched just while the duration is computed and then put back. Callers make
// sure that m_range is set.
double CRangeEditDialog::ReadDuration() const
{
    OffsetsSwitch offsets(m_range, m_useOffsets);
    return m_range->GetDuration();
}

bool CRangeEditDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    bool trustable = false;
    if (m_range) {
        if (m_name) m_name->SetText(m_range->GetName());
        if (m_time) m_time->SetText(FormatTimeValue(ReadDuration(), TF_MMSSHH));
        if (m_trusted) m_trusted->SetCheck(m_range->IsTrusted());
        CMarker* start = m_range->GetStartMarker();
        CMarker* end = m_range->GetEndMarker();
        // The range can be marked trusted only if both its markers are; otherwise the box is
        // disabled and ApplyChanges leaves the flag alone.
        trustable = start && end && start->IsTrusted() && end->IsTrusted();
    }
    if (m_trusted) m_trusted->SetEnabled(trustable);
    CVxlWindow* first = IsOn(m_name) ? static_cast<CVxlWindow*>(m_name)
                        : IsOn(m_time) ? static_cast<CVxlWindow*>(m_time)
                        : IsOn(m_trusted) ? static_cast<CVxlWindow*>(m_trusted)
                                               : nullptr;
    if (first) {
        FocusControl(first->GetHwnd());
        // Anything other than the check box is one of the two edits, so the cast holds.
        if (first != m_trusted) SelectAll(static_cast<CVxlEdit*>(first));
    }
    return false;
}

void CRangeEditDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (!m_range) return;
    if (m_allowName && m_name) m_range->SetName(m_name->GetText());
    // Read before the end moves, because the change is applied as a difference: from 60 to 62.5
    // with the end at 160 moves it to 162.5, and the start stays.
    const double oldDuration = ReadDuration();
    double newDuration = 0;
    if (m_allowDuration && m_time && ParseWholeTimeValue(m_time->GetText(), TF_MMSSHH, newDuration)) {
        CMarker* end = m_range->GetEndMarker();
        // With offsets in use the end marker itself moves. Without them the duration was read with
        // offsets off, so the beacon it hangs from moves instead.
        CMarker* moved = m_useOffsets ? end : (end ? end->GetParent() : nullptr);
        double time = 0;
        if (moved && moved->GetTime(time)) moved->SetTime(time + newDuration - oldDuration);
    }
    if (IsOn(m_trusted)) {
        if (m_trusted->GetCheck())
            m_range->SetFlags(CRange::kTrusted);
        else
            m_range->ClearFlags(CRange::kTrusted);
    }
}
