#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// The fields shared by the name-only tables (classes, sections, fees_categories, fees_types,
// expense_categories). Each table has its own record type built on this one, so a class id
// cannot be handed where a section is wanted.
struct NamedRecord {
    std::optional<qint64> id;
    QString name;
    QDateTime createdAt;
    QDateTime updatedAt;

    Values toMap() const;

protected:
    static NamedRecord readFields(const Row& row);
};

}  // namespace tessivo
