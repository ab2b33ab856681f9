#pragma once
// One detail column of the open-log-file dialog: which of the twenty details
// of a log file it shows, where, how wide and how it is sorted. Column lists
// are vectors of owned pointers; CLogFileColumns holds one.

#include <memory>
#include <vector>

#include "core/tstring.h"

class CVxlAction;

class CLogFileColumn {
public:
    static constexpr int kCount = 20;

    // Flags.
    static constexpr unsigned kChoosable = 0x01;
    static constexpr unsigned kDetailsRow = 0x02;
    static constexpr unsigned kFixed = 0x04;
    static constexpr unsigned kVisible = 0x08;
    static constexpr unsigned kNumeric = 0x10;
    static constexpr unsigned kDateTime = 0x20;
    static constexpr unsigned kTypeFlags = kNumeric | kDateTime;

    // Ids with a meaning of their own.
    static constexpr int kVenue = 1;
    static constexpr int kDriver = 2;
    static constexpr int kVehicleId = 3;
    static constexpr int kDateAndTime = 6;
    static constexpr int kDate = 7;
    static constexpr int kTime = 8;

    // The first id of the columns' show/hide commands and of their labels.
    static constexpr int kCommandBase = 14060;

    CLogFileColumn(int id, int order, const tstring& name, int width, unsigned flags);
    // Carries id, order, name, flags, width and command; not the sort nor the
    // header index (the header gives those back when the lists rebuild).
    CLogFileColumn(const CLogFileColumn& other);
    CLogFileColumn& operator=(const CLogFileColumn&) = delete;
    std::unique_ptr<CLogFileColumn> Clone() const { return std::make_unique<CLogFileColumn>(*this); }

    int GetId() const { return m_id; }
    int GetOrder() const { return m_order; }
    void SetOrder(int order) { m_order = order; }
    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetSort() const { return m_sort; }
    void SetSort(int sort) { m_sort = sort; }
    int GetHeaderIndex() const { return m_headerIndex; }
    void SetHeaderIndex(int index) { m_headerIndex = index; }
    CVxlAction* GetCommand() const { return m_command; }
    void SetCommand(CVxlAction* command) { m_command = command; }

    bool IsChoosable() const { return (m_flags & kChoosable) != 0; }
    bool IsDetailsRow() const { return (m_flags & kDetailsRow) != 0; }
    bool IsFixed() const { return (m_flags & kFixed) != 0; }
    bool IsVisible() const { return (m_flags & kVisible) != 0; }
    bool IsNumeric() const { return (m_flags & kNumeric) != 0; }
    bool IsDateTime() const { return (m_flags & kDateTime) != 0; }
    void SetVisible(bool visible) { SetBit(kVisible, visible); }
    void SetFixed(bool fixed) { SetBit(kFixed, fixed); }

    // The sort-type bits that belong to a column id (never taken from files).
    static unsigned GetTypeFlags(int id);
    // The name of the detail the column shows, as the log reader stores it;
    // empty for an id outside 0 to 19.
    static const wchar_t* GetDetailName(int id);

private:
    void SetBit(unsigned bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    int m_id;
    int m_order;
    tstring m_name;
    unsigned m_flags;
    int m_width;
    int m_sort = 0;
    int m_headerIndex = -1;
    CVxlAction* m_command = nullptr;   // not owned (the dialog's action list owns it)
};

// An owned list of column descriptors.
class CLogFileColumns {
public:
    CLogFileColumns() = default;
    CLogFileColumns(const CLogFileColumns& other) { CopyFrom(other); }
    CLogFileColumns& operator=(const CLogFileColumns& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }

    size_t size() const { return m_columns.size(); }
    bool empty() const { return m_columns.empty(); }
    CLogFileColumn* operator[](size_t index) const { return m_columns[index].get(); }
    auto begin() const { return m_columns.begin(); }
    auto end() const { return m_columns.end(); }

    void Clear() { m_columns.clear(); }
    void Append(CLogFileColumn* column) { m_columns.emplace_back(column); }
    // Old descriptors go; each of the other's is copied (sort and header
    // index reset).
    void CopyFrom(const CLogFileColumns& other);

    CLogFileColumn* Find(int id) const;
    // The first column in list order whose sort is not 0; none when no column
    // is sorted.
    CLogFileColumn* FindSorted() const;
    void SortByOrder();
    void SortById();
    void SortByName();

    // The twenty columns in id order, named from the string table, width 80,
    // "Date and Time" sorted ascending.
    void CreateDefault();
    // Appends the default column of every id the list lacks, ordered after
    // the others and hidden (unless fixed), so that it can be chosen again.
    void CompleteWithDefaults();

private:
    std::vector<std::unique_ptr<CLogFileColumn>> m_columns;
};
