#include "histogram/histo/HistoSettings.h"

#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"

namespace {

// An axis range mode read from a file: 1 manual, anything else automatic.
int AxisModeOf(int stored)
{
    return stored == 1 ? 1 : 0;
}

} // namespace

void CHistoSettings::Save(IChunkWriter* writer) const
{
    writer->WriteInt("XScaleMode", m_xScaleMode);
    writer->WriteInt("XSecondScaleMode", m_xSecondScaleMode);
    writer->WriteInt("YUnitMode", m_yUnitMode);
    writer->WriteBool("YScaleMode", m_yScaleMode);
    writer->WriteFloat("YScale", static_cast<float>(m_yScale));
    writer->WriteBool("YAllowOverrides", m_yAllowOverrides);
    writer->WriteBool("YExcludeUntrusted", m_yExcludeUntrusted);
    writer->WriteInt("Style", m_style);
    writer->WriteInt("BinLabelStep", m_binLabelStep);
    writer->WriteBool("UseColors", m_useColors);
    writer->WriteBool("InvertColors", m_invertColors);
    writer->WriteBool("StackLines", m_stackLines);
    writer->WriteBool("ShowColorBinSamples", m_showColorBinSamples);
}

void CHistoSettings::Load(IChunkReader* reader)
{
    int number = 0;
    bool flag = false;
    float value = 0;
    if (reader->ReadInt("XScaleMode", number)) m_xScaleMode = AxisModeOf(number);
    if (reader->ReadInt("XSecondScaleMode", number)) m_xSecondScaleMode = AxisModeOf(number);
    if (reader->ReadInt("YUnitMode", number)) m_yUnitMode = number;
    if (reader->ReadBool("YScaleMode", flag)) m_yScaleMode = flag;
    if (reader->ReadFloat("YScale", value)) m_yScale = value;
    if (reader->ReadBool("YAllowOverrides", flag)) m_yAllowOverrides = flag;
    if (reader->ReadBool("YExcludeUntrusted", flag)) m_yExcludeUntrusted = flag;
    if (reader->ReadInt("Style", number)) m_style = number;
    if (reader->ReadInt("BinLabelStep", number)) m_binLabelStep = number;
    if (reader->ReadBool("UseColors", flag)) m_useColors = flag;
    if (reader->ReadBool("InvertColors", flag)) m_invertColors = flag;
    if (reader->ReadBool("StackLines", flag)) m_stackLines = flag;
    if (reader->ReadBool("ShowColorBinSamples", flag)) m_showColorBinSamples = flag;
}

void CHistoSettings::UseOldFileDefaults()
{
    m_xScaleMode = 0;
    m_xSecondScaleMode = 0;
    m_yUnitMode = 1;
    m_yScaleMode = true;
}
