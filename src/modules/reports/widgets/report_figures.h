#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The figures the report tabs compute from their lines, once per load or filter change.
// Money is summed in whole paise, so many small payments add up to the rupee.
namespace tessivo::report_figures {

// A sum of amounts and the number of them.
struct MoneyTotal {
    qint64 paise = 0;
    qint64 count = 0;

    void add(double rupees);
    double rupees() const;
    // The average per amount in rupees (to the paisa); 0 without amounts.
    double averageRupees() const;
};

// "₹" and the amount in whole rupees with Indian digit groups ("₹1,26,956").
QString money(double rupees);

// The earliest and the latest payment time as "HH:mm - HH:mm"; times that could not be read
// (none) are left out, and "N/A" stands for no time at all.
QString collectionHours(const QList<std::optional<qint64>>& paymentWallMs);

// One payment as the class strip counts it.
struct ClassPayment {
    QString className;
    qint64 studentId = 0;
    double paid = 0.0;
};

// One card of the class strip: the class's distinct paying students and its total.
struct ClassTotal {
    QString className;
    int studentCount = 0;
    qint64 totalPaise = 0;
};

// One entry per class name (its sections together), largest total first; classes with
// equal totals keep the order in which they first appear.
QList<ClassTotal> classWiseSummary(const QList<ClassPayment>& payments);

// The share of `part` in `whole` for a progress bar, within 0 to 1; 0 when the whole is not above 0.
double barFraction(double part, double whole);

}  // namespace tessivo::report_figures
