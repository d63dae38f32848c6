#pragma once

#include "shared/widgets/custom_dropdown.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tessivo {

// Drop-down entries drawn from a list, in its order: each item's value and text. An item
// whose value is invalid is left out. A non-empty `allText` opens the list with an entry of
// no value (no filter).
template <typename Items, typename ValueOf, typename TextOf>
QList<DropdownEntry> dropdownEntries(const Items& items, ValueOf valueOf, TextOf textOf, const QString& allText = {})
{
    QList<DropdownEntry> entries;
    entries.reserve(qsizetype(items.size()) + 1);
    if (!allText.isEmpty())
        entries.append({QVariant(), allText});
    for (const auto& item : items) {
        QVariant value = valueOf(item);
        if (value.isValid())
            entries.append({std::move(value), textOf(item)});
    }
    return entries;
}

// The id of a stored record as an entry's value; invalid for a record without one.
template <typename Record>
QVariant storedIdValue(const Record& record)
{
    return record.id ? QVariant(*record.id) : QVariant();
}

// One entry per stored record: the id as value, the name as text.
template <typename Records>
QList<DropdownEntry> recordEntries(const Records& records, const QString& allText = {})
{
    return dropdownEntries(
        records, [](const auto& record) { return storedIdValue(record); },
        [](const auto& record) { return record.name; }, allText);
}

}  // namespace tessivo
