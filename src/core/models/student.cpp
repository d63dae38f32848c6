/*
 * Maps a students row to the Student struct and back. fromMap reads every column through the
 * record_fields readers, so a required column that is absent, of the wrong kind or an unparsable
 * date throws RecordError naming it. toMap writes all fourteen columns, with absent optionals as
 * invalid QVariants so they bind NULL.
 */
#include "core/models/student.h"

#include "core/models/record_fields.h"

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kFirstName = QStringLiteral("first_name");
const QString kLastName = QStringLiteral("last_name");
const QString kGender = QStringLiteral("gender");
const QString kDateOfBirth = QStringLiteral("date_of_birth");
const QString kMobile = QStringLiteral("mobile");
const QString kEmail = QStringLiteral("email");
const QString kGuardianName = QStringLiteral("guardian_name");
const QString kGuardianMobile = QStringLiteral("guardian_mobile");
const QString kAddress = QStringLiteral("address");
const QString kPincode = QStringLiteral("pincode");
const QString kPhotoPath = QStringLiteral("photo_path");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

Student Student::fromMap(const Row& row)
{
    Student student;
    student.id = optionalInt(row, kId);
    student.firstName = requiredText(row, kFirstName);
    student.lastName = requiredText(row, kLastName);
    student.gender = requiredText(row, kGender);
    // date_of_birth is required and read tolerantly: a stored date with no time becomes that day
    // at midnight, and a text that does not parse throws.
    student.dateOfBirth = requiredDate(row, kDateOfBirth);
    student.mobile = optionalText(row, kMobile);
    student.email = optionalText(row, kEmail);
    // guardian_name is required even though both the student's and the guardian's mobiles are
    // optional.
    student.guardianName = requiredText(row, kGuardianName);
    student.guardianMobile = optionalText(row, kGuardianMobile);
    student.address = optionalText(row, kAddress);
    student.pincode = optionalText(row, kPincode);
    student.photoPath = optionalText(row, kPhotoPath);
    student.createdAt = requiredDate(row, kCreatedAt);
    student.updatedAt = requiredDate(row, kUpdatedAt);
    return student;
}

Values Student::toMap() const
{
    // id is always among the keys; when it is absent it binds NULL. Required texts go in as they
    // are, so an empty first name stores empty text rather than NULL.
    return {{kId, value(id)},
            {kFirstName, firstName},
            {kLastName, lastName},
            {kGender, gender},
            {kDateOfBirth, dateValue(dateOfBirth)},
            {kMobile, value(mobile)},
            {kEmail, value(email)},
            {kGuardianName, guardianName},
            {kGuardianMobile, value(guardianMobile)},
            {kAddress, value(address)},
            {kPincode, value(pincode)},
            {kPhotoPath, value(photoPath)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

}  // namespace tessivo
