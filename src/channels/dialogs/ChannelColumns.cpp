/*
 * Supplies the columns of the channel list: each one turns a channel into cell text, says whether
 * the value behind the cell is overridden, and orders two cells. Most columns read the channel's
 * descriptor, and GetText returns false when the item they need is absent. A single table, held in
 * a library singleton, owns the column objects and hands out plain pointers to them. Scale limits
 * are stored in SI and converted to the channel's unit before they become text, so the columns
 * compare what is shown, not what is stored.
 */
#include "channels/dialogs/ChannelColumns.h"

#include <cwchar>
#include <memory>

#include "../res/ChannelStrings.h"
#include "channels/text/FloatText.h"
#include "channels/text/IntText.h"
#include "core/ValueText.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "platform/LibrarySingleton.h"

namespace {

using CColumn = CChannelDialog::CColumn;

// Valid modes run from 0 to 3; the strings from IDS_INTERPOLATION_CLOSEST onwards must be
// consecutive and in the same order.
constexpr int kInterpolationModes = 4;

// Keeps two parallel vectors: m_columns owns the objects, m_view exposes them without giving
// ownership away.
class CColumnTable {
public:
    // The order of these calls is the order of the vector that Columns() returns. Each column
    // loads its title while it is being constructed, so the string resources must be available
    // when the table is first built.
    CColumnTable()
    {
        Add<CChannelDialog::CPropColumn>(IDS_COLUMN_NAME, kPropDisplayName, CColumn::kString);
        // The colour kind has no case in CPropColumn::GetText, so this column yields no text.
        Add<CChannelDialog::CPropColumn>(IDS_COLUMN_COLOUR, kPropDisplayColorIndex, CColumn::kColour);
        Add<CChannelDialog::CQtyColumn>();
        Add<CChannelDialog::CUnitColumn>();
        Add<CChannelDialog::CScalePropColumn>(IDS_COLUMN_MIN, kPropDisplayMin);
        Add<CChannelDialog::CScalePropColumn>(IDS_COLUMN_MAX, kPropDisplayMax);
        Add<CChannelDialog::CPropColumn>(IDS_COLUMN_DPS, kPropDisplayDPS, CColumn::kInteger);
        Add<CChannelDialog::CEnumPropColumn>(IDS_COLUMN_UP_SAMPLING, kPropInterpolationMode, IDS_INTERPOLATION_CLOSEST,
                                             kInterpolationModes);
        Add<CChannelDialog::CSampleRateColumn>();
        Add<CChannelDialog::CSampleCountColumn>();
        Add<CChannelDialog::CDataTypeColumn>();
    }
    const std::vector<CColumn*>& Columns() const { return m_view; }

private:
    template <class T, class... Args>
    void Add(Args... args)
    {
        // Growth of the vector moves the unique_ptrs, not the columns, so the raw pointers already
        // put in m_view stay valid.
        m_columns.push_back(std::make_unique<T>(args...));
        m_view.push_back(m_columns.back().get());
    }

    std::vector<std::unique_ptr<CColumn>> m_columns;
    std::vector<CColumn*> m_view;
};

// constinit rules out dynamic initialisation of this object, so its use does not depend on the
// order in which static objects are set up.
constinit platform::LibrarySingleton<CColumnTable> g_columns;

// An empty cell (or one that is no number) counts as 0.
double NumberOrZero(const tstring& text)
{
    double value = 0.0;
    // The explicit 0.0 keeps out whatever a failed parse may have left in value.
    return ParseDoubleText(text.c_str(), value) ? value : 0.0;
}

} // namespace

CColumn::CColumn(unsigned titleId, char kind) : m_title(LoadResourceString(titleId)), m_kind(kind) {}

// Swapping the arguments reverses the order while equal texts still give 0. The comparison goes by
// character code and so is case-sensitive: "Zinc" comes before "air".
int CColumn::Compare(const tstring& first, const tstring& second, int format) const
{
    return format == kSortFormat ? std::wcscmp(first.c_str(), second.c_str()) : std::wcscmp(second.c_str(), first.c_str());
}

CChannelDialog::CPropColumn::CPropColumn(unsigned titleId, const char* key, char kind) : CColumn(titleId, kind), m_key(key) {}

// The kind given to the constructor decides which typed getter is asked for m_key. False means
// there is nothing to show: no descriptor, no such property, or a kind without a text form here.
bool CChannelDialog::CPropColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    if (!descriptor) return false;
    switch (GetKind()) {
    case kFloat: {
        float value = 0.0f;
        if (!descriptor->GetFloatProperty(m_key, value)) return false;
        text = CFloatText(value).Format(descriptor->GetDisplayDPS());
        return true;
    }
    case kInteger: {
        int value = 0;
        if (!descriptor->GetIntProperty(m_key, value)) return false;
        text = CIntText(value).Format();
        return true;
    }
    case kString:
        return descriptor->GetStringProperty(m_key, text);
    default:
        return false;
    }
}

bool CChannelDialog::CPropColumn::IsOverridden(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    return descriptor && descriptor->HasOverride(m_key);
}

CChannelDialog::CScalePropColumn::CScalePropColumn(unsigned titleId, const char* key) : CPropColumn(titleId, key, kFloat) {}

// Unlike the plain float case, this needs a unit: without one the cell gets no text even if the
// limit is set.
bool CChannelDialog::CScalePropColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    IUnit* unit = descriptor ? descriptor->GetUnit() : nullptr;
    float value = 0.0f;
    // A non-null unit implies a non-null descriptor, so the second test can use it without a check
    // of its own.
    if (!unit || !descriptor->GetFloatProperty(GetKey(), value)) return false;
    text = CFloatText(unit->FromSI(value)).Format(descriptor->GetDisplayDPS());
    return true;
}

// Works on the numbers in the formatted texts, since as text "10" would come before "9". Cells
// that differ only beyond the shown decimals compare as equal.
int CChannelDialog::CScalePropColumn::Compare(const tstring& first, const tstring& second, int format) const
{
    const double a = NumberOrZero(first);
    const double b = NumberOrZero(second);
    if (a == b) return 0;
    const bool firstBefore = format == kSortFormat ? a > b : a < b;
    return firstBefore ? -1 : 1;
}

CChannelDialog::CEnumPropColumn::CEnumPropColumn(unsigned titleId, const char* key, unsigned baseId, int count)
    : CPropColumn(titleId, key, kEnumeration), m_baseId(baseId), m_count(count)
{
}

bool CChannelDialog::CEnumPropColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    int value = 0;
    // A value outside the known modes names none of them.
    if (!descriptor || !descriptor->GetIntProperty(GetKey(), value) || value < 0 || value >= m_count) return false;
    // With a count of 4, value 3 loads the string at m_baseId + 3, while 4 has already been turned
    // away above.
    text = LoadResourceString(m_baseId + static_cast<unsigned>(value));
    return true;
}

CChannelDialog::CQtyColumn::CQtyColumn() : CColumn(IDS_COLUMN_QUANTITY, kString) {}

bool CChannelDialog::CQtyColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    IQuantity* quantity = descriptor ? descriptor->GetQuantity() : nullptr;
    if (!quantity) return false;
    text = quantity->GetName();
    return true;
}

CChannelDialog::CUnitColumn::CUnitColumn() : CColumn(IDS_COLUMN_UNIT, kString) {}

bool CChannelDialog::CUnitColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    IUnit* unit = descriptor ? descriptor->GetUnit() : nullptr;
    if (!unit) return false;
    text = unit->GetDisplay();
    return true;
}

// This column is not a CPropColumn and has no key of its own, so it names the unit property
// directly.
bool CChannelDialog::CUnitColumn::IsOverridden(CChannel* channel)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    return descriptor && descriptor->HasOverride(kPropDisplayUnit);
}

CChannelDialog::CSampleRateColumn::CSampleRateColumn() : CColumn(IDS_COLUMN_SAMPLE_RATE, kString) {}

// The rate comes from the channel itself, so this cell has text even when there is no descriptor.
bool CChannelDialog::CSampleRateColumn::GetText(CChannel* channel, tstring& text)
{
    text = CFloatText(static_cast<float>(channel->GetRate())).Format(3);
    return true;
}

CChannelDialog::CSampleCountColumn::CSampleCountColumn() : CColumn(IDS_COLUMN_SAMPLE_COUNT, kString) {}

// The count is known only through the data array, so a channel that is not valid is turned away
// before the array is requested.
bool CChannelDialog::CSampleCountColumn::GetText(CChannel* channel, tstring& text)
{
    if (channel->GetStatus() != kChannelValid) return false;
    IDataArray* array = nullptr;
    if (channel->GetDataArray(nullptr, &array) != 0 || !array) return false;
    text = CIntText(static_cast<int>(array->GetCount())).Format();
    // GetDataArray hands over a reference that must be given back; the count is therefore read
    // before this call.
    array->Release();
    return true;
}

CChannelDialog::CDataTypeColumn::CDataTypeColumn() : CColumn(IDS_COLUMN_TYPE, kString) {}

bool CChannelDialog::CDataTypeColumn::GetText(CChannel* channel, tstring& text)
{
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    IDataType* type = descriptor ? descriptor->GetDataType() : nullptr;
    if (!type) return false;
    text = type->GetDisplayName();
    return true;
}

namespace channel_columns {
// The vector and its columns belong to g_columns; callers must not delete them.
const std::vector<CColumn*>& GetColumnTable()
{
    return g_columns.Get().Columns();
}
} // namespace channel_columns

namespace channels_detail {
// Pointers obtained from GetColumnTable must no longer be used once this has run.
void FreeColumnTable()
{
    g_columns.Destroy();
}
} // namespace channels_detail
