#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of staff.
struct Staff {
    std::optional<qint64> id;
    // The staff code ("STF001"), not the row's id.
    QString staffId;
    QString name;
    QString position;
    std::optional<QString> email;
    double monthlySalary = 0.0;
    std::optional<QString> photoPath;
    QDateTime createdAt;
    QDateTime updatedAt;

    static Staff fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
