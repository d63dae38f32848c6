/*
 * Drives the fee categories page and the fee types page through the shared NamedRecordScreen
 * interface, with each row of a data-driven test choosing one page through the Page value. Every
 * test gets a fresh ShellFixture from init() and loses it in cleanup(). openPage() pushes a screen
 * and waits until its grid shows one card per stored row. The helpers then find cards, dialogs and
 * provider records by name. Results are checked three ways: by what the widgets show, by the
 * messages the messenger received, and by reading the database directly through scalar() and
 * seed::count().
 */
#include "modules/fees/screens/fees_category_screen.h"
#include "modules/fees/screens/fees_type_screen.h"

#include "modules/fees/widgets/fees_category_card.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/named_record_dialog.h"
#include "shared/widgets/named_record_grid.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/queued_work.h"
#include "support/statement_counter.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Id of the seeded category named "March"; categoryCreatedDay edits the row with this id and then
// reads the "March" card, and fees_seed::addMaster lines that name it make March count as used.
constexpr qint64 kMarch = 3;

// Selects which of the two pages a test row drives; the helpers below branch on it to pick the
// screen class, the table and the provider list.
enum class Page { Categories, Types };

// Maps a page to the table behind it, so SQL text and seed calls can be shared by both pages.
QString tableOf(Page page)
{
    return page == Page::Categories ? QStringLiteral("fees_categories") : QStringLiteral("fees_types");
}

}  // namespace

// Registers Page with Qt's meta-type system, which QTest::addColumn<Page> and QFETCH need before a
// data column can hold an enum value.
Q_DECLARE_METATYPE(Page)

// The fee categories and fee types pages: one named-record page each, on the fee store.
class TestFeesSetupScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fresh shell before every test function and every data row, so records, dialogs and
    // messages never leak from one test into the next.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    // Destroys the shell, and with it the pushed screens, before the next init() builds a new one.
    void cleanup() { m_shell.reset(); }

    void pageFace_data();
    void pageFace();
    void searchIsLowerCasedNotTrimmed_data();
    void searchIsLowerCasedNotTrimmed();
    void save_data();
    void save();
    void clashTheListMissedIsAFailedSave_data();
    void clashTheListMissedIsAFailedSave();
    void clicks();
    void categoryCreatedDay();

    void usedCategoryIsRefused();
    void categoriesAskOncePerNotice();
    void failedCheckRefusesTheEditDialog();
    void checksUnderALockSayTheyFailed();
    void updateRefusedAfterTheDialogOpened_data();
    void updateRefusedAfterTheDialogOpened();
    void usedTypeCanBeRenamedNotDeleted();
    void deletion_data();
    void deletion();

private:
    // Shortcut to the fixture's database helper; it is only valid between init() and cleanup().
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Returns nullptr when the page never finishes loading, so callers follow it with
    // QVERIFY(screen).
    NamedRecordScreen* openPage(Page page);
    // The dialog currently shown by the fixture's dialog host, as a NamedRecordDialog; tests call
    // it again after each action instead of keeping a stale pointer.
    NamedRecordDialog* dialog() { return openDialog<NamedRecordDialog>(*m_shell->dialogs); }
    NamedRecordCard* cardNamed(NamedRecordScreen* page, const QString& name);
    NamedRecord recordNamed(Page page, const QString& name);
    // Reads the row id straight from the table by exact name, so a test can still find the same
    // row after its name has been changed.
    qint64 idOf(Page page, const QString& name)
    {
        // The name is bound as a parameter while the table name comes from tableOf(), since SQL
        // placeholders cannot name tables.
        return scalar(db(), QStringLiteral("SELECT id FROM %1 WHERE name = ?").arg(tableOf(page)), {name}).toLongLong();
    }

    // Owned through unique_ptr so that cleanup() can tear the whole shell down early by resetting
    // it.
    std::unique_ptr<ShellFixture> m_shell;
};

NamedRecordScreen* TestFeesSetupScreens::openPage(Page page)
{
    // The static_cast gives both branches of the conditional operator a common pointer type;
    // without it the two different screen classes would not compile as one expression.
    NamedRecordScreen* screen = page == Page::Categories ? static_cast<NamedRecordScreen*>(new FeesCategoryScreen(m_shell->context))
                                                         : new FeesTypeScreen(m_shell->context);
    // Pushing the screen is what starts it loading; the card count is read afterwards, so it must
    // match the rows stored at this moment.
    m_shell->navigator.push(screen);
    // The expected card count is every row in the table, because a freshly opened page has an
    // empty search.
    const qint64 stored = seed::count(db(), tableOf(page));
    // QTest::qWaitFor keeps the event loop running, so asynchronous loads can deliver their
    // results. It gives up after its default timeout, and that makes openPage return nullptr.
    const bool loaded = QTest::qWaitFor([&] { return screen->grid()->cards().size() == stored; });
    return loaded ? screen : nullptr;
}

// Returns the first card whose name matches exactly, with case counting, or nullptr when none
// does. The static_cast assumes every card in the grid is a NamedRecordCard.
NamedRecordCard* TestFeesSetupScreens::cardNamed(NamedRecordScreen* page, const QString& name)
{
    for (QWidget* card : page->grid()->cards()) {
        auto* named = static_cast<NamedRecordCard*>(card);
        if (named->name() == name)
            return named;
    }
    return nullptr;
}

// Looks the record up in the provider's in-memory lists, not in the database, so it finds only
// what the store last loaded. Each match is returned as a NamedRecord, and a default-constructed
// one comes back when no name matches.
NamedRecord TestFeesSetupScreens::recordNamed(Page page, const QString& name)
{
    FeesProvider& store = m_shell->context.fees;
    if (page == Page::Categories) {
        for (const FeesCategory& category : store.feesCategories()) {
            if (category.name == name)
                return category;
        }
    } else {
        for (const FeesType& type : store.feesTypes()) {
            if (type.name == name)
                return type;
        }
    }
    return {};
}

// One column for each face of a page: the titles and texts shown with an empty search, the empty
// state, and the add dialog that opens from the empty state.
void TestFeesSetupScreens::pageFace_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("emptyAdd");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("addTitle");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("first");

    // The "first" column is the name that sorts first among the seeded records in character-code
    // order on each page.
    QTest::newRow("categories") << Page::Categories << "FeesCategoryScreen" << "Fees Categories"
                                << "Search categories..." << "Add Category" << "No fees categories found"
                                << "Add First Category" << "feesCategoryDialog" << "Add Fees Category"
                                << "Category Name" << "Annual Exam";
    QTest::newRow("types") << Page::Types << "FeesTypeScreen" << "Fees Types" << "Search fees types..."
                           << "Add Fees Type" << "No fees types found" << "Add First Fees Type" << "feesTypeDialog"
                           << "Add Fees Type" << "Fees Type Name" << "Activity Fees";
}

// Checks how each page looks when opened, then filters until nothing matches, then opens the add
// dialog from the empty state.
void TestFeesSetupScreens::pageFace()
{
    QFETCH(Page, page);
    QFETCH(QString, objectName);
    QFETCH(QString, bar);
    QFETCH(QString, hint);
    QFETCH(QString, add);
    QFETCH(QString, emptyText);
    QFETCH(QString, emptyAdd);
    QFETCH(QString, dialogName);
    QFETCH(QString, addTitle);
    QFETCH(QString, label);
    QFETCH(QString, first);

    NamedRecordScreen* screen = openPage(page);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), objectName);
    QCOMPARE(screen->appBar()->title(), bar);
    NamedRecordGrid* grid = screen->grid();
    QCOMPARE(grid->searchField()->hint(), hint);
    QCOMPARE(grid->addButton()->text(), add);
    // By name in character-code order.
    QCOMPARE(cardNames(grid).first(), first);

    // No seeded name contains "zzz", so the filter leaves no cards and the grid switches to its
    // empty state.
    typeInto(grid->searchField(), QStringLiteral("zzz"));
    QVERIFY(grid->isEmptyStateShown());
    // The static_cast assumes the grid's empty-state widget is an EmptyState.
    QCOMPARE(static_cast<EmptyState*>(grid->emptyState())->text(), emptyText);
    QCOMPARE(grid->emptyAddButton()->text(), emptyAdd);
    // The add button inside the empty state must open the same add dialog as the grid's main add
    // button.
    press(grid->emptyAddButton());
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    QCOMPARE(shown->objectName(), dialogName);
    QCOMPARE(shown->title(), addTitle);
    QCOMPARE(shown->nameField()->label(), label);
    // Both pages share the dialog class, so both must use its fixed width.
    QCOMPARE(shown->width(), NamedRecordDialog::kWidth);
}

// Each row gives a search text and the exact card names, in order, that should remain afterwards.
void TestFeesSetupScreens::searchIsLowerCasedNotTrimmed_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("capitals find any case") << Page::Categories << "JAN" << QStringList{"January"};
    // The search is lower-cased but keeps its leading blank, so " jan" must match a blank followed
    // by "jan". "January" begins with "jan" and has no blank before it, so no card is left.
    QTest::newRow("a leading blank is kept") << Page::Categories << " jan" << QStringList{};
    // Here the leading blank helps: " exam" lower-cased occurs inside "Annual Exam" and "Quarterly
    // Exam", after the blank that splits each name.
    QTest::newRow("a blank inside a name") << Page::Categories << " exam"
                                           << QStringList{"Annual Exam", "Quarterly Exam"};
    QTest::newRow("types by capitals") << Page::Types << "LIB" << QStringList{"Library Fees"};
}

// An empty expected list must also show the empty state, and any other list must hide it.
void TestFeesSetupScreens::searchIsLowerCasedNotTrimmed()
{
    QFETCH(Page, page);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);

    NamedRecordScreen* screen = openPage(page);
    QVERIFY(screen);
    typeInto(screen->grid()->searchField(), search);
    QCOMPARE(cardNames(screen->grid()), shown);
    QCOMPARE(screen->grid()->isEmptyStateShown(), shown.isEmpty());
}

// The same dialog path covers adding and editing on both pages; a row adds when "edited" is empty
// and edits the record of that name otherwise.
void TestFeesSetupScreens::save_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("edited");  // empty to add
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("message");  // red unless it ends in "successfully"
    QTest::addColumn<QString>("saved");    // the edited record's name afterwards, or the added one

    const Page categories = Page::Categories;
    const Page types = Page::Types;
    // An empty field and a field of only blanks get different errors, so the required check runs
    // before the blank check.
    QTest::newRow("category: empty") << categories << "" << "" << "Category name is required" << "" << "";
    QTest::newRow("category: blanks") << categories << "" << "  " << "Category name cannot be blank" << "" << "";
    // The stored name is the trimmed text: " Term 1 " is saved as "Term 1".
    QTest::newRow("category: added trimmed") << categories << "" << " Term 1 " << "" << "Category added successfully"
                                             << "Term 1";
    // Names clash without regard to case: "january" is refused because "January" exists.
    QTest::newRow("category: a name in other case") << categories << "" << "january" << ""
                                                    << "A fees category with this name already exists" << "";
    // Renaming "February" to "JANUARY" clashes with "January", so the row keeps the name
    // "February".
    QTest::newRow("category: rename onto another") << categories << "February" << "JANUARY" << ""
                                                   << "A fees category with this name already exists" << "February";
    // Changing only the case of a record's own name is allowed, so the clash check must leave out
    // the record being edited.
    QTest::newRow("category: rename in its own other case") << categories << "March" << "march" << ""
                                                            << "Category updated successfully" << "march";
    QTest::newRow("type: empty") << types << "" << "" << "Fees type name is required" << "" << "";
    QTest::newRow("type: blanks") << types << "" << "   " << "Fees type name cannot be blank" << "" << "";
    QTest::newRow("type: added") << types << "" << "Bus Fees" << "" << "Fees type added successfully" << "Bus Fees";
    QTest::newRow("type: a name in other case") << types << "" << "tuition fees" << ""
                                                << "A fees type with this name already exists" << "";
    QTest::newRow("type: rename onto another") << types << "Sports Fees" << "Library FEES" << ""
                                               << "A fees type with this name already exists" << "Sports Fees";
    QTest::newRow("type: rename in its own other case") << types << "Library Fees" << "LIBRARY FEES" << ""
                                                        << "Fees type updated successfully" << "LIBRARY FEES";
}

// Runs one dialog save and checks the field error, the message and its kind, whether the dialog
// closed, the row count, and the stored name or creation time.
void TestFeesSetupScreens::save()
{
    QFETCH(Page, page);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, fieldError);
    QFETCH(QString, message);
    QFETCH(QString, saved);

    // Fixes the shell clock so that the created_at written for a new record can be compared as an
    // exact string.
    m_shell->clock.set(QDateTime(QDate(2025, 7, 1), QTime(12, 0)));
    NamedRecordScreen* screen = openPage(page);
    QVERIFY(screen);
    const QString table = tableOf(page);
    const qint64 before = seed::count(db(), table);
    // The id is read before the save, because an accepted rename makes the old name useless for
    // finding the row.
    const qint64 editedId = edited.isEmpty() ? 0 : idOf(page, edited);
    if (edited.isEmpty()) {
        press(screen->grid()->addButton());
    } else {
        // When editing, the dialog must open prefilled with the current name and an "Update"
        // button.
        chooseFromCardMenu(cardNamed(screen, edited), QStringLiteral("Edit"));
        QVERIFY(dialog());
        QCOMPARE(dialog()->confirmButton()->text(), QStringLiteral("Update"));
        QCOMPARE(dialog()->nameField()->text(), edited);
    }
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    typeInto(shown->nameField(), typed);
    press(shown->confirmButton());

    QCOMPARE(shown->nameField()->errorText(), fieldError);
    // Success is decided by the expected text alone: messages ending in "successfully" are success
    // messages, and every other row expects a failure.
    const bool success = message.endsWith(QStringLiteral("successfully"));
    expectMessage(*m_shell->messenger, message, success ? MessageKind::Success : MessageKind::Failure);
    // The dialog closes only on a successful save; on any error it stays open so the text can be
    // corrected.
    QCOMPARE(m_shell->dialogs->currentDialog() == nullptr, success);
    // The row count rises by one only for a successful add. For example, "category: added trimmed"
    // gives before + 1, while a successful rename gives before + 0.
    QCOMPARE(seed::count(db(), table), before + (success && edited.isEmpty() ? 1 : 0));
    if (!edited.isEmpty()) {
        // For edit rows the name stored under the saved id must equal "saved", whether the rename
        // was taken or refused.
        QCOMPARE(scalar(db(), QStringLiteral("SELECT name FROM %1 WHERE id = ?").arg(table), {editedId}).toString(),
                 saved);
    } else if (success) {
        // created_at is stored as ISO-style text with milliseconds, taken from the fixture clock
        // set above.
        QCOMPARE(scalar(db(), QStringLiteral("SELECT created_at FROM %1 WHERE name = ?").arg(table), {saved}).toString(),
                 QStringLiteral("2025-07-01T12:00:00.000"));
        // A new record must also show up as a card without the page being reopened.
        QVERIFY(cardNamed(screen, saved));
    }
}

// The expected text is the screen's prefix followed by the database's own UNIQUE constraint error,
// and it names the table and column.
void TestFeesSetupScreens::clashTheListMissedIsAFailedSave_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("message");

    QTest::newRow("category") << Page::Categories
                              << "Failed to save category: UNIQUE constraint failed: fees_categories.name";
    QTest::newRow("type") << Page::Types << "Failed to save fees type: UNIQUE constraint failed: fees_types.name";
}

// When a duplicate is missed by the list's check, the failure comes from the database, and the
// screen must report it as a failed save.
void TestFeesSetupScreens::clashTheListMissedIsAFailedSave()
{
    QFETCH(Page, page);
    QFETCH(QString, message);

    NamedRecordScreen* screen = openPage(page);
    QVERIFY(screen);
    // Stored after the list was loaded: only the table's own uniqueness sees it.
    seed::named(db(), tableOf(page), QStringLiteral("Late Entry"));
    // The page's list was loaded before "Late Entry" was stored, so the name check against that
    // list lets the duplicate through and the insert itself is refused.
    press(screen->grid()->addButton());
    typeInto(dialog()->nameField(), QStringLiteral("Late Entry"));
    press(dialog()->confirmButton());
    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    // The dialog stays open after the database refusal, as it does after any other failed save.
    QVERIFY(dialog());
    // Only the seeded row exists; the refused insert added no second one.
    QCOMPARE(seed::count(db(), tableOf(page), QStringLiteral("name = 'Late Entry'")), 1);
}

// Clicking a category card opens no dialog, while clicking a type card opens its edit dialog.
void TestFeesSetupScreens::clicks()
{
    NamedRecordScreen* categories = openPage(Page::Categories);
    QVERIFY(categories);
    clickCard(cardNamed(categories, QStringLiteral("March")));
    QVERIFY(!m_shell->dialogs->currentDialog());
    // The categories page is popped before the types page is pushed, so the dialog checks that
    // follow belong to the types page alone.
    m_shell->navigator.pop();

    NamedRecordScreen* types = openPage(Page::Types);
    QVERIFY(types);
    clickCard(cardNamed(types, QStringLiteral("Library Fees")));
    QVERIFY(dialog());
    QCOMPARE(dialog()->title(), QStringLiteral("Edit Fees Type"));
    QCOMPARE(dialog()->nameField()->text(), QStringLiteral("Library Fees"));
}

// The created_at of the March row is rewritten before the page opens. The card must show day, then
// month, then year, without leading zeros.
void TestFeesSetupScreens::categoryCreatedDay()
{
    db().execute(QStringLiteral("UPDATE fees_categories SET created_at = '2025-04-05T09:30:00.000' WHERE id = %1")
                     .arg(kMarch));
    NamedRecordScreen* screen = openPage(Page::Categories);
    QVERIFY(screen);
    auto* card = qobject_cast<FeesCategoryCard*>(cardNamed(screen, QStringLiteral("March")));
    QVERIFY(card);
    QCOMPARE(card->createdText(), QStringLiteral("Created: 5/4/2025"));
}

// The search rebuilds the cards at every keystroke without asking the store again; a store
// notice asks once for every category.
void TestFeesSetupScreens::categoriesAskOncePerNotice()
{
    // The first block shows that typing in the search runs no SQL at all. The second shows that
    // one store reload stays within its query budget.
    NamedRecordScreen* screen = openPage(Page::Categories);
    QVERIFY(screen);
    const qint64 categories = seed::count(db(), tableOf(Page::Categories));
    // The bound below scales with the number of categories, so the seed must provide more than
    // three of them.
    QVERIFY(categories > 3);
    {
        // This counter lives only for the two searches; it must see zero statements, because the
        // filter works on the cards already held.
        StatementCounter statements(db().database());
        typeInto(screen->grid()->searchField(), QStringLiteral("a"));
        typeInto(screen->grid()->searchField(), QStringLiteral("an"));
        QVERIFY(!screen->grid()->cards().isEmpty());
        QCOMPARE(statements.count(), 0);
    }
    // A fresh counter, so that only the reload and the checks it triggers are counted.
    StatementCounter statements(db().database());
    m_shell->context.fees.loadFeesCategories();
    // The reload is asynchronous; QTRY_VERIFY spins the event loop until at least one statement
    // has run.
    QTRY_VERIFY(statements.count() > 0);
    // Lets queued work from the reload finish before the total is read.
    QCoreApplication::processEvents();
    // The load's own query, then one question per category.
    QVERIFY2(statements.count() <= 1 + categories * 2, qPrintable(QString::number(statements.count())));
}

void TestFeesSetupScreens::usedCategoryIsRefused()
{
    // A fees master with a line for the March category makes March count as used.
    fees_seed::addMaster(db(), QStringLiteral("Quarter"), {{kMarch, 100.0}});
    NamedRecordScreen* screen = openPage(Page::Categories);
    QVERIFY(screen);
    auto* used = qobject_cast<FeesCategoryCard*>(cardNamed(screen, QStringLiteral("March")));
    QVERIFY(used);
    // A used category shows the lock icon and the badge, and both its edit and delete entries are
    // disabled.
    QVERIFY(used->isInUse());
    QCOMPARE(used->iconName(), QStringLiteral("lock"));
    QVERIFY(used->inUseBadge()->isVisible());
    QVERIFY(!used->editAction()->isEnabled());
    QVERIFY(!used->deleteAction()->isEnabled());
    auto* unused = qobject_cast<FeesCategoryCard*>(cardNamed(screen, QStringLiteral("April")));
    // An unused category keeps the normal icon, has no badge and can still be edited.
    QVERIFY(!unused->isInUse());
    QCOMPARE(unused->iconName(), QStringLiteral("category"));
    QVERIFY(!unused->inUseBadge()->isVisible());
    QVERIFY(unused->editAction()->isEnabled());
    // Chosen as if before the answer had arrived.
    QVERIFY(!screen->showDialog(recordNamed(Page::Categories, QStringLiteral("March"))));
    // The refused request must open no dialog and must report why through the messenger.
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger,
                  QStringLiteral("Fees Category \"March\" is used in fees masters and cannot be edited"),
                  MessageKind::Failure);
}

void TestFeesSetupScreens::failedCheckRefusesTheEditDialog()
{
    NamedRecordScreen* screen = openPage(Page::Categories);
    QVERIFY(screen);
    // With the fees_master table renamed away, every in-use check for a category fails with "no
    // such table".
    db().execute(QStringLiteral("ALTER TABLE fees_master RENAME TO fees_master_gone"));
    // Asked again at the store's next notice, every card is locked: no check could say it is unused.
    m_shell->context.fees.loadFeesCategories();
    // Filtering to "mar" leaves a single card to inspect.
    typeInto(screen->grid()->searchField(), QStringLiteral("mar"));
    QCOMPARE(cardNames(screen->grid()), QStringList{"March"});
    // Locked, yet not called "In Use": the card says the check failed.
    NamedRecordCard* march = cardNamed(screen, QStringLiteral("March"));
    QVERIFY(march->isLocked());
    QVERIFY(!march->isInUse());
    QVERIFY(march->isUseCheckFailed());
    // A failed check refuses the edit dialog as well, and the message passes on the database's
    // error text.
    QVERIFY(!screen->showDialog(recordNamed(Page::Categories, QStringLiteral("March"))));
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger,
                  QStringLiteral("Error: could not check whether the category is in use: no such table: fees_master"),
                  MessageKind::Failure);
}

void TestFeesSetupScreens::checksUnderALockSayTheyFailed()
{
    // March is used, which matters later, once the checks can run again.
    fees_seed::addMaster(db(), QStringLiteral("Quarter"), {{kMarch, 100.0}});
    // The categories were read before; the checks of the page's opening meet another program's lock.
    m_shell->context.fees.loadFeesCategories();
    const qsizetype categories = m_shell->context.fees.feesCategories().size();
    const WaitClock clock(db());
    // Holds a lock on the database file from outside the shell, so the checks that run when the
    // page opens fail with "database is locked".
    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());
    auto* screen = new FeesCategoryScreen(m_shell->context);
    m_shell->navigator.push(screen);
    // Drains the queued work so that the opening checks run now; the call must report success.
    QVERIFY(runQueuedWork());
    // The cards of the list read before stand.
    QCOMPARE(screen->grid()->cards().size(), categories);
    for (QWidget* each : screen->grid()->cards()) {
        auto* card = qobject_cast<FeesCategoryCard*>(each);
        QVERIFY(card);
        // Editing stays blocked, but nothing says "In Use" or shows the lock of a used category.
        QVERIFY2(card->isUseCheckFailed(), qPrintable(card->name()));
        QVERIFY(!card->isInUse());
        QVERIFY(!card->editAction()->isEnabled());
        QVERIFY(!card->deleteAction()->isEnabled());
        // isVisibleTo judges the badge relative to its card, so the check does not depend on
        // whether the window itself is shown.
        QVERIFY(card->inUseBadge()->isVisibleTo(card));
        QCOMPARE(card->inUseBadge()->text(), QStringLiteral("Check failed"));
        QCOMPARE(card->inUseBadge()->toolTip(),
                 QStringLiteral("Could not check whether it is in use: database is locked"));
        // The icon stays the normal one even for March, because no check has said yet that it is
        // used.
        QCOMPARE(card->iconName(), QStringLiteral("category"));
    }

    // Once the lock has gone the cards are still those of the read before: their entries stay
    // greyed until "Try again" reads the list. Then a card's menu asks again and shows the truth.
    lock.release();
    // After the lock is released this card still comes from the failed read, so opening its menu
    // does not enable its entries.
    NamedRecordCard* held = cardNamed(screen, QStringLiteral("April"));
    press(held->moreButton());
    QTRY_VERIFY(held->menu()->isVisible());
    QVERIFY(!held->editAction()->isEnabled());
    QVERIFY(!held->deleteAction()->isEnabled());
    held->menu()->close();
    // The grid keeps a standing failure with a retry button; pressing it rereads the list and runs
    // the checks again.
    QVERIFY(screen->grid()->standingFailure()->button()->isVisibleTo(screen));
    press(screen->grid()->standingFailure()->button());
    QVERIFY(runQueuedWork());
    // Cards are looked up again by name after the reread rather than reusing the earlier pointer.
    NamedRecordCard* april = cardNamed(screen, QStringLiteral("April"));
    press(april->moreButton());
    QTRY_VERIFY(april->menu()->isVisible());
    // With the check answered "unused", April's edit and delete entries are enabled and it shows
    // no badge.
    QVERIFY(april->editAction()->isEnabled());
    QVERIFY(april->deleteAction()->isEnabled());
    QVERIFY(!april->inUseBadge()->isVisibleTo(april));
    april->menu()->close();
    auto* march = qobject_cast<FeesCategoryCard*>(cardNamed(screen, QStringLiteral("March")));
    press(march->moreButton());
    QTRY_VERIFY(march->menu()->isVisible());
    // March's check now answers "used": the badge says "In Use", the icon becomes the lock, and
    // editing stays disabled.
    QVERIFY(march->isInUse());
    QVERIFY(!march->isUseCheckFailed());
    QVERIFY(!march->editAction()->isEnabled());
    QCOMPARE(march->inUseBadge()->text(), QStringLiteral("In Use"));
    QCOMPARE(march->iconName(), QStringLiteral("lock"));
    march->menu()->close();
    // A search draws the cards anew from the answers now held.
    typeInto(screen->grid()->searchField(), QStringLiteral("a"));
    QVERIFY(!cardNamed(screen, QStringLiteral("April"))->isUseCheckFailed());
    QVERIFY(cardNamed(screen, QStringLiteral("March"))->isInUse());
}

// Each row names what happens between opening the edit dialog and confirming it, and the failure
// message that must follow.
void TestFeesSetupScreens::updateRefusedAfterTheDialogOpened_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");

    QTest::newRow("a master took the category") << "used" << "Cannot update category that is used in fees masters";
    QTest::newRow("the write fails") << "failing write" << "Failed to save category: disk on fire";
}

// The dialog opens while March is still unused and editable; the change made in between must be
// caught at save time.
void TestFeesSetupScreens::updateRefusedAfterTheDialogOpened()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);

    NamedRecordScreen* screen = openPage(Page::Categories);
    QVERIFY(screen);
    chooseFromCardMenu(cardNamed(screen, QStringLiteral("March")), QStringLiteral("Edit"));
    NamedRecordDialog* shown = dialog();
    QVERIFY(shown);
    // "used" adds a master that takes March; any other row installs a trigger that makes every
    // update of fees_categories fail with the text "disk on fire".
    if (meanwhile == QStringLiteral("used"))
        fees_seed::addMaster(db(), QStringLiteral("Quarter"), {{kMarch, 100.0}});
    else
        seed::failWith(db(), QStringLiteral("BEFORE UPDATE ON fees_categories"), QStringLiteral("disk on fire"));
    typeInto(shown->nameField(), QStringLiteral("Mar"));
    press(shown->confirmButton());
    expectMessage(*m_shell->messenger, message, MessageKind::Failure);
    // The same dialog stays open, so the user can still see what was typed.
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);
    // The stored name is still "March": neither a refused update nor a failed one changes the row.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT name FROM fees_categories WHERE id = ?"), {kMarch}).toString(),
             QStringLiteral("March"));
}

void TestFeesSetupScreens::usedTypeCanBeRenamedNotDeleted()
{
    // The master uses the Tuition Fees type, and also March through its line.
    fees_seed::addMaster(db(), QStringLiteral("Tuition"), {{kMarch, 100.0}}, fees_seed::kDefaultYear,
                         fees_seed::kTuitionFees);
    NamedRecordScreen* screen = openPage(Page::Types);
    QVERIFY(screen);
    // A used type still opens its edit dialog on a click, and the rename is accepted.
    clickCard(cardNamed(screen, QStringLiteral("Tuition Fees")));
    QVERIFY(dialog());
    typeInto(dialog()->nameField(), QStringLiteral("Tuition"));
    press(dialog()->confirmButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees type updated successfully"), MessageKind::Success);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT name FROM fees_types WHERE id = ?"), {fees_seed::kTuitionFees})
                 .toString(),
             QStringLiteral("Tuition"));

    NamedRecordCard* card = cardNamed(screen, QStringLiteral("Tuition"));
    QVERIFY(card);
    // A type is never marked in use.
    QVERIFY(!card->isInUse());
    // Deletion is still offered for a used type; the refusal comes only after the confirmation has
    // been answered.
    QVERIFY(card->deleteAction()->isEnabled());
    chooseFromCardMenu(card, QStringLiteral("Delete"));
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("Are you sure you want to delete \"Tuition\"?"));
    answerConfirmation(*m_shell->dialogs, QStringLiteral("delete"));
    // The refusal is read from the last message that arrived, because the success message of the
    // rename came before it.
    QCOMPARE(messagesOf(*m_shell->messenger).last().text,
             QStringLiteral("Fees Type is used in fees masters, so can't delete"));
    // The type row still exists under the same id.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_types"), QStringLiteral("id = %1").arg(fees_seed::kTuitionFees)), 1);
}

// The "answer" column is how the confirmation is closed: "delete" to confirm, "cancel" to decline,
// and "scrim" to click outside the dialog.
void TestFeesSetupScreens::deletion_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("use");  // "master", "check fails", "delete fails" or nothing
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("remains");

    const Page categories = Page::Categories;
    const Page types = Page::Types;
    QTest::newRow("category in use") << categories << "March" << "master" << "delete" << "Delete Category"
                                     << "Fees Category is used in fees masters, so can't delete" << true;
    QTest::newRow("category unused") << categories << "March" << "" << "delete" << "Delete Category"
                                     << "Category deleted successfully" << false;
    QTest::newRow("category check fails") << categories << "March" << "check fails" << "delete" << "Delete Category"
                                          << "Failed to delete category: no such table: fees_master" << true;
    QTest::newRow("category deletion fails") << categories << "March" << "delete fails" << "delete" << "Delete Category"
                                             << "Failed to delete category: disk on fire" << true;
    // A declined confirmation sends no message and keeps the record.
    QTest::newRow("category cancelled") << categories << "March" << "" << "cancel" << "Delete Category" << "" << true;
    QTest::newRow("type in use") << types << "Tuition Fees" << "master" << "delete" << "Delete Fees Type"
                                 << "Fees Type is used in fees masters, so can't delete" << true;
    QTest::newRow("type unused") << types << "Tuition Fees" << "" << "delete" << "Delete Fees Type"
                                 << "Fees type deleted successfully" << false;
    QTest::newRow("type check fails") << types << "Tuition Fees" << "check fails" << "delete" << "Delete Fees Type"
                                      << "Failed to delete fees type: no such table: fees_master" << true;
    QTest::newRow("type deletion fails") << types << "Tuition Fees" << "delete fails" << "delete" << "Delete Fees Type"
                                         << "Failed to delete fees type: disk on fire" << true;
    // Closing the dialog by clicking outside it is treated like cancelling.
    QTest::newRow("type closed outside") << types << "Tuition Fees" << "" << "scrim" << "Delete Fees Type" << ""
                                         << true;
}

// Drives deletion through the screen's deleteRecord call and checks the confirmation text, the
// message, the stored row and the card.
void TestFeesSetupScreens::deletion()
{
    QFETCH(Page, page);
    QFETCH(QString, name);
    QFETCH(QString, use);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, remains);

    NamedRecordScreen* screen = openPage(page);
    QVERIFY(screen);
    // The id is read before any setup, so the row can be counted afterwards however the deletion
    // ends.
    const qint64 id = idOf(page, name);
    // One master that names both March and Tuition Fees makes the record in use on either page.
    if (use == QStringLiteral("master"))
        fees_seed::addMaster(db(), QStringLiteral("Uses it"), {{kMarch, 100.0}}, fees_seed::kDefaultYear,
                             fees_seed::kTuitionFees);
    else if (use == QStringLiteral("check fails"))
        db().execute(QStringLiteral("ALTER TABLE fees_master RENAME TO fees_master_gone"));
    else if (use == QStringLiteral("delete fails"))
        seed::failWith(db(), QStringLiteral("BEFORE DELETE ON ") + tableOf(page), QStringLiteral("disk on fire"));
    // Asked as the menu's "Delete" asks, whatever look the card has.
    screen->deleteRecord(recordNamed(page, name));
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), title);
    QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("Are you sure you want to delete \"%1\"?").arg(name));
    answerConfirmation(*m_shell->dialogs, answer);
    // Rows where the record remains expect a failure; the cancelled rows expect an empty message.
    expectMessage(*m_shell->messenger, message, remains ? MessageKind::Failure : MessageKind::Success);
    QCOMPARE(seed::count(db(), tableOf(page), QStringLiteral("id = %1").arg(id)), remains ? 1 : 0);
    // The card disappears only when the row is gone; otherwise it is still shown under the same
    // name.
    QCOMPARE(cardNamed(screen, name) != nullptr, remains);
}

// Generates main() for this test class; the .moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFeesSetupScreens)
#include "tst_fees_setup_screens.moc"
