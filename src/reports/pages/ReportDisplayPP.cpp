/*
 * Builds the display tab of a report's properties, in one form for section time reports and one
 * for channel reports. OnInitPage copies the values of the report control and its generator into
 * the page's controls, and ApplyChanges copies them back; clicks in between change only the
 * controls. Each highlight row joins a check box, a colour control and a reset button to one
 * single-colour generator, and the page owns the rows and passes loading, applying and updating on
 * to them. Rows have to be added before OnInitPage runs, as the derived constructors do, because
 * it loads only the rows it finds.
 */
#include "reports/pages/ReportDisplayPP.h"

#include "display/editors/EditorAction.h"
#include "reports/ChanReportGen.h"
#include "reports/ReportControl.h"
#include "reports/SectionTimesReportGen.h"
#include "reports/pages/PageControls.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlStatic.h"

using namespace reports;

namespace {
constexpr UINT kIdsDisplayTab = 6143;
constexpr UINT kIdsResetTip = 12494;
constexpr UINT kIdsHighlightGroup = 12500;
constexpr UINT kIdsHighlightMinimums = 12501;
constexpr UINT kIdsRollingMinimum = 12502;
constexpr UINT kIdsShowTotals = 12503;
constexpr UINT kResetBitmap = 6445;
constexpr COLORREF kImageMask = RGB(0, 255, 255);
constexpr int kResetImage = 0;
constexpr int kResetDisabledImage = 1;

// The control may have no generator, and the conversion may itself yield null, so callers test the
// result before use.
CReportGenerator* GeneratorOf(CReportControl* control)
{
    IReportGenerator* generator = control->GetGenerator();
    return generator ? generator->AsReportGenerator() : nullptr;
}

} // namespace

// The row keeps plain pointers and frees none of them. With a null generator Load and Apply do
// nothing, while Update and Reset still work on the controls.
CSummaryColorRow::CSummaryColorRow(CVxlCheckBox* check, CVxlColor* color, CVxlBitmapButton* reset,
                                   COLORREF defaultColor, CReportSumGenSingleColor* generator)
    : m_check(check), m_color(color), m_reset(reset), m_default(defaultColor), m_generator(generator)
{
}

void CSummaryColorRow::Load()
{
    if (!m_generator) return;
    if (m_check) m_check->SetCheck(m_generator->IsEnabled());
    if (m_color) m_color->m_color = m_generator->GetColor();
}

void CSummaryColorRow::Apply()
{
    if (!m_generator) return;
    if (m_check) m_generator->SetEnabled(m_check->GetCheck());
    if (m_color) m_generator->SetColor(m_color->m_color.GetValue());
}

// The colour can be edited only while the box is checked. The reset button shows when the colour
// differs from the default and works only if the box is checked too, so a changed colour in an
// unchecked row leaves the button visible but disabled. A missing check box counts as unchecked, a
// missing colour control as unchanged.
void CSummaryColorRow::Update()
{
    const bool checked = m_check && m_check->GetCheck();
    if (m_color) m_color->SetEnabled(checked);
    if (!m_reset) return;
    const bool changed = m_color && m_color->m_color.GetValue() != m_default;
    m_reset->SetVisible(changed);
    m_reset->SetEnabled(changed && checked);
}

void CSummaryColorRow::Reset()
{
    // Only the control takes the default here; the generator receives it when Apply runs.
    if (m_color) m_color->m_color = m_default;
    Update();
}

// The controls are looked up by name, and the page's methods test each one before use, so a layout
// may leave some out. The report control is used without a test and has to outlive the page.
CTabReportDisplayPP::CTabReportDisplayPP(CReportControl* control, const wchar_t* layout)
    : CVxlPagedDialogLayoutPage(layout), m_control(control), m_showCaption(FindPageControl<CVxlCheckBox>(this, "ShowCaption")),
      m_captionLabel(FindPageControl<CVxlStatic>(this, "CaptionLabel")), m_caption(FindPageControl<CVxlEdit>(this, "Caption")),
      m_deltas(FindPageControl<CVxlCheckBox>(this, "GenerateDeltas"))
{
    m_label.Assign(kIdsDisplayTab);
    WhenClicked(m_showCaption, this, &CTabReportDisplayPP::OnShowCaptionClicked);
}

CTabReportDisplayPP::~CTabReportDisplayPP() = default;

void CTabReportDisplayPP::PrepareResetButton(CVxlBitmapButton* button)
{
    if (!button) return;
    button->AddImage(kResetBitmap, kImageMask);
    button->SetImages(kResetImage, -1, -1, kResetDisabledImage);
    button->m_hideEdge.Assign(true);
    button->SetToolTipText(LoadResourceString(kIdsResetTip).c_str());
}

void CTabReportDisplayPP::AddColorRow(CVxlCheckBox* check, CVxlColor* color, CVxlBitmapButton* reset,
                                      COLORREF defaultColor, CReportSumGenSingleColor* generator)
{
    PrepareResetButton(reset);
    auto row = std::make_unique<CSummaryColorRow>(check, color, reset, defaultColor, generator);
    // The handlers below keep this raw pointer. It stays valid when m_rows grows, since that moves
    // the unique_ptr and not the row it points to.
    CSummaryColorRow* added = row.get();
    m_rows.push_back(std::move(row));
    WhenClicked(check, added, &CSummaryColorRow::Update);
    WhenClicked(reset, added, &CSummaryColorRow::Reset);
    if (color) color->ColorChangedEvent.AppendHandler(MakeAction(added, &CSummaryColorRow::Update));
}

void CTabReportDisplayPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (m_caption) m_caption->SetText(m_control->GetCaption());
    if (m_showCaption) m_showCaption->SetCheck(m_control->GetDisplayTitleBar());
    if (CReportGenerator* generator = GeneratorOf(m_control); generator && m_deltas)
        m_deltas->SetCheck(generator->GetGenerateDeltas());
    // Called directly to bring the caption field into line with the check box just set, without
    // counting on SetCheck to raise a click.
    OnShowCaptionClicked();
    for (const auto& row : m_rows) row->Load();
    // Has to follow the loading, because Update works out the button states from the values that
    // Load put into the controls.
    UpdateRows();
}

void CTabReportDisplayPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    // The caption is stored even if the title bar is switched off, so the text is still there when
    // it is shown again.
    if (m_caption) m_control->SetCaption(m_caption->GetText());
    if (m_showCaption) m_control->SetDisplayTitleBar(m_showCaption->GetCheck());
    if (CReportGenerator* generator = GeneratorOf(m_control); generator && m_deltas)
        generator->SetGenerateDeltas(m_deltas->GetCheck());
    for (const auto& row : m_rows) row->Apply();
}

// The all-data notification ends here and does not reach the base class; other codes go straight
// to it. A value of 0 enables the deltas box and any other value disables it, but its check mark
// stays as it was and is still applied.
void CTabReportDisplayPP::OnDialogNotify(INT_PTR code, INT_PTR value)
{
    if (code != kNotifyAllData) {
        CVxlPagedDialogLayoutPage::OnDialogNotify(code, value);
        return;
    }
    // Deltas compare the main range with the first overlay, which only a
    // report of the selected data has.
    if (m_deltas) m_deltas->SetEnabled(value == 0);
}

void CTabReportDisplayPP::OnShowCaptionClicked()
{
    const bool shown = m_showCaption && m_showCaption->GetCheck();
    if (m_captionLabel) m_captionLabel->SetEnabled(shown);
    if (m_caption) m_caption->SetEnabled(shown);
}

void CTabReportDisplayPP::UpdateRows()
{
    for (const auto& row : m_rows) row->Update();
}

CTimeRptDisplayPP::CTimeRptDisplayPP(CReportControl* control)
    : CTabReportDisplayPP(control, L"reportprops_display.ui")
{
    IReportGenerator* generator = control->GetGenerator();
    CSectionTimesReportGen* sections = generator ? generator->AsSectionTimesReportGen() : nullptr;
    // For any other generator the page stays as the layout defines it, with no highlight group.
    if (!sections) return;
    auto* group = new CVxlGroupBox;
    group->m_x.Assign(0);
    group->m_y.Assign(10);
    group->m_alignX.Assign(3);
    group->m_alignY.Assign(3);
    group->m_stretchX.Assign(1);
    group->m_stretchY.Assign(1);
    group->SetLabel(LoadResourceString(kIdsHighlightGroup).c_str());
    AddChild(group);
    const struct {
        CReportSumGenSingleColor* generator;
        UINT label;
        COLORREF color;
    } rows[] = {
        {sections->GetEclecticGen(), kIdsHighlightMinimums, kDefaultMinimumColor},
        {sections->GetRollingMinGen(), kIdsRollingMinimum, kDefaultRollingMinColor},
        {sections->GetTotalsGen(), kIdsShowTotals, kDefaultTotalsColor},
    };
    // The line number advances only for rows that are made, so a missing generator leaves no gap:
    // without the rolling minimum, the minimums sit at 0 and the totals at 1.
    int y = 0;
    for (const auto& row : rows) {
        if (!row.generator) continue;
        auto* check = new CVxlCheckBox;
        check->m_x.Assign(0);
        check->m_y.Assign(y);
        check->m_alignY.Assign(2);
        check->SetLabel(LoadResourceString(row.label).c_str());
        auto* color = new CVxlColor;
        color->m_x.Assign(1);
        color->m_y.Assign(y);
        auto* reset = new CVxlBitmapButton;
        reset->m_x.Assign(2);
        reset->m_y.Assign(y);
        reset->m_alignY.Assign(2);
        group->AddChild(check);
        group->AddChild(color);
        group->AddChild(reset);
        AddColorRow(check, color, reset, row.color, row.generator);
        ++y;
    }
}

CChanRptDisplayPP::CChanRptDisplayPP(CReportControl* control)
    : CTabReportDisplayPP(control, L"reportprops_chan_display.ui")
{
    IReportGenerator* generator = control->GetGenerator();
    CChanReportGen* channels = generator ? generator->AsChannelReportGen() : nullptr;
    // Both rows are added even without a channel generator, because their controls come from the
    // layout and still need their enabled state managed. The null generator then keeps Load and
    // Apply from doing anything.
    AddColorRow(FindPageControl<CVxlCheckBox>(this, "HLMinsCheck"), FindPageControl<CVxlColor>(this, "MinsColor"),
                FindPageControl<CVxlBitmapButton>(this, "MinsResetButton"), kDefaultMinimumColor,
                channels ? channels->GetMinSummaryGen() : nullptr);
    AddColorRow(FindPageControl<CVxlCheckBox>(this, "HLMaxsCheck"), FindPageControl<CVxlColor>(this, "MaxsColor"),
                FindPageControl<CVxlBitmapButton>(this, "MaxsResetButton"), kDefaultMaximumColor,
                channels ? channels->GetMaxSummaryGen() : nullptr);
}
