// The calculation of a table's output: inputs found and checked, a Real
// array over the log at the table's rate, each sample looked up.
#include <algorithm>
#include <cmath>

#include "MathStrings.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "mathlang/operands/Operand.h"
#include "mathlang/tables/MathTable.h"
#include "platform/com/ComPtr.h"

namespace {

// The two answers of GetDataArray that GetAxisData treats specially; other codes are reported as
// missing data.
constexpr int kStatusOk = 0;
constexpr int kStatusPending = -2;

// Where x lies from lo (0) to hi (1); a segment of zero width gives 1, the
// value at the larger breakpoint, as the nearest lookup does at a tie.
double Fraction(double x, double lo, double hi)
{
    // The equality test also prevents a division by zero. With x 12, lo 10 and hi 20 the result is
    // 0.2.
    return hi == lo ? 1.0 : (x - lo) / (hi - lo);
}

// The index of the nearer end; halfway goes to hi.
size_t Nearest(double x, double lo, double hi, const MathTableSegment& segment)
{
    // Between 10 and 20, 14 goes to lo because 6 > 4, and 15 goes to hi because 5 > 5 fails.
    return (hi - x) > (x - lo) ? segment.lo : segment.hi;
}

// Puts a null array in place for the range together with the status, so earlier results do not
// stand beside a message about a failure. The output may be null, as a calculation can run without
// a channel.
void WriteOutcome(CChannel* output, CRange* range, int status, const tstring& text)
{
    if (!output) return;
    output->SetDataArray(range, nullptr);
    output->SetStatus(status);
    output->SetStatusText(text);
}

tstring QuantityName(IUnit* unit)
{
    IQuantity* quantity = unit ? unit->GetQuantity() : nullptr;
    return quantity ? quantity->GetName() : tstring(L"?");
}

// One input value at a time, read through the array's own interpolation.
bool ReadValueAtTime(IDataArray* array, double time, float& value)
{
    // Float arrays are tried first, then 32-bit integers. An integer beyond 16777216 may be
    // rounded when it becomes a float. Other array types fail, which makes the sample invalid.
    platform::ComPtr<IFloatDataArray> reals;
    if (SUCCEEDED(array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&reals))))
        return reals->GetValueAtTime(time, value);
    platform::ComPtr<IIntDataArray> integers;
    if (FAILED(array->QueryInterface(__uuidof(IIntDataArray), reinterpret_cast<void**>(&integers)))) return false;
    int32_t integer = 0;
    if (!integers->GetValueAtTime(time, integer)) return false;
    value = static_cast<float>(integer);
    return true;
}

// Null for an array that is not numeric as well as for one without a unit; GetAxisData tells the
// two apart with a query of its own.
IUnit* UnitOf(IDataArray* array)
{
    platform::ComPtr<INumericArray> numeric;
    if (FAILED(array->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric)))) return nullptr;
    return numeric->GetUnit();
}

}  // namespace

bool CMathTable2D::Lookup(const float* inputs, float& value) const
{
    const std::vector<float>& values = GetValues();
    const std::vector<float>& bp = GetAxis(0).breakpoints;
    MathTableSegment s;
    // Values that do not match the breakpoints one to one answer nothing.
    if (values.empty() || values.size() != bp.size() || !FindSegment(bp, inputs[0], s)) return false;
    const double x = inputs[0];
    if (GetInterpolation() == kLinear) {
        // Computed in double and narrowed once. Breakpoints 0 and 10 with values 100 and 200 give
        // 125 for x 2.5.
        const double vlo = values[s.lo];
        value = static_cast<float>(vlo + (values[s.hi] - vlo) * Fraction(x, bp[s.lo], bp[s.hi]));
    } else {
        value = values[Nearest(x, bp[s.lo], bp[s.hi], s)];
    }
    return true;
}

bool CMathTable3D::Lookup(const float* inputs, float& value) const
{
    const std::vector<float>& values = GetValues();
    const std::vector<float>& xs = GetAxis(0).breakpoints;
    const std::vector<float>& ys = GetAxis(1).breakpoints;
    MathTableSegment sx, sy;
    // Without exactly one value per breakpoint pair the layout is unknown.
    const size_t columns = xs.size();
    // Division and remainder test for columns times rows without a product that could overflow,
    // and the zero test comes first because both divide by columns. Six values with 3 X
    // breakpoints need 2 Y breakpoints.
    if (values.empty() || columns == 0 || values.size() / columns != ys.size() || values.size() % columns != 0)
        return false;
    if (!FindSegment(xs, inputs[0], sx) || !FindSegment(ys, inputs[1], sy)) return false;
    // X runs fastest: with 3 columns, X index 2 and Y index 1 give position 5.
    auto at = [&](size_t ix, size_t iy) { return ix + iy * columns; };
    const double x = inputs[0];
    const double y = inputs[1];
    if (GetInterpolation() != kLinear) {
        value = values[at(Nearest(x, xs[sx.lo], xs[sx.hi], sx), Nearest(y, ys[sy.lo], ys[sy.hi], sy))];
        return true;
    }
    // Along Y at both X breakpoints, then along X. Only p and the result
    // are stored as 32-bit floats; q stays in double.
    const double fy = Fraction(y, ys[sy.lo], ys[sy.hi]);
    const double p0 = values[at(sx.lo, sy.lo)];
    const double q0 = values[at(sx.hi, sy.lo)];
    const double p = static_cast<float>(p0 + (values[at(sx.lo, sy.hi)] - p0) * fy);
    const double q = q0 + (values[at(sx.hi, sy.hi)] - q0) * fy;
    value = static_cast<float>(p + (q - p) * Fraction(x, xs[sx.lo], xs[sx.hi]));
    return true;
}

// The layer is searched first, then the data source's details, then its setup sheet. The first
// match wins, so a channel of the layer hides a detail of the same name.
CChannel* CMathTable::FindInputChannel(const CQualifiedName& name, CDataLayer* layer)
{
    if (!layer) return nullptr;
    if (CChannel* channel = layer->FindChannel(name)) return channel;
    CDataSource* source = layer->GetDataSource();
    if (!source) return nullptr;
    CChannel* channel = nullptr;
    if (CChannelBlock* details = source->GetDetailsChannelBlock(); details && details->FindChannel(name, &channel))
        return channel;
    if (CChannelBlock* setup = source->GetSetupSheetChannelBlock(); setup && setup->FindChannel(name, &channel))
        return channel;
    return nullptr;
}

// A positive rate set on the table wins. Otherwise the fastest input decides, with 1 as the lower
// limit: inputs at 10 and 50 give 50. Inputs that cannot be found are passed over.
double CMathTable::GetSampleRate(const CMathEvalContext& context)
{
    // A negative stored rate counts as none: it could make no array.
    if (m_rate > 0) return m_rate;
    double rate = 1.0;
    CDataLayer* layer = context.GetRange() ? context.GetRange()->GetDataLayer() : nullptr;
    for (const MathTableAxis& axis : m_axes) {
        if (CChannel* input = FindInputChannel(axis.channel, layer)) rate = std::max(rate, input->GetRate());
    }
    return rate;
}

// Returns an array whose reference passes to the caller, or null. Refused data is released here.
// Pending data may still come with an array; it is returned at once, before the checks below, for
// a provisional result.
IDataArray* CMathTable::GetAxisData(CChannel* input, CRange* range, int axis, CChannel* output, bool& pending)
{
    IDataArray* data = nullptr;
    const int status = input->GetDataArray(range, &data);
    if (status == kStatusPending) {
        pending = true;
        WriteOutcome(output, range, kStatusPending, tstring().FormatResource(IDS_MATH_DATA_PENDING, input->GetTitle(false).c_str()));
        return data;
    }
    if (status != kStatusOk) {
        WriteOutcome(output, range, IDS_MATH_DATA_MISSING,
                     tstring().FormatResource(IDS_MATH_DATA_MISSING, input->GetTitle(false).c_str()));
        if (data) data->Release();
        return nullptr;
    }
    if (!data) return nullptr;
    // Quantities are compared rather than units: data in km/h suits an axis in m/s, and Fill
    // converts it.
    IUnit* expected = GetAxisUnitObject(axis);
    IUnit* received = UnitOf(data);
    platform::ComPtr<INumericArray> numeric;
    // Refuses data that is not numeric even when the axis expects no unit, a case the unit test
    // below would let through.
    if (FAILED(data->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric)))) {
        data->Release();
        return nullptr;
    }
    // An axis without a known unit takes the data as it is.
    if (!expected || (received && received->GetQuantity() == expected->GetQuantity())) return data;
    const int id = axis == 0 ? IDS_MATH_TABLE_X_QUANTITY : IDS_MATH_TABLE_Y_QUANTITY;
    WriteOutcome(output, range, id,
                 tstring().FormatResource(id, QuantityName(expected).c_str(), QuantityName(received).c_str()));
    data->Release();
    return nullptr;
}

// Works sample by sample at the result's own times, so the inputs may have rates that differ from
// it and from each other.
void CMathTable::Fill(IDataArray* const* inputs, IDataArray* result)
{
    platform::ComPtr<IFloatDataArray> output;
    if (FAILED(result->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&output)))) return;
    output->SetUnit(GetOutputUnitObject());
    const size_t axes = m_axes.size();
    // Fetched once, ahead of the sample loop. Conversion goes through SI: 36 km/h in the data
    // becomes 10 for a table in m/s.
    std::vector<IUnit*> tableUnits(axes), dataUnits(axes);
    for (size_t a = 0; a < axes; ++a) {
        tableUnits[a] = GetAxisUnitObject(static_cast<int>(a));
        dataUnits[a] = UnitOf(inputs[a]);
    }
    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    output->GetBuffer(&values, &flags, &count);
    // One slot per axis, so a table must not have more than two axes.
    float point[2] = {};
    for (uint32_t i = 0; i < count && values && flags; ++i) {
        const double time = result->GetSampleTime(i);
        bool valid = true;
        for (size_t a = 0; a < axes && valid; ++a) {
            valid = ReadValueAtTime(inputs[a], time, point[a]);
            // Converted only when both units are known and differ.
            if (valid && tableUnits[a] && dataUnits[a] && tableUnits[a] != dataUnits[a])
                point[a] = tableUnits[a]->FromSI(dataUnits[a]->ToSI(point[a]));
        }
        float value = 0.0f;
        // A sample that cannot be read or looked up is skipped and keeps the value and flag the
        // array was created with.
        if (!valid || !Lookup(point, value)) continue;
        values[i] = value;
        flags[i] = 1;
    }
    output->SetModified(values, kArrayValuesChanged);
}

// True only when a complete and final result was computed. Every input is found and fetched before
// the result array is created, so a failure up to there leaves the output with a message or
// unchanged, not half filled.
bool CMathTable::Calculate(const CMathEvalContext& context)
{
    CRange* range = context.GetRange();
    CRange* log = context.GetLogRange();
    CChannel* output = context.GetChannel();
    if (!range) return false;
    CDataLayer* layer = range->GetDataLayer();
    std::vector<CChannel*> channels(m_axes.size());
    bool found = true;
    for (size_t a = 0; a < m_axes.size(); ++a) {
        channels[a] = FindInputChannel(m_axes[a].channel, layer);
        if (channels[a]) continue;
        // The search goes on after a miss. When both channels are unknown, the message about the
        // last one is the one that stays.
        found = false;
        tstring name;
        m_axes[a].channel.GetName(name);
        WriteOutcome(output, range, IDS_MATH_TABLE_UNKNOWN_CHANNEL,
                     tstring().FormatResource(IDS_MATH_TABLE_UNKNOWN_CHANNEL, name.c_str()));
    }
    if (!found || !log) return false;

    std::vector<platform::ComPtr<IDataArray>> data(m_axes.size());
    bool complete = true;
    bool pending = false;
    for (size_t a = 0; a < m_axes.size(); ++a) {
        // Attach takes over the reference GetAxisData returns without adding another. The
        // remaining axes are still asked after one has failed.
        data[a].Attach(GetAxisData(channels[a], range, static_cast<int>(a), output, pending));
        complete = complete && data[a].Get() != nullptr;
    }
    if (!complete) return false;

    ArrayOperandSpec spec;
    spec.typeName = "Vexlo.Float";
    spec.rate = GetSampleRate(context);
    // The data limits come from the log and the range limits from the requested range, which is
    // why a context without a log range stopped above.
    spec.dataStart = log->GetStartTime();
    spec.dataEnd = log->GetEndTime();
    spec.rangeStart = range->GetStartTime();
    spec.rangeEnd = range->GetEndTime();
    platform::ComPtr<IDataArray> result;
    {
        // The operand lives only for this block; result keeps the array.
        CArrayOperand operand(spec);
        result = operand.GetArray();
    }
    if (!result) return false;
    std::vector<IDataArray*> inputs;
    for (auto& array : data) inputs.push_back(array.Get());
    Fill(inputs.data(), result.Get());
    // Without an output channel the result is dropped, and the return value alone says whether it
    // would have been final.
    if (!output) return !pending;
    // Replaces the null array that GetAxisData set when an input was pending.
    output->SetDataArray(range, result.Get());
    // Data computed from an input that is still being computed stays marked
    // pending: it is not the final result.
    if (pending) return false;
    output->SetStatus(kStatusOk);
    output->SetStatusText(tstring().FormatResource(IDS_MATH_OK));
    return true;
}
