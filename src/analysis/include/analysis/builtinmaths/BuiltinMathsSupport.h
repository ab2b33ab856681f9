#pragma once
// What the built-in maths plug-ins share: their settings text (comma
// separated fields, no escaping), the default descriptors of their outputs,
// and the way a calculation step reports on its output channel (array,
// status, then "OK..." or the error text).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "core/tstring.h"

class CChannel;
class CChannelProfile;
class CQuantityChannelFilter;
class CMathEvalContext;
class CMathItem;
class CRange;
class CVxlFloatEdit;
class IUnit;
struct IFloatDataArray;

namespace builtinmaths {

// One row of a plug-in's default output descriptors. Flag bit 0: the
// minimum is set; bit 1: the maximum is set; bit 2: an existing
// descriptor's minimum and maximum are removed.
struct OutputDescriptor {
    const char* name;
    const char* unit;
    int decimals;
    int flags;
    float minimum;
    float maximum;
};

// Writes (or resets) the rows into the descriptor block of the data block
// that holds the item's maths; rows whose unit the profile does not know are
// skipped.
void RegisterDescriptors(CMathItem* item, const OutputDescriptor* rows, size_t count);
// Removes and deletes the descriptors of those names.
void UnregisterDescriptors(CMathItem* item, const char* const* names, size_t count);

// The settings text as the plug-ins write it: fields joined by ",".
class CSettingsWriter {
public:
    CSettingsWriter& Int(int value);
    CSettingsWriter& Real(double value);
    CSettingsWriter& Name(const CQualifiedName& name);
    const tstring& Text() const { return m_text; }

private:
    void Field(const tstring& text);
    tstring m_text;
    bool m_first = true;
};

// Reads the fields in order; a missing or empty field gives the default.
class CSettingsReader {
public:
    explicit CSettingsReader(const tstring& text);
    // The next field; false (and nothing consumed) at the end.
    bool Next(tstring& field);
    // How many fields are left (a trailing empty field counts).
    size_t Remaining() const;
    bool Bool(bool fallback);
    int Int(int fallback);
    double Real(double fallback);
    // An empty field keeps the name given.
    CQualifiedName Name(const CQualifiedName& fallback);
    // A count and that many names: an empty count restores the defaults; the
    // count is bounded by the fields present and an empty entry keeps what
    // the resized list holds there.
    void NameList(std::vector<CQualifiedName>& names, const std::vector<CQualifiedName>& defaults);

private:
    tstring m_text;
    const wchar_t* m_cursor;
    bool m_done;
};

// "%g" with a two-digit exponent where two suffice ("1.5e+06").
tstring FormatReal(double value);

// The output channel of that name in the context's channel block, or none.
CChannel* FindOutput(const CMathEvalContext& context, const char* name);
// The profile's unit of that symbol, or none.
IUnit* FindProfileUnit(const CMathEvalContext& context, const char* symbol);
// Sets the unit (when known), puts the array on the output, status 0 and the
// text.
void PutResult(const CMathEvalContext& context, CChannel* output, IFloatDataArray* array, const char* unit,
               const tstring& text);
// No array, status -1 and the text.
void FailOutput(const CMathEvalContext& context, CChannel* output, const tstring& text);
// Puts the array on the output again, keeping its status and text.
void ReplaceResult(const CMathEvalContext& context, CChannel* output, IFloatDataArray* array);
// The text of a string-table entry, formatted with the inserts.
tstring Text(unsigned id);
tstring Text(unsigned id, const tstring& first);
tstring Text(unsigned id, const tstring& first, const tstring& second);
tstring NameText(const CQualifiedName& name);

// When the speed channel actually used displays in "mph" (any case), the
// speed output displays in "mph" and the distance outputs in "ft".
void FollowSpeedDisplayUnit(const CMathEvalContext& context, const CQualifiedName& speedChannel,
                            const char* speedOutput, const std::vector<const char*>& distanceOutputs);

// The speed channel (m/s) integrated over time into the distance output
// ("OK"); false, with the output failed, without that speed. Any attachment
// of the output is dropped first.
bool IntegrateSpeed(const CMathEvalContext& context, CChannel* output, const CQualifiedName& speedChannel);
// The first of the channels that reads in "m/s": 0 with the array and its
// name; the reading code and its text for a channel that cannot be
// converted; CDefaultMathsPlugin::kInputMissing when none has data.
int ReadFirstSpeed(CRange* range, const std::vector<CQualifiedName>& channels, IFloatDataArray** array,
                   CQualifiedName& chosen, tstring& error);

// A filter for the channels of the quantity of that unit; none when the
// profile does not know the unit.
std::unique_ptr<CQuantityChannelFilter> FilterForUnit(CChannelProfile* profile, const char* symbol);

// The edit's number, or the fallback while it holds none.
float ValueOr(CVxlFloatEdit* edit, float fallback);

// The default speed channel list of the corrected-speed plug-ins.
std::vector<CQualifiedName> DefaultSpeedChannels();

}  // namespace builtinmaths
