#pragma once
// The time/distance graph's display settings as its chunk stores them: how
// traces are drawn, what the keys show and where, the grid lines, which
// axes and scroll bars are shown, and the tiled or overlapped arrangement.
// Each change is told to the graph with what showing it takes; an unchanged
// value tells nothing. The graph owns it; all on the graph's UI thread.
#include <functional>
#include <utility>

class CXYControl;
class IChunkReader;
class IChunkWriter;

class CXYSettings {
public:
    // What a change takes to show: the static layer drawn again, the keys'
    // statistics worked out, the keys and panes arranged again, the panes'
    // axes laid out, the horizontal axis or its scroll bar shown or hidden,
    // or the panes put in the other arrangement.
    enum class Effect { Redraw, KeyStatistics, Keys, VerticalAxes, HorizontalAxis, Arrangement };

    explicit CXYSettings(std::function<void(Effect)> changed) : m_changed(std::move(changed)) {}

    int GetTraceStyle() const { return m_traceStyle; }
    void SetTraceStyle(int style) { Set(m_traceStyle, style, Effect::Redraw); }
    int GetTraceLineWidth() const { return m_lineWidth; }
    void SetTraceLineWidth(int width) { Set(m_lineWidth, width, Effect::Redraw); }
    int GetTracePointSize() const { return m_pointSize; }
    void SetTracePointSize(int size) { Set(m_pointSize, size, Effect::Redraw); }
    bool GetShowKeyValues() const { return m_showKeyValues; }
    void SetShowKeyValues(bool show) { Set(m_showKeyValues, show, Effect::Redraw); }
    bool GetShowKeyStats() const { return m_showKeyStats; }
    // Switched on, the keys work their statistics out at once.
    void SetShowKeyStats(bool show) { Set(m_showKeyStats, show, show ? Effect::KeyStatistics : Effect::Redraw); }
    // "KeyMode" and "KeyPos" of the overlapped arrangement: every pane's key
    // stacked (0) or only the active trace's (2); over the whole data area
    // (1) or over the active pane's plot.
    int GetKeyMode() const { return m_keyMode; }
    void SetKeyMode(int mode) { Set(m_keyMode, mode, Effect::Keys); }
    int GetKeyPos() const { return m_keyPos; }
    void SetKeyPos(int position) { Set(m_keyPos, position, Effect::Redraw); }
    bool GetShowGridLines() const { return m_showGridLines; }
    void SetShowGridLines(bool show) { Set(m_showGridLines, show, Effect::Redraw); }
    bool GetShowXAxis() const { return m_showXAxis; }
    void SetShowXAxis(bool show) { Set(m_showXAxis, show, Effect::HorizontalAxis); }
    bool GetShowXAxisScrollBar() const { return m_showXAxisScrollBar; }
    void SetShowXAxisScrollBar(bool show) { Set(m_showXAxisScrollBar, show, Effect::HorizontalAxis); }
    bool GetShowYAxis() const { return m_showYAxis; }
    void SetShowYAxis(bool show) { Set(m_showYAxis, show, Effect::VerticalAxes); }
    bool GetShowYAxisScrollBar() const { return m_showYAxisScrollBar; }
    void SetShowYAxisScrollBar(bool show) { Set(m_showYAxisScrollBar, show, Effect::VerticalAxes); }
    bool GetOverlapMode() const { return m_overlapMode; }
    void SetOverlapMode(bool overlap) { Set(m_overlapMode, overlap, Effect::Arrangement); }

    // The graph's keys from "Version" to the variance strip's range, in the
    // order files have them: these settings' own, with the graph's link
    // flags and its strips' keys where they stand. Each key is read only
    // when present, and a chunk before version 2 has one "TraceWidth".
    void Save(IChunkWriter* writer, const CXYControl& graph) const;
    void Load(IChunkReader* reader, CXYControl& graph);

private:
    template <class T>
    void Set(T& setting, T value, Effect effect)
    {
        if (setting == value) return;
        setting = value;
        m_changed(effect);
    }

    std::function<void(Effect)> m_changed;
    int m_traceStyle = 0;
    int m_lineWidth = 1;
    int m_pointSize = 3;
    bool m_showKeyValues = true;
    bool m_showKeyStats = false;
    int m_keyMode = 0;
    int m_keyPos = 1;
    bool m_showGridLines = true;
    bool m_showXAxis = true;
    bool m_showXAxisScrollBar = false;
    bool m_showYAxis = true;
    bool m_showYAxisScrollBar = true;
    bool m_overlapMode = false;
};
