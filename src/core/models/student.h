#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of students: the person, independent of any year's admission.
struct Student {
    std::optional<qint64> id;
    QString firstName;
    QString lastName;
    QString gender;
    QDateTime dateOfBirth;
    std::optional<QString> mobile;
    std::optional<QString> email;
    QString guardianName;
    std::optional<QString> guardianMobile;
    std::optional<QString> address;
    std::optional<QString> pincode;
    std::optional<QString> photoPath;
    QDateTime createdAt;
    QDateTime updatedAt;

    static Student fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
