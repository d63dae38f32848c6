#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// The school's profile, the one row of school_info.
struct SchoolInfo {
    std::optional<qint64> id;
    QString schoolName;
    std::optional<QString> address;
    std::optional<QString> phoneNo;
    std::optional<QString> email;
    std::optional<QString> logoPath;
    QDateTime createdAt;
    QDateTime updatedAt;

    static SchoolInfo fromMap(const Row& row);
    Values toMap() const;

    // The contact line documents print: "Tel: " and the phone, " | " when there are both,
    // "Email: " and the e-mail; empty when neither is there (blank counts as not there).
    QString contactLine() const;

    // A copy stamped with a new update time; the id and the creation time are replaced
    // only where given.
    SchoolInfo withUpdatedAt(QDateTime newUpdatedAt, std::optional<qint64> newId = {},
                             std::optional<QDateTime> newCreatedAt = {}) const;
};

}  // namespace tessivo
