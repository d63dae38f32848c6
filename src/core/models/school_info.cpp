/*
 * Converts the school profile between a database row and the SchoolInfo struct, and derives values
 * from it. fromMap reads each column through the record_fields readers, toMap writes every column
 * back with absent optionals as invalid QVariants so they bind NULL, and withUpdatedAt returns a
 * restamped copy.
 */
#include "core/models/school_info.h"

#include "core/models/record_fields.h"

#include <utility>

namespace tessivo {

namespace {

const QString kId = QStringLiteral("id");
const QString kSchoolName = QStringLiteral("school_name");
const QString kAddress = QStringLiteral("address");
const QString kPhoneNo = QStringLiteral("phone_no");
const QString kEmail = QStringLiteral("email");
const QString kLogoPath = QStringLiteral("logo_path");
const QString kCreatedAt = QStringLiteral("created_at");
const QString kUpdatedAt = QStringLiteral("updated_at");

}  // namespace

using namespace record_fields;

QString SchoolInfo::contactLine() const
{
    // Blank means empty after trimming, so a phone of "  " counts as absent, but a phone that is
    // kept is printed untrimmed. With phone "555" and a blank email the line is "Tel: 555"; with
    // both it is "Tel: 555 | Email: a@b".
    const bool phone = phoneNo && !phoneNo->trimmed().isEmpty();
    const bool mail = email && !email->trimmed().isEmpty();
    QString line;
    if (phone)
        line += QStringLiteral("Tel: ") + *phoneNo;
    if (phone && mail)
        line += QStringLiteral(" | ");
    if (mail)
        line += QStringLiteral("Email: ") + *email;
    return line;
}

SchoolInfo SchoolInfo::fromMap(const Row& row)
{
    SchoolInfo info;
    info.id = optionalInt(row, kId);
    // school_name, created_at and updated_at are required: a row that lacks one or holds NULL
    // there throws RecordError naming that column.
    info.schoolName = requiredText(row, kSchoolName);
    info.address = optionalText(row, kAddress);
    info.phoneNo = optionalText(row, kPhoneNo);
    info.email = optionalText(row, kEmail);
    info.logoPath = optionalText(row, kLogoPath);
    info.createdAt = requiredDate(row, kCreatedAt);
    info.updatedAt = requiredDate(row, kUpdatedAt);
    return info;
}

Values SchoolInfo::toMap() const
{
    // schoolName goes in as a plain QString, so an empty name is stored as empty text rather than
    // NULL.
    return {{kId, value(id)},
            {kSchoolName, schoolName},
            {kAddress, value(address)},
            {kPhoneNo, value(phoneNo)},
            {kEmail, value(email)},
            {kLogoPath, value(logoPath)},
            {kCreatedAt, dateValue(createdAt)},
            {kUpdatedAt, dateValue(updatedAt)}};
}

SchoolInfo SchoolInfo::withUpdatedAt(QDateTime newUpdatedAt, std::optional<qint64> newId,
                                     std::optional<QDateTime> newCreatedAt) const
{
    SchoolInfo copy = *this;
    copy.updatedAt = std::move(newUpdatedAt);
    // An empty newId keeps the current id, so this copy can never turn a set id back to absent.
    if (newId)
        copy.id = newId;
    if (newCreatedAt)
        copy.createdAt = std::move(*newCreatedAt);
    return copy;
}

}  // namespace tessivo
