#pragma once

#include "core/database/values.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// A row of student_admissions: one student in one class and section for one academic year.
struct StudentAdmission {
    std::optional<qint64> id;
    qint64 studentId = 0;
    QString rollNo;
    qint64 classId = 0;
    qint64 sectionId = 0;
    qint64 academicYearId = 0;
    QDateTime admissionDate;
    bool isActive = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    static StudentAdmission fromMap(const Row& row);
    Values toMap() const;
};

}  // namespace tessivo
