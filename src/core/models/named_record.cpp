/*
 * Reads and writes the id, name and two timestamps shared by the name-only tables. Each derived
 * record's fromMap wraps readFields, so these four columns are checked in one place.
 */
#include "core/models/named_record.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

NamedRecord NamedRecord::readFields(const Row& row)
{
    NamedRecord record;
    record.id = optionalInt(row, kId);
    // A name is required here; a NULL name throws "has no value".
    record.name = requiredText(row, kName);
    record.createdAt = requiredDate(row, kCreatedAt);
    record.updatedAt = requiredDate(row, kUpdatedAt);
    return record;
}

Values NamedRecord::toMap() const
{
    // toMap gives only these four columns, in the order readFields reads them.
    return {{kId, value(id)},
            {kName, name},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
