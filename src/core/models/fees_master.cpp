/*
 * Maps a fees_master Row to a FeesMaster, whose per-category amounts come from the
 * category_amounts text or, in older files, from category_ids and a single amount. Errors from the
 * category_amounts text readers are rethrown with the column's name in front, so they match the
 * other fields' errors. toMap always writes the category_amounts form. totalAmount and categoryIds
 * both walk categoryAmounts in its stored order.
 */
#include "core/models/fees_master.h"

#include "core/database/detailed_record_error.h"
#include "core/models/record_fields.h"
#include "core/utils/money.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("name");
const QString kFeesTypeId = QStringLiteral("fees_type_id");
const QString kCategoryAmounts = QStringLiteral("category_amounts");
const QString kAcademicYearId = QStringLiteral("academic_year_id");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");
// Columns of files from before category_amounts: every listed category had the one amount.
const QString kLegacyCategoryIds = QStringLiteral("category_ids");
// Both legacy columns must be present as keys before the legacy form is tried.
const QString kLegacyAmount = QStringLiteral("amount");

// The text readers do not know which column they read; name it, as the other fields' errors do.
template <typename Read>
CategoryAmounts readAmounts(const QString& column, Read read)
{
    // The RecordError is rethrown with its detail kept, so only the message gains the "Column
    // name:" prefix, e.g. "Column category_amounts: …".
    try {
        return read();
    } catch (const RecordError& error) {
        throwRecordError(QStringLiteral("Column %1: %2").arg(column, error.text()), detailOf(error));
    }
}

}  // namespace

using namespace record_fields;

FeesMaster FeesMaster::fromMap(const Row& row)
{
    FeesMaster master;
    master.id = optionalInt(row, kId);
    // A NULL or missing name reads as an empty text, not as an error, unlike the other
    // name-bearing records.
    master.name = optionalText(row, kName).value_or(QString());
    master.feesTypeId = requiredInt(row, kFeesTypeId);
    // A non-NULL category_amounts wins. The legacy columns are read only when it is NULL or
    // missing and both legacy keys exist in the row; otherwise categoryAmounts stays empty.
    if (const auto text = optionalText(row, kCategoryAmounts)) {
        master.categoryAmounts = readAmounts(kCategoryAmounts, [&] { return category_amounts::read(*text); });
    } else if (row.contains(kLegacyCategoryIds) && row.contains(kLegacyAmount)) {
        // A legacy key that is present but NULL throws "has no value", because requiredText and
        // requiredNumber treat NULL like a missing column.
        const QString ids = requiredText(row, kLegacyCategoryIds);
        // The single amount is checked as money first, so an infinity throws under the amount
        // column before any category id is read.
        const double amount = requiredNumber(row, kLegacyAmount);
        master.categoryAmounts =
            readAmounts(kLegacyCategoryIds, [&] { return category_amounts::readLegacy(ids, amount); });
    }
    master.academicYearId = requiredInt(row, kAcademicYearId);
    master.createdAt = requiredDate(row, kCreatedAt);
    master.updatedAt = requiredDate(row, kUpdatedAt);
    return master;
}

Values FeesMaster::toMap() const
{
    // Only category_amounts is written, so a legacy row that is saved again is stored in the new
    // form, and the old columns are left as they were.
    return {{kId, value(id)},
            {kName, name},
            {kFeesTypeId, feesTypeId},
            {kCategoryAmounts, category_amounts::write(categoryAmounts)},
            {kAcademicYearId, academicYearId},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

double FeesMaster::totalAmount() const
{
    // The amounts are added in whole paise rather than as doubles, so for example 0.1 plus 0.2
    // totals 0.30 and not 0.30000000000000004.
    money::MoneyTotal total;
    for (const auto& entry : categoryAmounts)
        total.addShown(entry.second);
    return total.shownRupees();
}

QList<qint64> FeesMaster::categoryIds() const
{
    // The ids come out in the stored category order, one for each entry.
    QList<qint64> ids;
    ids.reserve(categoryAmounts.size());
    for (const auto& entry : categoryAmounts)
        ids.append(entry.first);
    return ids;
}

}  // namespace tessivo
