/*
 * Checks the report_cells helpers directly, without a shell: the collection hours of a list of
 * lines, the widest texts used to size columns, money totals kept in paise, the class-wise strip
 * and bar fractions. The data-driven tests list their cases in the matching _data function and
 * compare one result per row.
 */
#include "modules/reports/widgets/report_cells.h"

#include "core/utils/number_format.h"
#include "core/utils/wall_time.h"

#include <QFontMetrics>
#include <QTest>

using namespace tessivo;
using namespace tessivo::report_cells;

// Lets QTest use a list of optional wall times as a data column.
Q_DECLARE_METATYPE(QList<std::optional<qint64>>)

class TestReportFigures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void collectionHours_data();
    void collectionHours();
    void totalsInPaise();
    void widestTextsOfTheLines();
    void classStrip();
    void bars_data();
    void bars();
};

namespace {

// Builds the wall time of a payment on 15 March 2025 at the given time of day, in the form
// collectionHours reads from paymentWallMs.
std::optional<qint64> at(int hour, int minute, int second = 0, int ms = 0)
{
    return wall_time::fromDateAndTime(QDate(2025, 3, 15), QTime(hour, minute, second, ms));
}

}  // namespace

void TestReportFigures::collectionHours_data()
{
    QTest::addColumn<QList<std::optional<qint64>>>("times");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("failure");
    // An empty optional stands for a payment time that could not be read.
    const std::optional<qint64> unreadable;
    QTest::newRow("no payments") << QList<std::optional<qint64>>{} << "N/A" << QString();
    QTest::newRow("one payment") << QList<std::optional<qint64>>{at(10, 15)} << "10:15 - 10:15" << QString();
    // The list comes newest first from the store, but the hours must not depend on its order.
    QTest::newRow("in any order") << QList<std::optional<qint64>>{at(11, 0), at(9, 5), at(14, 30)} << "09:05 - 14:30"
                                  << QString();
    QTest::newRow("latest first") << QList<std::optional<qint64>>{at(14, 30), at(11, 0), at(9, 5)} << "09:05 - 14:30"
                                  << QString();
    // Left out, the day's last payment would be missing from the hours.
    QTest::newRow("an unreadable time fails the hours")
        << QList<std::optional<qint64>>{at(11, 0), unreadable, at(9, 5), at(14, 30)} << QString()
        << "the payment time 'stored 1' of receipt RCP1_CAT1 is not a date and time";
    QTest::newRow("only an unreadable time") << QList<std::optional<qint64>>{unreadable} << QString()
                                             << "the payment time 'stored 0' of receipt RCP0_CAT1 is not a date and time";
    // 09:59:59.999 is cut to 09:59, not rounded to 10:00.
    QTest::newRow("seconds do not round up") << QList<std::optional<qint64>>{at(9, 59, 59, 999)} << "09:59 - 09:59"
                                             << QString();
}

void TestReportFigures::collectionHours()
{
    QFETCH(QList<std::optional<qint64>>, times);
    QFETCH(QString, expected);
    QFETCH(QString, failure);
    QList<CollectionLine> lines;
    // The stored text and receipt number carry the row index, so a failure message can name its
    // line: index 1 gives "stored 1" and "RCP1_CAT1".
    for (int i = 0; i < times.size(); ++i) {
        CollectionLine line;
        line.paymentWallMs = times.at(i);
        line.paymentDate = QStringLiteral("stored %1").arg(i);
        line.receiptNo = QStringLiteral("RCP%1_CAT1").arg(i);
        lines.append(line);
    }
    const Result<QString> hours = report_cells::collectionHours(lines);
    // The result is ok exactly when the row expects no failure.
    QCOMPARE(hours.isOk(), failure.isEmpty());
    QCOMPARE(hours ? hours.value() : hours.error(), hours ? expected : failure);
}

// The widest texts come from the lines with the longest stored parts, as the page shows them,
// and a blank part's placeholder counts when it is longer than every stored text; a class's
// is the one that draws widest, whatever its length.
void TestReportFigures::widestTextsOfTheLines()
{
    // Every line shares the last name Rao and section A, so lines differ only in first name,
    // class, fee type and category.
    const auto line = [](const QString& first, const QString& className, const QString& feeType,
                         const QString& category) {
        CollectionLine made;
        made.studentFirstName = first;
        made.studentLastName = QStringLiteral("Rao");
        made.className = className;
        made.sectionName = QStringLiteral("A");
        made.feesTypeName = feeType;
        made.categoryName = category;
        return made;
    };
    const QList<CollectionLine> lines{line(QStringLiteral("Ravi"), QStringLiteral("LKG"), {}, QStringLiteral("May")),
                                      line(QStringLiteral("Lakshmi"), QStringLiteral("UKG"),
                                           QStringLiteral("Examination Fees"), QStringLiteral("April")),
                                      line(QStringLiteral("Anu"), {}, QStringLiteral("Sports Fees"), {})};
    const CollectionFigures figures = collectionFigures(lines);
    // Seven slots, one per column. Slot 5 is preset and slots 0 and 6 stay empty, and the expected
    // list shows that setCollectionCellWidest leaves all three untouched.
    QStringList widest(7);
    widest[5] = QStringLiteral("kept");
    QFont font;
    font.setPixelSize(14);
    const auto cell = [&](int row, int column) { return collectionCell(lines.at(row), column); };
    setCollectionCellWidest(widest, figures, cell, font);
    // "Lakshmi Rao" is the longest name. Anu's blank class shows as "Unknown-A", longer than
    // "LKG-A" or "UKG-A". "Examination Fees" beats "Sports Fees" and the blank, and "April" beats
    // "May".
    QCOMPARE(widest, (QStringList{{}, QStringLiteral("Lakshmi Rao"), QStringLiteral("Unknown-A"),
                                  QStringLiteral("Examination Fees"), QStringLiteral("April"), QStringLiteral("kept"), {}}));
    // A class alone: "Unknown" is wider than every stored name.
    setWidest(widest, 0, figures.className, [&](int row, int) { return orUnknown(lines.at(row).className); }, font);
    QCOMPARE(widest.at(0), QStringLiteral("Unknown"));
    // The fewer letters that draw wider win over the more that draw narrower.
    const QList<CollectionLine> narrowAndWide{line(QStringLiteral("Ravi"), QStringLiteral("Illi"), {}, {}),
                                              line(QStringLiteral("Anu"), QStringLiteral("WM"), {}, {})};
    const QFontMetrics metrics(font);
    // Guards the premise: at 14 pixels "WM-A" must draw wider than "Illi-A".
    QVERIFY(metrics.horizontalAdvance(QStringLiteral("WM-A")) > metrics.horizontalAdvance(QStringLiteral("Illi-A")));
    setCollectionCellWidest(widest, collectionFigures(narrowAndWide),
                            [&](int row, int column) { return collectionCell(narrowAndWide.at(row), column); }, font);
    QCOMPARE(widest.at(2), QStringLiteral("WM-A"));
    // No lines: nothing to measure.
    const CollectionFigures none = collectionFigures({});
    // With no lines the widest text is null, and the callback's text never comes back.
    QVERIFY(none.feeType.widest([](int) { return QStringLiteral("never asked"); }).isNull());
}

void TestReportFigures::totalsInPaise()
{
    MoneyTotal none;
    // An empty total gives 0 for both the sum and the average, with no division by zero.
    QCOMPARE(none.rupees(), 0.0);
    QCOMPARE(none.averageRupees(), 0.0);
    QCOMPARE(number_format::rupees(none.averageRupees(), number_format::RupeeStyle::IndianWhole), QStringLiteral("\u20B9" "0"));

    MoneyTotal three;
    for (double paid : {1000.0, 2500.0, 123456.0})
        three.add(paid);
    QCOMPARE(three.count, qint64(3));
    QCOMPARE(number_format::rupees(three.rupees(), number_format::RupeeStyle::IndianWhole), QStringLiteral("\u20B9" "1,26,956"));
    // 126,956 / 3 = 42,318.67 rupees, shown as ₹42,319.
    QCOMPARE(number_format::rupees(three.averageRupees(), number_format::RupeeStyle::IndianWhole), QStringLiteral("\u20B9" "42,319"));

    // Summed as doubles these would miss the paisa.
    MoneyTotal parts;
    for (double paid : {300.03, 400.04, 300.03})
        parts.add(paid);
    // 30,003 + 40,004 + 30,003 = 100,010 paise.
    QCOMPARE(parts.paise, qint64(100010));
    // 100,010 / 3 = 33,336.67 paise, which comes out as ₹333.37.
    QCOMPARE(parts.averageRupees(), 333.37);
}

void TestReportFigures::classStrip()
{
    // Each entry gives a class, a student and an amount, as the student counts below show.
    const QList<ClassPayment> payments{
        {QStringLiteral("Class 2"), 7, 500.0},   {QStringLiteral("Class 1"), 1, 1000.0},
        {QStringLiteral("Class 1"), 1, 250.5},   {QStringLiteral("Class 3"), 9, 500.0},
        {QStringLiteral("Class 1"), 2, 100.0},   {QStringLiteral("UKG"), 4, 2000.0},
    };
    // Totals: UKG 2,000, Class 1 1,350.50, and Class 2 and Class 3 500 each; the strip orders them
    // largest first.
    const QList<ClassTotal> strip = classWiseSummary(payments);
    QCOMPARE(strip.size(), 4);
    QCOMPARE(strip.at(0).className, QStringLiteral("UKG"));
    QCOMPARE(strip.at(1).className, QStringLiteral("Class 1"));
    // Two payments of one student count one student; both amounts count.
    QCOMPARE(strip.at(1).studentCount, 2);
    // 1,000 + 250.50 + 100 = 1,350.50 rupees, or 135,050 paise.
    QCOMPARE(strip.at(1).totalPaise, qint64(135050));
    // Equal totals keep the order in which their classes came.
    QCOMPARE(strip.at(2).className, QStringLiteral("Class 2"));
    QCOMPARE(strip.at(3).className, QStringLiteral("Class 3"));
    QCOMPARE(strip.at(3).studentCount, 1);
    // No payments give no classes.
    QVERIFY(classWiseSummary({}).isEmpty());
}

void TestReportFigures::bars_data()
{
    QTest::addColumn<double>("part");
    QTest::addColumn<double>("whole");
    QTest::addColumn<double>("fraction");
    // Fractions are kept between 0 and 1, and a whole of zero gives 0.
    QTest::newRow("a quarter") << 250.0 << 1000.0 << 0.25;
    QTest::newRow("more than the whole is full") << 1500.0 << 1000.0 << 1.0;
    QTest::newRow("a negative part is empty") << -10.0 << 1000.0 << 0.0;
    QTest::newRow("a whole of nothing is empty") << 100.0 << 0.0 << 0.0;
}

void TestReportFigures::bars()
{
    QFETCH(double, part);
    QFETCH(double, whole);
    QFETCH(double, fraction);
    QCOMPARE(barFraction(part, whole), fraction);
}

QTEST_MAIN(TestReportFigures)
#include "tst_report_figures.moc"
