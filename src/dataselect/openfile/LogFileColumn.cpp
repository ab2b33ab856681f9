/*
 * Defines the columns of the log list and the container that owns them. A column's id is its index
 * in the defaults table, and it also ties the column to a detail of the log and to its type flags.
 * CLogFileColumns holds the columns through unique pointers, so sorting rearranges the pointers
 * while the addresses given out by Find remain valid. Clearing or replacing the content ends those
 * addresses.
 */
#include "dataselect/openfile/LogFileColumn.h"

#include <algorithm>

namespace {

struct DefaultColumn {
    const wchar_t* label;    // also string kCommandBase + id
    const wchar_t* detail;
    int order;
    unsigned flags;
};

// Rows are found by id, so their sequence must not change. The detail text names the channel
// looked up in a log and can differ from the label: id 9 is labelled "Fastest Lap" but reads
// "Fastest Time". The negative orders sort Time, at -2, and Date, at -1, ahead of the rest.
constexpr DefaultColumn kDefaults[CLogFileColumn::kCount] = {
    {L"Event", L"Event", 0, 0x0B},
    {L"Venue", L"Venue", 1, 0x0B},
    {L"Driver", L"Driver", 2, 0x0B},
    {L"Vehicle Id", L"Vehicle Id", 3, 0x0B},
    {L"Vehicle Desc", L"Vehicle Desc", 4, 0x0B},
    {L"Session", L"Session", 5, 0x0B},
    {L"Date and Time", L"Log Time And Date", 6, 0x2D},
    {L"Date", L"Log Date", -1, 0x02},
    {L"Time", L"Log Time", -2, 0x02},
    {L"Fastest Lap", L"Fastest Time", 7, 0x0B},
    {L"Fastest Lap No", L"Fastest Lap", 8, 0x1B},
    {L"Total Laps", L"Total Laps", 9, 0x1B},
    {L"Engine", L"Engine Id", 10, 0x0B},
    {L"Comment", L"Short Comment", 11, 0x0B},
    {L"File Name", L"File Name", 12, 0x0B},
    {L"File Size", L"File Size", 13, 0x0B},
    {L"Device", L"Device Type", 14, 0x0B},
    {L"Serial No", L"Device Serial", 15, 0x1B},
    {L"Version", L"Device Version", 16, 0x0B},
    {L"Logging", L"Device Options", 17, 0x0B},
};

constexpr int kDefaultWidth = 80;

bool IsId(int id) { return id >= 0 && id < CLogFileColumn::kCount; }

} // namespace

CLogFileColumn::CLogFileColumn(int id, int order, const tstring& name, int width, unsigned flags)
    : m_id(id), m_order(order), m_name(name), m_flags(flags), m_width(width)
{
}

CLogFileColumn::CLogFileColumn(const CLogFileColumn& other)
    : m_id(other.m_id), m_order(other.m_order), m_name(other.m_name), m_flags(other.m_flags),
      m_width(other.m_width), m_command(other.m_command)
{
}

// Derives the type bits from the id alone. The plain numbers are ids 10, 11 and 17: fastest lap
// number, total laps and serial number.
unsigned CLogFileColumn::GetTypeFlags(int id)
{
    switch (id) {
    case kDateAndTime:
        return kDateTime;
    case 10:
    case 11:
    case 17:
        return kNumeric;
    default:
        return 0;
    }
}

const wchar_t* CLogFileColumn::GetDetailName(int id)
{
    return IsId(id) ? kDefaults[id].detail : L"";
}

// The clones are built aside and swapped in last, so an exception while copying leaves the old
// columns intact, and copying a container onto itself works.
void CLogFileColumns::CopyFrom(const CLogFileColumns& other)
{
    std::vector<std::unique_ptr<CLogFileColumn>> copies;
    copies.reserve(other.m_columns.size());
    for (const auto& column : other.m_columns) copies.emplace_back(column->Clone());
    m_columns.swap(copies);
}

CLogFileColumn* CLogFileColumns::Find(int id) const
{
    for (const auto& column : m_columns)
        if (column->GetId() == id) return column.get();
    return nullptr;
}

CLogFileColumn* CLogFileColumns::FindSorted() const
{
    for (const auto& column : m_columns)
        if (column->GetSort() != 0) return column.get();
    return nullptr;
}

// The sort is stable, so columns with equal orders keep their present sequence.
void CLogFileColumns::SortByOrder()
{
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const auto& a, const auto& b) { return a->GetOrder() < b->GetOrder(); });
}

void CLogFileColumns::SortById()
{
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const auto& a, const auto& b) { return a->GetId() < b->GetId(); });
}

void CLogFileColumns::SortByName()
{
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const auto& a, const auto& b) { return a->GetName().compare(b->GetName()) < 0; });
}

void CLogFileColumns::CreateDefault()
{
    m_columns.clear();
    for (int id = 0; id < CLogFileColumn::kCount; ++id) {
        const DefaultColumn& entry = kDefaults[id];
        tstring name = LoadResourceString(CLogFileColumn::kCommandBase + id);
        // The resource string comes first; the table's label serves when the resource has none.
        if (name.empty()) name = entry.label;
        auto* column = new CLogFileColumn(id, entry.order, name, kDefaultWidth,
                                          entry.flags | CLogFileColumn::GetTypeFlags(id));
        // A fresh set is sorted by date and time, ascending.
        if (id == CLogFileColumn::kDateAndTime) column->SetSort(1);
        m_columns.emplace_back(column);
    }
}

// Adds the columns whose ids are absent, for example after a state file that lists only some of
// them. Existing columns keep their settings, and new ones come in hidden at the end.
void CLogFileColumns::CompleteWithDefaults()
{
    CLogFileColumns defaults;
    defaults.CreateDefault();
    int order = 0;
    // Finds the first order above all present ones: orders 0, 3 and 5 give 6, so added columns get
    // 6, 7 and so on. An empty container starts at 0.
    for (const auto& column : m_columns) order = std::max(order, column->GetOrder() + 1);
    for (const auto& column : defaults) {
        if (Find(column->GetId())) continue;
        std::unique_ptr<CLogFileColumn> added = column->Clone();
        // The fixed column is never hidden, so it comes back shown.
        if (!added->IsFixed()) added->SetVisible(false);
        added->SetOrder(order++);
        m_columns.push_back(std::move(added));
    }
}
