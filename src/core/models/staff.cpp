/*
 * Maps a staff row to the Staff struct and back. Reads go through the record_fields readers, which
 * throw RecordError naming the column. Writes turn absent optionals into invalid QVariants so that
 * they bind NULL.
 */
#include "core/models/staff.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kStaffId = QStringLiteral("staff_id");
const QString kName = QStringLiteral("name");
const QString kPosition = QStringLiteral("position");
const QString kEmail = QStringLiteral("email");
const QString kMonthlySalary = QStringLiteral("monthly_salary");
const QString kPhotoPath = QStringLiteral("photo_path");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

Staff Staff::fromMap(const Row& row)
{
    Staff staff;
    staff.id = optionalInt(row, kId);
    // staff_id is the staff code text, read apart from the numeric row id above.
    staff.staffId = requiredText(row, kStaffId);
    staff.name = requiredText(row, kName);
    staff.position = requiredText(row, kPosition);
    staff.email = optionalText(row, kEmail);
    // The salary may be stored as an integer, a real or a text holding one number, and each is
    // read as a double. NULL or a text that is not a number throws.
    staff.monthlySalary = requiredNumber(row, kMonthlySalary);
    staff.photoPath = optionalText(row, kPhotoPath);
    staff.createdAt = requiredDate(row, kCreatedAt);
    staff.updatedAt = requiredDate(row, kUpdatedAt);
    return staff;
}

Values Staff::toMap() const
{
    // monthlySalary is written back as a double, so a salary read from integer or text storage is
    // stored as a real.
    return {{kId, value(id)},
            {kStaffId, staffId},
            {kName, name},
            {kPosition, position},
            {kEmail, value(email)},
            {kMonthlySalary, monthlySalary},
            {kPhotoPath, value(photoPath)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
