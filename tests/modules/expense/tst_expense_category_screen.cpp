/*
 * Drives the expense categories page through a shell fixture that holds the database, services,
 * navigator, dialog host, message bar and clock. Each test function gets a fresh fixture from init
 * and loses it in cleanup. Most tests open the page first with openPage, which waits until the
 * grid shows one card per stored row. They then act through cards, menus and dialogs and check
 * three things: the messages on the bar, the rows in expense_categories and the card names the
 * grid shows. Several tests change the database directly after the page has loaded. This shows
 * which checks ask the store again and which trust what the cards already show.
 */
#include "core/utils/iso_time.h"
#include "modules/expense/screens/expense_category_screen.h"
#include "modules/expense/widgets/expense_category_card.h"
#include "shared/providers/expense_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/named_record_grid.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/expense_pages.h"
#include "support/gui/widget_helpers.h"
#include "support/statement_counter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::expense;

namespace {

// The eight categories a fresh fixture stores, in the order the grid lists them; the row count of
// eight in storeAnswersFalse rests on this list.
const QStringList kDefaultNames{"Equipment", "Maintenance", "Marketing", "Others",
                                "Salary",    "Supplies",    "Transport", "Utilities"};
// Prefix of the bar message when the in-use query fails; failedChecksRefuse appends the database
// error to it.
const QString kCheckFailed = QStringLiteral("Error: could not check whether the category is in use");
// Error suffix the database gives once the expenses table has been renamed away, shared by the
// edit and delete refusals.
const QString kNoExpenses = QStringLiteral(": no such table: expenses");

}  // namespace

// The expense categories page: the locked cards, the edit and delete flows with their checks,
// and the dialog's rules.
class TestExpenseCategoryScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function and every data row, so each one starts from a
    // freshly seeded store.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    // Destroys the fixture and with it the page; m_page then dangles until the next openPage
    // assigns it again.
    void cleanup() { m_shell.reset(); }

    void pageFaceAndSearch();
    void categoryInUseIsLocked();
    void cardsAskOncePerNotification();
    void flowsAskAgainWhatTheCardShows();
    void dialogChecks_data();
    void dialogChecks();
    void buttonsKeepStillWhileTheMessageComesAndGoes();
    void renameToOwnNameInOtherCase();
    void updateRefusedOnceInUse();
    void deletion_data();
    void deletion();
    void failedChecksRefuse();
    void storeAnswersFalse_data();
    void storeAnswersFalse();
    void backArrowReturns();

private:
    // The fixture's database, used to seed expenses, break tables and count rows behind the page's
    // back.
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Returns the loaded page or null, so callers wrap it in QVERIFY.
    ExpenseCategoryScreen* openPage();
    // Finds a card by its shown name, not by position, so it keeps working after searches or
    // reorders.
    ExpenseCategoryCard* card(const QString& name) const;
    // The category dialog currently open on the fixture's dialog host, or null when none is.
    NamedRecordDialog* dialog() { return openDialog<NamedRecordDialog>(*m_shell->dialogs); }
    // Looks the name up in the service's loaded list, not in the database, so a row inserted
    // directly is not seen until the list reloads.
    ExpenseCategory category(const QString& name) const
    {
        for (const ExpenseCategory& c : m_shell->services.expenses.expenseCategories()) {
            if (c.name == name)
                return c;
        }
        // An unmatched name gives a default-constructed category, with no id.
        return {};
    }
    // Counts expense_categories rows, optionally filtered by an SQL condition such as "name =
    // 'Transport'".
    qint64 rows(const QString& where = {}) { return seed::count(db(), QStringLiteral("expense_categories"), where); }

    std::unique_ptr<ShellFixture> m_shell;
    // Set only by openPage; tests that use it call openPage first.
    ExpenseCategoryScreen* m_page = nullptr;
};

ExpenseCategoryScreen* TestExpenseCategoryScreen::openPage()
{
    // A failed navigation returns null rather than crashing on a missing page.
    if (!m_shell->navigator.pushNamed(QStringLiteral("/expense-categories")))
        return nullptr;
    m_page = qobject_cast<ExpenseCategoryScreen*>(m_shell->topPage());
    if (!m_page)
        return nullptr;
    const qint64 stored = rows();
    // Cards are built asynchronously, so wait until their number matches the stored rows; with the
    // eight defaults this waits for eight cards.
    const bool loaded = QTest::qWaitFor([&] { return m_page->grid()->cards().size() == stored; });
    // Lets the queued in-use checks finish, so each card's lock state is settled before the test
    // reads it.
    runQueuedWork();
    return loaded ? m_page : nullptr;
}

ExpenseCategoryCard* TestExpenseCategoryScreen::card(const QString& name) const
{
    // Scans the grid's widgets in order and skips any that are not category cards.
    for (QWidget* shown : m_page->grid()->cards()) {
        auto* c = qobject_cast<ExpenseCategoryCard*>(shown);
        if (c && c->name() == name)
            return c;
    }
    return nullptr;
}

void TestExpenseCategoryScreen::pageFaceAndSearch()
{
    QVERIFY(openPage());
    QCOMPARE(m_page->objectName(), QStringLiteral("ExpenseCategoryScreen"));
    QCOMPARE(m_page->appBar()->title(), QStringLiteral("Expense Categories"));
    NamedRecordGrid* grid = m_page->grid();
    QCOMPARE(grid->searchField()->hint(), QStringLiteral("Search categories..."));
    QCOMPARE(grid->addButton()->text(), QStringLiteral("Add Category"));
    // The untouched page shows every default category in name order.
    QCOMPARE(cardNames(grid), kDefaultNames);
    // The card's object name carries the row id, so tests can find a card without its text.
    const qint64 salary = categoryId(db(), QStringLiteral("Salary"));
    QCOMPARE(card(QStringLiteral("Salary"))->objectName(), QStringLiteral("expenseCategoryCard_%1").arg(salary));
    // Four to a row, each twice as wide as high.
    QWidget* first = grid->cards().at(0);
    // Cards at index 0 and 3 share a row and card 4 sits lower, which gives four cards to a row.
    QCOMPARE(grid->cards().at(3)->y(), first->y());
    QVERIFY(grid->cards().at(4)->y() > first->y());
    // Allows up to two pixels of rounding between the width and twice the height.
    QVERIFY(qAbs(first->width() - 2 * first->height()) <= 2);

    // "MA" finds "Maintenance" and "Marketing", so matching ignores case.
    typeInto(grid->searchField(), QStringLiteral("MA"));
    QCOMPARE(cardNames(grid), (QStringList{"Maintenance", "Marketing"}));
    // A search matching nothing swaps the grid for the empty state, whose own add button opens the
    // same add dialog.
    typeInto(grid->searchField(), QStringLiteral("zzz"));
    QVERIFY(grid->isEmptyStateShown());
    QCOMPARE(static_cast<EmptyState*>(grid->emptyState())->text(), QStringLiteral("No categories found"));
    QCOMPARE(grid->emptyAddButton()->text(), QStringLiteral("Add First Category"));
    press(grid->emptyAddButton());
    QVERIFY(dialog());
    QCOMPARE(dialog()->title(), QStringLiteral("Add Expense Category"));
    QCOMPARE(dialog()->nameField()->label(), QStringLiteral("Category Name"));
    QCOMPARE(dialog()->confirmButton()->text(), QStringLiteral("Add"));
}

void TestExpenseCategoryScreen::categoryInUseIsLocked()
{
    // One expense that references Salary is enough to lock its card.
    insertExpense(db(), {.title = QStringLiteral("June pay"), .amount = 30000, .category = QStringLiteral("Salary")});
    QVERIFY(openPage());
    ExpenseCategoryCard* salary = card(QStringLiteral("Salary"));
    QVERIFY(salary->isInUse());
    QCOMPARE(salary->iconName(), QStringLiteral("lock"));
    QVERIFY(salary->inUseBadge()->isVisible());
    QVERIFY(!salary->editAction()->isEnabled());
    QVERIFY(!salary->deleteAction()->isEnabled());
    ExpenseCategoryCard* others = card(QStringLiteral("Others"));
    QVERIFY(!others->isInUse());
    QCOMPARE(others->iconName(), QStringLiteral("category"));
    QVERIFY(!others->inUseBadge()->isVisible());

    // Clicking a locked card opens no dialog; it only puts a failure on the bar.
    clickCard(salary);
    expectMessage(*m_shell->messenger,
                  QStringLiteral("Expense Category \"Salary\" is used in expenses and cannot be edited"),
                  MessageKind::Failure);
    QVERIFY(!m_shell->dialogs->currentDialog());
}

void TestExpenseCategoryScreen::cardsAskOncePerNotification()
{
    QVERIFY(openPage());
    // Counts every statement run on the database from here on.
    StatementCounter statements(db().database());
    for (const QString& text : {QStringLiteral("s"), QStringLiteral("sa"), QString()})
        typeInto(m_page->grid()->searchField(), text);
    // Filtering the search works on the loaded list and never queries the store.
    QCOMPARE(statements.count(), 0);
    // A change in the store asks again, once for every category.
    const QString useCheck = QStringLiteral("FROM expenses WHERE category_id");
    // Reloading the categories notifies the page, which checks use once for each of the eight
    // cards.
    m_shell->services.expenses.loadExpenseCategories();
    QTRY_COMPARE(statements.count(useCheck), int(kDefaultNames.size()));
    // Processing the remaining events adds no second round of checks, so one notification costs
    // exactly one query per category.
    QApplication::processEvents();
    QCOMPARE(statements.count(useCheck), int(kDefaultNames.size()));
}

void TestExpenseCategoryScreen::flowsAskAgainWhatTheCardShows()
{
    QVERIFY(openPage());
    ExpenseCategoryCard* transport = card(QStringLiteral("Transport"));
    QVERIFY(!transport->isInUse());
    // An expense takes the category behind the page's back: the card still shows it free.
    insertExpense(db(), {.title = QStringLiteral("Fuel"), .amount = 900, .category = QStringLiteral("Transport")});
    // The Edit flow queries use again instead of trusting the card, and refuses.
    chooseFromCardMenu(transport, QStringLiteral("Edit"));
    expectMessage(*m_shell->messenger,
                  QStringLiteral("Expense Category \"Transport\" is used in expenses and cannot be edited"),
                  MessageKind::Failure);
    QVERIFY(!m_shell->dialogs->currentDialog());

    // Calls the delete flow directly; it too checks again and refuses before any confirm dialog
    // appears.
    m_page->deleteCategory(category(QStringLiteral("Transport")));
    QVERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(messagesOf(*m_shell->messenger).last().text,
             QStringLiteral("Expense Category \"Transport\" is used in expenses, so can't delete"));
    QCOMPARE(rows("name = 'Transport'"), 1);
}

void TestExpenseCategoryScreen::dialogChecks_data()
{
    // The name typed into the add dialog.
    QTest::addColumn<QString>("typed");
    // The error expected under the name field; empty means none.
    QTest::addColumn<QString>("fieldMessage");
    // The message expected on the bar; empty means none.
    QTest::addColumn<QString>("barMessage");
    // The card names the grid should show afterwards.
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty") << "" << "Category name is required" << "" << kDefaultNames;
    QTest::newRow("blanks") << "   " << "Category name cannot be blank" << "" << kDefaultNames;
    // The duplicate check trims the name and ignores case, and reports on the bar, not under the
    // field.
    QTest::newRow("a stored name in another case, with blanks") << " salary " << ""
                                                                << "A category with this name already exists"
                                                                << kDefaultNames;
    QStringList withAdvance = kDefaultNames;
    // "Salary Advance" is inserted at index 5, after "Salary" and before "Supplies", so the new
    // card takes its name-order place.
    withAdvance.insert(5, QStringLiteral("Salary Advance"));
    QTest::newRow("a new name, trimmed, in name order") << " Salary Advance " << "" << "Category added successfully"
                                                        << withAdvance;
    QStringList withSmall = kDefaultNames;
    // "books" goes last because lowercase letters sort after every capital.
    withSmall.append(QStringLiteral("books"));
    QTest::newRow("small letters sort after capitals") << "books" << "" << "Category added successfully" << withSmall;
}

void TestExpenseCategoryScreen::dialogChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, fieldMessage);
    QFETCH(QString, barMessage);
    QFETCH(QStringList, names);

    QVERIFY(openPage());
    press(m_page->grid()->addButton());
    NamedRecordDialog* d = dialog();
    QVERIFY(d);
    QLineEdit* line = d->nameField()->lineEdit();
    line->setFocus();
    QTest::keyClicks(line, typed);
    // Typing before the first press runs no check.
    QVERIFY(!d->nameField()->hasError());
    // Return in the name field submits, just as the confirm button does.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(d->nameField()->errorText(), fieldMessage);
    if (!fieldMessage.isEmpty()) {
        // After the first press every change checks the name again.
        QTest::keyClicks(line, QStringLiteral("x"));
        QVERIFY(!d->nameField()->hasError());
    }
    if (barMessage.isEmpty()) {
        QVERIFY(messagesOf(*m_shell->messenger).isEmpty());
    } else {
        expectMessage(*m_shell->messenger, barMessage,
                      barMessage.endsWith(QLatin1String("successfully")) ? MessageKind::Success : MessageKind::Failure);
    }
    // Only a successful add closes the dialog; every other case leaves it open.
    QCOMPARE(dialog() != nullptr, !barMessage.endsWith(QLatin1String("successfully")));
    // QTRY because the grid refreshes after the store notifies it, not at once.
    QTRY_COMPARE(cardNames(m_page->grid()), names);
    // The store holds exactly as many rows as the grid shows cards.
    QCOMPARE(rows(), qint64(names.size()));
}

// The dialog's buttons stay under the pointer while the name's message appears and goes.
void TestExpenseCategoryScreen::buttonsKeepStillWhileTheMessageComesAndGoes()
{
    QVERIFY(openPage());
    NamedRecordDialog* shown = m_page->showCategoryDialog(std::nullopt);
    QVERIFY(shown);
    // Flushes the posted layout requests, then other events, so the geometry read next is current.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    // The cancel and confirm buttons are mapped into window coordinates, together with the
    // dialog's own geometry; any shift in any of the three fails the comparison.
    const auto places = [shown] {
        return QList<QRect>{QRect(shown->cancelButton()->mapTo(shown->window(), QPoint(0, 0)), shown->cancelButton()->size()),
                            QRect(shown->confirmButton()->mapTo(shown->window(), QPoint(0, 0)), shown->confirmButton()->size()),
                            shown->geometry()};
    };
    settle();
    const QList<QRect> opened = places();

    press(shown->confirmButton());
    CustomTextField* name = shown->nameField();
    // Pressing confirm on an empty name shows the required message and makes its label visible.
    QCOMPARE(name->errorText(), QStringLiteral("Category name is required"));
    settle();
    QVERIFY(name->errorLabel()->isVisible());
    QCOMPARE(places(), opened);

    // Typing a valid name clears the message; the buttons must still not move.
    typeInto(name, QStringLiteral("Library"));
    QCOMPARE(name->errorText(), QString());
    settle();
    QCOMPARE(places(), opened);
}

void TestExpenseCategoryScreen::renameToOwnNameInOtherCase()
{
    QVERIFY(openPage());
    const ExpenseCategory before = category(QStringLiteral("Others"));
    clickCard(card(QStringLiteral("Others")));
    NamedRecordDialog* d = dialog();
    QVERIFY(d);
    QCOMPARE(d->title(), QStringLiteral("Edit Expense Category"));
    QCOMPARE(d->confirmButton()->text(), QStringLiteral("Update"));
    QCOMPARE(d->nameField()->text(), QStringLiteral("Others"));
    // Moves the clock a minute ahead, so updated_at differs from the untouched created_at.
    m_shell->clock.advanceMs(60000);
    // Only the case changes; the duplicate check does not count the category's own name, so the
    // rename goes through.
    typeInto(d->nameField(), QStringLiteral("OTHERS"));
    press(d->confirmButton());
    QVERIFY(!dialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Category updated successfully"), MessageKind::Success);
    const QVariantMap row =
        db().rawQuery(QStringLiteral("SELECT * FROM expense_categories WHERE id = ?"), {*before.id}).value(0);
    QCOMPARE(row.value(QStringLiteral("name")).toString(), QStringLiteral("OTHERS"));
    // An update rewrites name and updated_at but keeps created_at as stored.
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), iso_time::format(before.createdAt));
    QCOMPARE(row.value(QStringLiteral("updated_at")).toString(), iso_time::format(m_shell->clock.now()));
    // "OTHERS" still sorts between "Marketing" and "Salary", so it stays fourth, at index 3.
    QTRY_COMPARE(cardNames(m_page->grid()).at(3), QStringLiteral("OTHERS"));
}

void TestExpenseCategoryScreen::updateRefusedOnceInUse()
{
    QVERIFY(openPage());
    clickCard(card(QStringLiteral("Equipment")));
    NamedRecordDialog* d = dialog();
    QVERIFY(d);
    // An expense takes the category while the dialog is open.
    insertExpense(db(), {.title = QStringLiteral("Projector"), .amount = 25000, .category = QStringLiteral("Equipment")});
    typeInto(d->nameField(), QStringLiteral("Devices"));
    // The save checks use again at the time of the press, after the dialog has opened.
    press(d->confirmButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Cannot update category that is used in expenses"),
                  MessageKind::Failure);
    // A refusal leaves the same dialog open and no longer saving, so the user can cancel.
    QCOMPARE(dialog(), d);
    QVERIFY(!d->isSaving());
    QCOMPARE(rows("name = 'Equipment'"), 1);
}

void TestExpenseCategoryScreen::deletion_data()
{
    QTest::addColumn<QString>("answer");
    // Each row answers the same confirm dialog in a different way, through answerConfirmation.
    QTest::newRow("cancel") << "cancel";
    // "scrim" dismisses by clicking outside the dialog, which counts as cancelling.
    QTest::newRow("a click outside") << "scrim";
    QTest::newRow("delete") << "delete";
}

void TestExpenseCategoryScreen::deletion()
{
    QFETCH(QString, answer);
    QVERIFY(openPage());
    chooseFromCardMenu(card(QStringLiteral("Marketing")), QStringLiteral("Delete"));
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Delete Category"));
    QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("Are you sure you want to delete \"Marketing\"?"));
    answerConfirmation(*m_shell->dialogs, answer);
    // Only the "delete" answer removes the row and puts a success message on the bar.
    const bool deleted = answer == QLatin1String("delete");
    if (deleted)
        expectMessage(*m_shell->messenger, QStringLiteral("Category deleted successfully"), MessageKind::Success);
    else
        QVERIFY(messagesOf(*m_shell->messenger).isEmpty());
    QCOMPARE(rows("name = 'Marketing'"), deleted ? 0 : 1);
    // The grid updates after the store notifies it, so the check waits for the card to go.
    QTRY_COMPARE(cardNames(m_page->grid()).contains(QStringLiteral("Marketing")), !deleted);
}

void TestExpenseCategoryScreen::failedChecksRefuse()
{
    QVERIFY(openPage());
    // Renaming the expenses table makes every in-use query fail, while the categories themselves
    // stay readable.
    db().execute(QStringLiteral("ALTER TABLE expenses RENAME TO expenses_away"));
    clickCard(card(QStringLiteral("Supplies")));
    // A failed check refuses the edit and shows the database's own error text.
    expectMessage(*m_shell->messenger, kCheckFailed + kNoExpenses, MessageKind::Failure);
    QVERIFY(!m_shell->dialogs->currentDialog());

    chooseFromCardMenu(card(QStringLiteral("Supplies")), QStringLiteral("Delete"));
    QVERIFY(!m_shell->dialogs->currentDialog());
    // The delete flow shows a different prefix but the same database error, and no row is removed.
    QCOMPARE(messagesOf(*m_shell->messenger).last().text, QStringLiteral("Failed to delete category") + kNoExpenses);
    QCOMPARE(rows("name = 'Supplies'"), 1);

    // The cards built after the failure show the category free; the flows still refuse.
    m_shell->services.expenses.loadExpenseCategories();
    // Lets the rebuilt cards run their own failing checks before one is read.
    runQueuedWork();
    QVERIFY(!card(QStringLiteral("Supplies"))->isInUse());
}

void TestExpenseCategoryScreen::storeAnswersFalse_data()
{
    // Which flow to run: add, rename or delete.
    QTest::addColumn<QString>("action");
    // A trigger event that seed::failWith makes raise an error; empty means the row is deleted
    // instead.
    QTest::addColumn<QString>("event");
    // The failure expected on the bar.
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << "add" << "BEFORE INSERT ON expense_categories"
                         << "Failed to save category: disk I/O error";
    QTest::newRow("rename") << "rename" << "BEFORE UPDATE ON expense_categories"
                            << "Failed to save category: disk I/O error";
    QTest::newRow("delete") << "delete" << "BEFORE DELETE ON expense_categories"
                            << "Failed to delete category: disk I/O error";
    // The row went behind the page's back: no row changed is no success.
    QTest::newRow("rename of a row gone") << "rename" << ""
                                          << "Failed to save category: no expense category with id 8";
    QTest::newRow("delete of a row gone") << "delete" << ""
                                          << "Failed to delete category: no expense category with id 8";
}

void TestExpenseCategoryScreen::storeAnswersFalse()
{
    QFETCH(QString, action);
    QFETCH(QString, event);
    QFETCH(QString, message);
    QVERIFY(openPage());
    // In the "gone" rows Others is deleted directly, so the page still has its card but the update
    // or delete changes no row.
    const bool gone = event.isEmpty();
    if (gone)
        db().execute(QStringLiteral("DELETE FROM expense_categories WHERE name = 'Others'"));
    else
        seed::failWith(db(), event, QStringLiteral("disk I/O error"));
    if (action == QLatin1String("delete")) {
        chooseFromCardMenu(card(QStringLiteral("Others")), QStringLiteral("Delete"));
        answerConfirmation(*m_shell->dialogs, QStringLiteral("delete"));
    } else {
        if (action == QLatin1String("add"))
            press(m_page->grid()->addButton());
        else
            clickCard(card(QStringLiteral("Others")));
        QVERIFY(dialog());
        typeInto(dialog()->nameField(), QStringLiteral("Sports"));
        press(dialog()->confirmButton());
        // After a failed save the dialog stays open and leaves its saving state.
        QVERIFY(dialog());
        QVERIFY(!dialog()->isSaving());
    }
    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    // The grid still lists all eight defaults, even when the Others row is gone from the store.
    QCOMPARE(cardNames(m_page->grid()), kDefaultNames);
    QCOMPARE(rows("name = 'Others'"), gone ? 0 : 1);
    // "Sports" is never written, whichever flow failed.
    QCOMPARE(rows("name = 'Sports'"), 0);
    // Seven rows remain after the direct delete, eight otherwise.
    QCOMPARE(rows(), gone ? 7 : 8);
}

void TestExpenseCategoryScreen::backArrowReturns()
{
    // Opens the expense page first, so there is a page for the back arrow to return to.
    QVERIFY(openExpensePage(*m_shell));
    QVERIFY(openPage());
    press(m_page->appBar()->backButton());
    // QTRY because the pop may finish after the press returns.
    QTRY_VERIFY(m_shell->topPage() != m_page);
}

// Builds the application object and runs every private slot, with each data row, in order.
QTEST_MAIN(TestExpenseCategoryScreen)
#include "tst_expense_category_screen.moc"
