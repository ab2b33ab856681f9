/*
 * Derives damper velocities for six corners and axles from their position channels. A corner pairs
 * an output with a position channel and a flag saying whether it is in use; these are either set
 * by the user or chosen from the channels a log holds. The choice is made when channels are
 * created and again when they are calculated, so that both follow the same log. Each position is
 * scaled by its motion ratio, differentiated over time and stored in m/s, after which the display
 * unit is matched to that of the position.
 */
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"

#include "BuiltinMathsStrings.h"
#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "analysis/builtinmaths/FloatBuffer.h"
#include "analysis/builtinmaths/SuspensionPropPage.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/items/IEditMathContext.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "mathlang/functions/MathCallContext.h"
#include "platform/com/ComPtr.h"

using namespace builtinmaths;
using platform::ComPtr;

namespace {

// The corner index is shared by this table, the two name tables below and m_corners, so an entry
// moved in one must move in the others.
constexpr const char* kOutputs[] = {"Damper Vel FL", "Damper Vel FR",    "Damper Vel RL",
                                    "Damper Vel RR", "Damper Vel Front", "Damper Vel Rear"};
constexpr const char* kDamperNames[] = {"Damper Pos FL", "Damper Pos FR",    "Damper Pos RL",
                                        "Damper Pos RR", "Damper Pos Front", "Damper Pos Rear"};
constexpr const char* kSuspensionNames[] = {"Susp Pos FL", "Susp Pos FR",    "Susp Pos RL",
                                            "Susp Pos RR", "Susp Pos Front", "Susp Pos Rear"};

// Registering resets the outputs' display and drops their limits.
constexpr OutputDescriptor kDescriptors[] = {
    {kOutputs[0], "mm/s", 1, 4, 0.0f, 0.0f}, {kOutputs[1], "mm/s", 1, 4, 0.0f, 0.0f},
    {kOutputs[2], "mm/s", 1, 4, 0.0f, 0.0f}, {kOutputs[3], "mm/s", 1, 4, 0.0f, 0.0f},
    {kOutputs[4], "mm/s", 1, 4, 0.0f, 0.0f}, {kOutputs[5], "mm/s", 1, 4, 0.0f, 0.0f},
};
constexpr CBuiltinMathsPlugin::Traits kTraits{IDS_BUILTIN_SUSPENSION_NAME, IDS_BUILTIN_SUSPENSION_SUMMARY, kDescriptors,
                                              std::size(kDescriptors), kOutputs, std::size(kOutputs)};

// Two passes over the corners: the damper names, then for the corners still
// without a channel the suspension names.
template <class Finds>
void SelectBy(CSuspensionMathsPlugin::Corners& corners, Finds finds)
{
    // Flags from an earlier log are cleared first. A corner that finds no channel keeps its old
    // position name but stays disabled.
    for (auto& corner : corners) corner.enabled = false;
    for (const auto* names : {kDamperNames, kSuspensionNames}) {
        for (int i = 0; i < CSuspensionMathsPlugin::kCornerCount; ++i) {
            // A corner filled by the damper names is passed over in the second pass. If a log has
            // "Damper Pos FL", "Susp Pos FL" and "Susp Pos FR", then FL takes the damper channel,
            // FR the suspension channel, and the other four stay off.
            if (corners[i].enabled || !finds(CQualifiedName(names[i]))) continue;
            corners[i].position = CQualifiedName(names[i]);
            corners[i].enabled = true;
        }
    }
}

}  // namespace

CSuspensionMathsPlugin::CSuspensionMathsPlugin() : CBuiltinMathsPlugin(kProgId, kTraits)
{
    for (int i = 0; i < kCornerCount; ++i) m_corners[i].output = CQualifiedName(kOutputs[i]);
}

CSuspensionMathsPlugin::~CSuspensionMathsPlugin() = default;

// Lists the outputs of disabled corners too, unlike GetChannelNames, which gives those in use.
void CSuspensionMathsPlugin::GetOutputNames(std::vector<CQualifiedName>& names)
{
    names.clear();
    for (const Corner& corner : m_corners) names.push_back(corner.output);
}

void CSuspensionMathsPlugin::GetChannelNames(std::vector<CQualifiedName>& names)
{
    names.clear();
    for (const Corner& corner : m_corners)
        if (corner.enabled) names.push_back(corner.output);
}

// SetParams reads the fields back by position, so the two methods must change together. The
// corners are written only for a manual choice, since the automatic one is worked out again from
// the log.
tstring CSuspensionMathsPlugin::GetParams()
{
    CSettingsWriter writer;
    writer.Int(1).Int(m_autoSelect);
    if (!m_autoSelect)
        for (const Corner& corner : m_corners) writer.Int(corner.enabled).Name(corner.position);
    writer.Real(m_filterTime).Real(m_ratioFront).Real(m_ratioRear);
    return writer.Text();
}

void CSuspensionMathsPlugin::SetParams(const tstring& params)
{
    CSettingsReader reader(params);
    // The leading number is read to move past it; its value is not used.
    reader.Int(0);
    m_autoSelect = reader.Bool(true);
    if (!m_autoSelect) {
        for (Corner& corner : m_corners) {
            corner.enabled = reader.Bool(true);
            corner.position = reader.Name(CQualifiedName());
        }
    }
    // The filter time is held in microseconds, so the default of 80000 is 0.08 seconds.
    m_filterTime = reader.Real(80000.0);
    m_ratioFront = static_cast<float>(reader.Real(1.0));
    m_ratioRear = static_cast<float>(reader.Real(1.0));
}

// The page writes its values into this object when it is applied, so the result only has to say
// whether the user confirmed.
bool CSuspensionMathsPlugin::RunSettingsDialog(HWND parent, IEditMathContext* context)
{
    CVxlPagedDialog dialog;
    dialog.AddPage(new CSuspensionPropPage(this));
    dialog.SetLabel(LoadResourceString(IDS_BUILTIN_SUSPENSION_CAPTION).c_str());
    return dialog.DoModal(parent) == IDOK;
}

// Works on the caller's corners and leaves m_corners untouched, which lets the settings page
// preview a choice.
void CSuspensionMathsPlugin::AutoSelect(Corners& corners, CChannelProfile* profile) const
{
    if (!profile) {
        for (auto& corner : corners) corner.enabled = false;
        return;
    }
    SelectBy(corners, [profile](const CQualifiedName& name) { return profile->FindChannel(name) != nullptr; });
}

// With no block the lookup fails for each name, so all corners end up disabled.
void CSuspensionMathsPlugin::AutoSelect(Corners& corners, CChannelBlock* block)
{
    SelectBy(corners, [block](const CQualifiedName& name) {
        CChannel* channel = nullptr;
        return block && block->FindChannel(name, &channel) && channel;
    });
}

void CSuspensionMathsPlugin::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    CDataLayer* layer = channels ? channels->GetLayer() : nullptr;
    // The corners are settled before the base class makes the channels, because GetChannelNames
    // answers from their enabled flags.
    if (m_autoSelect) AutoSelect(m_corners, layer ? layer->GetLoggedChannelBlock() : nullptr);
    CDefaultMathsPlugin::CreateChannels(descriptors, channels);
}

bool CSuspensionMathsPlugin::Calculate(const CMathEvalContext& context)
{
    // The log being calculated decides which positions exist, as when its
    // channels were made (the active log may be another one).
    CRange* range = context.GetRange();
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    if (m_autoSelect) AutoSelect(m_corners, layer ? layer->GetLoggedChannelBlock() : nullptr);
    for (int corner = 0; corner < kCornerCount; ++corner) {
        ComputeVelocity(context, corner);
        ShowInPositionUnit(context, corner);
    }
    // A corner that fails reports the failure on its own output, so the others are still
    // calculated and the call succeeds.
    return true;
}

// A corner without an output channel is skipped. Otherwise the position is fetched in metres,
// multiplied by the motion ratio, and differentiated with the filter time; a ratio of 0.5 turns a
// position of 0.040 m into 0.020 m of damper travel. Input or allocation failures are recorded on
// the output.
void CSuspensionMathsPlugin::ComputeVelocity(const CMathEvalContext& context, int corner)
{
    CChannel* output = FindOutput(context, m_corners[corner].output.GetNameA());
    if (!output) return;
    ComPtr<IFloatDataArray> position, damper, velocity;
    tstring error;
    if (!GetInputArray(context.GetRange(), m_corners[corner].position, "m", &position, error)) {
        FailOutput(context, output, error);
        return;
    }
    if (!CreateFloatArray(position.Get(), &damper) || !CreateFloatArray(position.Get(), &velocity)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return;
    }
    {
        // The scope ends both buffers before the damper array is passed on to be differentiated.
        const float ratio = RatioOf(corner);
        FloatBuffer in(position.Get(), false);
        FloatBuffer out(damper.Get(), true);
        const uint32_t count = std::min(in.count, out.count);
        for (uint32_t i = 0; i < count; ++i) {
            // Samples without a valid flag are left out, so neither a value nor a flag is written
            // for them.
            if (!in.flags[i]) continue;
            out.values[i] = ratio * in.values[i];
            out.flags[i] = 1;
        }
    }
    // The stored microseconds become seconds here: 80000 gives 0.08.
    DerivativeOverTime(damper.Get(), velocity.Get(), static_cast<float>(m_filterTime / 1000000.0));
    PutResult(context, output, velocity.Get(), "m/s", Text(IDS_BUILTIN_OK));
}

// Changes only how the output is displayed; the values stay in m/s. A velocity of 0.0254 m/s reads
// as 25.4 mm/s, or as 1.00 in/s if the position channel is shown in inches. A position that is
// missing or shown in any other unit gives mm/s.
void CSuspensionMathsPlugin::ShowInPositionUnit(const CMathEvalContext& context, int corner)
{
    CChannel* output = FindOutput(context, m_corners[corner].output.GetNameA());
    CChannelDescriptor* descriptor = output ? output->GetDescriptor() : nullptr;
    if (!descriptor) return;
    CRange* range = context.GetRange();
    CChannel* position = range ? range->FindChannel(NameText(m_corners[corner].position)) : nullptr;
    CChannelDescriptor* positionDescriptor = position ? position->GetDescriptor() : nullptr;
    const bool inches = positionDescriptor && IsSameName(positionDescriptor->GetDisplayUnitName(), "in");
    descriptor->ModifyFlags(1, 0);
    descriptor->SetDisplayUnitName(inches ? "in/s" : "mm/s");
    descriptor->SetDisplayDPS(inches ? 2 : 1);
    descriptor->ModifyFlags(0, 1);
    descriptor->GetUnit();
}
