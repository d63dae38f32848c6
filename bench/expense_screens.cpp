/*
 * Times the expenses page and the expense categories page over a large, repeatable set of seeded
 * expenses. Each screen step is set beside the plain SQL that reads the same rows, with a target
 * in milliseconds. The expenses are inserted first, and then one Shell serves every step. The page
 * placed for the keystroke, date and category steps lives across them and is deleted before the
 * categories page is timed. For steps whose SQL column is zero, the label carries the number of
 * statements they ran, counted over all five timed runs.
 */
#include "expense_screens.h"

#include "large_school.h"
#include "sql_scan.h"

#include "core/database/database_helper.h"
#include "core/platform/clock.h"
#include "core/utils/iso_time.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/expense/screens/expense_screen.h"
#include "modules/expense/widgets/expense_list_model.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/named_record_grid.h"
#include "support/statement_counter.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTimer>

#include <sqlite3.h>

#include <memory>

namespace tessivo::bench {

namespace {

constexpr int kExpenses = 20000;
constexpr quint64 kExpenseSeed = 20240611;

const QStringList kTitles{QStringLiteral("Chalk and dusters"), QStringLiteral("Electricity bill"),
                          QStringLiteral("Bus fuel"),          QStringLiteral("Plumbing repair"),
                          QStringLiteral("Staff advance"),     QStringLiteral("Printer toner"),
                          QStringLiteral("Sports day"),        QStringLiteral("Water cans"),
                          QStringLiteral("Newspaper advert"),  QStringLiteral("Lab glassware")};

// Twenty thousand expenses spread over the five years before `now`, in every default category,
// a third with a description and a fifth with a two-entry log.
void seedExpenses(DatabaseHelper& db, const QDateTime& now)
{
    // A fixed seed gives the same titles, amounts, dates and categories on every run, so timings
    // compare across runs.
    QRandomGenerator random(kExpenseSeed);
    const QDateTime first = now.addYears(-5);
    const qint64 span = first.secsTo(now);
    db.transaction([&](DatabaseHelper& tx) {
        for (int i = 0; i < kExpenses; ++i) {
            const QDateTime date = first.addSecs(random.bounded(span));
            const QString title = kTitles.at(random.bounded(int(kTitles.size()))) + QStringLiteral(" %1").arg(i);
            const QString stamp = iso_time::format(date);
            // Amounts run from 1.00 to 49,999.99, since bounded excludes its upper end. Category
            // ids run from 1 to 8, the range the categories step counts.
            Values row{{QStringLiteral("title"), title},
                       {QStringLiteral("amount"), double(random.bounded(100, 5000000)) / 100.0},
                       {QStringLiteral("category_id"), random.bounded(1, 9)},
                       {QStringLiteral("expense_date"), stamp},
                       {QStringLiteral("created_at"), stamp},
                       {QStringLiteral("updated_at"), stamp}};
            // Every third row (i = 0, 3, 6, ...) has a description and every fifth row has a log;
            // the others get a null QVariant.
            row.set(QStringLiteral("description"),
                    i % 3 == 0 ? QVariant(QStringLiteral("Bought for the primary wing, bill %1").arg(i)) : QVariant());
            row.set(QStringLiteral("edit_log"),
                    i % 5 == 0 ? QVariant(QStringLiteral("[..] CREATED - Title: %1\n[..] EDITED - Title: %1").arg(title))
                               : QVariant());
            tx.insert(QStringLiteral("expenses"), row);
        }
    });
}

// The statements run by `work`, for the steps that must run none.
int statementsOf(sqlite3* db, const std::function<void()>& work)
{
    // Statements are counted only while the counter lives, which is the span of work.
    const test::StatementCounter statements(db);
    work();
    return statements.count();
}

// Runs the work queued for the event loop (the first load after the first frame, the
// coalesced rebuild it queues in turn): two rounds of zero timers.
void settle()
{
    bool done = false;
    // The inner timer is queued only when the outer one fires, so done turns true on a second pass
    // of the loop, after what the first pass queued has run.
    QTimer::singleShot(0, qApp, [&done] { QTimer::singleShot(0, qApp, [&done] { done = true; }); });
    while (!done)
        QApplication::processEvents();
}

}  // namespace

QList<ScreenTiming> timeExpenseScreens(DatabaseHelper& db, const Clock& clock, const LargeSchool&,
                                       const Median& median)
{
    QList<ScreenTiming> timings;
    // The expenses are seeded before the Shell and before any store load, so every load below sees
    // all twenty thousand rows.
    seedExpenses(db, clock.now());
    Shell shell(db, clock);
    sqlite3* handle = db.database();
    // This is the baseline for opening the page: the categories and the expenses, read as plain
    // scans.
    const double loadSqlMs = median([&] {
        scan(handle, QStringLiteral("SELECT * FROM expense_categories ORDER BY name ASC"));
        scan(handle, QStringLiteral("SELECT * FROM expenses ORDER BY expense_date DESC"));
    });

    ExpenseProvider& store = shell.services.expenses;
    const double loadMs = median([&] { store.loadExpenses(); });
    timings.append({QStringLiteral("expense store: load (%1 expenses)").arg(store.expenses().size()), loadMs,
                    median([&] { scan(handle, QStringLiteral("SELECT * FROM expenses ORDER BY expense_date DESC")); }),
                    300});

    // Opening the page: its loads after the first frame, the cards built and painted.
    int shown = 0;
    const double openMs = median([&] {
        // A fresh page is built each run and destroyed when the lambda returns, so no run reuses
        // the previous run's cards.
        auto page = std::make_unique<ExpenseScreen>(*shell.context);
        shell.place(page.get());
        settle();
        // Items are laid out and painted now rather than at the next event pass, so their cost
        // falls inside the timing.
        page->listView()->doItemsLayout();
        page->repaint();
        shown = page->listView()->model()->rowCount();
    });
    timings.append({QStringLiteral("expenses: first cards (%1 shown)").arg(shown), openMs, loadSqlMs, 150});

    // The window owns this page once it is placed; it is deleted explicitly before the categories
    // page is timed.
    auto* page = new ExpenseScreen(*shell.context);
    shell.place(page);
    settle();
    page->repaint();

    QLineEdit* search = page->findChild<QWidget*>(QStringLiteral("expenseSearchField"))->findChild<QLineEdit*>();
    search->setFocus();
    bool narrowing = true;
    double keyMs = 0;
    // Counting wraps all five runs, so the label reports the statements of five keystrokes
    // together.
    const int keyQueries = statementsOf(handle, [&] {
        keyMs = median([&] {
            // Alternating keeps the text from growing. Five runs type 5, erase it, type 5, erase
            // it and type 5, which leaves narrowing false and one 5 in the field.
            if (narrowing)
                typeKey(search, Qt::Key_5, QStringLiteral("5"));
            else
                typeKey(search, Qt::Key_Backspace, QString());
            narrowing = !narrowing;
            page->listView()->viewport()->repaint();
        });
    });
    // Erases the 5 left by an odd number of runs, so the search is empty again for the later
    // steps.
    if (!narrowing)
        typeKey(search, Qt::Key_Backspace, QString());
    timings.append({QStringLiteral("expenses: search keystroke, %1 queries").arg(keyQueries), keyMs, 0, 30});

    // A start date picked in the picker: the page's range and the store's filter follow.
    const QDate today = clock.now().date();
    bool early = true;
    double pickMs = 0;
    const int pickQueries = statementsOf(handle, [&] {
        pickMs = median([&] {
            DatePickerDialog* picker = page->selectStartDate();
            // Alternating between three years back and one year back makes every pick a change of
            // the start date.
            picker->calendar()->setSelectedDate(early ? today.addYears(-3) : today.addYears(-1));
            early = !early;
            picker->okButton()->click();
            settle();
            page->listView()->viewport()->repaint();
        });
    });
    timings.append({QStringLiteral("expenses: a date pick, %1 queries").arg(pickQueries), pickMs, 0, 20});

    auto* category = page->findChild<CustomDropdown*>(QStringLiteral("categoryFilter"));
    bool chosen = false;
    double categoryMs = 0;
    const int categoryQueries = statementsOf(handle, [&] {
        categoryMs = median([&] {
            // Alternates between a single category and all of them, so each run changes the
            // filter.
            chooseEntry(category, chosen ? QStringLiteral("All Categories") : QStringLiteral("Supplies"));
            chosen = !chosen;
            settle();
            page->listView()->viewport()->repaint();
        });
    });
    timings.append({QStringLiteral("expenses: category change, %1 queries").arg(categoryQueries), categoryMs, 0, 20});
    delete page;

    // The categories page: the load and one in-use question per category.
    const double categoriesSqlMs = median([&] {
        scan(handle, QStringLiteral("SELECT * FROM expense_categories ORDER BY name ASC"));
        // One count runs per category id from 1 to 8, the same range the seed draws from.
        for (qint64 id = 1; id <= 8; ++id)
            scan(handle, QStringLiteral("SELECT COUNT(*) as count FROM expenses WHERE category_id = ?"), {id});
    });
    int cards = 0;
    const double categoriesMs = median([&] {
        auto categories = std::make_unique<ExpenseCategoryScreen>(*shell.context);
        shell.place(categories.get());
        settle();
        categories->repaint();
        // The card count read after the last run goes into the label.
        cards = int(categories->grid()->cards().size());
    });
    timings.append({QStringLiteral("expense categories: page (%1 cards)").arg(cards), categoriesMs, categoriesSqlMs,
                    300});
    return timings;
}

}  // namespace tessivo::bench
