#pragma once
// The base of the worksheet gauges: the five data-port references, the list
// of gauge data, the colour bands, the fonts, the back buffer and the saved
// form; and the min/max gauge with its value scale.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "display/colors/ColorScheme.h"
#include "display/window/CustomControl.h"
#include "gauges/GaugeData.h"
#include "platform/gdi/Font.h"

class CBackBuffer;
class CColorBandGroup;
class CDataPortRef;
class CRangeList;

// Update flags the gauges raise and consume.
constexpr DWORD kGaugeFonts = 0x10;
constexpr DWORD kGaugeSettings = 0x20;
constexpr DWORD kGaugeColors = 0x40;
constexpr DWORD kGaugeDataList = 0x100;
constexpr DWORD kGaugeCursor = 0x200;
constexpr DWORD kGaugeMainRange = 0x400;
constexpr DWORD kGaugeDatum = 0x800;
constexpr DWORD kGaugeOverlays = 0x2000;
constexpr DWORD kGaugeRangeContents = 0x4000;
constexpr DWORD kGaugeRelayout = 0x8000;

// The help topic of the gauges' properties dialogs.
constexpr int kGaugeHelpId = 44;

// Flags of a scale range: which limits came from the data or the channel.
constexpr int kScaleMinFromData = 1;
constexpr int kScaleMaxFromData = 2;
constexpr int kScaleMinFromChannel = 4;
constexpr int kScaleMaxFromChannel = 8;

class CGauge : public CCustomControl {
public:
    using GaugeDataList = std::vector<std::unique_ptr<CGaugeData>>;

    CGauge();
    ~CGauge() override;

    // IControl
    void Initialise() override;
    void Terminate() override;
    int QueryFlagB() override { return 1; }
    void OnOverlaysChanged() override;
    void OnSingleColorForMainChanged() override;
    int CanDropChannel(CChannel* channel) override;
    void DropChannel(CChannel* channel) override;
    void SetChannel(CChannel* channel) override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    void PrintFrame(HDC dc) override;
    void DrawFrame(HDC dc) override;
    void UpdateLayout() override;
    CRange* GetMainRange() override;
    CRange* GetReferenceRange() override;

    virtual HFONT GetGaugeFont(bool useDefault);
    virtual void SetGaugeData(const GaugeDataList& list);
    virtual void ResetSettings() {}
    virtual void DrawGauge(HDC, bool) {}

    CGaugeData* GetMainGaugeData() const { return m_data.empty() ? nullptr : m_data.front().get(); }
    CMainGaugeData* GetMainData() const;
    const GaugeDataList& GetGaugeDataList() const { return m_data; }
    CGaugeData* FindGaugeData(const tstring& name) const;
    bool GetChannelName(tstring& name) const;
    void SetMainChannel(const tstring& name);
    bool RemoveChannel(const tstring& name);
    static bool IsGaugeChannel(CChannel* channel);

    CDataPortRef* GetCursorRef() const { return m_cursorRef; }
    CDataPortRef* GetDatumRef() const { return m_datumRef; }
    CDataPortRef* GetMainRef() const { return m_mainRef; }
    CDataPortRef* GetReferenceRef() const { return m_referenceRef; }
    CDataPortRef* GetOverlayRef() const { return m_overlayRef; }
    CMarker* GetCursorMarker() const;
    CMarker* GetDatumMarker() const;
    CRange* GetMainPortRange() { return GetMainRange(); }
    CRangeList* GetOverlayRanges() const;

    bool GetUseDefaultFont() const { return m_useDefaultFont; }
    void SetUseDefaultFont(bool use);
    void SetLocalFont(const LOGFONTW& font);
    HFONT GetLocalFont() const { return m_localFont.Handle(); }

    CColorBandGroup* GetColorBands() const { return m_bands.get(); }
    bool GetBandsEnabled() const { return m_bandsEnabled; }
    void SetBandsEnabled(bool enabled);
    void RemoveAllBands();

    bool GetChannelLimits(float& min, float& max, int& flags);
    bool GetDataRange(float& min, float& max);

    // Component colours for the screen (0) or the printer (1).
    COLORREF GetFillColor(int output) const { return KindColor(kCptDataBackground, output); }
    COLORREF GetForeColor(int output) const { return KindColor(kCptDataForeground, output); }
    COLORREF GetLineColor(int output) const { return KindColor(kCptDataForeground2, output); }
    // The session's colour of a channel colour index.
    COLORREF GetChannelColor(int index, int output);

protected:
    // Takes a setting's new value; a change marks the update flags and
    // repaints the gauge.
    template <class T>
    void ChangeSetting(T& field, const std::type_identity_t<T>& value, DWORD flags)
    {
        if (field == value) return;
        field = value;
        AddUpdateFlags(flags);
        Invalidate();
    }

    void AppendGaugeData(CGaugeData* data);
    void ClearGaugeData() { m_data.clear(); }
    // Marks each gauge data's channel to be resolved again.
    void MarkGaugeDataChanged();

private:
    COLORREF KindColor(int kind, int output) const;
    void AddFlagsToData(DWORD bits);

    CDataPortRef* m_cursorRef;      // owned by the base's reference list
    CDataPortRef* m_datumRef;       // owned by the base's reference list
    CDataPortRef* m_mainRef;        // owned by the base's reference list
    CDataPortRef* m_referenceRef;   // owned by the base's reference list
    CDataPortRef* m_overlayRef;     // owned by the base's reference list
    GaugeDataList m_data;
    std::unique_ptr<CColorBandGroup> m_bands;
    bool m_useDefaultFont = true;
    platform::Font m_localFont;
    CBackBuffer* m_backBuffer;     // owned by the base's buffer list
    bool m_bandsEnabled = true;
    bool m_terminated = false;
};

class CMinMaxGauge : public CGauge {
public:
    CMinMaxGauge();

    void OnAutoScaleOptionsChanged() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void ResetSettings() override;

    int GetScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    float GetMinimumValue() const { return m_minimum; }
    void SetMinimumValue(float value);
    float GetMaximumValue() const { return m_maximum; }
    void SetMaximumValue(float value);
    bool GetScaleRange(float& min, float& max);
    bool GetScaleRange(float& min, float& max, int& flags);

protected:
    // The scale limits from the main gauge data's display range, when there
    // is one.
    void ScaleToDisplayRange();
    // The update flags that make a gauge's face anew, place it again, or
    // only draw it again.
    struct FaceLayoutFlags {
        DWORD rebuild;
        DWORD relayout;
        DWORD drawn;
    };
    // The layout pass of a face built from the gauge's data: on a rebuild
    // the old face goes before the data is laid out, and the new one is
    // built and placed after; otherwise it is placed again on a relayout.
    // The cursor, the datum, the range contents and the drawn flags need no
    // layout: they are only cleared.
    void UpdateFaceLayout(const FaceLayoutFlags& flags, const std::function<void()>& dropFace,
                          const std::function<void()>& buildFace);

private:
    int m_scaleMode = 0;
    float m_maximum = 1.0f;
    float m_minimum = 0.0f;
};
