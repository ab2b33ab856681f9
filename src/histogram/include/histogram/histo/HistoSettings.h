#pragma once
// The histogram's settings as its chunk stores them: how the bin and colour
// axes find their range, the value scale and its unit, the style and the
// colour options. Each takes effect the same way: the histogram lays out
// again (bin range, value scale, ticks, labels, table) without counting
// again, so a change tells it just that; an unchanged value tells nothing.
#include <functional>
#include <utility>

#include "core/chunks/ChunkSettings.h"

class CHistoSettings {
public:
    enum Style { kText = 0, kBar = 1, kLine = 2 };

    explicit CHistoSettings(std::function<void()> changed) : m_changed(std::move(changed)) {}

    // The bin axis's range: 0 from the channels or the data, 1 manual.
    int GetXScaleMode() const { return m_xScaleMode; }
    void SetXScaleMode(int mode) { Set(m_xScaleMode, mode); }
    // The colour axis's range, likewise.
    int GetXSecondScaleMode() const { return m_xSecondScaleMode; }
    void SetXSecondScaleMode(int mode) { Set(m_xSecondScaleMode, mode); }
    // 0 samples, 1 percent, 2 time in seconds.
    int GetYUnitMode() const { return m_yUnitMode; }
    void SetYUnitMode(int mode) { Set(m_yUnitMode, mode); }
    // True for an automatic value scale.
    bool GetYScaleMode() const { return m_yScaleMode; }
    void SetYScaleMode(bool automatic) { Set(m_yScaleMode, automatic); }
    double GetYScale() const { return m_yScale; }
    void SetYScale(double maximum) { Set(m_yScale, maximum); }
    // The automatic scale the histogram computed stays the setting: the
    // file keeps the scale last shown, and a switch to a manual scale
    // starts from it. Nothing more is to be done for it.
    void KeepAutoYScale(double maximum) { m_yScale = maximum; }
    bool GetYAllowOverrides() const { return m_yAllowOverrides; }
    void SetYAllowOverrides(bool on) { Set(m_yAllowOverrides, on); }
    bool GetYExcludeUntrusted() const { return m_yExcludeUntrusted; }
    void SetYExcludeUntrusted(bool on) { Set(m_yExcludeUntrusted, on); }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { Set(m_style, style); }
    // -1 automatic, else a label every so many bins.
    int GetBinLabelStep() const { return m_binLabelStep; }
    void SetBinLabelStep(int step) { Set(m_binLabelStep, step); }
    bool GetUseColors() const { return m_useColors; }
    void SetUseColors(bool on) { Set(m_useColors, on); }
    bool GetInvertColors() const { return m_invertColors; }
    void SetInvertColors(bool on) { Set(m_invertColors, on); }
    bool GetStackLines() const { return m_stackLines; }
    void SetStackLines(bool on) { Set(m_stackLines, on); }
    bool GetShowColorBinSamples() const { return m_showColorBinSamples; }
    void SetShowColorBinSamples(bool on) { Set(m_showColorBinSamples, on); }

    // The keys from "XScaleMode" to "ShowColorBinSamples", each read only
    // when present. The histogram lays everything out after loading, so
    // reading tells nothing.
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;
    // A file without "Version" shows its channel by the defaults of its day.
    void UseOldFileDefaults();

private:
    // The stored keys, in the order files have them.
    static const ChunkSetting<CHistoSettings> s_keys[];

    template <class T>
    void Set(T& setting, T value)
    {
        if (setting == value) return;
        setting = value;
        m_changed();
    }

    std::function<void()> m_changed;
    int m_xScaleMode = 0;
    int m_xSecondScaleMode = 0;
    int m_yUnitMode = 1;
    bool m_yScaleMode = true;
    double m_yScale = 1.0;
    bool m_yAllowOverrides = false;
    bool m_yExcludeUntrusted = true;
    int m_style = kBar;
    int m_binLabelStep = -1;
    bool m_useColors = false;
    bool m_invertColors = false;
    bool m_stackLines = false;
    bool m_showColorBinSamples = true;
};
