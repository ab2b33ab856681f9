#pragma once
// Lookup tables: maths items whose output channel is computed by looking
// the samples of one input channel (2D) or two (3D) up in breakpoints and
// values, with linear (bilinear) interpolation or the nearest breakpoint.
// The table keeps its definition, its storage form and the calculation of
// its output, which runs at once when the channel asks (no engine job).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/tstring.h"
#include "mathlang/items/MathItem.h"
#include "mathlang/tables/MathTableEditor.h"

class CChannel;
class CDataLayer;
class IChunkReader;
class IChunkWriter;
class IQuantityMgr;
class IUnit;
struct IDataArray;


// The breakpoint indices around a value: bp[lo] <= x <= bp[hi].
struct MathTableSegment {
    size_t lo = 0;
    size_t hi = 0;
};

// Limits on counts read from storage: a larger count is cut to the numbers
// the text actually holds.
constexpr size_t kMaxTableBreakpoints = 1u << 16;
constexpr size_t kMaxTableValues = 1u << 24;

class CMathTable : public CMathItem {
public:
    static constexpr int kLinear = 1;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetRate() const { return m_rate; }
    void SetRate(int rate) { m_rate = rate; }
    const std::string& GetOutputUnit() const { return m_outputUnit; }
    void SetOutputUnit(const std::string& unit) { m_outputUnit = unit; }
    int GetInterpolation() const { return m_interpolation; }
    void SetInterpolation(int mode) { m_interpolation = mode; }
    const std::vector<float>& GetValues() const { return m_values; }
    void SetValues(const float* values, size_t count) { m_values.assign(values, values + count); }

    int GetAxisCount() const { return static_cast<int>(m_axes.size()); }
    MathTableAxis& GetAxis(int index) { return m_axes[index]; }
    const MathTableAxis& GetAxis(int index) const { return m_axes[index]; }

    // Looked up on every call in the quantity manager of the block that
    // lists the table; null while the table is unlisted or the symbol is
    // unknown.
    IUnit* GetOutputUnitObject() { return FindUnit(m_outputUnit); }
    IUnit* GetAxisUnitObject(int axis) { return FindUnit(m_axes[axis].unit); }

    // A new table of the same class with a copy of the definition; the item
    // part is new (unlisted, active, no channels).
    virtual std::unique_ptr<CMathTable> Clone() const = 0;
    // The axis texts, each the channel's name with its unit in brackets.
    tstring GetDisplayText() override;
    void GetOutputNames(std::vector<CQualifiedName>& names) override { names.emplace_back(m_name.c_str()); }

    // The table keys only: a table is always loaded active with flags 0.
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    bool IsEditable() override { return true; }
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) override;
    bool LoadDescriptors(IChunkReader* reader) override;
    void SaveDescriptors(IChunkWriter* writer) override;

    // Values separated by single blanks, each with the decimals; with
    // negative decimals each value in the shortest of "%.4f" and "%.9g"
    // that reads back as the same float.
    static std::string FormatNumberList(const std::vector<float>& values, int decimals);
    // Resizes the list to count and reads the blank-separated numbers into
    // its first entries; an empty token or one without a number reads 0.
    static void ParseNumberList(const std::string& text, std::vector<float>& values, size_t count);
    static bool IsAscending(const std::vector<float>& breakpoints);
    // The first segment holding x; false outside the breakpoints, for a value
    // that is not a number and for fewer than two breakpoints.
    static bool FindSegment(const std::vector<float>& breakpoints, float x, MathTableSegment& segment);

    // The output value for one input value per axis; false when an input
    // lies outside its breakpoints or the values do not cover the segment.
    virtual bool Lookup(const float* inputs, float& value) const = 0;

    // Computes the output channel of the context for its range at once;
    // true when the output got a new computed result.
    bool Calculate(const CMathEvalContext& context) override;
    // The fixed rate, or the largest of 1 and the inputs' rates.
    double GetSampleRate(const CMathEvalContext& context) override;
    static CChannel* FindInputChannel(const CQualifiedName& name, CDataLayer* layer);

protected:
    explicit CMathTable(int axes) : m_axes(axes) {}
    void CopyDefinitionTo(CMathTable& copy) const;
    // The dialog part of Edit, the same for both classes: runs the editor
    // made for the table's block with the record the class fills and reads.
    bool EditWith(HWND parent, const std::function<void(IMathTableEditor&)>& fill,
                  const std::function<void(IMathTableEditor&)>& apply);

private:
    IUnit* FindUnit(const std::string& symbol);
    // The input's data for the range, or null after writing the outcome;
    // pending is set when the input is still being computed.
    IDataArray* GetAxisData(CChannel* input, CRange* range, int axis, CChannel* output, bool& pending);
    void Fill(IDataArray* const* inputs, IDataArray* result);

    std::string m_name;
    int m_rate = 0;
    std::vector<float> m_values;
    std::string m_outputUnit;
    int m_interpolation = 0;
    std::vector<MathTableAxis> m_axes;
};

class CMathTable2D : public CMathTable {
public:
    CMathTable2D() : CMathTable(1) {}
    const char* GetTypeName() override { return "MathTable2D"; }
    std::unique_ptr<CMathTable> Clone() const override;
    bool Lookup(const float* inputs, float& value) const override;
    bool Accept(IMathItemsAction* action) override;
    // Taken out of its list for the dialog and appended again; false when
    // unlisted, without an editor or when the edit was cancelled.
    bool Edit(HWND parent, IEditMathContext* context) override;

    IUnit* GetXUnitObject() { return GetAxisUnitObject(0); }
    void GetDefinition(CMathTable2DData& data) const;
    void SetDefinition(const CMathTable2DData& data);
};

// Values run with X fastest: value(ix, iy) = values[ix + iy * X count].
class CMathTable3D : public CMathTable {
public:
    CMathTable3D() : CMathTable(2) {}
    const char* GetTypeName() override { return "MathTable3D"; }
    std::unique_ptr<CMathTable> Clone() const override;
    bool Lookup(const float* inputs, float& value) const override;
    bool Accept(IMathItemsAction* action) override;
    bool Edit(HWND parent, IEditMathContext* context) override;

    IUnit* GetXUnitObject() { return GetAxisUnitObject(0); }
    IUnit* GetYUnitObject() { return GetAxisUnitObject(1); }
    void GetDefinition(CMathTable3DData& data) const;
    void SetDefinition(const CMathTable3DData& data);
};

// A new empty table of the class the type name (element or chunk name,
// letter case ignored) names; null for any other name.
std::unique_ptr<CMathTable> NewMathTable(const char* typeName);
