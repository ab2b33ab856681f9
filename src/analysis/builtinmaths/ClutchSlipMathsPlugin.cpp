/*
 * Derives two channels from logged shaft data: the input shaft speed, as the drive shaft speed
 * times the ratio of the engaged gear, and the clutch slip, as the percentage by which the engine
 * runs faster than that shaft. Calculate works out the shaft speed first because the slip step
 * reads it back by channel name as one of its own inputs. The names of the three logged channels
 * come from the settings dialog or from a settings string. A step that cannot get its data reports
 * this on its own output through FailOutput.
 */
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"

#include <cmath>

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/ClutchSlipPropPage.h"
#include "analysis/builtinmaths/FloatBuffer.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/items/IEditMathContext.h"
#include "platform/com/ComPtr.h"

using namespace builtinmaths;
using platform::ComPtr;

namespace {

constexpr const char* kClutchSlip = "Clutch Slip";
constexpr const char* kInputShaft = "Input Shaft RPM";

constexpr OutputDescriptor kDescriptors[] = {
    {kClutchSlip, "%", 1, 0, 0.0f, 0.0f},
    {kInputShaft, "rpm", 0, 0, 0.0f, 0.0f},
};
constexpr const char* kOutputs[] = {kClutchSlip, kInputShaft};
constexpr CBuiltinMathsPlugin::Traits kTraits{IDS_BUILTIN_CLUTCH_NAME, IDS_BUILTIN_CLUTCH_SUMMARY, kDescriptors,
                                              std::size(kDescriptors), kOutputs, std::size(kOutputs)};

// The ratios of "Gear 1" to "Gear 10" of the log's details; 0 where a gear
// has none.
void ReadGearRatios(CChannel* output, float (&ratios)[CClutchSlipMathsPlugin::kGearCount])
{
    // The chain may break at a missing output, layer or source; the loop below still runs then, so
    // the caller gets an array filled with 0 rather than uninitialised floats.
    CDataLayer* layer = output ? output->GetLayer() : nullptr;
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    for (int gear = 0; gear < CClutchSlipMathsPlugin::kGearCount; ++gear) {
        ratios[gear] = 0.0f;
        CQualifiedName name;
        // Details are numbered from 1 and the array from 0, so ratios[0] holds "Gear 1".
        name.SetW(FormatString(L"Gear %d", gear + 1));
        // A detail of that name which is not numeric fails the cast and counts as having no ratio.
        auto* detail = source ? dynamic_cast<CNumericDetailChannel*>(source->GetDetailsLayer()->FindChannel(name)) : nullptr;
        if (detail) ratios[gear] = detail->GetValue();
    }
}

}  // namespace

CClutchSlipMathsPlugin::CClutchSlipMathsPlugin() : CBuiltinMathsPlugin(kProgId, kTraits) {}

CClutchSlipMathsPlugin::~CClutchSlipMathsPlugin() = default;

tstring CClutchSlipMathsPlugin::GetParams()
{
    // The fields have no labels, only an order: SetParams must read them in exactly this sequence,
    // including the leading 1.
    return CSettingsWriter().Int(1).Name(m_engine).Name(m_driveShaft).Name(m_gear).Text();
}

void CClutchSlipMathsPlugin::SetParams(const tstring& params)
{
    CSettingsReader reader(params);
    // Steps over the leading number so that the names line up; its value is not used.
    reader.Int(0);
    m_engine = reader.Name("Engine RPM");
    m_driveShaft = reader.Name("Drive Shaft Speed");
    m_gear = reader.Name("Gear");
}

bool CClutchSlipMathsPlugin::RunSettingsDialog(HWND parent, IEditMathContext* context)
{
    CClutchSlipPropPage page(this, context);
    return page.DoModal(parent) == IDOK;
}

// Turns a logged gear into an index of the ratios: 3.1 gives 2, and 0 gives -1, which the caller
// rejects. In the default rounding mode 2.5 becomes 1.5 and then 2, while 3.5 becomes 2.5 and then
// also 2.
int CClutchSlipMathsPlugin::GearIndex(float gear)
{
    // The current rounding mode rounds half-way values to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(gear) - 1.0));
}

bool CClutchSlipMathsPlugin::Calculate(const CMathEvalContext& context)
{
    ComputeInputShaftSpeed(context);
    ComputeClutchSlip(context);
    // A step that failed has already marked its output, so the call as a whole still succeeds.
    return true;
}

void CClutchSlipMathsPlugin::ComputeInputShaftSpeed(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kInputShaft);
    if (!output) return;
    float ratios[kGearCount];
    ReadGearRatios(output, ratios);
    bool anyRatio = false;
    // With no positive ratio no sample could be worked out, so this is reported before the inputs
    // are read.
    for (float ratio : ratios) anyRatio = anyRatio || ratio > 0.0f;
    if (!anyRatio) {
        FailOutput(context, output, Text(IDS_BUILTIN_NO_GEAR_RATIOS));
        return;
    }
    ComPtr<IFloatDataArray> shaft, gear, result;
    tstring error;
    if (!GetInputArray(context.GetRange(), m_driveShaft, "rpm", &shaft, error) ||
        !GetInputArray(context.GetRange(), m_gear, "", &gear, error)) {
        FailOutput(context, output, error);
        return;
    }
    if (!CreateFloatArray(shaft.Get(), &result)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return;
    }
    {
        // The inner scope ends both buffers before PutResult is given the array.
        FloatBuffer in(shaft.Get(), false);
        FloatBuffer out(result.Get(), true);
        const uint32_t count = std::min(in.count, out.count);
        for (uint32_t i = 0; i < count; ++i) {
            float g = 0.0f;
            // The result follows the drive shaft's samples; the gear may be logged at another rate
            // and is therefore looked up by time, not by index.
            if (!in.flags[i] || !gear->GetValueAtTime(result->GetSampleTime(i), g)) continue;
            const int index = GearIndex(g);
            // A gear outside the table or without a ratio leaves the sample as CreateFloatArray
            // made it instead of writing a speed.
            if (index < 0 || index >= kGearCount || ratios[index] <= 0.0f) continue;
            // With a ratio of 2.5, a drive shaft at 2000 rpm gives an input shaft at 5000 rpm.
            out.values[i] = ratios[index] * in.values[i];
            out.flags[i] = 1;
        }
    }
    PutResult(context, output, result.Get(), "rpm", Text(IDS_BUILTIN_OK));
}

void CClutchSlipMathsPlugin::ComputeClutchSlip(const CMathEvalContext& context)
{
    CChannel* output = FindOutput(context, kClutchSlip);
    if (!output) return;
    ComPtr<IFloatDataArray> engine, shaft, result;
    tstring error;
    if (!GetInputArray(context.GetRange(), m_engine, "rpm", &engine, error) ||
        !GetInputArray(context.GetRange(), CQualifiedName(kInputShaft), "rpm", &shaft, error)) {
        FailOutput(context, output, error);
        return;
    }
    if (!CreateFloatArray(engine.Get(), &result)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return;
    }
    {
        FloatBuffer in(engine.Get(), false);
        FloatBuffer out(result.Get(), true);
        const uint32_t count = std::min(in.count, out.count);
        for (uint32_t i = 0; i < count; ++i) {
            const float e = in.values[i];
            float s = 0.0f;
            // An engine speed of 0 or less is skipped because the slip divides by it.
            if (!in.flags[i] || e <= 0.0f || !shaft->GetValueAtTime(result->GetSampleTime(i), s)) continue;
            // An engine at 5200 rpm over a shaft at 5000 rpm gives 200 * 100 / 5200, about 3.8 %.
            // A shaft turning faster than the engine gives a negative slip.
            out.values[i] = (e - s) * 100.0f / e;
            out.flags[i] = 1;
        }
    }
    PutResult(context, output, result.Get(), "%", Text(IDS_BUILTIN_OK));
}
