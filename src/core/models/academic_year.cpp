/*
 * Maps an academic_years Row to an AcademicYear and back to Values. fromMap reads each column
 * through the record_fields readers, which throw a RecordError naming the column on a wrong kind
 * or a missing required value. toMap lists the same columns in the same order.
 */
#include "core/models/academic_year.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kYearName = QStringLiteral("year_name");
const QString kStartDate = QStringLiteral("start_date");
const QString kEndDate = QStringLiteral("end_date");
const QString kIsActive = QStringLiteral("is_active");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

AcademicYear AcademicYear::fromMap(const Row& row)
{
    AcademicYear year;
    year.id = optionalInt(row, kId);
    year.yearName = requiredText(row, kYearName);
    year.startDate = requiredDate(row, kStartDate);
    year.endDate = requiredDate(row, kEndDate);
    // Only a stored whole number equal to 1 marks the year active; NULL, 0, 2, a text "1" or a
    // bool all read as inactive, and this read never throws.
    year.isActive = isOne(row, kIsActive);
    year.createdAt = requiredDate(row, kCreatedAt);
    year.updatedAt = requiredDate(row, kUpdatedAt);
    return year;
}

Values AcademicYear::toMap() const
{
    // Dates are written as iso_time text through dateValue, which is the form requiredDate parses
    // back on the next read.
    return {{kId, value(id)},
            {kYearName, yearName},
            {kStartDate, dateValue(startDate)},
            {kEndDate, dateValue(endDate)},
            {kIsActive, flag(isActive)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
