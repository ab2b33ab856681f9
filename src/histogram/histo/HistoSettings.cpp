/*
 * Stores the histogram's settings in a chunk and reads them back. One table pairs a key with a
 * getter and a setter, and saving and loading both walk it, so a setting added there takes part in
 * both directions. The two X range modes are normalised on the way in only; saving writes the
 * fields as they are.
 */
#include "histogram/histo/HistoSettings.h"

namespace {

// An axis range mode read from a file: 1 manual, anything else automatic.
int AxisModeOf(int stored)
{
    return stored == 1 ? 1 : 0;
}

} // namespace

// Read as stored: nothing is told, the histogram lays out after loading.
const ChunkSetting<CHistoSettings> CHistoSettings::s_keys[] = {
    {"XScaleMode", ChunkSettingAccess<CHistoSettings, int>{[](const CHistoSettings& s) { return s.m_xScaleMode; },
                                                           [](CHistoSettings& s, int mode) { s.m_xScaleMode = AxisModeOf(mode); }}},
    {"XSecondScaleMode",
     ChunkSettingAccess<CHistoSettings, int>{[](const CHistoSettings& s) { return s.m_xSecondScaleMode; },
                                             [](CHistoSettings& s, int mode) { s.m_xSecondScaleMode = AxisModeOf(mode); }}},
    {"YUnitMode", ChunkField<&CHistoSettings::m_yUnitMode>()},
    {"YScaleMode", ChunkField<&CHistoSettings::m_yScaleMode>()},
    // Kept as a double, stored as a float.
    {"YScale", ChunkSettingAccess<CHistoSettings, float>{[](const CHistoSettings& s) { return static_cast<float>(s.m_yScale); },
                                                         [](CHistoSettings& s, float scale) { s.m_yScale = scale; }}},
    {"YAllowOverrides", ChunkField<&CHistoSettings::m_yAllowOverrides>()},
    {"YExcludeUntrusted", ChunkField<&CHistoSettings::m_yExcludeUntrusted>()},
    {"Style", ChunkField<&CHistoSettings::m_style>()},
    {"BinLabelStep", ChunkField<&CHistoSettings::m_binLabelStep>()},
    {"UseColors", ChunkField<&CHistoSettings::m_useColors>()},
    {"InvertColors", ChunkField<&CHistoSettings::m_invertColors>()},
    {"StackLines", ChunkField<&CHistoSettings::m_stackLines>()},
    {"ShowColorBinSamples", ChunkField<&CHistoSettings::m_showColorBinSamples>()},
};

void CHistoSettings::Save(IChunkWriter* writer) const
{
    SaveChunkSettings(writer, s_keys, *this);
}

void CHistoSettings::Load(IChunkReader* reader)
{
    LoadChunkSettings(reader, s_keys, *this);
}

// Sets just these four fields and leaves the rest of the settings as they were, so it changes
// nothing about style, colours or label step.
void CHistoSettings::UseOldFileDefaults()
{
    m_xScaleMode = 0;
    m_xSecondScaleMode = 0;
    // 1 is the mode for which HistoNiceScale takes the percent peak; 0 would take the count.
    m_yUnitMode = 1;
    m_yScaleMode = true;
}
