#pragma once
// The scatter plot's settings as its chunk stores them: the scales of its
// X, Y and colour axes, how its points, joining lines and trend lines are
// drawn, and the trend line's kind. Each change is told to the plot with
// what showing it takes; an unchanged value tells nothing.
#include <functional>
#include <utility>

#include "core/chunks/ChunkSettings.h"

namespace scatter {
// Line and point modes.
constexpr int kTrendLineOnly = 0;
constexpr int kPointsOnly = 1;
constexpr int kPointsAndTrendLine = 2;
// Point styles.
constexpr int kStylePixel = 0;
constexpr int kStyleSquare = 1;
constexpr int kStyleCircle = 2;
} // namespace scatter

class CPlotSettings {
public:
    // What a change takes to show: a paint, the layout again, the points
    // collected again, or the axes' limits applied at once.
    enum class Effect { Redraw, Relayout, Rebuild, Rescale };
    enum class Axis { X, Y, Z };

    explicit CPlotSettings(std::function<void(Effect)> changed) : m_changed(std::move(changed)) {}

    int GetScaleMode(Axis axis) const { return ScaleOf(axis).mode; }
    void SetScaleMode(Axis axis, int mode);
    float GetScaleMin(Axis axis) const { return ScaleOf(axis).minimum; }
    void SetScaleMin(Axis axis, float value) { SetScaleEnd(ScaleOf(axis).minimum, value); }
    float GetScaleMax(Axis axis) const { return ScaleOf(axis).maximum; }
    void SetScaleMax(Axis axis, float value) { SetScaleEnd(ScaleOf(axis).maximum, value); }

    bool GetShowGridLines() const { return m_showGridLines; }
    void SetShowGridLines(bool show) { Set(m_showGridLines, show, Effect::Redraw); }
    // Points coloured by the colour channel's bands.
    bool GetShowGradient() const { return m_showGradient; }
    void SetShowGradient(bool show) { Set(m_showGradient, show, Effect::Relayout); }
    bool GetShowColorBinSamples() const { return m_showColorBinSamples; }
    void SetShowColorBinSamples(bool show) { Set(m_showColorBinSamples, show, Effect::Rebuild); }
    int GetStyle() const { return m_style; }
    void SetStyle(int style) { Set(m_style, style, Effect::Redraw); }
    int GetSize() const { return m_size; }
    void SetSize(int size) { Set(m_size, size, Effect::Redraw); }
    bool GetShowLines() const { return m_showLines; }
    void SetShowLines(bool show) { Set(m_showLines, show, Effect::Redraw); }
    bool GetShowRegEquation() const { return m_showRegEquation; }
    void SetShowRegEquation(bool show) { Set(m_showRegEquation, show, Effect::Redraw); }
    int GetLinePointMode() const { return m_linePointMode; }
    // Told even when unchanged: the menu's cycle and the pages paint again.
    void SetLinePointMode(int mode);
    // Trend line only, points only, both, in turn.
    void CycleLinePointMode();

    // The trend line: type 0 a line, 1 a polynomial of order 2 to 6.
    void GetRegression(int& type, int& parameter) const
    {
        type = m_regressionType;
        parameter = m_regressionParam;
    }
    // False when the trend line stays as it was; the plot tells its traces.
    bool SetRegression(int type, int parameter);

    // The chunk's keys, from "XScaleMode" to "LinePointMode"; the scales'
    // limits are stored for manual scales only.
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;
    // The keys of a version-1 chunk: the drawing keys of its trace chunk and
    // an axis chunk's scale.
    void LoadOldTrace(IChunkReader* reader);
    void LoadOldScale(IChunkReader* reader, Axis axis);

private:
    struct Scale {
        int mode = 0;
        float minimum = -1.0f;
        float maximum = 1.0f;
    };

    const Scale& ScaleOf(Axis axis) const { return axis == Axis::X ? m_x : axis == Axis::Y ? m_y : m_z; }
    Scale& ScaleOf(Axis axis) { return axis == Axis::X ? m_x : axis == Axis::Y ? m_y : m_z; }
    void SetScaleEnd(float& end, float value);
    template <class T>
    void Set(T& setting, T value, Effect effect)
    {
        if (setting == value) return;
        setting = value;
        m_changed(effect);
    }
    // The stored keys in the order files have them; those of a version-1
    // trace chunk; those of its axis chunks' scales, by axis.
    static const ChunkSetting<CPlotSettings> s_keys[];
    static const ChunkSetting<CPlotSettings> s_oldTraceKeys[];
    static const ChunkSetting<CPlotSettings> s_oldScaleKeys[3][3];

    std::function<void(Effect)> m_changed;
    Scale m_x, m_y, m_z;
    bool m_showGridLines = true;
    bool m_showGradient = false;
    bool m_showColorBinSamples = true;
    int m_style = scatter::kStyleCircle;
    int m_size = 1;
    bool m_showLines = false;
    bool m_showRegEquation = false;
    int m_linePointMode = scatter::kPointsAndTrendLine;
    int m_regressionType = 0;
    int m_regressionParam = 0;
};
