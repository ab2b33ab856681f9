/*
 * An expression whose script is not typed but generated: a smooth() call over the channel of the
 * filter's own name, with a window in samples or milliseconds. Each setter ignores an unchanged
 * value and otherwise rebuilds the script, so text and fields stay in step.
 */
#include "mathlang/items/MathFilter.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "mathlang/constants/MathBlock.h"

bool CMathFilter::Load(IChunkReader* reader)
{
    // Skips CMathExpression::Load on purpose: the stored "Script" is not read, since UpdateScript
    // generates it from the fields below.
    CMathItem::Load(reader);
    LoadIdentity(reader);
    // Later keys win: "Time" after "Samples" leaves the filter by time.
    int value = 0;
    if (reader->ReadInt("Value", value)) {
        m_byTime = false;
        m_samples = value;
    }
    if (reader->ReadInt("Samples", value)) {
        m_byTime = false;
        m_samples = value;
    }
    if (reader->ReadInt("Time", value)) {
        m_byTime = true;
        m_timeMs = value;
    }
    UpdateScript();
    return true;
}

bool CMathFilter::Save(IChunkWriter* writer)
{
    CMathExpression::Save(writer);
    // Only the window in use is written; the other one is lost on saving.
    if (m_byTime)
        writer->WriteInt("Time", m_timeMs);
    else
        writer->WriteInt("Samples", m_samples);
    return true;
}

tstring CMathFilter::GetNameSuffix()
{
    // 250 ms gives "f0.250", 20 samples give "f20".
    return m_byTime ? FormatString(L"f%.3f", m_timeMs / 1000.0) : FormatString(L"f%d", m_samples);
}

bool CMathFilter::Accept(IMathItemsAction* action)
{
    return action->VisitFilter(this);
}

void CMathFilter::SetName(const CQualifiedName& name)
{
    if (name == GetName()) return;
    CMathExpression::SetName(name);
    UpdateScript();
}

void CMathFilter::SetUnit(const std::string& unit)
{
    if (unit == GetUnit()) return;
    CMathExpression::SetUnit(unit);
    UpdateScript();
}

void CMathFilter::SetUseTime(bool byTime)
{
    if (byTime == m_byTime) return;
    m_byTime = byTime;
    UpdateScript();
}

void CMathFilter::SetSamples(int samples)
{
    if (samples == m_samples) return;
    m_samples = samples;
    UpdateScript();
}

void CMathFilter::SetTimeMs(int milliseconds)
{
    if (milliseconds == m_timeMs) return;
    m_timeMs = milliseconds;
    UpdateScript();
}

// Speed in km/h over 250 ms gives smooth('Speed'[km/h], 0.250), over 5 samples
// smooth('Speed'[km/h], 5).
void CMathFilter::UpdateScript()
{
    const std::string name = GetNamePart(GetName());
    char text[1024];
    if (m_byTime)
        _snprintf(text, sizeof(text), "smooth('%s'[%s], %.3f)", name.c_str(), GetUnit().c_str(), m_timeMs / 1000.0);
    else
        _snprintf(text, sizeof(text), "smooth('%s'[%s], %d)", name.c_str(), GetUnit().c_str(), m_samples);
    // _snprintf writes no terminator when the text fills the buffer.
    text[sizeof(text) - 1] = '\0';
    StoreScript(text);
}
