/*
 * Lets the user edit an FFT plot's channels, axis limits, windowing, sample count and smoothing on
 * a property page. The page works on its own copies of the plot's traces, so adding, removing,
 * hiding and reordering touch m_traces alone until ApplyChanges moves them into the control. Scale
 * changes run through OnScaleChanged, which sets the enable states and then refreshes the
 * automatic limits, X before Y. ApplyChanges does not check the limits itself, so ValidateChanges
 * has to have passed before it runs.
 */
#include "histogram/pages/FFTChannelsPP.h"

#include <cmath>

#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/UiFileLoader.h"

namespace {

// The first of four consecutive string ids. ValidateChanges adds 1 for the Y log minimum, 2 for
// the X order and 3 for the Y order, so the strings must stay together in that sequence.
constexpr int kIdsLogXMinimum = 12967;
// Turns text that is not a number into NaN instead of letting the exception out. Every ordered
// comparison with NaN is false, which is why ValidateChanges tests the wanted condition and
// negates it.
float ValueOf(CVxlFloatEdit* edit)
{
    try {
        return edit->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return NAN;
    }
}

} // namespace

// Resolves a name from the layout to a typed control. It reads m_settings, so the loader has to
// exist before the first call.
template <class T>
T* CFFTChannelsPP::Control(const char* name)
{
    return LayoutControl<T>(m_settings->FindControl(name), this);
}

// The loader is built in the initializer list because the body's lookups go through it. The names
// must match those in the layout file.
CFFTChannelsPP::CFFTChannelsPP(CFFTControl* control)
    : CChannelsPropPage(control), m_fft(control),
      m_settings(std::make_unique<CUiFileLoader>(L"fftprops_channels.ui", this))
{
    m_xAuto = Control<CVxlCheckBox>("XAutoScale");
    m_xLog = Control<CVxlCheckBox>("XLogScale");
    m_yAuto = Control<CVxlCheckBox>("YAutoScale");
    m_yLog = Control<CVxlCheckBox>("YLogScale");
    m_xMinLabel = Control<CVxlStatic>("XScaleMinLabel");
    m_xMaxLabel = Control<CVxlStatic>("XScaleMaxLabel");
    m_yMinLabel = Control<CVxlStatic>("YScaleMinLabel");
    m_yMaxLabel = Control<CVxlStatic>("YScaleMaxLabel");
    m_xMin = Control<CVxlFloatEdit>("XScaleMinEdit");
    m_xMax = Control<CVxlFloatEdit>("XScaleMaxEdit");
    m_yMin = Control<CVxlFloatEdit>("YScaleMinEdit");
    m_yMax = Control<CVxlFloatEdit>("YScaleMaxEdit");
    m_noWindow = Control<CVxlRadioButton>("NoWindow");
    m_singleWindow = Control<CVxlRadioButton>("SingleWindow");
    m_windowTypeLabel = Control<CVxlStatic>("WindowTypeLabel");
    m_windowType = Control<CVxlComboBox>("WindowType");
    m_points = Control<CVxlComboBox>("MinNumSamplePoints");
    m_smoothing = Control<CVxlFloatEdit>("SmoothPctEdit");
}

CFFTChannelsPP::~CFFTChannelsPP() = default;

// The traces are copied before the base class initialises, because the item methods below answer
// from m_traces. The handlers are hooked last, after the controls have their first values.
void CFFTChannelsPP::OnInitPage()
{
    m_traces.clear();
    for (const auto& trace : m_fft->GetTraces()) {
        // A new trace on the same control, filled by CopyFrom, keeps the page's edits away from
        // the trace the plot is drawing.
        m_traces.push_back(std::make_unique<CFFTTrace>(m_fft, trace->GetChannelName()));
        m_traces.back()->CopyFrom(trace.get());
    }
    CChannelsPropPage::OnInitPage();
    m_xLog->SetCheck(m_fft->GetXLogScale());
    m_yLog->SetCheck(m_fft->GetYLogScale());
    m_xAuto->SetCheck(m_fft->GetXAutoScale());
    m_yAuto->SetCheck(m_fft->GetYAutoScale());
    // The two arrays run in parallel, so their order must stay the same: X min, X max, Y min, Y
    // max.
    const float limits[] = {m_fft->GetXScaleMin(), m_fft->GetXScaleMax(), m_fft->GetYScaleMin(), m_fft->GetYScaleMax()};
    CVxlFloatEdit* edits[] = {m_xMin, m_xMax, m_yMin, m_yMax};
    for (int i = 0; i < 4; ++i) {
        edits[i]->SetSignificantDigits(true);
        edits[i]->SetDecimalPlaces(5);
        edits[i]->SetValue(limits[i]);
    }
    // Any mode other than 1 is shown as no window, so exactly one of the two buttons is set.
    m_singleWindow->SetCheck(m_fft->GetWindowMode() == 1);
    m_noWindow->SetCheck(m_fft->GetWindowMode() != 1);
    m_windowType->ResetContent();
    // The item data carries the window constant itself, cast to a pointer; ApplyChanges casts it
    // back.
    m_windowType->AddItem(L"Hanning", reinterpret_cast<void*>(kFFTHanning));
    m_windowType->AddItem(L"Hamming", reinterpret_cast<void*>(kFFTHamming));
    // The index follows the two AddItem calls above: Hamming is 1, and any other type falls back
    // to Hanning at 0.
    m_windowType->SetCurSel(m_fft->GetWindowType() == kFFTHamming ? 1 : 0);
    m_points->ResetContent();
    for (int points : kFFTPointCounts) m_points->AddItem(std::to_wstring(points), reinterpret_cast<void*>(static_cast<INT_PTR>(points)));
    // This index refers to the order in which the loop has just added the counts.
    m_points->SetCurSel(CFFTControl::PointCountIndex(m_fft->GetMinSamplePts()));
    m_smoothing->SetDecimalPlaces(1);
    // The control keeps a fraction and the edit shows a percentage: 0.05 appears as 5.0.
    m_smoothing->SetValue(m_fft->GetSmoothFactor() * 100);
    UpdateEnables();
    // The automatic limits written into the edits are not the user's.
    for (CVxlFloatEdit* edit : {m_xMin, m_xMax}) WhenEdited(edit, this, &CFFTChannelsPP::OnScaleChanged);
    for (CVxlCheckBox* box : {m_xLog, m_yLog, m_xAuto, m_yAuto}) WhenClicked(box, this, &CFFTChannelsPP::OnScaleChanged);
    for (CVxlRadioButton* radio : {m_noWindow, m_singleWindow}) WhenClicked(radio, this, &CFFTChannelsPP::UpdateEnables);
    // The range check waits until the focus leaves, so a number is not rewritten halfway through
    // typing.
    m_smoothing->KillFocusEvent.AppendHandler(MakeAction(this, &CFFTChannelsPP::OnSmoothingChanged));
}

// Derives the states from the check boxes and changes no values. The edits of an automatic axis
// become read-only and leave the tab order, while their labels are disabled.
void CFFTChannelsPP::UpdateEnables()
{
    const struct {
        CVxlCheckBox* automatic;
        CVxlStatic *minLabel, *maxLabel;
        CVxlFloatEdit *min, *max;
    } axes[] = {{m_xAuto, m_xMinLabel, m_xMaxLabel, m_xMin, m_xMax}, {m_yAuto, m_yMinLabel, m_yMaxLabel, m_yMin, m_yMax}};
    for (const auto& axis : axes) {
        const bool automatic = axis.automatic->GetCheck();
        axis.minLabel->SetEnabled(!automatic);
        axis.maxLabel->SetEnabled(!automatic);
        for (CVxlFloatEdit* edit : {axis.min, axis.max}) {
            edit->m_readOnly.Assign(automatic);
            edit->m_tabStop.Assign(!automatic);
        }
    }
    const bool single = m_singleWindow->GetCheck();
    m_windowTypeLabel->SetEnabled(single);
    m_windowType->SetEnabled(single);
}

void CFFTChannelsPP::OnScaleChanged()
{
    UpdateEnables();
    FillAutoScaleValues();
}

// X has to come first: the Y calculation reads the X edits back, and with X automatic they must
// already hold the new limits. The log flags come from the check boxes, so choices not yet applied
// count.
void CFFTChannelsPP::FillAutoScaleValues()
{
    float min = 0, max = 0;
    if (m_xAuto->GetCheck()) {
        CFFTControl::CalcAutoScaleX(m_traces, m_xLog->GetCheck(), &min, &max);
        m_xMin->SetValue(min);
        m_xMax->SetValue(max);
    }
    if (m_yAuto->GetCheck()) {
        m_fft->CalcAutoScaleY(m_traces, m_yLog->GetCheck(), ValueOf(m_xMin), ValueOf(m_xMax), &min, &max);
        m_yMin->SetValue(min);
        m_yMax->SetValue(max);
    }
}

void CFFTChannelsPP::OnSmoothingChanged()
{
    const float value = ValueOf(m_smoothing);
    // Brings the percentage into 0 to 10 by dropping the sign and then capping: -3 becomes 3, 25
    // becomes 10 and -40 becomes 10.
    if (value < 0 || value > 10) m_smoothing->SetValue(std::min(10.0f, std::fabs(value)));
}

// Returns false so that a failed check can warn and refuse in one statement.
bool CFFTChannelsPP::Warn(int textId)
{
    ::MessageBoxW(GetHwnd(), LoadResourceString(textId).c_str(), L"Warning", MB_OK | MB_ICONWARNING);
    return false;
}

// Stops at the first failure, so the user sees one message at a time. A log axis needs just its
// minimum tested, since the order check then forces the maximum above it. Equal limits such as 5
// and 5 are refused.
bool CFFTChannelsPP::ValidateChanges()
{
    if (!CChannelsPropPage::ValidateChanges()) return false;
    const float xMin = ValueOf(m_xMin), xMax = ValueOf(m_xMax), yMin = ValueOf(m_yMin), yMax = ValueOf(m_yMax);
    // A text that is no number fails the comparisons as well.
    if (m_xLog->GetCheck() && !(xMin > 0)) return Warn(kIdsLogXMinimum);
    if (m_yLog->GetCheck() && !(yMin > 0)) return Warn(kIdsLogXMinimum + 1);
    if (!(xMin < xMax)) return Warn(kIdsLogXMinimum + 2);
    if (!(yMin < yMax)) return Warn(kIdsLogXMinimum + 3);
    return true;
}

void CFFTChannelsPP::ApplyChanges()
{
    CChannelsPropPage::ApplyChanges();
    // The traces now belong to the control. A moved-from vector has no specified content, so the
    // clear below makes it certainly empty and the item methods answer as for an empty list.
    m_fft->SetTraces(std::move(m_traces));
    m_traces.clear();
    m_fft->SetXLogScale(m_xLog->GetCheck());
    m_fft->SetYLogScale(m_yLog->GetCheck());
    m_fft->SetXAutoScale(m_xAuto->GetCheck());
    m_fft->SetYAutoScale(m_yAuto->GetCheck());
    m_fft->SetXScaleMin(ValueOf(m_xMin));
    m_fft->SetXScaleMax(ValueOf(m_xMax));
    m_fft->SetYScaleMin(ValueOf(m_yMin));
    m_fft->SetYScaleMax(ValueOf(m_yMax));
    if (m_singleWindow->GetCheck()) {
        m_fft->SetWindowMode(1);
        // Null item data leaves the control's window type as it was, and so does the no-window
        // branch.
        if (void* type = m_windowType->GetSelectedData()) m_fft->SetWindowType(static_cast<int>(reinterpret_cast<INT_PTR>(type)));
    } else {
        m_fft->SetWindowMode(0);
    }
    if (void* points = m_points->GetSelectedData()) m_fft->SetMinSamplePts(static_cast<int>(reinterpret_cast<INT_PTR>(points)));
    // Back from percentage to fraction: 5 becomes 0.05.
    m_fft->SetSmoothFactor(ValueOf(m_smoothing) / 100);
    // Raised last, when the new traces and settings are all in place.
    m_fft->AddUpdateFlags(kFFTRecompute);
}

// An item index is a position in m_traces. Here and in the methods below, an index outside it
// gives an empty answer or no action.
CChannel* CFFTChannelsPP::GetItemChannel(int i)
{
    return IsIndex(i) ? m_traces[i]->GetChannel() : nullptr;
}

CQualifiedName CFFTChannelsPP::GetItemName(int i)
{
    return IsIndex(i) ? CQualifiedName(m_traces[i]->GetChannelName().c_str()) : CQualifiedName();
}

bool CFFTChannelsPP::IsItemVisible(int i)
{
    return IsIndex(i) && m_traces[i]->IsVisible();
}

void CFFTChannelsPP::SetItemVisible(int i, bool visible)
{
    if (IsIndex(i)) m_traces[i]->SetVisible(visible);
}

// Appends at the end and gives the trace the plot's main range. There is no test for a channel
// already in the list.
bool CFFTChannelsPP::AddItem(const CQualifiedName& channelId)
{
    m_traces.push_back(std::make_unique<CFFTTrace>(m_fft, tdgraph::StoredChannelName(channelId)));
    m_traces.back()->SetRange(m_fft->GetMainRange(), true);
    return true;
}

// Destroys the trace and moves the later ones down, so indexes above i drop by one.
bool CFFTChannelsPP::RemoveItem(int i)
{
    if (!IsIndex(i)) return false;
    m_traces.erase(m_traces.begin() + i);
    return true;
}

// Swaps the owning pointers, so the trace objects keep their addresses.
void CFFTChannelsPP::SwapItems(int i, int j)
{
    if (IsIndex(i) && IsIndex(j)) std::swap(m_traces[i], m_traces[j]);
}
