#pragma once
// The histogram's "Colour Channel" page: whether a second channel colours
// each bin's samples, which channel, and the bands of the colour axis
// (values, extra bands, colours), edited on a copy of the histogram's
// colour axis. The switch itself is the display page's member.
#include <memory>

#include "ui/dialogs/VxlPagedDialogLayoutPage.h"

class CBandOptionsCtrl;
class CChannelEditText;
class CEvenWidthBandAxis;
class CEvenWidthBandsCtrl;
class CHistoChannelsPP;
class CHistoControl;
class CHistoDisplayPP;
class CManagedBandColorListCtrl;
class CVxlCheckBox;
class CVxlStatic;

class CHistoColorPP : public CVxlPagedDialogLayoutPage {
public:
    CHistoColorPP(CHistoControl* control, CHistoDisplayPP* display, CHistoChannelsPP* channels);
    ~CHistoColorPP() override;

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override { ApplyToControl(); }
    virtual void ApplyToControl();
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // The channels page's first trace colours a gradient of the trace channel.
    void UpdateTraceColor(COLORREF color);
    CEvenWidthBandAxis* GetColorAxis() const { return m_axis.get(); }
    // The colour channel's range for the bands' scale mode; false when it
    // cannot be had. Flags as the channels page's.
    bool CalcColorRange(float& minimum, float& maximum, int& flags);

private:
    void FindControls();
    void Refresh();
    void UpdatePrecision();
    void UpdateEnableState();
    int ChannelDecimals() const;
    void OnShowWindow();
    void OnEnableClicked();
    void OnChannelChanged();
    void OnAutoCalculate();
    void OnBandsChanged();
    void OnPaletteChanged();

    CHistoControl* m_control;             // not owned
    CHistoDisplayPP* m_display;           // not owned
    CHistoChannelsPP* m_channels;         // not owned
    bool m_updating = false;
    std::unique_ptr<CEvenWidthBandAxis> m_axis;
    BYTE m_trustedOnly = 0;
    int m_paletteMode = 0; // as last seen
    CVxlCheckBox* m_enable;
    CVxlStatic* m_channelLabel;
    CChannelEditText* m_channel;
    CEvenWidthBandsCtrl* m_bands;
    CBandOptionsCtrl* m_options;
    CManagedBandColorListCtrl* m_colors;
};
