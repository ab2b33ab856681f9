#pragma once
// The three pages every gauge has: its channel (and, for a min/max gauge,
// its scale), its title, overlays and font, and its colour bands. A gauge
// can load a page with a layout of its own; the gauge types' pages derive
// from these.
#include <memory>

#include "display/editors/LayoutControl.h"
#include "platform/dialogs/FontDialog.h"
#include "ui/dialogs/VxlPagedDialogLayoutPage.h"
#include "ui/window/Event.h"

class CChannel;
class CChannelEditText;
class CColorBandGroup;
class CColorBandGroupCtrl;
class CGauge;
class CGaugeDisplayPP;
class CScaleCtrl;
class CVxlButton;
class CVxlCheckBox;
class CVxlEdit;
class CVxlPagedDialog;
class CVxlStatic;

// The control a page's layout made under the name, of the class expected
// (a plain one, added to the page, when the layout lacks it).
template <class T>
T* PageControl(CVxlPagedDialogLayoutPage& page, const char* name)
{
    return LayoutControl<T>(page.FindControl(name), &page);
}

// The display page's font dialog: screen fonts that exist.
class CVxlFontDialog : public platform::FontDialog {
public:
    explicit CVxlFontDialog(const LOGFONTW& font) : FontDialog(font, CF_SCREENFONTS | CF_FORCEFONTEXIST) {}
    ~CVxlFontDialog() override = default;
};

class CGaugeChannelPP : public CVxlPagedDialogLayoutPage {
public:
    // A null layout loads the page's own.
    explicit CGaugeChannelPP(CGauge* gauge, const wchar_t* layout = nullptr);

    void SetDisplayPage(CGaugeDisplayPP* page) { m_displayPage = page; }
    CChannel* GetChannel() const;
    bool HasChannel() const { return GetChannel() != nullptr; }
    CChannelEditText* GetChannelEdit() const { return m_channel; }
    CScaleCtrl* GetScale() const { return m_scale; }

    void OnInitPage() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    // The automatic range of the channel chosen here over the gauge's Main
    // range (flags as the gauge's scale range gives them).
    void CalcAutoScale(float& min, float& max, int& flags);

    // (page, channel, 0) when another channel is chosen.
    CEvent ChannelChanged;

protected:
    CGauge* m_gauge;   // not owned

private:
    void OnChannelEdited();
    void OnAutoCalc();
    void ShowAutoRange();
    int ChannelPrecision() const;

    bool m_trustedOnly;
    bool m_initialising = false;
    bool m_initialised = false;
    CGaugeDisplayPP* m_displayPage = nullptr;   // not owned
    CChannelEditText* m_channel;
    CScaleCtrl* m_scale;   // null when the layout has none
};

class CGaugeDisplayPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CGaugeDisplayPP(CGauge* gauge, const wchar_t* layout = nullptr);

    void SetChannelPage(CGaugeChannelPP* page) { m_channelPage = page; }
    void OnInitPage() override;
    void ApplyChanges() override;
    virtual void OnChannelChanged(CChannel* channel);
    virtual void OnBandsEnabledChanged(bool) {}

    const LOGFONTW& GetWorkingFont() const { return m_font; }
    // The font dialog over the working font; true on OK.
    bool ChooseFont();

protected:
    void UpdateEnabling();
    // The display colour of a channel for the screen; the fallback without
    // one.
    COLORREF ChannelColor(CChannel* channel, COLORREF fallback) const;

    CGauge* m_gauge;                            // not owned
    CGaugeChannelPP* m_channelPage = nullptr;   // not owned

private:
    void ShowFont();
    void OnLocalFontClicked();
    void ChooseFontClicked();

    LOGFONTW m_font{};
    CVxlStatic* m_captionLabel;
    CVxlEdit* m_caption;
    CVxlCheckBox* m_showCaption;
    CVxlCheckBox* m_allowOverlays;
    CVxlCheckBox* m_localFont;
    CVxlEdit* m_fontText;
    CVxlButton* m_selectFont;
};

class CGaugeColorBandsPP : public CVxlPagedDialogLayoutPage {
public:
    explicit CGaugeColorBandsPP(CGauge* gauge, const wchar_t* layout = nullptr);
    ~CGaugeColorBandsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;
    virtual void SetBandsEnabledCheck(bool checked);
    CColorBandGroup* GetWorkingBands() const { return m_bands.get(); }

protected:
    virtual void UpdateEnabling();

    CGauge* m_gauge;   // not owned

private:
    std::unique_ptr<CColorBandGroup> m_bands;
    CVxlCheckBox* m_bandsEnabled;   // null when the layout has none
    CVxlStatic* m_bandsLabel;
    CColorBandGroupCtrl* m_bandsCtrl;
};

// The title of a gauge's properties dialog: "<type> Properties".
void SetGaugeDialogTitle(CVxlPagedDialog* dialog, CGauge* gauge);
