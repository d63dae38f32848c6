/*
 * Qt Test cases for the report widgets: the lazily filled ReportTableModel with its ReportTable
 * view, the idOfName lookup, EmptyState and ReportSummaryCard. Each table test builds a model from
 * column specs and fills it with setRows. setRows takes a callback that produces a cell's text
 * only when the model asks for it. The test then wraps the model in a ReportTable, shows it and
 * waits for the window to be exposed before it measures sections, samples pixels or spies on
 * signals. Data-driven slots take their rows from the matching _data function, which QtTest runs
 * first.
 */
#include "core/models/class_model.h"
#include "modules/reports/widgets/name_lookup.h"
#include "modules/reports/widgets/report_summary_card.h"
#include "modules/reports/widgets/report_table.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/page_states.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace tessivo;

// QtTest runs each private slot as one test case, and a slot named X_data supplies the rows that X
// fetches with QFETCH.
class TestReportWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cellsAreAskedOnlyWhenShown();
    void linesAlternate();
    void widthsFollowTheRatios_data();
    void widthsFollowTheRatios();
    void widthsFollowTheWidestTexts_data();
    void widthsFollowTheWidestTexts();
    void actionColumn();
    void idOfName_data();
    void idOfName();
    void emptyState();
    void summaryCard();
};

namespace {

// The name has ratio 2 and the class and amount have ratio 1 each; the amount also carries a
// foreground colour and a true flag, which linesAlternate checks as a bold font.
QList<ReportColumn> threeColumns()
{
    return {{QStringLiteral("Student Name"), 2},
            {QStringLiteral("Class"), 1},
            {QStringLiteral("Amount"), 1, QColor(0xFF4CAF50u), true}};
}

}  // namespace

void TestReportWidgets::cellsAreAskedOnlyWhenShown()
{
    ReportTableModel model(threeColumns());
    int asked = 0;
    // The callback counts its own calls, so the test can see how many cells were requested;
    // filling all 100000 rows eagerly would push the count far past 200.
    model.setRows(100000, [&](int row, int column) {
        ++asked;
        return QStringLiteral("%1/%2").arg(row).arg(column);
    });
    ReportTable table(&model);
    table.resize(600, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // grab forces a paint, so the view asks for the visible cells before the count is checked.
    table.grab();
    // A screenful is about eight lines of three cells.
    QVERIFY2(asked > 0 && asked < 200, qPrintable(QString::number(asked)));
    // cellText still reaches any row directly, and a row one past the end returns an empty string.
    QCOMPARE(model.cellText(99999, 2), QStringLiteral("99999/2"));
    QCOMPARE(model.cellText(100000, 0), QString());

    asked = 0;
    // Jumping to the end must again cost only about a screenful of cells, and the bottom visible
    // line must be row 99999, so scrolling reaches every row.
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    table.grab();
    QVERIFY2(asked > 0 && asked < 200, qPrintable(QString::number(asked)));
    QCOMPARE(table.rowAt(table.viewport()->height() - 1), 99999);
}

void TestReportWidgets::linesAlternate()
{
    ReportTableModel model(threeColumns());
    model.setRows(3, [](int, int) { return QStringLiteral("x"); });
    // Rows 0 and 2 share one background and row 1 is white, whatever the column, so the shading
    // goes by row parity.
    QCOMPARE(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFFFAFAFAu));
    QCOMPARE(model.index(1, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(model.index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFFFAFAFAu));
    QCOMPARE(model.index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF4CAF50u));
    QVERIFY(model.index(0, 2).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.index(0, 0).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Student Name"));

    // The rows are drawn at one fixed height, the faint line first.
    ReportTable table(&model);
    table.resize(400, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    QCOMPARE(table.rowHeight(0), ReportTable::kRowHeight);
    QCOMPARE(table.rowHeight(2), ReportTable::kRowHeight);
    // Samples 2px inside column 1 and 4px below the top of rows 0 and 1, so the painted background
    // must match BackgroundRole.
    const QImage image = table.viewport()->grab().toImage();
    QCOMPARE(QColor(image.pixel(table.columnViewportPosition(1) + 2, 4)), QColor(0xFFFAFAFAu));
    QCOMPARE(QColor(image.pixel(table.columnViewportPosition(1) + 2, ReportTable::kRowHeight + 4)), QColor(Qt::white));
}

void TestReportWidgets::widthsFollowTheRatios_data()
{
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<int>("width");
    // Only the 1000 rows are wide enough for the plain ratios; the narrower rows take the fallback
    // branch.
    QTest::newRow("wide") << false << 1000;
    QTest::newRow("narrow") << false << 301;
    QTest::newRow("wide, with the action") << true << 1000;
    QTest::newRow("narrow, with the action") << true << 333;
}

void TestReportWidgets::widthsFollowTheRatios()
{
    QFETCH(bool, withAction);
    QFETCH(int, width);
    ReportTableModel model(threeColumns());
    if (withAction)
        model.setAction(QStringLiteral("payment"), QStringLiteral("Collect Fees"), QColor(0xFF2196F3u));
    model.setRows(200, [](int, int) { return QStringLiteral("a rather long text that would not fit"); });
    ReportTable table(&model);
    table.resize(700, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The table is first shown at 700 and then resized, so the relayout on resize is tested, not
    // only the first layout; QTRY waits until the new width takes effect.
    table.resize(width, 400);
    QTRY_COMPARE(table.width(), width);

    const int viewport = table.viewport()->width();
    const int action = withAction ? ReportTableModel::kActionWidth : 0;
    QHeaderView* header = table.horizontalHeader();
    QCOMPARE(header->length(), viewport);
    if (width >= 1000) {
        // With ratios 2:1:1 the name gets half of what remains after the action column, and the
        // class a quarter; e.g. a 996px viewport with no action gives 498 and 249.
        QCOMPARE(header->sectionSize(0), (viewport - action) / 2);
        QCOMPARE(header->sectionSize(1), (viewport - action) / 4);
    } else {
        // Too narrow for the ratios: a column keeps its whole title, the others share the rest.
        QFont bold;
        // A bold 14px font plus 12px of padding is the least width a section needs to show its
        // whole title.
        bold.setPixelSize(14);
        bold.setBold(true);
        const QFontMetrics titles(bold);
        for (int column = 0; column < 3; ++column) {
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            QVERIFY2(header->sectionSize(column) >= titles.horizontalAdvance(title) + 12, qPrintable(title));
        }
        QVERIFY(header->sectionSize(0) > header->sectionSize(1));
    }
    if (withAction)
        QCOMPARE(header->sectionSize(3), ReportTableModel::kActionWidth);
    // In every row the sections fill the viewport exactly and leave nothing to scroll
    // horizontally.
    QVERIFY(!table.horizontalScrollBar()->isVisible());
    QTRY_COMPARE(table.horizontalScrollBar()->maximum(), 0);
}

void TestReportWidgets::widthsFollowTheWidestTexts_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("room for every text") << 900;
    QTest::newRow("room for the short texts") << 480;
}

// Given the widest texts, a column of short texts takes what they need and leaves the rest to
// the columns that would be cut; room left over when all fit is shared by the ratios.
void TestReportWidgets::widthsFollowTheWidestTexts()
{
    QFETCH(int, width);
    // Only the name column is given a ratio, 2; Amount is built as a figure column, the rest as
    // text.
    ReportTableModel model({ReportColumn::text(QStringLiteral("Student Name"), 2),
                            ReportColumn::text(QStringLiteral("Class")), ReportColumn::text(QStringLiteral("Fee Type")),
                            ReportColumn::figure(QStringLiteral("Amount"))});
    const QStringList widest{QStringLiteral("Aarav Krishnamurthy Venkataraman"), QStringLiteral("Class 10-A"),
                             QStringLiteral("Examination Fees"), QStringLiteral("₹12,345")};
    int asked = 0;
    // The third argument gives the model the widest text of each column, so it can size columns
    // without reading 100000 rows; the counter checks it still asks for fewer than 200 cells.
    model.setRows(
        100000,
        [&](int row, int column) {
            ++asked;
            return row == 0 ? widest.at(column) : QStringLiteral("x");
        },
        widest);
    ReportTable table(&model);
    table.resize(width, 300);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.grab();
    QVERIFY2(asked < 200, qPrintable(QString::number(asked)));

    QFont plain;
    plain.setPixelSize(14);
    const QFontMetrics cells(plain);
    QHeaderView* header = table.horizontalHeader();
    QCOMPARE(header->length(), table.viewport()->width());
    // room is a section's width less its 12px padding, and whole tells whether the widest text
    // fits into it.
    const auto room = [&](int column) { return header->sectionSize(column) - 12; };
    const auto whole = [&](int column) { return cells.horizontalAdvance(widest.at(column)) <= room(column); };
    QVERIFY(whole(1));
    QVERIFY(whole(2));
    if (width >= 900) {
        QVERIFY(whole(0));
        // The room to spare goes by the ratios: the name twice what the class gets.
        const int nameSpare = room(0) - cells.horizontalAdvance(widest.at(0));
        const int classSpare = room(1) - cells.horizontalAdvance(widest.at(1));
        // The spare pixels beyond each widest text keep a 2:1 ratio; e.g. 100 and 50 pass, and the
        // 6px tolerance absorbs rounding.
        QVERIFY2(std::abs(nameSpare - 2 * classSpare) <= 6, qPrintable(QStringLiteral("%1 %2").arg(nameSpare).arg(classSpare)));
    } else {
        // Only the name is cut, and the short columns keep no more than their texts need.
        QVERIFY(!whole(0));
        // At 480 the short columns get at most 3px beyond their text, and the rest goes to the
        // name, which still cannot fit.
        QVERIFY(room(1) - cells.horizontalAdvance(widest.at(1)) <= 3);
        QVERIFY(room(2) - cells.horizontalAdvance(widest.at(2)) <= 3);
    }
}

void TestReportWidgets::actionColumn()
{
    ReportTableModel model(threeColumns());
    model.setAction(QStringLiteral("payment"), QStringLiteral("Collect Fees"), QColor(0xFF2196F3u));
    model.setRows(5, [](int row, int) { return QString::number(row); });
    // setAction appends a fourth column at index 3 that has no display text and shows the label
    // only as its tooltip.
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.actionColumn(), 3);
    QCOMPARE(model.index(1, 3).data(Qt::ToolTipRole).toString(), QStringLiteral("Collect Fees"));
    QCOMPARE(model.index(1, 3).data(Qt::DisplayRole), QVariant());
    ReportTable table(&model);
    table.resize(600, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The spy is created after show, so it counts only the clicks and keys below.
    QSignalSpy triggered(&table, &ReportTable::actionTriggered);

    // A click on another cell does nothing; on the icon, it names the line.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(2, 0)).center());
    QCOMPARE(triggered.count(), 0);
    // A click on row 2's action cell emits once and carries row 2.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(model.index(2, 3)).center());
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.takeFirst().at(0).toInt(), 2);

    // Enter on the current line, as the keyboard reaches it.
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_Down);
    QTest::keyClick(&table, Qt::Key_Down);
    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.takeFirst().at(0).toInt(), table.currentIndex().row());

    // Without the action column Enter is the table's own.
    ReportTableModel plain(threeColumns());
    plain.setRows(5, [](int, int) { return QString(); });
    ReportTable plainTable(&plain);
    QSignalSpy none(&plainTable, &ReportTable::actionTriggered);
    plainTable.setCurrentIndex(plain.index(1, 0));
    QTest::keyClick(&plainTable, Qt::Key_Return);
    QCOMPARE(none.count(), 0);
}

void TestReportWidgets::idOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("id");  // 0: none
    QTest::addColumn<QString>("console");
    QTest::newRow("exact") << "Class 5" << 7ll << "";
    // For a duplicate name the first match in list order wins: LKG gives 2, not 9.
    QTest::newRow("the first of two") << "LKG" << 2ll << "";
    QTest::newRow("case counts") << "class 5" << 0ll << "Class not found: class 5";
    QTest::newRow("unknown") << "Class 9" << 0ll << "Class not found: Class 9";
    // An empty name yields nullopt and prints no warning.
    QTest::newRow("empty: no condition, no line") << "" << 0ll << "";
}

void TestReportWidgets::idOfName()
{
    QFETCH(QString, name);
    QFETCH(qint64, id);
    QFETCH(QString, console);
    QList<ClassModel> classes;
    for (const auto& [classId, className] :
         QList<QPair<qint64, QString>>{{2, "LKG"}, {7, "Class 5"}, {9, "LKG"}}) {
        ClassModel record;
        record.id = classId;
        record.name = className;
        classes.append(record);
    }
    // ignoreMessage expects exactly the prefix followed by the name, and failOnWarning with "."
    // turns any other warning into a failure.
    if (!console.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(console));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // The third argument becomes the start of the warning printed when no class matches.
    const std::optional<qint64> found = tessivo::idOfName(classes, name, "Class not found: ");
    QCOMPARE(found.value_or(0), id);
}

void TestReportWidgets::emptyState()
{
    EmptyState report(QStringLiteral("assignment"), QStringLiteral("No due fees found"));
    // Without a button text the empty state has no button at all, not just a hidden one.
    QCOMPARE(report.button(), nullptr);
    QCOMPARE(report.findChild<CustomButton*>(), nullptr);
    report.setText(QStringLiteral("No collections found for March 2025"));
    QCOMPARE(report.text(), QStringLiteral("No collections found for March 2025"));
    QCOMPARE(report.findChild<QLabel*>(QStringLiteral("emptyStateText"))->text(), report.text());
    auto* second = report.findChild<QLabel*>(QStringLiteral("emptyStateSecondLine"));
    report.show();
    // The second-line label exists from the start but stays hidden until setSecondLine gives it
    // text.
    QVERIFY(!second->isVisible());
    report.setSecondLine(QStringLiteral("All students have paid their fees"));
    QVERIFY(second->isVisible());
    QCOMPARE(report.secondLine(), QStringLiteral("All students have paid their fees"));

    EmptyState list(QStringLiteral("school"), QStringLiteral("No students found"), QStringLiteral("Add Student"));
    QVERIFY(list.button());
    QCOMPARE(list.button()->text(), QStringLiteral("Add Student"));
}

void TestReportWidgets::summaryCard()
{
    // The 22 in this list reappears as the value label's font size checked below.
    ReportSummaryCard card(QStringLiteral("Total Due Amount"), QStringLiteral("money_off"), QColor(0xFFFF9800u),
                           {20, 12, 22});
    card.setValue(QStringLiteral("₹12500.00"));
    QCOMPARE(card.title(), QStringLiteral("Total Due Amount"));
    QCOMPARE(card.value(), QStringLiteral("₹12500.00"));
    auto* value = card.findChild<QLabel*>(QStringLiteral("summaryValue"));
    QVERIFY(value->styleSheet().contains(QStringLiteral("font-size: 22px")));
    QVERIFY(value->styleSheet().contains(QColor(0xFFFF9800u).name()));
    // Never narrower than its whole title and value: a row of cards wraps instead.
    card.show();
    const QFontMetrics titleMetrics(card.findChild<QLabel*>(QStringLiteral("summaryTitle"))->font());
    // The minimum width covers the whole title plus 20 and 16 pixels; e.g. a 150px title needs at
    // least 186px.
    QVERIFY(card.minimumSizeHint().width() >= titleMetrics.horizontalAdvance(card.title()) + 20 + 16);
    card.resize(card.minimumSizeHint().width(), card.sizeHint().height());
    // Even at its minimum width the card leaves the value label room for its whole text.
    QVERIFY(value->width() >= value->fontMetrics().horizontalAdvance(card.value()));
}

QTEST_MAIN(TestReportWidgets)
#include "tst_report_widgets.moc"
