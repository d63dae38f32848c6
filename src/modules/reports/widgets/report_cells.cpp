/*
 * Builds the text of each report cell from a payment line and computes per-load figures from a
 * list of lines: collection hours, class totals, bar shares and the widest text of each column.
 * Column widths are found without formatting every cell. collectionFigures walks the lines once,
 * and its trackers keep only line indexes: LongestLine keeps the longest stored text and the first
 * blank one, and FewTexts keeps one line per distinct text. setWidest then asks the caller's cell
 * function for the text of just those lines. Money enters totals as paise through money::toPaise.
 */
#include "modules/reports/widgets/report_cells.h"

#include "core/utils/money.h"
#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"

#include <QColor>
#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QProgressBar>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tessivo::report_cells {

QString orUnknown(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString orNotAvailable(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

QString studentName(const QString& firstName, const QString& lastName)
{
    // No trimming here, so a line with both names empty gives a single blank, while
    // trimmedStudentName turns that into "Unknown".
    return firstName + QLatin1Char(' ') + lastName;
}

QString trimmedStudentName(const QString& firstName, const QString& lastName)
{
    // Example: first "" and last "Rao" give " Rao", which trims to "Rao"; both empty give " ",
    // which trims to "" and becomes "Unknown".
    return orUnknown(studentName(firstName, lastName).trimmed());
}

QString classAndSection(const QString& className, const QString& sectionName)
{
    // Each part is replaced on its own, so an empty section with class "Class 1" gives "Class
    // 1-Unknown".
    return orUnknown(className) + QLatin1Char('-') + orUnknown(sectionName);
}

QString paymentTime(const CollectionLine& line, const QString& format)
{
    return line.paymentWallMs ? wall_time::toDateTime(*line.paymentWallMs).toString(format) : QStringLiteral("N/A");
}

QString collectionCell(const CollectionLine& line, int column)
{
    // Column 0, the time or date, and any number past 6 fall to the default and give an empty
    // string.
    switch (column) {
    case 1:
        return studentName(line.studentFirstName, line.studentLastName);
    case 2:
        return classAndSection(line.className, line.sectionName);
    case 3:
        return orUnknown(line.feesTypeName);
    case 4:
        return orNotAvailable(line.categoryName);
    case 5:
        return number_format::rupees(line.paidAmount, number_format::RupeeStyle::IndianWhole);
    case 6:
        return orNotAvailable(line.receiptNo);
    default:
        return {};
    }
}

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString longest(const QString& a, const QString& b)
{
    // On equal lengths `a` is kept, so the text seen first stays. Length counts UTF-16 units, not
    // drawn width.
    return b.size() > a.size() ? b : a;
}

Result<QString> collectionHours(const QList<CollectionLine>& lines)
{
    // Both bounds start unset and the first line sets them, so they stay unset only for an empty
    // list.
    std::optional<qint64> earliest;
    std::optional<qint64> latest;
    for (const CollectionLine& line : lines) {
        // One unreadable time fails the whole figure at once and no later line is looked at. The
        // message names the stored text and the receipt, or "N/A" when there is no receipt number.
        if (!line.paymentWallMs) {
            return Result<QString>::failure(QStringLiteral("the payment time '%1' of receipt %2 is not a date and time")
                                                .arg(line.paymentDate, orNotAvailable(line.receiptNo)));
        }
        const qint64 wallMs = *line.paymentWallMs;
        if (!earliest || wallMs < *earliest)
            earliest = wallMs;
        if (!latest || wallMs > *latest)
            latest = wallMs;
    }
    // Only an empty list gets here without bounds, because every other path either set them or
    // returned a failure.
    if (!earliest)
        return Result<QString>::ok(QStringLiteral("N/A"));
    const QString format = QStringLiteral("HH:mm");
    // Example: payments at 11:20, 09:05 and 13:40 give "09:05 - 13:40".
    return Result<QString>::ok(wall_time::toDateTime(*earliest).toString(format) + QStringLiteral(" - ") +
                               wall_time::toDateTime(*latest).toString(format));
}

QList<ClassTotal> classWiseSummary(const QList<ClassPayment>& payments)
{
    QList<ClassTotal> classes;
    // indexOf maps a class name to its slot in classes, and students holds that class's distinct
    // student ids at the same slot, so the two lists always grow together.
    QHash<QString, qsizetype> indexOf;
    QList<QSet<qint64>> students;
    for (const ClassPayment& payment : payments) {
        auto found = indexOf.constFind(payment.className);
        qsizetype index = 0;
        if (found == indexOf.constEnd()) {
            index = classes.size();
            indexOf.insert(payment.className, index);
            // A new class starts at zero students and zero paise; the student counts are filled
            // after the loop, once every id is in.
            classes.append({payment.className, 0, 0});
            students.append(QSet<qint64>());
        } else {
            index = *found;
        }
        classes[index].totalPaise += money::toPaise(payment.paid);
        // A set, so a student who pays twice in one class counts once. Example: student 7 paying
        // two fees in Class 2 gives studentCount 1, and both amounts go into the total.
        students[index].insert(payment.studentId);
    }
    for (qsizetype i = 0; i < classes.size(); ++i)
        classes[i].studentCount = int(students.at(i).size());
    // Sorted by paise, descending; stable_sort keeps the first-seen order among equal totals.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ClassTotal& a, const ClassTotal& b) { return a.totalPaise > b.totalPaise; });
    return classes;
}

double barFraction(double part, double whole)
{
    // A negated comparison, so a whole that is zero, negative or NaN gives 0.
    if (!(whole > 0))
        return 0.0;
    // Example: 30 of 120 gives 0.25, and an overpaid 150 of 120 is clamped to 1.
    return std::clamp(part / whole, 0.0, 1.0);
}

QProgressBar* shareBar(double fraction, const QColor& color, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // Range 0 to 1000 shows a share to a tenth of a percent. It must be set before setShare, which
    // maps fractions onto this range.
    bar->setRange(0, 1000);
    setShare(bar, fraction);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: #E0E0E0; border: none; border-radius: 3px; }"
                                      "QProgressBar::chunk { background: %1; border-radius: 3px; }")
                           .arg(color.name()));
    return bar;
}

void setShare(QProgressBar* bar, double fraction)
{
    // Example: 0.1234 becomes 123.4 and rounds to 123. Fractions outside 0 to 1 are clamped first.
    bar->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * 1000)));
}

void LongestLine::consider(int line, qsizetype length)
{
    // A zero length means the stored text is empty, so the cell shows a placeholder; only the
    // first such line is kept.
    if (length == 0) {
        if (m_blank < 0)
            m_blank = line;
    } else if (m_longest < 0 || length > m_length) {
        m_longest = line;
        m_length = length;
    }
}

QString LongestLine::widest(const std::function<QString(int line)>& text) const
{
    QString widest;
    // At most two texts are built: the longest line's and the first blank line's.
    if (m_longest >= 0)
        widest = text(m_longest);
    // Example: if every stored category is at most two letters, the blank line's "N/A" is longer
    // and is returned.
    if (m_blank >= 0)
        widest = longest(widest, text(m_blank));
    return widest;
}

void FewTexts::consider(int line, const QString& part, const QString& otherPart)
{
    // Any line of the pair shows the same text.
    m_lineOf.insert(std::pair<QString, QString>(part, otherPart), line);
}

QString FewTexts::widest(const std::function<QString(int line)>& text, const QFont& font) const
{
    const QFontMetrics metrics(font);
    QString widest;
    // Starting below zero lets even a text that draws zero wide be taken, so one seen line always
    // yields its text.
    int width = -1;
    // The hash's iteration order is not fixed, so among texts of equal drawn width any one may be
    // returned.
    for (const int line : m_lineOf) {
        const QString shown = text(line);
        const int drawn = metrics.horizontalAdvance(shown);
        if (drawn > width) {
            widest = shown;
            width = drawn;
        }
    }
    return widest;
}

void setWidest(QStringList& widest, const QList<std::pair<int, const LongestLine*>>& columns,
               const std::function<QString(int line, int column)>& cell)
{
    for (const auto& [column, line] : columns) {
        // Grows the list so the column index is valid; new slots hold null strings.
        if (column >= widest.size())
            widest.resize(column + 1);
        // The lambda fixes the column, so LongestLine passes only a line index.
        widest[column] = line->widest([&cell, column](int row) { return cell(row, column); });
    }
}

void setWidest(QStringList& widest, int column, const FewTexts& texts,
               const std::function<QString(int line, int column)>& cell, const QFont& font)
{
    if (column >= widest.size())
        widest.resize(column + 1);
    widest[column] = texts.widest([&cell, column](int line) { return cell(line, column); }, font);
}

CollectionFigures collectionFigures(const QList<CollectionLine>& lines)
{
    CollectionFigures figures;
    // The index i is the line handed to every tracker, so later cell(line, column) calls must
    // index this same list.
    for (int i = 0; i < int(lines.size()); ++i) {
        const CollectionLine& line = lines.at(i);
        figures.total.add(line.paidAmount);
        figures.widestReceipt = longest(figures.widestReceipt, line.receiptNo);
        figures.widestStoredDate = longest(figures.widestStoredDate, line.paymentDate);
        // The name's length is the sum of its two parts. The joining blank is left out, which adds
        // the same for every line and leaves the order unchanged.
        figures.name.consider(i, line.studentFirstName.size() + line.studentLastName.size());
        // The class column tracks the class alone, with an empty second part, so each class name
        // is kept once.
        figures.className.consider(i, line.className);
        figures.classAndSection.consider(i, line.className, line.sectionName);
        figures.feeType.consider(i, line.feesTypeName.size());
        figures.category.consider(i, line.categoryName.size());
    }
    return figures;
}

void setCollectionCellWidest(QStringList& widest, const CollectionFigures& figures,
                             const std::function<QString(int line, int column)>& cell, const QFont& classFont)
{
    // Fee type and category are chosen by stored length. Class and section goes through FewTexts
    // below and is measured in the font.
    setWidest(widest, {{1, &figures.name}, {3, &figures.feeType}, {4, &figures.category}}, cell);
    setWidest(widest, 2, figures.classAndSection, cell, classFont);
}

}  // namespace tessivo::report_cells
