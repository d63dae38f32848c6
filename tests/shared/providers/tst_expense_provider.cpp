/*
 * Checks ExpenseProvider against a fresh database from DbFixture in each test. Rows are seeded
 * straight through DatabaseHelper, the provider loads them, and its lists, filters, totals and
 * changed signals are compared with what the tables hold. The helpers in the anonymous namespace
 * seed expenses, look up category ids by name and turn lists into title or name strings. Failures
 * are provoked by dropping tables, writing unreadable values or adding a trigger. Each expected
 * warning is declared with ignoreMessage before the call, since init turns any other warning into
 * a failure.
 */
#include "shared/providers/expense_provider.h"

#include "core/database/database_helper.h"
#include "support/fixture.h"
#include "support/record_texts.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tessivo;
using namespace tessivo::test;

// Each private slot is a Qt Test function; a slot ending in _data supplies rows for the slot of
// the same name without the suffix, which QTest runs once per row.
class TestExpenseProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void filter_data();
    void filter();
    void totalAddsPaise_data();
    void totalAddsPaise();
    void loadNotifiesAroundTheRead();
    void failedLoadKeepsTheList();
    void loadReadsEveryFieldAsTheRowForm();
    void categoriesSortByCharacterCode();
    void expensesAreAddedAtTheHeadAndUpdatedInPlace();
    void updateOfAMissingExpenseFails();
    void categoryInUseIsNeverRenamed();
    void failedUseCheckFailsClosed();
    void deleteCategory();
    void joinedRowsLeaveOutExpensesWithoutCategory();
};

namespace {

// Reads a category's id by its exact name, so tests refer to the categories a fresh fixture holds
// by name rather than by number.
qint64 categoryId(DatabaseHelper& db, const QString& name)
{
    return scalar(db, QStringLiteral("SELECT id FROM expense_categories WHERE name = ?"), {name}).toLongLong();
}

// Inserts a row straight into the expenses table, bypassing the provider, with created_at and
// updated_at equal to the expense date. The date text is stored as passed, so callers choose its
// exact form, and the id insert returns is handed back.
qint64 seedExpense(DatabaseHelper& db, const QString& title, double amount, qint64 category, const QString& date)
{
    return db.insert(QStringLiteral("expenses"), {{QStringLiteral("title"), title},
                                                  {QStringLiteral("amount"), amount},
                                                  {QStringLiteral("category_id"), category},
                                                  {QStringLiteral("expense_date"), date},
                                                  {QStringLiteral("created_at"), date},
                                                  {QStringLiteral("updated_at"), date}});
}

// Titles in list order, so comparisons check order as well as membership.
QStringList titles(const QList<Expense>& expenses)
{
    return fieldTexts(expenses, &Expense::title);
}

QStringList names(const QList<ExpenseCategory>& categories)
{
    return fieldTexts(categories, &ExpenseCategory::name);
}

// A complete expense without an id, as the provider's add takes it. Amount, remarks and edit log
// are fixed so the stored row can be checked as one joined string.
Expense newExpense(const QString& title, qint64 category, const QDateTime& date)
{
    Expense expense;
    expense.title = title;
    expense.amount = 250.5;
    expense.categoryId = category;
    expense.expenseDate = date;
    expense.createdAt = date;
    expense.updatedAt = date;
    expense.remarks = QStringLiteral("cash");
    expense.editLog = QStringLiteral("Created");
    return expense;
}

// Parses ISO 8601 text; text that does not parse yields an invalid QDateTime.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

}  // namespace

// Runs before every test function, so each test starts with only the warnings it declares through
// ignoreMessage allowed.
void TestExpenseProvider::init()
{
    // Any console line a test does not expect is a fault.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void TestExpenseProvider::filter_data()
{
    QTest::addColumn<QDateTime>("start");  // invalid: no bound
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("category");  // empty: every category
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<double>("total");

    // A default QDateTime is invalid, which filter turns into std::nullopt for that bound.
    const QDateTime none;
    // The bounds carry times of day, which the filter ignores.
    const QDateTime start = at(QStringLiteral("2024-04-01T15:00:00"));
    const QDateTime end = at(QStringLiteral("2025-03-31T00:00:00"));
    // With no filter all five rows come back, newest expense_date first, and the total is 100 +
    // 200 + 400 + 800 + 1600 = 3100.
    QTest::newRow("no filter") << none << none << QString()
                               << QStringList{"day after", "year end evening", "mid year", "year start", "day before"}
                               << 3100.0;
    // year start at midnight passes the 15:00 start, and year end evening at 18:30 passes the
    // midnight end, since only the day counts. day before and day after fall outside, giving 100 +
    // 200 + 1600 = 1900.
    QTest::newRow("whole days at both ends")
        << start << end << QString() << QStringList{"year end evening", "mid year", "year start"} << 1900.0;
    // Only day after lies past the end day, so 3100 - 800 = 2300; the start-only row drops day
    // before instead, giving 3100 - 400 = 2700.
    QTest::newRow("end only") << none << end << QString()
                              << QStringList{"year end evening", "mid year", "year start", "day before"} << 2300.0;
    QTest::newRow("start only") << start << none << QString()
                                << QStringList{"day after", "year end evening", "mid year", "year start"} << 2700.0;
    // Utilities holds 200, 800 and 1600, so 2600. With both dates and Salary only year start
    // remains, as day before lies outside the range.
    QTest::newRow("category only") << none << none << "Utilities"
                                   << QStringList{"day after", "year end evening", "mid year"} << 2600.0;
    QTest::newRow("dates and category") << start << end << "Salary" << QStringList{"year start"} << 100.0;
    // Marketing has no expenses, so the list is empty and the total is exactly zero.
    QTest::newRow("nothing passes") << start << end << "Marketing" << QStringList{} << 0.0;
}

void TestExpenseProvider::filter()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, category);
    QFETCH(QStringList, expected);
    QFETCH(double, total);

    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 salary = categoryId(db, QStringLiteral("Salary"));
    const qint64 utilities = categoryId(db, QStringLiteral("Utilities"));
    // Seeded out of date order, with day before at the last millisecond before the range and day
    // after at the first instant past it, so ordering and day boundaries come from the provider.
    seedExpense(db, QStringLiteral("year start"), 100, salary, QStringLiteral("2024-04-01T00:00:00.000"));
    seedExpense(db, QStringLiteral("year end evening"), 200, utilities, QStringLiteral("2025-03-31T18:30:00.000"));
    seedExpense(db, QStringLiteral("day before"), 400, salary, QStringLiteral("2024-03-31T23:59:59.999"));
    seedExpense(db, QStringLiteral("day after"), 800, utilities, QStringLiteral("2025-04-01T00:00:00.000"));
    seedExpense(db, QStringLiteral("mid year"), 1600, utilities, QStringLiteral("2024-09-15T12:00:00.000"));

    ExpenseProvider store(db, f.clock());
    store.loadExpenses();
    // Filters set before are replaced, a category set to none included.
    store.setDateFilter(at(QStringLiteral("2030-01-01T00:00:00")), std::nullopt);
    store.setCategoryFilter(salary);

    // The spy starts after the stale filters, so the count of two shows each setter emits changed
    // exactly once.
    QSignalSpy spy(&store, &ExpenseProvider::changed);
    store.setDateFilter(start.isValid() ? std::optional<QDateTime>(start) : std::nullopt,
                        end.isValid() ? std::optional<QDateTime>(end) : std::nullopt);
    store.setCategoryFilter(category.isEmpty() ? std::nullopt : std::optional<qint64>(categoryId(db, category)));
    QCOMPARE(spy.count(), 2);

    QCOMPARE(titles(store.filteredExpenses()), expected);
    QCOMPARE(store.totalExpenses(), total);
    // Filtering narrows only filteredExpenses and the total; the full list still holds all five.
    QCOMPARE(store.expenses().size(), 5);
}

void TestExpenseProvider::totalAddsPaise_data()
{
    QTest::addColumn<QList<double>>("amounts");  // newest first, the order of the list
    QTest::addColumn<double>("total");

    // In doubles 0.1 + 0.2 gives 0.30000000000000004, so a plain sum fails the seventeen-digit
    // comparison; the total must equal the double nearest 0.3.
    QTest::newRow("0.1 + 0.2") << QList<double>{0.1, 0.2} << 0.3;
    QTest::newRow("1000.10 in three parts") << QList<double>{300.03, 400.04, 300.03} << 1000.10;
    QTest::newRow("a half rupee") << QList<double>{68.49, 72.22, 26.79} << 167.50;
}

// Exactly the sum in paise, where adding the doubles in the list's order misses it.
void TestExpenseProvider::totalAddsPaise()
{
    QFETCH(QList<double>, amounts);
    QFETCH(double, total);

    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 salary = categoryId(db, QStringLiteral("Salary"));
    for (int i = 0; i < amounts.size(); ++i) {
        // Days 20, 19 and 18 for i = 0, 1 and 2 make the first amount the newest, matching the
        // order the provider loads.
        const QString date = QDate(2024, 6, 20 - i).toString(Qt::ISODate) + QStringLiteral("T09:00:00.000");
        seedExpense(db, QStringLiteral("part %1").arg(i), amounts.at(i), salary, date);
    }
    ExpenseProvider store(db, f.clock());
    store.loadExpenses();
    // Confirms every part loaded before the total is judged.
    QCOMPARE(store.filteredExpenses().size(), amounts.size());
    // Every digit: QCOMPARE on doubles would forgive the last one.
    QCOMPARE(QString::number(store.totalExpenses(), 'g', 17), QString::number(total, 'g', 17));
}

void TestExpenseProvider::loadNotifiesAroundTheRead()
{
    DbFixture f;
    seedExpense(f.db(), QStringLiteral("chalk"), 40, 1, QStringLiteral("2024-06-01T10:00:00.000"));
    ExpenseProvider store(f.db(), f.clock());
    QList<bool> loadingSeen;
    // Records isLoading at each changed emission, showing where in a load each notification falls.
    connect(&store, &ExpenseProvider::changed, this, [&] { loadingSeen.append(store.isLoading()); });
    store.loadExpenses();
    // One emission before the read with loading set and one after it with loading cleared.
    QCOMPARE(loadingSeen, (QList<bool>{true, false}));
    QCOMPARE(titles(store.expenses()), QStringList{"chalk"});

    loadingSeen.clear();
    store.refreshDataForAcademicYear();
    // Categories, then the two of the expense load, then one more.
    QCOMPARE(loadingSeen, (QList<bool>{false, true, false, false}));
    // Eight is the number of categories in a fresh fixture, which the refresh also loaded.
    QCOMPARE(store.expenseCategories().size(), 8);
}

void TestExpenseProvider::failedLoadKeepsTheList()
{
    DbFixture f;
    seedExpense(f.db(), QStringLiteral("chalk"), 40, 1, QStringLiteral("2024-06-01T10:00:00.000"));
    ExpenseProvider store(f.db(), f.clock());
    store.loadExpenses();
    store.loadExpenseCategories();
    // Dropping both tables makes every later query fail while the provider still holds the earlier
    // lists.
    f.db().execute(QStringLiteral("DROP TABLE expenses"));
    f.db().execute(QStringLiteral("DROP TABLE expense_categories"));

    QSignalSpy spy(&store, &ExpenseProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, "Error loading expenses: no such table: expenses");
    store.loadExpenses();
    // Even a failed expense load emits both notifications and clears isLoading, so the flag never
    // stays set after a failure.
    QCOMPARE(spy.count(), 2);
    QVERIFY(!store.isLoading());
    QCOMPARE(titles(store.expenses()), QStringList{"chalk"});

    QTest::ignoreMessage(QtWarningMsg, "Error loading expense categories: no such table: expense_categories");
    store.loadExpenseCategories();
    // A failed category load emits nothing, so the count stays at two and the eight categories
    // remain.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(store.expenseCategories().size(), 8);

    QTest::ignoreMessage(QtWarningMsg, "Error getting expenses with category details: no such table: expenses");
    // The joined query reports failure as an empty result with a warning rather than stale rows.
    QVERIFY(store.getExpensesWithCategoryDetails().isEmpty());
}

void TestExpenseProvider::loadReadsEveryFieldAsTheRowForm()
{
    DbFixture f;
    const qint64 id = seedExpense(f.db(), QStringLiteral("chalk"), 40.25, 2, QStringLiteral("2024-06-01T10:00:00.000"));
    // Gives chalk a multi-line description, an empty remarks text, a non-ASCII edit log and
    // timestamps in date-only and space-separated forms, so loading must keep each as the row form
    // reads it.
    f.db().execute(QStringLiteral("UPDATE expenses SET description = 'two\nlines', remarks = '', edit_log = 'log ₹',"
                                  " created_at = '2024-05-30', updated_at = '2024-06-02 08:15:00' WHERE id = ?"),
                   {id});
    seedExpense(f.db(), QStringLiteral("paper"), 10, 1, QStringLiteral("2024-06-03T09:00:00.000"));
    ExpenseProvider store(f.db(), f.clock());
    store.loadExpenses();
    QList<Expense> expected;
    // The expected list goes through Expense::fromMap on the same rows in the same date order, so
    // comparing through toMap().toRow() checks the provider reads every column as that row form
    // does.
    for (const Row& row : f.db().rawQuery(QStringLiteral("SELECT * FROM expenses ORDER BY expense_date DESC")))
        expected.append(Expense::fromMap(row));
    QCOMPARE(store.expenses().size(), 2);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expense& read = store.expenses().at(i);
        QCOMPARE(read.toMap().toRow(), expected.at(i).toMap().toRow());
    }
    // paper, dated 2024-06-03, is newer and comes first, so chalk sits at index 1. An empty
    // remarks string stays an empty value, while paper's missing description stays nullopt.
    QCOMPARE(store.expenses().at(1).description, std::optional<QString>(QStringLiteral("two\nlines")));
    QCOMPARE(store.expenses().at(1).remarks, std::optional<QString>(QString()));
    QCOMPARE(store.expenses().at(0).description, std::nullopt);

    // A row that does not read fails the whole load, which keeps what was read before.
    f.db().execute(QStringLiteral("UPDATE expenses SET expense_date = 'someday' WHERE id = ?"), {id});
    QTest::ignoreMessage(QtWarningMsg, "Error loading expenses: Column expense_date holds \"someday\", which is not a date");
    store.loadExpenses();
    // Still paper then chalk: the list from the earlier good load.
    QCOMPARE(titles(store.expenses()), (QStringList{"paper", "chalk"}));
}

void TestExpenseProvider::categoriesSortByCharacterCode()
{
    DbFixture f;
    ExpenseProvider store(f.db(), f.clock());
    store.loadExpenseCategories();
    // The fixture's eight categories in ascending name order.
    QCOMPARE(names(store.expenseCategories()),
             (QStringList{"Equipment", "Maintenance", "Marketing", "Others", "Salary", "Supplies", "Transport",
                          "Utilities"}));

    ExpenseCategory small;
    small.name = QStringLiteral("supplies");
    small.createdAt = small.updatedAt = f.clock().now();
    QVERIFY(store.addExpenseCategory(small));
    // Lowercase letters have higher character codes than uppercase, so supplies sorts after
    // Utilities rather than beside Supplies.
    QCOMPARE(names(store.expenseCategories()).last(), QStringLiteral("supplies"));
    // The added category carries the id the database assigned.
    QVERIFY(store.expenseCategories().last().id.has_value());
    QCOMPARE(*store.expenseCategories().last().id, categoryId(f.db(), QStringLiteral("supplies")));

    ExpenseCategory duplicate = small;
    // Supplies already exists in the fixture, so the unique name constraint rejects it; the
    // failure emits nothing and leaves nine categories.
    duplicate.name = QStringLiteral("Supplies");
    QSignalSpy spy(&store, &ExpenseProvider::changed);
    QTest::ignoreMessage(QtWarningMsg,
                         "Error adding expense category: UNIQUE constraint failed: expense_categories.name");
    QVERIFY(!store.addExpenseCategory(duplicate));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(store.expenseCategories().size(), 9);
}

void TestExpenseProvider::expensesAreAddedAtTheHeadAndUpdatedInPlace()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    seedExpense(db, QStringLiteral("newer"), 10, 1, QStringLiteral("2024-06-10T10:00:00.000"));
    seedExpense(db, QStringLiteral("older"), 20, 1, QStringLiteral("2024-06-01T10:00:00.000"));
    ExpenseProvider store(db, f.clock());
    store.loadExpenses();

    // Dated before both seeded rows, yet it goes to the head of the list, not to its date
    // position.
    QVERIFY(store.addExpense(newExpense(QStringLiteral("last year"), 2, at(QStringLiteral("2023-05-05T09:15:00")))));
    QCOMPARE(titles(store.expenses()), (QStringList{"last year", "newer", "older"}));
    const qint64 id = *store.expenses().first().id;
    // Joins the stored columns into one string to check the row exactly, including the date
    // written with milliseconds.
    QCOMPARE(scalar(db, QStringLiteral("SELECT title || '|' || amount || '|' || expense_date || '|' || remarks || '|' "
                                       "|| edit_log FROM expenses WHERE id = ?"),
                    {id})
                 .toString(),
             QStringLiteral("last year|250.5|2023-05-05T09:15:00.000|cash|Created"));

    Expense changed = store.expenses().first();
    changed.title = QStringLiteral("renamed");
    changed.amount = 99;
    changed.editLog = QStringLiteral("Created\nAmount changed");
    QVERIFY(store.updateExpense(changed));
    // The updated expense keeps first place instead of moving.
    QCOMPARE(titles(store.expenses()), (QStringList{"renamed", "newer", "older"}));
    // amount reads back as 99.0 because the stored value is a real, which SQLite's concatenation
    // prints with a decimal part.
    QCOMPARE(scalar(db, QStringLiteral("SELECT title || '|' || amount || '|' || edit_log FROM expenses WHERE id = ?"),
                    {id})
                 .toString(),
             QStringLiteral("renamed|99.0|Created\nAmount changed"));
}

void TestExpenseProvider::updateOfAMissingExpenseFails()
{
    DbFixture f;
    ExpenseProvider store(f.db(), f.clock());
    Expense ghost = newExpense(QStringLiteral("ghost"), 1, f.clock().now());
    ghost.id = 999;
    QSignalSpy spy(&store, &ExpenseProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, "Error updating expense: no expense with id 999");
    // Update of id 999 fails without emitting and without inserting a row.
    QVERIFY(!store.updateExpense(ghost));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(scalar(f.db(), QStringLiteral("SELECT COUNT(*) FROM expenses")).toLongLong(), 0);
}

void TestExpenseProvider::categoryInUseIsNeverRenamed()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 salary = categoryId(db, QStringLiteral("Salary"));
    seedExpense(db, QStringLiteral("june"), 10, salary, QStringLiteral("2024-06-10T10:00:00.000"));
    seedExpense(db, QStringLiteral("july"), 10, salary, QStringLiteral("2024-07-10T10:00:00.000"));
    ExpenseProvider store(db, f.clock());
    store.loadExpenseCategories();

    // Both seeded expenses point at Salary, so the check reports Used and the boolean form agrees.
    QCOMPARE(store.checkCategoryUsedInExpenses(salary), UseCheck::Used);
    QVERIFY(store.isCategoryUsedInExpenses(salary));
    // Picks the loaded Salary category by its position in the name list, so the copy carries its
    // id.
    ExpenseCategory renamed = store.expenseCategories().at(names(store.expenseCategories()).indexOf("Salary"));
    renamed.name = QStringLiteral("Wages");
    QSignalSpy spy(&store, &ExpenseProvider::changed);
    QTest::ignoreMessage(QtWarningMsg, "Cannot update expense category: Category is in use");
    // A category in use is refused before any write: no notification, and the stored name is still
    // Salary.
    QVERIFY(!store.updateExpenseCategory(renamed));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(scalar(db, QStringLiteral("SELECT name FROM expense_categories WHERE id = ?"), {salary}).toString(),
             QStringLiteral("Salary"));

    // An unused one is renamed and takes its place in name order.
    const qint64 others = categoryId(db, QStringLiteral("Others"));
    QCOMPARE(store.checkCategoryUsedInExpenses(others), UseCheck::Unused);
    ExpenseCategory aid = store.expenseCategories().at(names(store.expenseCategories()).indexOf("Others"));
    aid.name = QStringLiteral("Aid");
    // Others has no expenses, so the rename succeeds, emits once and re-sorts the list, putting
    // Aid first.
    QVERIFY(store.updateExpenseCategory(aid));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(names(store.expenseCategories()).first(), QStringLiteral("Aid"));
    QCOMPARE(scalar(db, QStringLiteral("SELECT name FROM expense_categories WHERE id = ?"), {others}).toString(),
             QStringLiteral("Aid"));

    ExpenseCategory withoutId;
    withoutId.name = QStringLiteral("Nobody");
    QTest::ignoreMessage(QtWarningMsg, "Error updating expense category: the category has no id");
    // A category without an id cannot be updated.
    QVERIFY(!store.updateExpenseCategory(withoutId));
}

void TestExpenseProvider::failedUseCheckFailsClosed()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    ExpenseProvider store(db, f.clock());
    store.loadExpenseCategories();
    const qint64 salary = categoryId(db, QStringLiteral("Salary"));
    // With expenses gone the usage query fails, while the categories are already loaded.
    db.execute(QStringLiteral("DROP TABLE expenses"));

    QTest::ignoreMessage(QtWarningMsg, "Error checking category usage: no such table: expenses");
    QCOMPARE(store.checkCategoryUsedInExpenses(salary), UseCheck::Failed);
    QTest::ignoreMessage(QtWarningMsg, "Error checking category usage: no such table: expenses");
    // isCategoryUsedInExpenses treats a failed check as in use, and each call logs its own
    // warning, hence one ignoreMessage per call.
    QVERIFY(store.isCategoryUsedInExpenses(salary));

    ExpenseCategory renamed = store.expenseCategories().at(names(store.expenseCategories()).indexOf("Salary"));
    renamed.name = QStringLiteral("Wages");
    // The update also stops on the failed check, logging under its own prefix, and both the stored
    // and loaded names stay Salary.
    QTest::ignoreMessage(QtWarningMsg, "Error updating expense category: no such table: expenses");
    QVERIFY(!store.updateExpenseCategory(renamed));
    QCOMPARE(scalar(db, QStringLiteral("SELECT name FROM expense_categories WHERE id = ?"), {salary}).toString(),
             QStringLiteral("Salary"));
    QVERIFY(names(store.expenseCategories()).contains(QStringLiteral("Salary")));
}

void TestExpenseProvider::deleteCategory()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    ExpenseProvider store(db, f.clock());
    store.loadExpenseCategories();
    const qint64 others = categoryId(db, QStringLiteral("Others"));
    const qint64 transport = categoryId(db, QStringLiteral("Transport"));

    // Deleting an unused category removes it from both the list and the table.
    QVERIFY(store.deleteExpenseCategory(others));
    QVERIFY(!names(store.expenseCategories()).contains(QStringLiteral("Others")));
    QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM expense_categories WHERE id = ?"), {others}).toLongLong(),
             0);

    // The trigger aborts every delete on the table with its message, which the provider passes
    // into its warning; the loaded list keeps Transport.
    db.execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON expense_categories "
                              "BEGIN SELECT RAISE(ABORT, 'categories are locked'); END"));
    QTest::ignoreMessage(QtWarningMsg, "Error deleting expense category: categories are locked");
    QVERIFY(!store.deleteExpenseCategory(transport));
    QVERIFY(names(store.expenseCategories()).contains(QStringLiteral("Transport")));
}

void TestExpenseProvider::joinedRowsLeaveOutExpensesWithoutCategory()
{
    DbFixture f;
    DatabaseHelper& db = f.db();
    const qint64 salary = categoryId(db, QStringLiteral("Salary"));
    const qint64 others = categoryId(db, QStringLiteral("Others"));
    seedExpense(db, QStringLiteral("kept"), 10, salary, QStringLiteral("2024-06-10T10:00:00.000"));
    seedExpense(db, QStringLiteral("orphan"), 20, others, QStringLiteral("2024-06-11T10:00:00.000"));
    seedExpense(db, QStringLiteral("first"), 30, salary, QStringLiteral("2024-06-01T10:00:00.000"));
    ExpenseProvider store(db, f.clock());
    // The delete runs before any load and succeeds although an expense still points at Others,
    // leaving orphan without a category row.
    QVERIFY(store.deleteExpenseCategory(others));
    store.loadExpenses();

    // The join leaves out orphan and keeps the rest newest first, each row holding the expense
    // columns, edit_log and remarks among them, plus category_name.
    const Rows rows = store.getExpensesWithCategoryDetails();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("title").toString(), QStringLiteral("kept"));
    QCOMPARE(rows.at(0).value("category_name").toString(), QStringLiteral("Salary"));
    QCOMPARE(rows.at(0).value("amount").toDouble(), 10.0);
    QCOMPARE(rows.at(0).value("expense_date").toString(), QStringLiteral("2024-06-10T10:00:00.000"));
    QVERIFY(rows.at(0).contains("edit_log") && rows.at(0).contains("remarks"));
    QCOMPARE(rows.at(1).value("title").toString(), QStringLiteral("first"));
    // The provider's own list still includes orphan, in date order.
    QCOMPARE(titles(store.filteredExpenses()), (QStringList{"orphan", "kept", "first"}));
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestExpenseProvider)
#include "tst_expense_provider.moc"
