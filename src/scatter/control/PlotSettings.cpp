#include "scatter/control/PlotSettings.h"

#include <algorithm>

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "scatter/data/PlotData.h"
#include "scatter/traces/PlotTrace.h"

using namespace scatter;

void CPlotSettings::SetScaleMode(Axis axis, int mode)
{
    Set(ScaleOf(axis).mode, mode, Effect::Rebuild);
}

void CPlotSettings::SetScaleEnd(float& end, float value)
{
    // A changed manual limit takes effect at once, not at the next rebuild.
    Set(end, value, Effect::Rescale);
}

void CPlotSettings::SetLinePointMode(int mode)
{
    m_linePointMode = mode;
    m_changed(Effect::Redraw);
}

void CPlotSettings::CycleLinePointMode()
{
    SetLinePointMode(m_linePointMode == kTrendLineOnly ? kPointsOnly
                     : m_linePointMode == kPointsOnly  ? kPointsAndTrendLine
                                                       : kTrendLineOnly);
}

bool CPlotSettings::SetRegression(int type, int parameter)
{
    if (type == m_regressionType && parameter == m_regressionParam) return false;
    m_regressionType = type;
    if (type == kRegressionLinear)
        parameter = 0;
    else if (type == kRegressionPolynomial)
        parameter = std::clamp(parameter, 2, 6);
    m_regressionParam = parameter;
    return true;
}

void CPlotSettings::LoadScale(IChunkReader* reader, Axis axis, const char* modeKey, const char* minKey,
                              const char* maxKey)
{
    int mode = 0;
    reader->ReadInt(modeKey, mode);
    SetScaleMode(axis, mode == kScaleManual ? kScaleManual : kScaleChannel);
    float value = 0;
    if (reader->ReadFloat(minKey, value)) SetScaleMin(axis, value);
    if (reader->ReadFloat(maxKey, value)) SetScaleMax(axis, value);
}

void CPlotSettings::SaveScale(IChunkWriter* writer, Axis axis, const char* modeKey, const char* minKey,
                              const char* maxKey) const
{
    const Scale& scale = ScaleOf(axis);
    writer->WriteInt(modeKey, scale.mode);
    if (scale.mode != kScaleManual) return;
    writer->WriteFloat(minKey, scale.minimum);
    writer->WriteFloat(maxKey, scale.maximum);
}

void CPlotSettings::Load(IChunkReader* reader)
{
    LoadScale(reader, Axis::X, "XScaleMode", "XScaleMin", "XScaleMax");
    LoadScale(reader, Axis::Y, "YScaleMode", "YScaleMin", "YScaleMax");
    LoadScale(reader, Axis::Z, "ZScaleMode", "ZScaleMin", "ZScaleMax");
    bool flag = false;
    int value = 0;
    if (reader->ReadBool("ShowGridLines", flag)) SetShowGridLines(flag);
    if (reader->ReadBool("ShowGradient", flag)) SetShowGradient(flag);
    if (reader->ReadBool("ShowColorBinSamples", flag)) SetShowColorBinSamples(flag);
    if (reader->ReadInt("Style", value)) SetStyle(value);
    if (reader->ReadInt("Size", value)) SetSize(value);
    if (reader->ReadBool("ShowLines", flag)) SetShowLines(flag);
    if (reader->ReadBool("ShowRegEquation", flag)) SetShowRegEquation(flag);
    if (reader->ReadInt("LinePointMode", value)) SetLinePointMode(value);
}

void CPlotSettings::Save(IChunkWriter* writer) const
{
    SaveScale(writer, Axis::X, "XScaleMode", "XScaleMin", "XScaleMax");
    SaveScale(writer, Axis::Y, "YScaleMode", "YScaleMin", "YScaleMax");
    SaveScale(writer, Axis::Z, "ZScaleMode", "ZScaleMin", "ZScaleMax");
    writer->WriteBool("ShowGridLines", m_showGridLines);
    writer->WriteBool("ShowGradient", m_showGradient);
    writer->WriteBool("ShowColorBinSamples", m_showColorBinSamples);
    writer->WriteInt("Style", m_style);
    writer->WriteInt("Size", m_size);
    writer->WriteBool("ShowLines", m_showLines);
    writer->WriteBool("ShowRegEquation", m_showRegEquation);
    writer->WriteInt("LinePointMode", m_linePointMode);
}

void CPlotSettings::LoadOldTrace(IChunkReader* reader)
{
    bool flag = false;
    int value = 0;
    if (reader->ReadInt("Style", value)) SetStyle(value);
    if (reader->ReadInt("Size", value)) SetSize(value);
    if (reader->ReadBool("ShowLines", flag)) SetShowLines(flag);
    if (reader->ReadBool("ShowGradient", flag)) SetShowGradient(flag);
    if (reader->ReadBool("ShowRegEquation", flag)) SetShowRegEquation(flag);
}

void CPlotSettings::LoadOldScale(IChunkReader* reader, Axis axis)
{
    LoadScale(reader, axis, "ScaleMode", "ScaleMin", "ScaleMax");
}
