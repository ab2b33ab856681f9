#pragma once
// The "Channel" page of a contour channel: the colour channel, its bands
// (evenly or manually spaced), the additional bands and the band colours.
// It edits a copy of the channel and one band axis of each kind, so that
// switching kinds loses nothing until Apply; Cancel leaves the channel as
// it was.

#include <memory>
#include <vector>

#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CArbitraryWidthBandAxis;
class CArbitraryWidthBandsCtrl;
class CBandOptionsCtrl;
class CChannelEditText;
class CEvenWidthBandAxis;
class CEvenWidthBandsCtrl;
class CManagedBandAxis;
class CManagedBandColorListCtrl;
class CTrackRptMainChan;
class CVxlRadioButton;
class CVxlSwitchPanel;

// The borders of an axis's regular bands, lowest to highest: what manually
// spaced bands take over from evenly spaced ones.
std::vector<float> EvenBandBorders(const CManagedBandAxis& axis);

class CContourChanPropPage : public CVxlPagedDialogLayoutPage {
public:
    explicit CContourChanPropPage(CTrackRptMainChan* channel);
    ~CContourChanPropPage() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CManagedBandAxis* GetShownAxis() const;
    bool IsEven() const { return m_even; }

private:
    void SetUpBands();
    void Refresh();
    int Decimals() const;
    // The even axis's band borders as manually spaced ones.
    void ConvertToArbitrary();
    void ShowKind();
    void OnChannelChanged();
    void OnKindChanged();
    void OnAutoRange();
    void OnBandsChanged();
    void OnOptionsChanged();
    void OnColorsChanged();
    void OnPaletteModeChanged();

    CTrackRptMainChan* m_channel;   // not owned
    std::unique_ptr<CTrackRptMainChan> m_copy;
    std::unique_ptr<CEvenWidthBandAxis> m_evenAxis;
    std::unique_ptr<CArbitraryWidthBandAxis> m_arbitraryAxis;
    bool m_even = true;
    bool m_trustedOnly = false;
    bool m_updating = false;
    CChannelEditText* m_select;    // the windows belong to the layout
    CVxlRadioButton* m_evenRadio;
    CVxlRadioButton* m_arbitraryRadio;
    CVxlSwitchPanel* m_switch;
    CEvenWidthBandsCtrl* m_evenBands;
    CArbitraryWidthBandsCtrl* m_arbitraryBands;
    CBandOptionsCtrl* m_options;
    CManagedBandColorListCtrl* m_colors;
};
