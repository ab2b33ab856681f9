// The scatter plot's chunk: version 2 written, versions 1 and 2 read.
#include "core/TextConversion.h"
#include "core/chunks/ChunkNameTable.h"
#include "display/bands/ManagedBandAxis.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"

using namespace scatter;

namespace {

constexpr int kVersion = 2;

// A channel name read and parsed; false when absent or not a name.
bool ReadChannelName(IChunkReader* reader, const char* key, tstring& name)
{
    // Read into a local first: on failure the caller's name is untouched, which matters because
    // Load reuses one variable for several channels.
    tstring text;
    if (!reader->ReadTString(key, text)) return false;
    CQualifiedName qualified;
    if (!qualified.SetW(text)) return false;
    name = text;
    return true;
}

} // namespace

// Replaces the control's state from a chunk. Settings that are absent keep their present values,
// while the traces are always replaced. A failure in the base class returns before anything here
// is changed, so the existing traces survive it.
bool CPlotControl::Load(IChunkReader* reader)
{
    if (!CTiledGraphCtrl::Load(reader)) return false;
    // A saved link-zoom setting stays as it was saved; only a chunk without
    // one leaves the plot's own default (on).
    bool linkZoom = true;
    if (!reader->ReadBool("LinkZoom", linkZoom)) SetLinkZoom(true);
    RemoveAllTraces();
    // A chunk without a version number is read as version 1, so its traces go through
    // LoadOldTraceChunk.
    int version = 1;
    reader->ReadInt("Version", version);
    tstring name;
    if (ReadChannelName(reader, "GatingChannel", name)) SetGatingChannel(name);
    if (ReadChannelName(reader, "XChannel", name)) SetXChannel(name);
    if (ReadChannelName(reader, "ZChannel", name)) SetZChannel(name);
    m_settings.Load(reader);
    int value = 0;
    if (reader->ReadInt("CursorStyle", value)) SetCursorStyle(value);
    int type = 0, parameter = 0;
    // Type and parameter only make sense together, so the regression stays as it is unless both
    // are present.
    if (reader->ReadInt("RegressionType", type) && reader->ReadInt("RegressionParam", parameter))
        SetRegression(type, parameter);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() == kChunkTrace) {
            if (version == 1)
                LoadOldTraceChunk(child);
            else
                LoadTraceChunk(child);
        } else if (child->GetId() == kChunkEvenWidthBandAxis) {
            m_bandAxis->LoadChunk(child);
        }
    }
    // Comes after the child loop, when the traces it can choose from have been created again.
    LoadActiveTrace(reader);
    return true;
}

// Creates a trace from its Y channel name, which therefore has to be read first. A chunk without a
// valid name adds nothing, and Load ignores the result and goes on with the next child.
bool CPlotControl::LoadTraceChunk(IChunkReader* reader)
{
    tstring name;
    if (!ReadChannelName(reader, "YChannel", name)) return false;
    CPlotMainTrace* trace = CreateMainTrace(name);
    trace->Load(reader);
    m_traces.emplace_back(trace);
    Rebuild();
    return true;
}

// Reads the version 1 layout, where a trace chunk holds its axes as children. X and Z channels go
// to the whole control, so with several such chunks the last one read wins; each Y axis with a
// valid channel becomes a trace of its own.
bool CPlotControl::LoadOldTraceChunk(IChunkReader* reader)
{
    m_settings.LoadOldTrace(reader);
    tstring name;
    if (ReadChannelName(reader, "GatingChannel", name)) SetGatingChannel(name);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        const int id = child->GetId();
        if (id == kChunkXAxis) {
            if (ReadChannelName(child, "Channel", name)) SetXChannel(name);
            m_settings.LoadOldScale(child, CPlotSettings::Axis::X);
        } else if (id == kChunkYAxis) {
            // Without a channel there is no trace, and the axis's scale and delay are skipped as
            // well.
            if (!ReadChannelName(child, "Channel", name)) continue;
            CPlotMainTrace* trace = CreateMainTrace(name);
            m_settings.LoadOldScale(child, CPlotSettings::Axis::Y);
            double delay = 0;
            if (child->ReadDouble("Delay", delay)) trace->SetYDelay(delay);
            m_traces.emplace_back(trace);
            Rebuild();
        } else if (id == kChunkZAxis) {
            if (ReadChannelName(child, "Channel", name)) SetZChannel(name);
            m_settings.LoadOldScale(child, CPlotSettings::Axis::Z);
            // In this layout the colour bands are stored inside the Z axis; version 2 has them
            // directly under the control's chunk.
            for (IChunkReader* band = child->GetFirstChild(); band; band = child->GetNextChild()) {
                if (band->GetId() == m_bandAxis->GetChunkType()) m_bandAxis->LoadChunk(band);
            }
        }
    }
    return true;
}

// Writes the layout that Load reads for version 2. Key names must stay the same in both methods,
// and a changed layout needs a new version number so that Load can tell them apart.
void CPlotControl::Save(IChunkWriter* writer)
{
    CTiledGraphCtrl::Save(writer);
    writer->WriteInt("Version", kVersion);
    // Left out when no gate is set; Load then doesn't call SetGatingChannel.
    if (!GetGatingChannel().empty()) writer->WriteTString("GatingChannel", ChannelNamePart(GetGatingChannel()));
    writer->WriteStringW("XChannel", ChannelNamePart(GetXChannel()).c_str());
    writer->WriteStringW("ZChannel", ChannelNamePart(GetZChannel()).c_str());
    m_settings.Save(writer);
    writer->WriteInt("CursorStyle", GetCursorStyle());
    int type = 0, parameter = 0;
    m_settings.GetRegression(type, parameter);
    writer->WriteInt("RegressionType", type);
    writer->WriteInt("RegressionParam", parameter);
    for (const auto& trace : m_traces) {
        // A trace whose child chunk can't be created is skipped, and the rest are still saved.
        if (IChunkWriter* chunk = writer->CreateChildById(kChunkTrace)) trace->Save(chunk);
    }
    m_bandAxis->SaveChunk(writer);
}
