#pragma once

#include "core/utils/money.h"
#include "shared/providers/fees_report_queries.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QColor;
class QProgressBar;
class QWidget;

// The texts the report tabs and pages show in their cells and cards, and the figures they
// compute from their lines, once per load or filter change. Money is summed in whole paise, so
// many small payments add up to the rupee.
namespace tessivo::report_cells {

// --- Texts of a cell ---

// The name, or "Unknown" when the store gave none.
QString orUnknown(const QString& name);
// The text, or "N/A" when there is none (a category, a receipt number).
QString orNotAvailable(const QString& text);
// First and last name joined by a blank, as the tabs show them.
QString studentName(const QString& firstName, const QString& lastName);
// The same, trimmed, "Unknown" when nothing is left: the sidebar pages and their workbooks.
QString trimmedStudentName(const QString& firstName, const QString& lastName);
// Class and section as "Class 1-A", a missing part read as "Unknown".
QString classAndSection(const QString& className, const QString& sectionName);
// The payment's time in `format` ("HH:mm", "dd/MM"), "N/A" when the stored date did not read.
QString paymentTime(const CollectionLine& line, const QString& format);
// A cell of the daily and monthly tabs' lines after their first column (the time or the
// date): 1 the student, 2 class and section, 3 the fee type, 4 the category, 5 the amount,
// 6 the receipt number.
QString collectionCell(const CollectionLine& line, int column);
// dd/MM/yyyy
QString dayText(const QDate& date);

// The longest of the texts, for a column as wide as its widest value; digits are drawn
// equally wide, so the longest text is the widest.
QString longest(const QString& a, const QString& b);

// --- Figures ---

// Sums of amounts in paise, as every other total adds them.
using tessivo::money::MoneyTotal;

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

// A thin bar showing a share (0 to 1) in `color` on light grey.
QProgressBar* shareBar(double fraction, const QColor& color, QWidget* parent);
// Shows another share (0 to 1) on a bar of shareBar.
void setShare(QProgressBar* bar, double fraction);

// What a list of payment lines needs besides its cells: the total, and the widest receipt
// number and stored date, for the widths of their columns.
struct CollectionFigures {
    MoneyTotal total;
    QString widestReceipt;
    QString widestStoredDate;
};
CollectionFigures collectionFigures(const QList<CollectionLine>& lines);

}  // namespace tessivo::report_cells
