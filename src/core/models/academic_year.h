/*
 * Declares the academic_years record, which is read from a Row by fromMap and written back as
 * column-ordered Values by toMap.
 */
#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of academic_years.
struct AcademicYear {
    std::optional<qint64> id;
    QString yearName;
    QDateTime startDate;
    QDateTime endDate;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    static AcademicYear fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
