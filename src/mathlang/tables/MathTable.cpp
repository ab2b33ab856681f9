/*
 * Holds lookup tables of one or two axes, finds the segment of an axis that encloses a value, and
 * stores tables as chunks. Save writes numbers as blank-separated text and Load reads them back
 * through the same list helpers. Counts read from a file are bounded, so that a large number there
 * cannot by itself cause a large allocation. The axes are loaded before the values, because their
 * sizes decide how many values are expected.
 */
#include "mathlang/tables/MathTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"

namespace {

// Indexed by axis number, so a table can have at most these two axes.
const char* const kAxisChunks[] = {"XDim", "YDim"};

// Blank-separated tokens: two blanks in a row hold an empty token, a blank
// at the very end adds none.
std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> tokens;
    if (text.empty()) return tokens;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(' ', start);
        if (blank == std::string::npos) {
            tokens.push_back(text.substr(start));
            break;
        }
        tokens.push_back(text.substr(start, blank - start));
        start = blank + 1;
        // Ends here at a closing blank: "1  2 " gives "1", an empty token and "2", but no fourth
        // token.
        if (start == text.size()) break;
    }
    return tokens;
}

// A stored count, bounded: beyond the limit only the numbers present count.
size_t BoundedCount(unsigned long long requested, const std::string& text, size_t limit)
{
    if (requested <= limit) return static_cast<size_t>(requested);
    // With a limit of 100, a request for 500 and 3 numbers in the text, the result is 3. With 600
    // numbers present it would be 500.
    const size_t present = SplitAtBlanks(text).size();
    return requested < present ? static_cast<size_t>(requested) : present;
}

// A negative decimals value asks for text that reads back as the same float. Four decimals are
// tried first, so 0.5 becomes "0.5000". 0.00001 would become "0.0000" and fail the comparison, so
// it is written with nine significant digits, which is enough for any finite float.
std::string FormatValue(float value, int decimals)
{
    char buffer[64];
    if (decimals >= 0) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) return buffer;
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return buffer;
}

tstring AxisText(const MathTableAxis& axis)
{
    tstring name;
    axis.channel.GetName(name);
    if (axis.unit.empty()) return name;
    return name + L" [" + FromUtf8(axis.unit) + L"]";
}

}  // namespace

std::string CMathTable::FormatNumberList(const std::vector<float>& values, int decimals)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += ' ';
        text += FormatValue(values[i], decimals);
    }
    return text;
}

// Leaves exactly count values and ignores surplus tokens. Where tokens are lacking, elements that
// were there before keep their value and new ones are 0: {5, 6} read from "1" with a count of 3
// becomes {1, 6, 0}. An empty token reads as 0.
void CMathTable::ParseNumberList(const std::string& text, std::vector<float>& values, size_t count)
{
    values.resize(count, 0.0f);
    const std::vector<std::string> tokens = SplitAtBlanks(text);
    for (size_t i = 0; i < tokens.size() && i < count; ++i)
        values[i] = static_cast<float>(std::strtod(tokens[i].c_str(), nullptr));
}

bool CMathTable::IsAscending(const std::vector<float>& breakpoints)
{
    // The first two breakpoints decide for the whole axis, so the rest must run the same way.
    // Equal ones count as descending.
    return breakpoints.size() < 2 || breakpoints[1] > breakpoints[0];
}

// Here lo is the index of the smaller breakpoint, not the lower index. For {20, 10, 0} and x = 5
// the result is lo 2 and hi 1. A value on a shared breakpoint belongs to the earlier segment.
// Values outside the axis, and axes with fewer than two breakpoints, return false.
bool CMathTable::FindSegment(const std::vector<float>& bp, float x, MathTableSegment& segment)
{
    const bool ascending = IsAscending(bp);
    for (size_t i = 1; i < bp.size(); ++i) {
        const bool inside = ascending ? (bp[i - 1] <= x && x <= bp[i]) : (bp[i - 1] >= x && x >= bp[i]);
        if (!inside) continue;
        segment.lo = ascending ? i - 1 : i;
        segment.hi = ascending ? i : i - 1;
        return true;
    }
    return false;
}

tstring CMathTable::GetDisplayText()
{
    tstring text;
    for (size_t i = 0; i < m_axes.size(); ++i) {
        if (i > 0) text += L", ";
        text += AxisText(m_axes[i]);
    }
    return text;
}

void CMathTable::CopyDefinitionTo(CMathTable& copy) const
{
    copy.m_name = m_name;
    copy.m_rate = m_rate;
    copy.m_values = m_values;
    copy.m_outputUnit = m_outputUnit;
    copy.m_interpolation = m_interpolation;
    copy.m_axes = m_axes;
}

bool CMathTable::Save(IChunkWriter* writer)
{
    writer->WriteString("Name", m_name);
    writer->WriteInt("Interpolation", m_interpolation);
    writer->WriteInt("Rate", m_rate);
    for (size_t i = 0; i < m_axes.size(); ++i) {
        const MathTableAxis& axis = m_axes[i];
        IChunkWriter* child = writer->CreateChild(kAxisChunks[i]);   // owned by the writer
        if (!child) return false;
        child->WriteInt("Count", static_cast<int>(axis.breakpoints.size()));
        // The whole qualified name, so that the table reads the same channel
        // back.
        std::string id = axis.channel.GetQualifier();
        // The separator is written only with a qualifier: "ECU" and "Speed" give "ECU:Speed",
        // while an unqualified name stands alone.
        if (!id.empty()) id += ':';
        id += axis.channel.GetNameA();
        child->WriteString("Id", id);
        child->WriteString("Units", axis.unit);
        // The -1 selects the format that reads back exactly, so saving and loading does not alter
        // the breakpoints.
        child->WriteString("Data", FormatNumberList(axis.breakpoints, -1));
    }
    IChunkWriter* values = writer->CreateChild("Values");
    if (!values) return false;
    values->WriteString("Units", m_outputUnit);
    values->WriteString("Data", FormatNumberList(m_values, -1));
    return true;
}

bool CMathTable::Load(IChunkReader* reader)
{
    reader->ReadString("Name", m_name, true);
    reader->ReadInt("Interpolation", m_interpolation);
    reader->ReadInt("Rate", m_rate);
    // Chunks with other names are passed over, and so is an axis chunk the table has no axis for.
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        bool isAxis = false;
        for (size_t i = 0; i < m_axes.size(); ++i) {
            if (!child->IsNamed(kAxisChunks[i])) continue;
            isAxis = true;
            MathTableAxis& axis = m_axes[i];
            std::string id;
            tstring wideId;
            if (child->ReadString("Id", id, true))
                axis.channel.Set(id.c_str());
            else if (child->ReadTString("Id", wideId, true))
                axis.channel.SetW(wideId);
            child->ReadString("Units", axis.unit);
            // The present size is the default in case the chunk has no count.
            int count = static_cast<int>(axis.breakpoints.size());
            child->ReadInt("Count", count);
            std::string data;
            child->ReadString("Data", data);
            // A negative count is treated as 0 before the conversion, which would otherwise turn
            // it into a huge number.
            ParseNumberList(data, axis.breakpoints,
                            BoundedCount(count > 0 ? static_cast<unsigned>(count) : 0u, data, kMaxTableBreakpoints));
        }
        if (isAxis || !child->IsNamed("Values")) continue;
        child->ReadString("Units", m_outputUnit);
        unsigned long long count = 1;
        // Uses the axis sizes as they are at this moment, so the axis chunks must come before
        // "Values", as Save writes them. Axes of 10 and 20 breakpoints give 200 values.
        for (const MathTableAxis& axis : m_axes) count *= axis.breakpoints.size();
        std::string data;
        child->ReadString("Data", data);
        ParseNumberList(data, m_values, BoundedCount(count, data, kMaxTableValues));
    }
    return true;
}

std::unique_ptr<CMathTable> CMathTable2D::Clone() const
{
    auto copy = std::make_unique<CMathTable2D>();
    // Copies the definition into a new table of the same class, so that later changes to either
    // one leave the other alone.
    CopyDefinitionTo(*copy);
    return copy;
}

std::unique_ptr<CMathTable> CMathTable3D::Clone() const
{
    auto copy = std::make_unique<CMathTable3D>();
    CopyDefinitionTo(*copy);
    return copy;
}

// The type name is compared without regard to case. A null or unknown name gives null, which the
// caller has to check.
std::unique_ptr<CMathTable> NewMathTable(const char* typeName)
{
    if (!typeName) return nullptr;
    if (_stricmp(typeName, "MathTable2D") == 0) return std::make_unique<CMathTable2D>();
    if (_stricmp(typeName, "MathTable3D") == 0) return std::make_unique<CMathTable3D>();
    return nullptr;
}
