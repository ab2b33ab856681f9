#pragma once
// The scatter plot's "Colour Channel" page: whether points are coloured by
// a channel, which channel, and its bands (range, width or count, open
// ends, palette), edited on a copy of the plot's band axis that replaces the
// plot's only when the dialog is confirmed.
#include <memory>

#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CBandOptionsCtrl;
class CChannel;
class CChannelEditText;
class CEvenWidthBandAxis;
class CEvenWidthBandsCtrl;
class CManagedBandColorListCtrl;
class CPlotAxisPP;
class CPlotControl;
class CVxlCheckBox;
class CVxlStatic;

class CPlotColorPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CPlotColorPP(CPlotControl* control);
    ~CPlotColorPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    CEvenWidthBandAxis* GetWorkingAxis() const { return m_axis.get(); }
    // The gradient's "Y axis channel" colour: the axis page's first Y channel's.
    void SetAxisChannelColor(const CPlotAxisPP* axisPage);

protected:
    CPlotControl* GetControl() const { return m_control; }
    void Refresh();
    // Tells the other pages whether the colour channel is on.
    void OnEnableClicked();

private:
    void UpdateEnabling();
    int ChannelDecimals() const;
    void OnChannelChanged();
    void OnAutoCalc();
    void OnBandsChanged();
    void OnPaletteChanged();

    CPlotControl* m_control;   // not owned
    std::unique_ptr<CEvenWidthBandAxis> m_axis;
    bool m_refreshing = false;
    int m_paletteMode = 0;   // the palette mode last seen, to tell a mode change from a gradient source change
    CVxlCheckBox* m_enable;
    CVxlStatic* m_channelLabel;
    CChannelEditText* m_channel;
    CEvenWidthBandsCtrl* m_bands;
    CBandOptionsCtrl* m_options;
    CManagedBandColorListCtrl* m_colors;
};
