/*
 * Keeps a script with its output name, sample rate and unit, and moves them to and from chunks.
 * Calculation is handed to the shared maths engine as a job, and cancelling goes to the same
 * engine. CreateChannels sets up the output channel for a layer, and the base class keeps the list
 * of these results.
 */
#include "mathlang/items/MathExpression.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/eval/MathEngine.h"
#include "mathlang/items/MathItemOutputs.h"

std::string GetNamePart(const CQualifiedName& name)
{
    return name.GetNameA();
}

CMathExpression::CMathExpression(const CQualifiedName& name, const std::string& script)
    : m_name(name), m_script(script)
{
}

// Separate from Load so that CMathFilter can read the name, rate and unit without a script. A
// missing key leaves the current value in place.
void CMathExpression::LoadIdentity(IChunkReader* reader)
{
    tstring id;
    if (reader->ReadTString("Id", id)) {
        CQualifiedName name;
        name.SetW(id);
        SetName(name);
    }
    int rate = 0;
    if (reader->ReadInt("SampleRate", rate)) SetSampleRate(rate);
    std::string unit;
    if (reader->ReadString("Unit", unit)) SetUnit(unit);
}

bool CMathExpression::Edit(HWND parent, IEditMathContext* context)
{
    return RunMathItemEditor(this, parent, context);
}

bool CMathExpression::Load(IChunkReader* reader)
{
    CMathItem::Load(reader);
    LoadIdentity(reader);
    std::string script;
    if (reader->ReadString("Script", script)) SetScript(script);
    return true;
}

bool CMathExpression::Save(IChunkWriter* writer)
{
    CMathItem::Save(writer);
    tstring id;
    m_name.GetName(id);
    writer->WriteTString("Id", id);
    writer->WriteString("Script", m_script);
    writer->WriteInt("SampleRate", m_sampleRate);
    writer->WriteString("Unit", m_unit);
    return true;
}

bool CMathExpression::Calculate(const CMathEvalContext& context)
{
    return GetMathEngine()->RequestCalculation(this, context);
}

// A rate of 0 means automatic: a temporary job, never passed to the engine here, works the rate
// out from the context. Any other value, such as 100, is returned as it stands.
double CMathExpression::GetSampleRate(const CMathEvalContext& context)
{
    if (m_sampleRate != 0) return m_sampleRate;
    CMathCalcJob job(this, context);
    return job.GetSampleRate();
}

// Returns true even when no job was waiting.
bool CMathExpression::CancelCalculation()
{
    GetMathEngine()->CancelJobs(this);
    return true;
}

tstring CMathExpression::GetDisplayText()
{
    std::string line = m_script;
    // Replaced one for one, so a CR LF pair becomes two blanks. Going byte by byte is fine in
    // UTF-8, where bytes of multibyte characters never equal these codes.
    for (char& ch : line) {
        if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    }
    return FromUtf8(line);
}

bool CMathExpression::Accept(IMathItemsAction* action)
{
    return action->VisitExpression(this);
}

void CMathExpression::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    // Cleared before the active test: the list holds plain pointers to channels of an earlier
    // build, and an inactive expression must not keep them.
    ResultsFor(channels->GetLayer()).clear();
    if (IsActive()) AddOutputChannel(descriptors, channels, m_name);
}

bool CMathExpression::LoadDescriptors(IChunkReader* reader)
{
    LoadNamedOutputDescriptor(this, m_name, reader);
    return true;
}

void CMathExpression::SaveDescriptors(IChunkWriter* writer)
{
    SaveNamedOutputDescriptor(this, m_name, writer);
}
