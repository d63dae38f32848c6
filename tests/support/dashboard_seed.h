#pragma once

#include "core/database/database_helper.h"

#include <QString>

// A school whose dashboard figures tell its two academic years apart, and tell either
// from the figures of no year at all. Seeded on a fresh file (the default year and
// classes present) with the fixture's clock in June 2024.
namespace tessivo::test::seed {

struct DashboardFigures {
    QString students;
    QString pendingFees;
    QString yearName;
};

struct TwoYearSchool {
    qint64 yearA = 0;  // the default "2024-25", marked active
    qint64 yearB = 0;  // "2025-26"
    qint64 classId = 0;
    qint64 categoryId = 0;
    qint64 masterA = 0;  // 1000 a student in class `classId` in year A

    // Two students in A, one of whom paid 300 of 1000.
    static inline const DashboardFigures kFiguresA{QStringLiteral("2"), QStringLiteral("\u20B91.7K"),
                                                   QStringLiteral("2024-25")};
    // Three students in B, 500 each, nothing paid.
    static inline const DashboardFigures kFiguresB{QStringLiteral("3"), QStringLiteral("\u20B91.5K"),
                                                   QStringLiteral("2025-26")};
    // Without a year: every active admission and every due.
    static inline const DashboardFigures kFiguresOfNoYear{QStringLiteral("5"), QStringLiteral("\u20B93.2K"),
                                                          QStringLiteral("2024-25")};
    // The same in every case: 300 paid and 1500 spent this month, two staff, 15 classes.
    static inline const QString kCollected = QStringLiteral("\u20B9300");
    static inline const QString kExpenses = QStringLiteral("\u20B91.5K");
    static inline const QString kStaff = QStringLiteral("2");
    static inline const QString kClasses = QStringLiteral("15");
};

TwoYearSchool twoYearSchool(DatabaseHelper& db);

// A fee master of one category amount, assigned to one class.
qint64 assignedMaster(DatabaseHelper& db, const QString& name, qint64 yearId, qint64 categoryId, double amount,
                      qint64 classId);
qint64 staffMember(DatabaseHelper& db, const QString& staffId, const QString& name);
qint64 expense(DatabaseHelper& db, const QString& title, double amount, const QString& date);

}  // namespace tessivo::test::seed
