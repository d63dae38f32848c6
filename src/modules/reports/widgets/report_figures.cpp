/*
 * Computes report figures from payment data: money totals and averages held in whole paise, a
 * rupee text, the span of payment times, per-class totals and shares for bars. MoneyTotal converts
 * each amount to paise as it is added and converts back only when read. The free functions each
 * take a whole list and keep no state between calls.
 */
#include "modules/reports/widgets/report_figures.h"

#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tessivo::report_figures {

void MoneyTotal::add(double rupees)
{
    // Each amount is rounded to paise on entry, and count keeps the number of amounts for the
    // average.
    paise += money::toPaise(rupees);
    ++count;
}

double MoneyTotal::rupees() const
{
    return money::fromPaise(paise);
}

double MoneyTotal::averageRupees() const
{
    // Zero amounts would divide by zero, so they give 0.
    if (count == 0)
        return 0.0;
    // The average is rounded to a whole paisa before going back to rupees. Example: 1000 paise
    // over 3 amounts is 333.33, which rounds to 333 paise.
    return money::fromPaise(qint64(std::llround(double(paise) / double(count))));
}

QString money(double rupees)
{
    // The prefix is the rupee sign, U+20B9.
    return QStringLiteral("\u20B9") + number_format::indianGrouped(rupees);
}

QString collectionHours(const QList<std::optional<qint64>>& paymentWallMs)
{
    std::optional<qint64> earliest;
    std::optional<qint64> latest;
    for (const std::optional<qint64>& wallMs : paymentWallMs) {
        // An unread time is skipped rather than failing the figure; if no time reads, the result
        // is "N/A".
        if (!wallMs)
            continue;
        if (!earliest || *wallMs < *earliest)
            earliest = wallMs;
        if (!latest || *wallMs > *latest)
            latest = wallMs;
    }
    if (!earliest)
        return QStringLiteral("N/A");
    const QString format = QStringLiteral("HH:mm");
    return wall_time::toDateTime(*earliest).toString(format) + QStringLiteral(" - ") +
           wall_time::toDateTime(*latest).toString(format);
}

QList<ClassTotal> classWiseSummary(const QList<ClassPayment>& payments)
{
    QList<ClassTotal> classes;
    QHash<QString, qsizetype> indexOf;
    QList<QSet<qint64>> students;
    for (const ClassPayment& payment : payments) {
        auto found = indexOf.constFind(payment.className);
        qsizetype index = 0;
        if (found == indexOf.constEnd()) {
            index = classes.size();
            indexOf.insert(payment.className, index);
            classes.append({payment.className, 0, 0});
            students.append(QSet<qint64>());
        } else {
            index = *found;
        }
        classes[index].totalPaise += money::toPaise(payment.paid);
        students[index].insert(payment.studentId);
    }
    for (qsizetype i = 0; i < classes.size(); ++i)
        classes[i].studentCount = int(students.at(i).size());
    // Largest total first; stable_sort keeps the first-seen order among equal totals.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ClassTotal& a, const ClassTotal& b) { return a.totalPaise > b.totalPaise; });
    return classes;
}

double barFraction(double part, double whole)
{
    // A negated comparison, so a whole that is zero, negative or NaN gives 0.
    if (!(whole > 0))
        return 0.0;
    return std::clamp(part / whole, 0.0, 1.0);
}

}  // namespace tessivo::report_figures
