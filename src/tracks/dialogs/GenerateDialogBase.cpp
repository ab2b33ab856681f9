/*
 * Holds what the lap-based generation dialogs have in common: picking the source range and
 * channels, and writing that choice to the parameters. The constructor finds and wires the
 * layout's controls; a derived OnInitDialog then calls InitialiseSource to fill them and
 * UpdateControls to set their state. Control events arrive in small handlers that pass them to
 * hooks such as OnRangeChanged and OnLateralGChannelChanged. On OK a derived dialog calls
 * ApplySource, which sets m_selected, so m_selected must not be taken for the combo's choice
 * before that.
 */
#include <windows.h>

#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/TrackStrings.h"
#include "tracks/dialogs/TrackGenerateDialogs.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlGroupBox.h"

namespace {

// The display library's reset picture, cyan shown as transparent.
constexpr UINT kResetBitmap = 6445;
constexpr COLORREF kResetMask = RGB(0, 255, 255);


void SetName(CChannelEditText* edit, const tstring& name)
{
    if (edit) edit->SetChannelName(CQualifiedName(name.c_str()));
}

void Show(CVxlWindow* window, bool on)
{
    if (!window) return;
    window->SetEnabled(on);
    window->SetVisible(on);
}

} // namespace

// The parameters must not be null, since both default names are read from them here. The default
// names are what the channel reset buttons are judged against in UpdateControls.
CLatGGenerateDlgBase::CLatGGenerateDlgBase(const wchar_t* layout, unsigned int title, CTrackGenParams* params,
                                           CTrack* track, CRange* initial, CRange* previous)
    : CVxlLayoutDialog(layout),
      m_params(params),
      m_track(track),
      m_initial(initial),
      m_selected(previous),
      m_defaultDistance(params->GetDistanceChannelName()),
      m_defaultLateralG(params->GetLateralGChannelName())
{
    SetLabel(LoadResourceString(title).c_str());
    FindSourceControls();
}

CLatGGenerateDlgBase::~CLatGGenerateDlgBase() = default;

void CLatGGenerateDlgBase::FindSourceControls()
{
    // The member's own type picks the cast, so a control that is absent or of another class leaves
    // the pointer null. A layout may therefore lack a control, and the code below tests each
    // pointer before using it.
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_rangeCombo, "SourceRangeCombo");
    find(m_rangeReset, "SourceRangeResetButton");
    find(m_sourcePanel, "SourcePanel");
    find(m_distEdit, "DistChannelEdit");
    find(m_distReset, "DistChannelResetButton");
    find(m_latGEdit, "LatGChannelEdit");
    find(m_latGReset, "LatGChannelResetButton");
    for (CVxlBitmapButton* button : {m_rangeReset, m_distReset, m_latGReset}) {
        if (!button) continue;
        button->AddImage(kResetBitmap, kResetMask);
        button->SetImages(0);
        button->m_hideEdge.Assign(true);
        // Hidden until UpdateControls finds a choice that differs from its default.
        button->SetVisible(false);
    }
    // The distance channel is the profile's: shown, not chosen here.
    if (CVxlWindow* label = dynamic_cast<CVxlWindow*>(FindControl("DistChannelLabel"))) label->SetEnabled(false);
    if (m_distEdit) m_distEdit->SetEnabled(false);
    if (m_distReset) m_distReset->SetEnabled(false);
    if (m_rangeCombo)
        m_rangeCombo->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnComboChanged));
    if (m_rangeReset)
        m_rangeReset->ClickEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnRangeReset));
    if (m_distEdit)
        m_distEdit->ChangedEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnDistanceChanged));
    if (m_distReset)
        m_distReset->ClickEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnDistanceReset));
    if (m_latGEdit)
        m_latGEdit->ChangedEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnLateralGChanged));
    if (m_latGReset)
        m_latGReset->ClickEvent.AppendHandler(MakeEventHandler(this, &CLatGGenerateDlgBase::OnLateralGReset));
}

// The plain rule, asked by InitialiseSource for each range of the group. The section and looped
// dialogs also require IsTrusted.
bool CLatGGenerateDlgBase::IsRangeSelectable(CRange* range)
{
    return range->IsEnabled();
}

bool CLatGGenerateDlgBase::IsLapOfGroup() const
{
    return IsLap(m_initial);
}

// Has to run before the unit, peak or length is read, because those come from the channels the
// edits hold after this call. The resource named by noData is the text shown when there is no lap
// to offer.
void CLatGGenerateDlgBase::InitialiseSource(unsigned int noData)
{
    if (m_rangeCombo) {
        // Only a lap has siblings worth offering. IsLap also rejects a null m_initial, so the
        // group can be reached without another test.
        if (IsLapOfGroup()) {
            for (CRange* range : m_initial->GetRangeGroup()->GetRanges()) {
                if (IsRangeSelectable(range)) m_rangeCombo->AddItem(range->GetDisplayName(), range);
            }
            // The range used last time wins over the one the dialog was opened on.
            m_rangeCombo->SelectItemData(m_selected ? m_selected : m_initial);
        }
        // Reached both when the source is no lap and when no range of the group passed the test.
        // The placeholder row carries null data, so ComboRange returns null for it, and OK is
        // disabled because nothing can be generated.
        if (m_rangeCombo->GetItemCount() == 0) {
            m_rangeCombo->AddItem(LoadResourceString(noData), nullptr);
            m_rangeCombo->SetCurSel(0);
            m_rangeCombo->SetEnabled(false);
            if (GetOkButton()) GetOkButton()->SetEnabled(false);
        }
    }
    // Without an initial range or a data layer the edits are given a null profile.
    CDataLayer* layer = m_initial ? m_initial->GetDataLayer() : nullptr;
    CChannelProfile* profile = layer ? layer->GetProfile() : nullptr;
    for (CChannelEditText* edit : {m_distEdit, m_latGEdit}) {
        if (edit) edit->SetChannelProfile(profile);
    }
    SetName(m_distEdit, m_params->GetDistanceChannelName());
    SetName(m_latGEdit, m_params->GetLateralGChannelName());
}

// The rows carry the CRange pointers InitialiseSource added. Null means no combo or the
// placeholder row.
CRange* CLatGGenerateDlgBase::ComboRange() const
{
    return m_rangeCombo ? static_cast<CRange*>(m_rangeCombo->GetSelectedData()) : nullptr;
}

// Derived versions call this one first and then set their own controls. A reset button appears
// only while its value differs from the default; channel names are compared without regard to
// case, so "Speed" and "SPEED" count as the same.
void CLatGGenerateDlgBase::UpdateControls()
{
    if (m_sourcePanel) m_sourcePanel->SetEnabled(IsLapOfGroup());
    CRange* range = ComboRange();
    Show(m_rangeReset, range && range != m_initial);
    Show(m_distReset, _wcsicmp(NameOf(m_distEdit).c_str(), m_defaultDistance.c_str()) != 0);
    Show(m_latGReset, _wcsicmp(NameOf(m_latGEdit).c_str(), m_defaultLateralG.c_str()) != 0);
}

void CLatGGenerateDlgBase::SelectInitialRange()
{
    if (m_rangeCombo) m_rangeCombo->SelectItemData(m_initial);
}

// Run by the derived ApplyToParams before anything that needs m_selected, which becomes null when
// the combo holds no range.
void CLatGGenerateDlgBase::ApplySource()
{
    m_selected = ComboRange();
    // With detection off, BuildSteps keeps the track type already set on the track instead of
    // working one out from the headings.
    m_params->SetDetectTrackType(false);
    // A name that leads to no channel is not stored, so the parameters keep the previous one. The
    // distance name is not written at all.
    if (ChannelOf(m_latGEdit)) m_params->SetLateralGChannelName(NameOf(m_latGEdit));
}

// Returns false in every case, so ValidateChanges can return the call itself. An empty text shows
// no box, as when the generator refuses a range that is not a lap.
bool CLatGGenerateDlgBase::ReportFailure(const tstring& error)
{
    if (!error.empty())
        ::MessageBoxW(m_hWnd, error.c_str(), LoadResourceString(IDS_TRACKGEN_ERROR_CAPTION).c_str(), MB_ICONERROR);
    return false;
}

// Tries the descriptor's display unit by symbol first and falls back on the descriptor's own unit
// if the symbol is empty or unknown to the quantity manager. The result may be null; callers then
// show values unconverted.
IUnit* CLatGGenerateDlgBase::DisplayUnit(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (!descriptor) return nullptr;
    const std::string symbol = descriptor->GetDisplayUnitName();
    CChannelProfile* profile = channel->GetProfile();
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    if (!symbol.empty() && units) {
        if (IUnit* unit = units->FindUnit(symbol)) return unit;
    }
    return descriptor->GetUnit();
}

tstring CLatGGenerateDlgBase::NameOf(const CChannelEditText* edit)
{
    // The name the control holds: its box shows the channel's title with
    // its unit, which names no channel.
    tstring name;
    if (edit) edit->GetChannelName().GetName(name);
    return name;
}

CChannel* CLatGGenerateDlgBase::ChannelOf(const CChannelEditText* edit)
{
    return edit ? edit->GetChannel() : nullptr;
}

bool CLatGGenerateDlgBase::HasBothChannels() const
{
    return ChannelOf(m_distEdit) && ChannelOf(m_latGEdit);
}

// A missing edit and text that is no number both read as 0, so callers cannot tell them from a
// typed 0.
float CLatGGenerateDlgBase::ReadValue(CVxlFloatEdit* edit)
{
    try {
        return edit ? edit->GetValue() : 0.0f;
    } catch (const tstring::bad_format_exception&) {
        return 0.0f;
    }
}

int CLatGGenerateDlgBase::OnComboChanged(INT_PTR, INT_PTR, INT_PTR)
{
    OnRangeChanged();
    return 0;
}

int CLatGGenerateDlgBase::OnRangeReset(INT_PTR, INT_PTR, INT_PTR)
{
    SelectInitialRange();
    // Called directly, so the refresh does not depend on a selection made by the program raising
    // the change event.
    OnRangeChanged();
    return 0;
}

int CLatGGenerateDlgBase::OnDistanceChanged(INT_PTR, INT_PTR, INT_PTR)
{
    OnDistanceChannelChanged();
    return 0;
}

int CLatGGenerateDlgBase::OnDistanceReset(INT_PTR, INT_PTR, INT_PTR)
{
    SetName(m_distEdit, m_params->GetDistanceChannelName());
    OnDistanceChannelChanged();
    return 0;
}

int CLatGGenerateDlgBase::OnLateralGChanged(INT_PTR, INT_PTR, INT_PTR)
{
    OnLateralGChannelChanged();
    return 0;
}

int CLatGGenerateDlgBase::OnLateralGReset(INT_PTR, INT_PTR, INT_PTR)
{
    // Takes the name read at construction, not the parameters' current one: an OK that failed in
    // the generator has already passed ApplySource and may have stored the edited name.
    SetName(m_latGEdit, m_defaultLateralG);
    OnLateralGChannelChanged();
    return 0;
}
