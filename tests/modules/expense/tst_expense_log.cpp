/*
 * Tests the expense edit log's text helpers. createdEntry and editedEntry each build one log line
 * from a stamp and the expense's fields. append joins a new entry onto the stored log, and split
 * breaks a log back into lines for the history viewer. categoryName turns a category id into a
 * display name. Each data-driven slot has a matching _data table and reads its columns by name
 * with QFETCH.
 */
#include "modules/expense/widgets/expense_log.h"

#include <QTest>

#include <optional>

using namespace tessivo;
using namespace tessivo::expense_log;

// QTest can only use a type as a data column if it is a registered metatype, so
// std::optional<QString> must be declared before append_data can add it.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The expected head "[05/03/2025 09:07] " shows that the stamp is written day first and that its
// 41 seconds are dropped.
const QDateTime kStamp(QDate(2025, 3, 5), QTime(9, 7, 41));
const QString kRupee = QStringLiteral("\u20B9");
}  // namespace

// The edit log's entries, their joining and their splitting for the viewer.
class TestExpenseLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void append_data();
    void append();
    void split_data();
    void split();
    void unknownCategory();
};

void TestExpenseLog::entries_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("expected");

    // An expected line is built as head + CREATED or EDITED + fields + amount + tail +
    // description; with expense date 1 March 2025 the tail reads "Date: 01/03/2025".
    const QString head = QStringLiteral("[05/03/2025 09:07] ");
    // entries() sets the title to " Chalk ", so this expected text also checks that the title is
    // trimmed.
    const QString fields = QStringLiteral(" - Title: Chalk, Amount: ") + kRupee;
    const QString tail = QStringLiteral(", Category: Supplies, Date: 01/03/2025, Description: ");
    // An empty description is written as "N/A", and a created entry has no Remarks part at all.
    QTest::newRow("created without a description") << false << "" << "" << "1500"
                                                   << head + "CREATED" + fields + "1500" + tail + "N/A";
    // The created entry drops the remarks ("ignored" never appears), and trims the amount text
    // without reformatting it: " 12.5 " becomes "12.5".
    QTest::newRow("created, blanks around the texts are trimmed")
        << false << "  two boxes  " << "ignored" << " 12.5 " << head + "CREATED" + fields + "12.5" + tail + "two boxes";
    // An edited entry adds ", Remarks: " and the trimmed remarks after the description, even when
    // the description is "N/A".
    QTest::newRow("edited carries the remarks") << true << "" << " fix " << "1500.0"
                                                << head + "EDITED" + fields + "1500.0" + tail + "N/A, Remarks: fix";
    // The newline inside the description is kept, so split later turns this one entry into two
    // pieces.
    QTest::newRow("a two-line description goes in verbatim")
        << true << "white, 10 boxes\n[spare], red" << "late" << "99"
        << head + "EDITED" + fields + "99" + tail + "white, 10 boxes\n[spare], red, Remarks: late";
}

void TestExpenseLog::entries()
{
    QFETCH(bool, edited);
    QFETCH(QString, description);
    QFETCH(QString, remarks);
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    LogFields fields;
    fields.title = QStringLiteral(" Chalk ");
    fields.amountText = amount;
    fields.categoryName = QStringLiteral("Supplies");
    fields.expenseDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0));
    fields.description = description;
    fields.remarks = remarks;
    // Both builders get the same fields; only the kind word and the remarks part differ.
    QCOMPARE(edited ? editedEntry(kStamp, fields) : createdEntry(kStamp, fields), expected);
}

void TestExpenseLog::append_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<QString>("expected");
    // An absent log and an empty one both give just the entry, with no leading newline.
    QTest::newRow("stored none") << std::optional<QString>() << "E";
    QTest::newRow("stored empty") << std::optional<QString>(QString()) << "E";
    // A non-empty log is joined to the entry by a single newline.
    QTest::newRow("appended to X") << std::optional<QString>(QStringLiteral("X")) << "X\nE";
    QTest::newRow("two entries before") << std::optional<QString>(QStringLiteral("A\nB")) << "A\nB\nE";
}

void TestExpenseLog::append()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(QString, expected);
    QCOMPARE(expense_log::append(stored, QStringLiteral("E")), expected);
}

void TestExpenseLog::split_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty") << "" << QStringList{};
    // Pieces are trimmed and blank ones dropped, so a log made only of blanks yields no pieces.
    QTest::newRow("blanks only") << " \n \n" << QStringList{};
    QTest::newRow("oldest first") << "A\nB\nC" << QStringList{"A", "B", "C"};
    QTest::newRow("pieces trimmed, empty ones dropped") << " A \n\n  \nB\n" << QStringList{"A", "B"};
    // split works line by line, not entry by entry.
    QTest::newRow("a two-line description makes two pieces")
        << "[x] CREATED - Description: one\ntwo" << QStringList{"[x] CREATED - Description: one", "two"};
}

void TestExpenseLog::split()
{
    QFETCH(QString, log);
    QFETCH(QStringList, pieces);
    QCOMPARE(expense_log::split(log), pieces);
}

void TestExpenseLog::unknownCategory()
{
    ExpenseCategory supplies;
    supplies.id = 4;
    supplies.name = QStringLiteral("Supplies");
    const QList<ExpenseCategory> categories{supplies};
    QCOMPARE(categoryName(categories, 4), QStringLiteral("Supplies"));
    // An id missing from the list, no id, and an empty list all fall back to "Unknown".
    QCOMPARE(categoryName(categories, 9), QStringLiteral("Unknown"));
    QCOMPARE(categoryName(categories, std::nullopt), QStringLiteral("Unknown"));
    QCOMPARE(categoryName({}, 4), QStringLiteral("Unknown"));
}

// No widgets are built here, so the test runs without a QApplication.
QTEST_APPLESS_MAIN(TestExpenseLog)
#include "tst_expense_log.moc"
