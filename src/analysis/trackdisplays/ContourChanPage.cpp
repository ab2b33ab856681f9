/*
 * Lets the user edit a contour channel, its bands and their colours on a property page, working on
 * a copy that reaches the original only in ApplyChanges. Two band axes are kept side by side, one
 * with even widths and one with arbitrary borders, and m_even says which one is shown and will be
 * applied. SetUpBands builds both from the copy, the change handlers carry shared settings to the
 * hidden axis, and Refresh brings the controls into line. OnInitPage must run before the handlers,
 * which use the copy and the axes without a test.
 */
#include "analysis/trackdisplays/ContourChanPage.h"

#include <vector>

#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ChannelColor.h"
#include "display/editors/ArbitraryWidthBandsCtrl.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlSwitchPanel.h"

namespace {

constexpr UINT kIdsChannelPage = 11280;
constexpr int kMaxBandCount = 50;
constexpr COLORREF kBlendFrom = RGB(64, 64, 255);
constexpr COLORREF kBlendTo = RGB(255, 64, 64);

// The settings both kinds of axis share.
void CopyShared(const CManagedBandAxis& from, CManagedBandAxis& to)
{
    to.SetLessMinBand(from.GetLessMinBand());
    to.SetGreaterMaxBand(from.GetGreaterMaxBand());
    to.SetPaletteMode(from.GetPaletteMode());
    to.SetColor1(from.GetColor1());
    to.SetColor2(from.GetColor2());
    // The colours of single bands are carried over only in manual mode; otherwise the mode and the
    // two colours above are all that is copied.
    if (from.GetPaletteMode() == CManagedBandAxis::kManual) to.CopyBandColors(from);
}

COLORREF DisplayColor(CTrackRptMainChan& channel, CChannelDescriptor* descriptor, COLORREF fallback)
{
    // Starts from the fallback, which is what the caller gets back when there is no descriptor or
    // owning graph.
    COLORREF color = fallback;
    CTrackPosGraph* owner = channel.GetOwner();
    if (descriptor && owner) GetChannelSchemeColor(owner->GetSession(), descriptor->GetDisplayColorIndex(), 0, &color);
    return color;
}

} // namespace

// Turns n regular bands into n + 1 borders. With bands 0-10, 10-20, 20-30 and 30-40 and both outer
// bands on, first is 1 and end is 3, giving borders 10, 20 and 30. No regular bands give an empty
// result.
std::vector<float> EvenBandBorders(const CManagedBandAxis& axis)
{
    // The regular bands lie between the optional band below and the one
    // above; every one of their borders is kept, whether those are on or off.
    const auto& bands = axis.GetBands();
    size_t first = 0, end = bands.size();
    // The comparisons keep first from passing end: a single band with both flags set leaves
    // nothing to read.
    if (axis.GetLessMinBand() && first < end) ++first;
    if (axis.GetGreaterMaxBand() && end > first) --end;
    std::vector<float> borders;
    for (size_t i = first; i < end; ++i) borders.push_back(bands[i]->GetMin());
    if (end > first) borders.push_back(bands[end - 1]->GetMax());
    return borders;
}

CContourChanPropPage::CContourChanPropPage(CTrackRptMainChan* channel)
    : CVxlPagedDialogLayoutPage(L"trackrptprops_ctpg.ui"), m_channel(channel),
      m_select(dynamic_cast<CChannelEditText*>(FindControl("ChannelSelect"))),
      m_evenRadio(dynamic_cast<CVxlRadioButton*>(FindControl("EvenWidth"))),
      m_arbitraryRadio(dynamic_cast<CVxlRadioButton*>(FindControl("Arbitrary"))),
      m_switch(dynamic_cast<CVxlSwitchPanel*>(FindControl("SwitchPanel"))),
      m_evenBands(dynamic_cast<CEvenWidthBandsCtrl*>(FindControl("EvenWidthBands"))),
      m_arbitraryBands(dynamic_cast<CArbitraryWidthBandsCtrl*>(FindControl("ArbitraryWidthBands"))),
      m_options(dynamic_cast<CBandOptionsCtrl*>(FindControl("Options"))),
      m_colors(dynamic_cast<CManagedBandColorListCtrl*>(FindControl("BandList")))
{
    m_label.Assign(kIdsChannelPage);
    // The second auto scale option is read once here and later passed to GetGroupDataRange by
    // OnAutoRange.
    if (CTrackPosGraph* owner = channel ? channel->GetOwner() : nullptr)
        m_trustedOnly = owner->GetAutoScaleOptions().second != 0;
}

// Defined here, where the channel and axis types owned by the page are complete.
CContourChanPropPage::~CContourChanPropPage() = default;

// The page keeps ownership of the axis. SetUpBands replaces both axes, so the pointer must not be
// held across that call.
CManagedBandAxis* CContourChanPropPage::GetShownAxis() const
{
    return m_even ? static_cast<CManagedBandAxis*>(m_evenAxis.get()) : m_arbitraryAxis.get();
}

int CContourChanPropPage::Decimals() const
{
    // Reads the copy and not the original, so a newly chosen channel counts as soon as
    // OnChannelChanged has set its name.
    CChannelDescriptor* descriptor = m_copy ? m_copy->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

void CContourChanPropPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_copy = std::make_unique<CTrackRptMainChan>(m_channel->GetOwner());
    m_copy->CopyFrom(*m_channel);
    if (m_select) {
        CTrackPosGraph* owner = m_channel->GetOwner();
        m_select->SetChannelProfile(owner ? owner->GetChannelProfile() : nullptr);
        m_select->SetChannelName(CQualifiedName(m_channel->GetChannelName().c_str()));
    }
    SetUpBands();
    // Handlers are attached only after the channel name and the bands are set, so filling the
    // controls does not run them.
    if (m_select) m_select->ChangedEvent.AppendHandler(MakeAction(this, &CContourChanPropPage::OnChannelChanged));
    WhenClicked(m_evenRadio, this, &CContourChanPropPage::OnKindChanged);
    WhenClicked(m_arbitraryRadio, this, &CContourChanPropPage::OnKindChanged);
    if (m_evenBands) {
        m_evenBands->AutoCalcRequested.AppendHandler(MakeAction(this, &CContourChanPropPage::OnAutoRange));
        m_evenBands->Modified.AppendHandler(MakeAction(this, &CContourChanPropPage::OnBandsChanged));
    }
    if (m_arbitraryBands) m_arbitraryBands->Modified.AppendHandler(MakeAction(this, &CContourChanPropPage::OnBandsChanged));
    if (m_options) m_options->Modified.AppendHandler(MakeAction(this, &CContourChanPropPage::OnOptionsChanged));
    if (m_colors) {
        m_colors->Modified.AppendHandler(MakeAction(this, &CContourChanPropPage::OnColorsChanged));
        m_colors->PaletteModeChanged.AppendHandler(MakeAction(this, &CContourChanPropPage::OnPaletteModeChanged));
    }
    Refresh();
}

// Builds a fresh pair of axes from the copy's axis. The kind in use is copied outright and the
// other gets a matching start, ready for a change of kind. If the copy has neither kind, the
// arbitrary one is shown.
void CContourChanPropPage::SetUpBands()
{
    CManagedBandAxis* axis = m_copy->GetScaledBandAxis();
    auto* even = dynamic_cast<CEvenWidthBandAxis*>(axis);
    auto* arbitrary = dynamic_cast<CArbitraryWidthBandAxis*>(axis);
    m_even = even != nullptr;
    m_arbitraryAxis = std::make_unique<CArbitraryWidthBandAxis>();
    m_evenAxis = std::make_unique<CEvenWidthBandAxis>();
    m_evenAxis->SetMaxBandCount(kMaxBandCount);
    m_evenAxis->SetGradientMode(CManagedBandAxis::kBandChanColor);
    m_arbitraryAxis->SetGradientMode(CManagedBandAxis::kBandChanColor);
    if (even) {
        m_evenAxis->CopyFrom(*even);
        // The borders are read from m_evenAxis, so it has to be filled first.
        m_arbitraryAxis->SetBorders(EvenBandBorders(*m_evenAxis));
        CopyShared(*even, *m_arbitraryAxis);
    } else if (arbitrary) {
        m_arbitraryAxis->CopyFrom(*arbitrary);
        m_evenAxis->SetBandMode(1);
        // n borders enclose n - 1 bands, so 5 borders give 4. The cast comes before the
        // subtraction so that no borders give -1, which is then raised to 1, and not a huge
        // unsigned number.
        m_evenAxis->SetBandCount(std::max(1, static_cast<int>(arbitrary->GetBorders().size()) - 1));
        m_evenAxis->SetDataRange(arbitrary->GetBandsMin(), arbitrary->GetBandsMax());
        CopyShared(*arbitrary, *m_evenAxis);
    }
    if (m_evenBands) {
        m_evenBands->BeginUpdate();
        m_evenBands->SetBandAxis(m_evenAxis.get());
        m_evenBands->SetPrecision(Decimals());
        m_evenBands->SetScaleMode(m_copy->GetScaleMode());
        m_evenBands->SetMinimum(m_evenAxis->GetDataMin(), false);
        m_evenBands->SetMaximum(m_evenAxis->GetDataMax(), false);
        m_evenBands->EndUpdate(false);
    }
    if (m_arbitraryBands) m_arbitraryBands->SetBandAxis(m_arbitraryAxis.get());
    ShowKind();
    if (CChannelDescriptor* descriptor = m_copy->GetDescriptor()) {
        // The even axis supplies the fallback for both, so the two axes start with the same
        // channel colour.
        const COLORREF color = DisplayColor(*m_copy, descriptor, m_evenAxis->GetBandChanColor());
        m_evenAxis->SetBandChanColor(color);
        m_arbitraryAxis->SetBandChanColor(color);
    }
}

// Has to follow each change of m_even and each replacement of the axes; otherwise the option and
// colour controls would go on editing the wrong axis or one already freed.
void CContourChanPropPage::ShowKind()
{
    if (m_options) m_options->SetBandAxis(GetShownAxis());
    if (m_colors) m_colors->SetBandAxis(GetShownAxis());
    if (m_switch) m_switch->SetActivePanel(m_even ? 0 : 1);
}

void CContourChanPropPage::Refresh()
{
    // While this is set, the handlers for kind, bands, options and colours return at once, so
    // changes made to the controls here are not taken for the user's.
    m_updating = true;
    const int decimals = Decimals();
    if (m_even && m_evenBands) m_evenBands->SetPrecision(decimals);
    if (!m_even && m_arbitraryBands) m_arbitraryBands->SetPrecision(decimals);
    // The colour list shows one decimal more than the band controls, for example 3 for a channel
    // displayed with 2.
    if (m_colors) m_colors->SetPrecision(decimals + 1);
    if (m_evenRadio) m_evenRadio->SetCheck(m_even);
    if (m_arbitraryRadio) m_arbitraryRadio->SetCheck(!m_even);
    // Without a channel that the selector can find, everything but the selector itself is
    // disabled.
    const bool resolved = m_select && m_select->GetChannel();
    if (m_evenRadio) m_evenRadio->SetEnabled(resolved);
    if (m_arbitraryRadio) m_arbitraryRadio->SetEnabled(resolved);
    if (m_even && m_evenBands) m_evenBands->SetEnabled(resolved);
    if (!m_even && m_arbitraryBands) m_arbitraryBands->SetEnabled(resolved);
    if (m_options) m_options->SetEnabled(resolved);
    if (m_colors) m_colors->SetEnabled(resolved);
    if (m_even && m_evenBands) m_evenBands->Refresh();
    if (!m_even && m_arbitraryBands) m_arbitraryBands->Refresh();
    if (m_colors) m_colors->Refresh();
    m_updating = false;
}

void CContourChanPropPage::ConvertToArbitrary()
{
    // The colour list still points at the axis shown before the switch. If that is already the
    // arbitrary one, its borders may have been edited and must not be replaced by even ones.
    if (m_colors && m_colors->GetBandAxis() == m_arbitraryAxis.get()) return;
    m_arbitraryAxis->SetBorders(EvenBandBorders(*m_evenAxis));
    CopyShared(*m_evenAxis, *m_arbitraryAxis);
}

void CContourChanPropPage::OnChannelChanged()
{
    std::string name;
    if (m_select) m_select->GetChannelName().GetNameString(name);
    m_copy->SetChannelName(name);
    if (CChannelDescriptor* descriptor = m_copy->GetDescriptor()) {
        // Both axes take the new colour, so that a later change of kind shows it too.
        for (CManagedBandAxis* axis : {static_cast<CManagedBandAxis*>(m_evenAxis.get()),
                                       static_cast<CManagedBandAxis*>(m_arbitraryAxis.get())}) {
            const COLORREF color = DisplayColor(*m_copy, descriptor, axis->GetBandChanColor());
            axis->SetBandChanColor(color);
            // In gradient mode the first colour follows the channel; in other modes it is left as
            // it was.
            if (axis->GetPaletteMode() == CManagedBandAxis::kGradient) axis->SetColor1(color);
        }
    }
    Refresh();
}

void CContourChanPropPage::OnKindChanged()
{
    if (m_updating || !m_evenRadio) return;
    // Both radio buttons lead here, and the state of the even one alone decides.
    m_even = m_evenRadio->GetCheck();
    // Must come before ShowKind, which moves the colour list to the new axis and so removes the
    // sign that ConvertToArbitrary checks. Going back to even widths converts nothing, as that
    // axis still has its earlier range.
    if (!m_even) ConvertToArbitrary();
    ShowKind();
    Refresh();
}

void CContourChanPropPage::OnAutoRange()
{
    if (!m_evenBands) return;
    float min = 0.0f, max = 0.0f;
    int flags = 0;
    bool found = false;
    if (m_evenBands->GetScaleMode() != 0) {
        found = m_copy->GetGroupDataRange(m_trustedOnly, min, max);
        // Bit 1 goes along with the minimum and bit 2 with the maximum, so 3 sets both for a group
        // range. GetDataRange fills in the bits itself.
        flags = 3;
    } else {
        found = m_copy->GetDataRange(min, max, flags);
    }
    if (!found) return;
    // Both ends change within one update because the new minimum may lie above the old maximum,
    // for example 50 against an old range of 0 to 10.
    m_evenBands->BeginUpdate();
    m_evenBands->SetMinimum(min, (flags & 1) != 0);
    m_evenBands->SetMaximum(max, (flags & 2) != 0);
    m_evenBands->EndUpdate(true);
}

void CContourChanPropPage::OnBandsChanged()
{
    if (!m_updating && m_colors) m_colors->Refresh();
}

void CContourChanPropPage::OnOptionsChanged()
{
    if (m_updating) return;
    CManagedBandAxis* shown = GetShownAxis();
    CManagedBandAxis* other = m_even ? static_cast<CManagedBandAxis*>(m_arbitraryAxis.get()) : m_evenAxis.get();
    // The hidden axis is kept in step, since a switch back to even widths copies nothing and would
    // otherwise show outdated options.
    other->SetLessMinBand(shown->GetLessMinBand());
    other->SetGreaterMaxBand(shown->GetGreaterMaxBand());
    if (m_colors) m_colors->Refresh();
}

void CContourChanPropPage::OnColorsChanged()
{
    if (m_updating) return;
    CManagedBandAxis* shown = GetShownAxis();
    CManagedBandAxis* other = m_even ? static_cast<CManagedBandAxis*>(m_arbitraryAxis.get()) : m_evenAxis.get();
    // Colours of single bands are not passed on here; CopyShared takes them along when even bands
    // are converted to arbitrary ones.
    other->SetPaletteMode(shown->GetPaletteMode());
    other->SetColor1(shown->GetColor1());
    other->SetColor2(shown->GetColor2());
}

void CContourChanPropPage::OnPaletteModeChanged()
{
    CManagedBandAxis* shown = GetShownAxis();
    if (shown->GetPaletteMode() == CManagedBandAxis::kGradient) {
        CChannel* channel = m_select ? m_select->GetChannel() : nullptr;
        if (channel && channel->GetDescriptor())
            shown->SetColor1(DisplayColor(*m_copy, channel->GetDescriptor(), shown->GetColor1()));
    } else if (shown->GetPaletteMode() == CManagedBandAxis::kBlend) {
        const bool reversed = shown->GetReverseGradient();
        // A reversed blend swaps the two ends, so the direction the user chose is kept when the
        // default colours are filled in.
        shown->SetColor1(reversed ? kBlendTo : kBlendFrom);
        shown->SetColor2(reversed ? kBlendFrom : kBlendTo);
    } else {
        // Other modes have no starting colours to fill in, so the list needs no refresh.
        return;
    }
    if (m_colors) m_colors->Refresh();
}

bool CContourChanPropPage::ValidateChanges()
{
    if (!CVxlPagedDialogLayoutPage::ValidateChanges()) return false;
    const bool named = m_select && m_select->GetChannelName().IsValid();
    // The band entries are checked only if even widths are shown and the channel name is valid; in
    // other cases the page passes.
    return !(m_even && named && m_evenBands) || m_evenBands->Validate();
}

void CContourChanPropPage::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    // A page that was never initialised has no copy and so nothing to apply.
    if (!m_copy) return;
    // release hands the shown axis over to the copy and leaves the member null until SetUpBands
    // creates a new pair below.
    if (m_even)
        m_copy->SetBandAxis(m_evenAxis.release());
    else
        m_copy->SetBandAxis(m_arbitraryAxis.release());
    if (m_evenBands) m_copy->SetScaleMode(m_evenBands->GetScaleMode());
    // Comes after the axis and the scale mode are in place, so that the original receives both.
    m_channel->CopyFrom(*m_copy);
    // The page goes on with fresh axes should the dialog stay open.
    SetUpBands();
}
