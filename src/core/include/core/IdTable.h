#pragma once
// Look-up in a constant table of records keyed by an `id` member (command
// tables and the like).

#include <span>

template <class Record>
const Record* FindById(std::span<const Record> table, int id)
{
    for (const Record& record : table)
        if (record.id == id) return &record;
    return nullptr;
}
