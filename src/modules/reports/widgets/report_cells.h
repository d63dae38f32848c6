#pragma once

#include "core/utils/money.h"
#include "core/utils/result.h"
#include "shared/providers/fees_report_queries.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <utility>

class QColor;
class QFont;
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

// The earliest and the latest payment time of the lines as "HH:mm - HH:mm", "N/A" for no
// lines. A stored time that does not read fails the figure, naming it: hours without it could
// end before the day's last payment.
Result<QString> collectionHours(const QList<CollectionLine>& lines);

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

// The line of a list whose text in one column is longest, told by the lengths of its stored
// parts in a pass the load makes anyway, so no cell text is built for it. A blank part shows a
// placeholder ("Unknown", "N/A") that may be longer than every stored text, so the first blank
// line is kept as well.
class LongestLine {
public:
    void consider(int line, qsizetype length);
    // The longer of the kept lines' texts as `text` shows them; null when no line was seen.
    QString widest(const std::function<QString(int line)>& text) const;

private:
    int m_longest = -1;
    qsizetype m_length = 0;
    int m_blank = -1;
};

// The different texts of a column that holds few (the classes of a list), each with a line
// that shows it, so that the widest is measured as drawn rather than told by its length:
// a class column shows its widest text whole.
class FewTexts {
public:
    void consider(int line, const QString& part, const QString& otherPart = QString());
    // Of the kept lines' texts as `text` shows them, the one that draws widest in `font`; null
    // when no line was seen.
    QString widest(const std::function<QString(int line)>& text, const QFont& font) const;

private:
    QHash<std::pair<QString, QString>, int> m_lineOf;
};

// Sets `widest` at each of the columns to the widest text of its longest line, as `cell` shows it.
void setWidest(QStringList& widest, const QList<std::pair<int, const LongestLine*>>& columns,
               const std::function<QString(int line, int column)>& cell);

// Sets `widest` at `column` to the widest text of `texts` as `cell` shows it, drawn in `font`.
void setWidest(QStringList& widest, int column, const FewTexts& texts,
               const std::function<QString(int line, int column)>& cell, const QFont& font);

// What a list of payment lines needs besides its cells: the total, the widest receipt number
// and stored date, and the lines with the longest name, class, fee type and category, for the
// widths of their columns.
struct CollectionFigures {
    MoneyTotal total;
    QString widestReceipt;
    QString widestStoredDate;
    LongestLine name;
    FewTexts className;
    FewTexts classAndSection;
    LongestLine feeType;
    LongestLine category;
};
CollectionFigures collectionFigures(const QList<CollectionLine>& lines);
// Sets `widest` at the columns 1 to 4 of collectionCell (student, class and section, fee type,
// category) from the figures, as `cell` shows them; the class's as drawn in `classFont`.
void setCollectionCellWidest(QStringList& widest, const CollectionFigures& figures,
                             const std::function<QString(int line, int column)>& cell, const QFont& classFont);

}  // namespace tessivo::report_cells
