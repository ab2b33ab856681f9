/*
 * Gives the built-in maths plugins their common steps: registering output descriptors, writing and
 * parsing comma-separated settings, reading speed inputs and publishing results. A computation
 * ends in PutResult, which stores an array with status 0, or in FailOutput, which clears the array
 * and sets status -1 with an error text. Settings fields carry no names, so a reader must ask for
 * them in the order the writer added them. Lookups return null when a link on the way to the
 * object is absent, and the caller tests for that.
 */
#include "analysis/builtinmaths/BuiltinMathsSupport.h"

#include <cwchar>

#include "BuiltinMathsStrings.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/filters/WindowKernels.h"
#include "mathlang/items/MathItem.h"
#include "mathlang/items/MathPlugin.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/VxlFloatEdit.h"

namespace builtinmaths {

namespace {

CChannelDescriptorBlock* DescriptorsOf(CMathItem* item)
{
    CDataBlock* block = item ? item->GetDataBlock() : nullptr;
    return block ? block->GetDescriptorBlock() : nullptr;
}

IQuantityMgr* UnitsOf(CMathItem* item)
{
    CDataBlock* block = item ? item->GetDataBlock() : nullptr;
    CChannelProfile* profile = block ? block->GetProfile() : nullptr;
    return profile ? profile->GetQuantityMgr() : nullptr;
}

// Changes made inside the group go to the descriptor itself, not to the
// profile's overrides.
class DescriptorUpdate {
public:
    // The destructor takes the flag back on every way out of the scope. The pointer is used
    // unchecked, so callers rule out null first.
    explicit DescriptorUpdate(CChannelDescriptor* descriptor) : m_descriptor(descriptor) { m_descriptor->ModifyFlags(1, 0); }
    ~DescriptorUpdate() { m_descriptor->ModifyFlags(0, 1); }
    DescriptorUpdate(const DescriptorUpdate&) = delete;
    DescriptorUpdate& operator=(const DescriptorUpdate&) = delete;

private:
    CChannelDescriptor* m_descriptor;
};

}  // namespace

// Rows whose unit the profile does not know are skipped, and a descriptor already present under
// the name is reused. In flags, 1 applies the minimum, 2 the maximum, and 4 first drops both
// limits of a reused descriptor: with 5, an old maximum disappears and only the row's minimum is
// set.
void RegisterDescriptors(CMathItem* item, const OutputDescriptor* rows, size_t count)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(item);
    IQuantityMgr* units = UnitsOf(item);
    if (!descriptors || !units) return;
    for (size_t row = 0; row < count; ++row) {
        if (!units->FindUnit(rows[row].unit)) continue;
        const CQualifiedName name(rows[row].name);
        CChannelDescriptor* descriptor = nullptr;
        if (!descriptors->FindDescriptor(name, &descriptor) || !descriptor) {
            descriptor = AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor,
                                  std::make_unique<CNumericChannelDescriptor>(name));
            if (!descriptor) continue;
        } else if (rows[row].flags & 4) {
            descriptor->RemoveProperty("DisplayMin");
            descriptor->RemoveProperty("DisplayMax");
        }
        DescriptorUpdate update(descriptor);
        descriptor->SetDisplayUnitName(rows[row].unit);
        descriptor->SetDisplayDPS(rows[row].decimals);
        if (rows[row].flags & 1) descriptor->SetDisplayMin(rows[row].minimum);
        if (rows[row].flags & 2) descriptor->SetDisplayMax(rows[row].maximum);
        descriptor->SetDisplayColorIndex(DefaultColorIndexForName(static_cast<int>(row), FromUtf8(rows[row].name)));
    }
}

void UnregisterDescriptors(CMathItem* item, const char* const* names, size_t count)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(item);
    if (!descriptors) return;
    for (size_t row = 0; row < count; ++row) {
        CChannelDescriptor* descriptor = nullptr;
        if (descriptors->FindDescriptor(CQualifiedName(names[row]), &descriptor) && descriptor)
            descriptors->RemoveDescriptor(descriptor);
    }
}

// Settings text

void CSettingsWriter::Field(const tstring& text)
{
    // The comma goes before each field except the first. Text is not escaped, so a field must not
    // contain a comma itself, or the reader would see two.
    if (!m_first) m_text += L',';
    m_first = false;
    m_text += text;
}

CSettingsWriter& CSettingsWriter::Int(int value)
{
    Field(FormatString(L"%d", value));
    return *this;
}

CSettingsWriter& CSettingsWriter::Real(double value)
{
    Field(FormatReal(value));
    return *this;
}

CSettingsWriter& CSettingsWriter::Name(const CQualifiedName& name)
{
    Field(NameText(name));
    return *this;
}

// m_cursor points into m_text, so m_text has to be declared first in the class and stay unchanged
// while reading.
CSettingsReader::CSettingsReader(const tstring& text) : m_text(text), m_cursor(m_text.c_str()), m_done(false) {}

// An empty field still counts as a field: "5," gives "5", then an empty one, then false. m_done is
// what tells that last empty field from the end of the text, since the cursor stands at the
// terminator in both cases.
bool CSettingsReader::Next(tstring& field)
{
    field.clear();
    if (m_done) return false;
    const wchar_t* comma = wcschr(m_cursor, L',');
    if (!comma) {
        field = m_cursor;
        m_cursor += field.size();
        m_done = true;
        return true;
    }
    field.assign(m_cursor, static_cast<size_t>(comma - m_cursor));
    m_cursor = comma + 1;
    return true;
}

size_t CSettingsReader::Remaining() const
{
    if (m_done) return 0;
    size_t fields = 1;
    for (const wchar_t* c = m_cursor; *c; ++c)
        if (*c == L',') ++fields;
    return fields;
}

bool CSettingsReader::Bool(bool fallback)
{
    tstring field;
    if (!Next(field) || field.empty()) return fallback;
    // Text that is not a number converts to 0 and reads as false; the fallback covers only a
    // missing or empty field.
    return wcstol(field.c_str(), nullptr, 10) != 0;
}

int CSettingsReader::Int(int fallback)
{
    tstring field;
    if (!Next(field) || field.empty()) return fallback;
    return static_cast<int>(wcstol(field.c_str(), nullptr, 10));
}

double CSettingsReader::Real(double fallback)
{
    tstring field;
    if (!Next(field) || field.empty()) return fallback;
    return wcstod(field.c_str(), nullptr);
}

CQualifiedName CSettingsReader::Name(const CQualifiedName& fallback)
{
    tstring field;
    if (!Next(field) || field.empty()) return fallback;
    CQualifiedName name;
    name.SetW(field);
    return name;
}

void CSettingsReader::NameList(std::vector<CQualifiedName>& names, const std::vector<CQualifiedName>& defaults)
{
    tstring field;
    // A count of 0 gives an empty list; the defaults apply only when the count itself is missing
    // or empty.
    if (!Next(field) || field.empty()) {
        names = defaults;
        return;
    }
    long count = wcstol(field.c_str(), nullptr, 10);
    // A damaged count never reaches past the fields the text holds.
    if (count < 0) count = 0;
    // Negative counts are already 0 here; converted to size_t, -1 would be huge and would be cut
    // to Remaining() instead of to none. For 5,A,B the count drops to 2.
    if (static_cast<size_t>(count) > Remaining()) count = static_cast<long>(Remaining());
    names.resize(static_cast<size_t>(count));
    // The entry is its own fallback, so an empty field keeps what the vector held there before the
    // call, or a default name in a new entry.
    for (CQualifiedName& name : names) name = Name(name);
}

tstring FormatReal(double value)
{
    tstring text = FormatString(L"%g", value);
    // The C library writes three exponent digits; the settings keep two.
    const size_t e = text.find_first_of(L"eE");
    // In 1e-007 the e is at 1 and the size is 6, so the first exponent digit is removed, giving
    // 1e-07. 1e+100 keeps its digits because the first is not 0, and 1e-07 is too short to match.
    if (e != tstring::npos && text.size() == e + 5 && text[e + 2] == L'0') text.erase(e + 2, 1);
    return text;
}

// Outputs

CChannel* FindOutput(const CMathEvalContext& context, const char* name)
{
    CChannelBlock* block = GetEvalChannelBlock(context);
    CChannel* channel = nullptr;
    if (!block || !block->FindChannel(CQualifiedName(name), &channel)) return nullptr;
    return channel;
}

IUnit* FindProfileUnit(const CMathEvalContext& context, const char* symbol)
{
    CChannelProfile* profile = GetEvalChannelProfile(context);
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    return units ? units->FindUnit(symbol) : nullptr;
}

// A null or unknown unit leaves the array's own unit as it is. The array must not be null when the
// unit is found, because SetUnit is called on it unchecked.
void PutResult(const CMathEvalContext& context, CChannel* output, IFloatDataArray* array, const char* unit,
               const tstring& text)
{
    if (!output) return;
    if (IUnit* found = unit ? FindProfileUnit(context, unit) : nullptr) array->SetUnit(found);
    output->SetDataArray(context.GetRange(), array);
    output->SetStatus(0);
    output->SetStatusText(text);
}

void FailOutput(const CMathEvalContext& context, CChannel* output, const tstring& text)
{
    if (!output) return;
    output->SetDataArray(context.GetRange(), nullptr);
    output->SetStatus(-1);
    output->SetStatusText(text);
}

void ReplaceResult(const CMathEvalContext& context, CChannel* output, IFloatDataArray* array)
{
    if (!output) return;
    // Status and text are read before the array is set and written back afterwards, so the new
    // array keeps the earlier outcome whatever SetDataArray does to them.
    const int status = output->GetStatus();
    const tstring text = output->GetStatusText();
    output->SetDataArray(context.GetRange(), array);
    output->SetStatus(status);
    output->SetStatusText(text);
}

tstring Text(unsigned id)
{
    return LoadResourceString(id);
}

tstring Text(unsigned id, const tstring& first)
{
    // The resource string is itself the format, so its placeholders must match the arguments: one
    // wide string here, two in the overload below.
    return FormatString(LoadResourceString(id).c_str(), first.c_str());
}

tstring Text(unsigned id, const tstring& first, const tstring& second)
{
    return FormatString(LoadResourceString(id).c_str(), first.c_str(), second.c_str());
}

tstring NameText(const CQualifiedName& name)
{
    tstring text;
    name.GetName(text);
    return text;
}

// Acts only when the input speed channel is displayed in mph; for other units the outputs keep
// their display units. Only descriptors change, not the samples.
void FollowSpeedDisplayUnit(const CMathEvalContext& context, const CQualifiedName& speedChannel,
                            const char* speedOutput, const std::vector<const char*>& distanceOutputs)
{
    CRange* range = context.GetRange();
    CChannel* speed = range ? range->FindChannel(NameText(speedChannel)) : nullptr;
    CChannelDescriptor* descriptor = speed ? speed->GetDescriptor() : nullptr;
    if (!descriptor || !IsSameName(descriptor->GetDisplayUnitName(), "mph")) return;
    auto show = [&](const char* name, const char* unit) {
        CChannel* output = FindOutput(context, name);
        CChannelDescriptor* target = output ? output->GetDescriptor() : nullptr;
        if (!target) return;
        DescriptorUpdate update(target);
        target->SetDisplayUnitName(unit);
    };
    show(speedOutput, "mph");
    for (const char* name : distanceOutputs) show(name, "ft");
}

// The output must not be null. Its old attachment is dropped first, so a failed run does not keep
// it. Speed is read in m/s so that the integral can be labelled m, and a failure leaves its text
// on the output.
bool IntegrateSpeed(const CMathEvalContext& context, CChannel* output, const CQualifiedName& speedChannel)
{
    output->SetAttachment(nullptr);
    platform::ComPtr<IFloatDataArray> speed;
    platform::ComPtr<IFloatDataArray> distance;
    tstring error;
    if (CDefaultMathsPlugin::ReadInputArray(context.GetRange(), speedChannel, "m/s", &speed, error) != 0) {
        FailOutput(context, output, error);
        return false;
    }
    if (!CDefaultMathsPlugin::CreateFloatArray(speed.Get(), &distance)) {
        FailOutput(context, output, Text(IDS_BUILTIN_UNKNOWN_ERROR));
        return false;
    }
    IntegrateOverTime(speed.Get(), distance.Get());
    PutResult(context, output, distance.Get(), "m", Text(IDS_BUILTIN_OK));
    return true;
}

// Takes the first channel that is not missing. One that exists but cannot be read ends the search
// with its own code and does not fall through to the next name. chosen is set only on success, and
// an empty list returns kInputMissing.
int ReadFirstSpeed(CRange* range, const std::vector<CQualifiedName>& channels, IFloatDataArray** array,
                   CQualifiedName& chosen, tstring& error)
{
    for (const CQualifiedName& name : channels) {
        const int code = CDefaultMathsPlugin::ReadInputArray(range, name, "m/s", array, error);
        if (code == 0) chosen = name;
        if (code != CDefaultMathsPlugin::kInputMissing) return code;
    }
    return CDefaultMathsPlugin::kInputMissing;
}

std::unique_ptr<CQuantityChannelFilter> FilterForUnit(CChannelProfile* profile, const char* symbol)
{
    IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
    IUnit* unit = units ? units->FindUnit(symbol) : nullptr;
    return unit && unit->GetQuantity() ? std::make_unique<CQuantityChannelFilter>(unit->GetQuantity()) : nullptr;
}

float ValueOr(CVxlFloatEdit* edit, float fallback)
{
    if (!edit) return fallback;
    try {
        return edit->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return fallback;
    }
}

std::vector<CQualifiedName> DefaultSpeedChannels()
{
    // ReadFirstSpeed tries names from the front, so for it this order is the order of preference.
    return {"Ground Speed",  "Wheel Speed FL", "Wheel Speed FR",   "Wheel Speed Front",
            "Wheel Speed",   "Wheel Speed RL", "Wheel Speed RR",   "Wheel Speed Rear",
            "Drive Speed",   "Dig In 1 Speed", "Dig In 2 Speed"};
}

}  // namespace builtinmaths
