// The histogram's storage: its settings, traces and both axes, in the
// current file version and the older one without "Version".
#include "histogram/histo/HistoControl.h"

#include "core/chunks/ChunkNameTable.h"
#include "display/controls/ControlFactory.h"

namespace {

CQualifiedName NameOf(const tstring& text)
{
    return CQualifiedName(text.c_str());
}

// The axis's own chunk inside the holder chunk.
void LoadAxisFrom(IChunkReader* holder, CEvenWidthBandAxis& axis)
{
    // The search ends at the first chunk whose id matches the axis; without a match the axis keeps
    // the bands it already had.
    for (IChunkReader* chunk = holder->GetFirstChild(); chunk; chunk = holder->GetNextChild()) {
        if (chunk->GetId() == axis.GetChunkType()) {
            axis.LoadChunk(chunk);
            return;
        }
    }
}

} // namespace

void CHistoControl::Save(IChunkWriter* writer)
{
    CTiledGraphCtrl::Save(writer);
    // Load only tests whether this value can be read, so its presence marks the current layout and
    // the number itself decides nothing there.
    writer->WriteInt("Version", 1);
    writer->WriteTString("SecondChannel", FromUtf8(m_colorChannel.GetNameA()));
    // Without a valid gate nothing is written, and Load then makes no call to
    // SetGatingChannelName.
    if (m_gatingChannel.IsValid()) writer->WriteTString("GatingChannel", FromUtf8(m_gatingChannel.GetNameA()));
    m_settings.Save(writer);
    for (const auto& trace : m_traces) {
        // Child writers belong to their parent.
        IChunkWriter* child = writer->CreateChildById(kChunkHistoTrace);
        if (!child) continue;
        child->WriteTString("Id", FromUtf8(trace->GetChannelName().GetNameA()));
        child->WriteBool("Visible", trace->IsVisible());
    }
    if (IChunkWriter* bins = writer->CreateChildById(kChunkHistoMainBins)) m_binAxis.SaveChunk(bins);
    if (IChunkWriter* colors = writer->CreateChildById(kChunkHistoColorBands)) m_colorAxis.SaveChunk(colors);
}

bool CHistoControl::Load(IChunkReader* reader)
{
    if (!CTiledGraphCtrl::Load(reader)) return false;
    // A stored "LinkZoom" stays as the base read it.
    RemoveAllTraces();
    int version = 0;
    const bool current = reader->ReadInt("Version", version);
    tstring text;
    bool flag = false;
    if (reader->ReadTString("SecondChannel", text)) SetColorChannelName(NameOf(text));
    if (reader->ReadTString("GatingChannel", text)) SetGatingChannelName(NameOf(text));
    m_settings.Load(reader);
    SetTileActiveChannel(true);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        const int id = child->GetId();
        if (id == kChunkHistoTrace) {
            // A trace chunk without an id is skipped whole, since text is shared by all the reads
            // here and may still hold an earlier name.
            if (!child->ReadTString("Id", text)) continue;
            AddTrace(NameOf(text));
            // Relies on AddTrace putting the new trace at the end of m_traces.
            if (child->ReadBool("Visible", flag)) m_traces.back()->SetVisible(flag);
        } else if (id == kChunkHistoMainBins) {
            LoadAxisFrom(child, m_binAxis);
            // An older file's bands are read first and then reset, so the reset has the last word;
            // the colour axis below follows the same order.
            if (!current) ResetBinAxis();
        } else if (id == kChunkHistoColorBands) {
            LoadAxisFrom(child, m_colorAxis);
            if (!current) ResetColorAxis();
        }
    }
    // Runs after m_settings.Load and the chunk loop, so the old-file defaults and the band mode
    // are applied on top of what those read. The "MainChannel" trace likewise comes after any
    // trace chunks.
    if (!current) {
        if (reader->ReadTString("MainChannel", text) && NameOf(text).IsValid()) AddTrace(NameOf(text));
        m_settings.UseOldFileDefaults();
        m_binAxis.SetBandMode(1);
    }
    // Has to wait until the traces from both the chunks and "MainChannel" have been added.
    LoadActiveTrace(reader);
    Changed(kHistoRecount | kHistoSettings);
    return true;
}

namespace histo {

void RegisterHistogramControl()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kHistoTypeName, [](IControlContainer* container) -> IControl* {
        auto* control = new CHistoControl();
        // Taken before the container is attached and not released here, so the caller receives the
        // pointer with this reference on it.
        control->AddRef();
        control->SetWorksheet(container);
        return control;
    });
}

void UnregisterHistogramControl()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kHistoTypeName);
}

} // namespace histo
