#pragma once

#include <QList>

#include <algorithm>

// The patches a store makes to its loaded lists after its own writes.
namespace tessivo::record_list {

// By name, character codes compared (capitals before small letters), the order of SQLite's "name ASC".
template <typename T>
void sortByName(QList<T>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.name < b.name; });
}

// Replaces the entry that has the record's id, in its place; false when no entry has it.
template <typename T>
bool replace(QList<T>& records, const T& record)
{
    const auto entry = std::find_if(records.begin(), records.end(), [&](const T& r) { return r.id == record.id; });
    if (entry == records.end())
        return false;
    *entry = record;
    return true;
}

template <typename T>
void removeId(QList<T>& records, qint64 id)
{
    records.removeIf([id](const T& r) { return r.id == id; });
}

}  // namespace tessivo::record_list
