/*
 * Drives shareColumnWidths with a list of column needs and a table width, then compares the widths
 * it returns with each row's list. It then asks titleWraps of every column at the width that
 * column got. The helpers build the three kinds of need the rows mix: text that stretches, figures
 * that keep to their content, and classes kept whole.
 */
#include "shared/widgets/column_widths.h"

#include <QTest>

using namespace tessivo;

// Lets a list of needs travel as a data column, since QTest can only carry types known to the
// meta-type system.
Q_DECLARE_METATYPE(QList<tessivo::ColumnNeed>)

namespace {

// A stretching text column: never below minimum, asking for wanted; titleLine is the width under
// which the rows expect its title to wrap.
ColumnNeed text(int minimum, int wanted, int titleLine)
{
    ColumnNeed need;
    need.minimum = minimum;
    need.wanted = wanted;
    need.titleLine = titleLine;
    return need;
}

// A figure leaves wanted unset and fits its content: no row gives one more than its titleLine, as
// 90 out of 300 shows.
ColumnNeed figure(int minimum, int titleLine)
{
    ColumnNeed need;
    need.minimum = minimum;
    need.fitsContent = true;
    need.titleLine = titleLine;
    return need;
}

// A class: as wide as its widest text at least, sharing the room to spare.
ColumnNeed whole(int widest, int titleLine)
{
    ColumnNeed need = text(widest, widest, titleLine);
    need.keepsWhole = true;
    return need;
}

}  // namespace

// How the columns of a table share its width: titles on one line while every text fits so,
// wrapped before a text is cut, and the figures and the classes whole however narrow the table.
class TestColumnWidths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void widths_data();
    void widths();
};

void TestColumnWidths::widths_data()
{
    QTest::addColumn<QList<ColumnNeed>>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QList<bool>>("wrapped");

    // At 300 the amount takes its title's 90 and the name the other 210; at 140 the amount drops
    // to its minimum 50 and wraps, while the name's 90 still holds its title of 60.
    const QList<ColumnNeed> nameAndAmount{text(40, 80, 60), figure(50, 90)};
    QTest::newRow("room for everything: one line, the rest to the name")
        << nameAndAmount << 300 << QList<int>{210, 90} << QList<bool>{false, false};
    QTest::newRow("the amount's title wraps before the name is cut")
        << nameAndAmount << 140 << QList<int>{90, 50} << QList<bool>{false, true};
    QTest::newRow("the name cut, the amount whole beside it")
        << nameAndAmount << 100 << QList<int>{50, 50} << QList<bool>{true, true};
    QTest::newRow("too narrow for the titles: the name gives, the amount stays whole")
        << nameAndAmount << 70 << QList<int>{kLeastShared, 50} << QList<bool>{true, true};
    QTest::newRow("two names give evenly below their titles")
        << QList<ColumnNeed>{text(40, 100, 60), text(40, 100, 60), figure(50, 90)} << 120 << QList<int>{35, 35, 50}
        << QList<bool>{true, true, true};
    // The minimums 50, 50 and 30 leave 50 of 180: 10 lifts the first figure to its title's 60, and
    // the 40 left goes to the text, not to the second figure's title.
    QTest::newRow("the room left unwraps the title that costs least")
        << QList<ColumnNeed>{figure(50, 60), figure(50, 90), text(30, 60, 30)} << 180 << QList<int>{60, 50, 70}
        << QList<bool>{false, true, false};
    const QList<ColumnNeed> nameClassAmount{text(40, 100, 60), whole(70, 60), figure(50, 90)};
    // After the amount's 90, 310 are left; the name's 100 and the class's 70 want 170, and the
    // other 140 is split evenly, giving 170 and 140.
    QTest::newRow("room to spare: the class takes its part of it")
        << nameClassAmount << 400 << QList<int>{170, 140, 90} << QList<bool>{false, false, false};
    QTest::newRow("the name cut, the class whole beside it")
        << nameClassAmount << 160 << QList<int>{40, 70, 50} << QList<bool>{true, false, true};
    // 120 covers only the class's 70 and the amount's 50, so the name falls to kLeastShared.
    QTest::newRow("too narrow for the titles: the name gives, the class and the amount stay whole")
        << nameClassAmount << 120 << QList<int>{kLeastShared, 70, 50} << QList<bool>{true, false, true};
}

void TestColumnWidths::widths()
{
    QFETCH(QList<ColumnNeed>, columns);
    QFETCH(int, width);
    QFETCH(QList<int>, expected);
    QFETCH(QList<bool>, wrapped);
    const QList<int> widths = shareColumnWidths(columns, width);
    QCOMPARE(widths, expected);
    // The wrapped flags are checked at the widths the function gave, not at the expected ones.
    for (int i = 0; i < columns.size(); ++i)
        QCOMPARE(titleWraps(columns.at(i), widths.at(i)), wrapped.at(i));
}

// No application object: this test builds no widgets.
QTEST_APPLESS_MAIN(TestColumnWidths)
#include "tst_column_widths.moc"
