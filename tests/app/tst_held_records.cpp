#include "core/database/database_helper.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/fees/screens/fees_type_screen.h"
#include "modules/home/screens/home_screen.h"
#include "modules/payroll/widgets/staff_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/named_record_card.h"
#include "shared/widgets/page_states.h"
#include "support/db_dump.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/page_ways.h"
#include "support/gui/shell_fixture.h"
#include "support/dashboard_seed.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// How a page's cards offer their actions to the keys.
enum class Cards {
    List,     // a list of painted cards: the Menu key opens the card's menu
    Buttons,  // a column of card widgets with their own buttons: the Menu key offers those
    Named,    // the named records' cards: their menu, and Enter for Edit
};

bool seen(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

QString standingText(QWidget* page)
{
    for (const StandingFailure* line : page->findChildren<StandingFailure*>()) {
        if (seen(line) && !line->text().isEmpty())
            return line->text();
    }
    return {};
}

CustomButton* shownTryAgain(QWidget* page)
{
    for (CustomButton* button : page->findChildren<CustomButton*>(QStringLiteral("tryAgainButton"))) {
        if (seen(button))
            return button;
    }
    return nullptr;
}

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* entryOf(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void closeMenus()
{
    while (QMenu* menu = openMenu())
        menu->close();
}

}  // namespace

// While a page keeps the cards of an earlier read under its failure line, nothing on them writes
// or opens a dialog that would write them back: the entries are greyed and their keys do nothing.
class TestHeldRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        closeMenus();
        m_shell.reset();
    }

    void heldCardsOfferNothingThatWrites_data();
    void heldCardsOfferNothingThatWrites();
    void masterReadNowActs_data();
    void masterReadNowActs();
    void staffDuplicateIsCheckedOnAFreshList();

private:
    void start();
    void leave(const Way& way);
    // The card of `cards` the keys act on, given the focus; false when it cannot be reached.
    bool focusCard(QWidget* page, Cards cards);
    // Takes `entry` of the focused card as the keys do: its menu (Menu key, the arrows, Enter),
    // the entry's first letter, and Enter on the card. True when the entry was offered.
    bool chooseByKeys(QWidget* page, Cards cards, const QString& entry);
    bool entryEnabled(QWidget* page, Cards cards, const QString& entry);

    std::unique_ptr<ShellFixture> m_shell;
};

void TestHeldRecords::start()
{
    m_shell = std::make_unique<ShellFixture>([](DatabaseHelper& db) { seed::twoYearSchool(db); });
    QVERIFY(runQueuedWork());
    // Another home page first, so that the one probed is made anew at each visit.
    m_shell->home().selectPage(7);
    QVERIFY(runQueuedWork());
}

void TestHeldRecords::leave(const Way& way)
{
    if (way.homeIndex >= 0)
        m_shell->home().selectPage(7);
    else
        m_shell->navigator.pop();
    QVERIFY(runQueuedWork(4));
}

bool TestHeldRecords::focusCard(QWidget* page, Cards cards)
{
    switch (cards) {
    case Cards::List: {
        QAbstractItemView* view = nullptr;
        for (const char* name : {"staffList", "expenseList", "feesMasterList"})
            view = view ? view : page->findChild<QAbstractItemView*>(QString::fromLatin1(name));
        return view && tabTo(view) && view->currentIndex().isValid();
    }
    case Cards::Buttons: {
        // The year not marked active: it alone offers "Set as Active".
        auto* screen = static_cast<AcademicYearScreen*>(page);
        AcademicYearCard* target = nullptr;
        for (AcademicYearCard* card : screen->cards()) {
            if (card->setActiveButton())
                target = card;
        }
        if (!target)
            return false;
        // The cards are one Tab stop, at the card last current.
        if (target->hasFocus())
            return true;
        return (tabTo(screen->cards().first(), 40) && (target == screen->cards().first() || arrowTo(target))) ||
               tabTo(target);
    }
    case Cards::Named: {
        const QList<NamedRecordCard*> shown = page->findChildren<NamedRecordCard*>();
        for (NamedRecordCard* card : shown) {
            if (seen(card))
                return tabTo(card);
        }
        return false;
    }
    }
    return false;
}

bool TestHeldRecords::entryEnabled(QWidget* page, Cards cards, const QString& entry)
{
    if (cards == Cards::Buttons) {
        for (AcademicYearCard* card : static_cast<AcademicYearScreen*>(page)->cards()) {
            for (QToolButton* button : {card->setActiveButton(), card->editButton(), card->deleteButton()}) {
                if (button && button->toolTip() == entry && card->setActiveButton() && !button->isEnabled())
                    return false;
            }
        }
        return true;
    }
    press(Qt::Key_Menu);
    QAction* action = entryOf(openMenu(), entry);
    const bool enabled = action && action->isEnabled();
    // Shown, greyed: the clerk sees what the line holds back.
    if (!action)
        qWarning("no entry \"%s\" in the card's menu", qPrintable(entry));
    closeMenus();
    return enabled && action;
}

bool TestHeldRecords::chooseByKeys(QWidget* page, Cards cards, const QString& entry)
{
    press(Qt::Key_Menu);
    const bool offered = takeMenuEntry(entry);
    if (!runQueuedWork(4))
        return offered;
    if (offered)
        return true;
    // Not reachable by the arrows: its first letter, then Enter on whatever the menu has.
    if (QMenu* menu = openMenu()) {
        QTest::keyClick(menu, entry.at(0).toLatin1());
        if ((menu = openMenu()))
            QTest::keyClick(menu, Qt::Key_Return);
    }
    closeMenus();
    runQueuedWork(4);
    // Enter and Delete on the card itself.
    if (cards != Cards::Buttons || focusCard(page, cards)) {
        press(Qt::Key_Return);
        runQueuedWork(4);
        closeMenus();
        press(Qt::Key_Delete);
        runQueuedWork(4);
        closeMenus();
    }
    return false;
}

void TestHeldRecords::heldCardsOfferNothingThatWrites_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("locked");  // another program's lock, else one row an outside edit left unreadable
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("mend");
    QTest::addColumn<QString>("entry");

    const auto named = [](const char* table) {
        return QStringLiteral("INSERT INTO %1 (name, created_at, updated_at) VALUES ('Damaged', 'not a date',"
                              " '2024-01-01T08:00:00.000')")
            .arg(QString::fromLatin1(table));
    };
    const auto mendNamed = [](const char* table) {
        return QStringLiteral("DELETE FROM %1 WHERE name = 'Damaged'").arg(QString::fromLatin1(table));
    };
    const struct {
        const char* name;
        Way way;
        Cards cards;
        QString damage;
        QString mend;
        QStringList entries;
    } pages[] = {
        {"staff", home(4), Cards::List,
         QStringLiteral("INSERT INTO staff (staff_id, name, position, monthly_salary, created_at, updated_at) VALUES"
                        " ('STF099', 'Damaged', 'Teacher', 'lots', '2024-06-01T00:00:00.000',"
                        " '2024-06-01T00:00:00.000')"),
         mendNamed("staff"),
         {QStringLiteral("Generate Payroll"), QStringLiteral("Edit"), QStringLiteral("Delete")}},
        {"academic years", home(2), Cards::Buttons,
         QStringLiteral("INSERT INTO academic_years (year_name, start_date, end_date, is_active, created_at,"
                        " updated_at) VALUES ('Damaged', 'not a date', '2031-03-31', 0, '2024-01-01T08:00:00.000',"
                        " '2024-01-01T08:00:00.000')"),
         QStringLiteral("DELETE FROM academic_years WHERE year_name = 'Damaged'"),
         {QStringLiteral("Set as Active"), QStringLiteral("Edit"), QStringLiteral("Delete")}},
        {"expenses", home(5), Cards::List,
         QStringLiteral("INSERT INTO expenses (title, amount, category_id, expense_date, created_at, updated_at)"
                        " VALUES ('Damaged', '1,000', 1, '2024-06-10T09:00:00.000', '2024-06-10T09:00:00.000',"
                        " '2024-06-10T09:00:00.000')"),
         QStringLiteral("DELETE FROM expenses WHERE title = 'Damaged'"), {QStringLiteral("Edit")}},
        {"classes", route(QStringLiteral("/classes")), Cards::Named, named("classes"), mendNamed("classes"),
         {QStringLiteral("Edit"), QStringLiteral("Delete")}},
        {"expense categories", route(QStringLiteral("/expense-categories")), Cards::Named,
         named("expense_categories"), mendNamed("expense_categories"),
         {QStringLiteral("Edit"), QStringLiteral("Delete")}},
        {"fee types", pushed<FeesTypeScreen>(), Cards::Named, named("fees_types"), mendNamed("fees_types"),
         {QStringLiteral("Edit"), QStringLiteral("Delete")}},
    };
    for (const auto& page : pages) {
        for (const QString& entry : page.entries) {
            QTest::addRow("%s, %s, locked", page.name, qPrintable(entry))
                << page.way << int(page.cards) << true << QString() << QString() << entry;
            QTest::addRow("%s, %s, unreadable row", page.name, qPrintable(entry))
                << page.way << int(page.cards) << false << page.damage << page.mend << entry;
        }
    }
}

// A later visit meets the fault: the cards of the first visit stay under the line with "Try
// again". Once the fault has gone, and before "Try again", the entry is greyed and neither the
// keys nor its letter act: the file is as it was, no dialog opens. "Try again" brings it back.
void TestHeldRecords::heldCardsOfferNothingThatWrites()
{
    QFETCH(Way, way);
    QFETCH(int, cards);
    QFETCH(bool, locked);
    QFETCH(QString, damage);
    QFETCH(QString, mend);
    QFETCH(QString, entry);
    const auto kind = Cards(cards);
    start();
    QWidget* first = openPage(*m_shell, way);
    QVERIFY(first);
    QVERIFY(runQueuedWork(4));
    QVERIFY(standingText(first).isEmpty());
    leave(way);

    DatabaseHelper& db = m_shell->data.db();
    const WaitClock clock(db);
    std::unique_ptr<HeldLock> lock;
    if (locked)
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else
        db.execute(damage);
    QWidget* page = openPage(*m_shell, way);
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    QVERIFY(letMessagesPass(*m_shell->messenger));
    const QString line = standingText(page);
    QVERIFY2(!line.isEmpty(), "the held cards stand without the line over them");
    QVERIFY(shownTryAgain(page));
    // The fault ends; the cards are still those of the earlier read.
    if (lock)
        lock->release();
    else
        db.execute(mend);

    const QString file = m_shell->paths.databaseFile();
    const QStringList before = dumpRows(file);
    QVERIFY(focusCard(page, kind));
    QVERIFY(!chooseByKeys(page, kind, entry));
    QVERIFY(runQueuedWork(4));
    QVERIFY2(!m_shell->dialogs->currentDialog(), "a dialog opened on a held record");
    QCOMPARE(dumpRows(file), before);
    QVERIFY(focusCard(page, kind));
    QVERIFY2(!entryEnabled(page, kind, entry), qPrintable(entry + QStringLiteral(" is offered")));
    if (kind == Cards::Buttons) {
        // The greyed button takes no click either.
        for (AcademicYearCard* card : static_cast<AcademicYearScreen*>(page)->cards()) {
            for (QToolButton* button : {card->setActiveButton(), card->editButton(), card->deleteButton()}) {
                if (button && button->toolTip() == entry)
                    m_shell->click(button);
            }
        }
        QVERIFY(runQueuedWork(4));
        QVERIFY2(!m_shell->dialogs->currentDialog(), "a dialog opened on a held record");
        QCOMPARE(dumpRows(file), before);
    }
    QCOMPARE(standingText(page), line);

    // "Try again" reads everything: the entries act again.
    CustomButton* tryAgain = shownTryAgain(page);
    QVERIFY(tryAgain);
    QVERIFY(tabTo(tryAgain));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QVERIFY(standingText(page).isEmpty());
    QVERIFY(focusCard(page, kind));
    QVERIFY2(entryEnabled(page, kind, entry), qPrintable(entry + QStringLiteral(" stays greyed")));
    QVERIFY(focusCard(page, kind));
    QVERIFY(chooseByKeys(page, kind, QStringLiteral("Edit")));
    QTRY_VERIFY(m_shell->dialogs->currentDialog());
}

// The fee masters the page's load read are current: beside masters that cannot be read, and
// beside names (a fee type) that could not be read, their entries act under the line. (Under a
// lock their classes cannot be read either, and the failure stands in place of the cards.)
void TestHeldRecords::masterReadNowActs_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("said");
    QTest::newRow("an unreadable master")
        << "INSERT INTO fees_master (name, fees_type_id, category_amounts, academic_year_id, created_at, updated_at)"
           " VALUES ('Damaged', 1, '{broken', (SELECT id FROM academic_years WHERE is_active = 1),"
           " '2024-06-01T00:00:00.000', '2024-06-01T00:00:00.000')"
        << "Damaged";
    QTest::newRow("an unreadable fee type")
        << "INSERT INTO fees_types (name, created_at, updated_at) VALUES ('Damaged', 'not a date',"
           " '2024-01-01T08:00:00.000')"
        << "Error loading fees types";
}

void TestHeldRecords::masterReadNowActs()
{
    QFETCH(QString, damage);
    QFETCH(QString, said);
    start();
    const Way way = route(QStringLiteral("/fees-master"));
    QVERIFY(openPage(*m_shell, way));
    leave(way);
    m_shell->data.db().execute(damage);
    QWidget* page = openPage(*m_shell, way);
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    QVERIFY2(standingText(page).contains(said), qPrintable(standingText(page)));
    QVERIFY(focusCard(page, Cards::List));
    for (const QString& entry : {QStringLiteral("Assign to Classes"), QStringLiteral("Edit"), QStringLiteral("Delete")}) {
        QVERIFY2(entryEnabled(page, Cards::List, entry), qPrintable(entry));
        QVERIFY(focusCard(page, Cards::List));
    }
    QVERIFY(chooseByKeys(page, Cards::List, QStringLiteral("Edit")));
    QTRY_VERIFY(m_shell->dialogs->currentDialog());
}

// A new member is checked against the register as stored now, not as the page's failed load
// left it: a member an outside edit added meanwhile is a duplicate.
void TestHeldRecords::staffDuplicateIsCheckedOnAFreshList()
{
    start();
    QVERIFY(openPage(*m_shell, home(4)));
    leave(home(4));
    DatabaseHelper& db = m_shell->data.db();
    const WaitClock clock(db);
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    QWidget* page = openPage(*m_shell, home(4));
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    QVERIFY(!standingText(page).isEmpty());
    lock.reset();
    db.execute(QStringLiteral("INSERT INTO staff (staff_id, name, position, monthly_salary, created_at, updated_at)"
                              " VALUES ('STF050', 'Kiran', 'Teacher', 20000, '2024-06-01T00:00:00.000',"
                              " '2024-06-01T00:00:00.000')"));

    QVERIFY(tabTo(page->findChild<QWidget*>(QStringLiteral("addStaffButton"))));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    auto* dialog = qobject_cast<StaffDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(dialog);
    dialog->nameField()->setText(QStringLiteral("Kiran"));
    dialog->positionField()->setText(QStringLiteral("Teacher"));
    dialog->salaryField()->setText(QStringLiteral("20000"));
    QVERIFY(tabTo(dialog->confirmButton()));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QCOMPARE(db.rawQuery(QStringLiteral("SELECT id FROM staff WHERE name = 'Kiran'")).size(), 1);
    QCOMPARE(m_shell->dialogs->currentDialog(), static_cast<QWidget*>(dialog));
    bool refused = false;
    for (const Message& message : messagesOf(*m_shell->messenger))
        refused = refused || message.text == QStringLiteral("A staff member with this name and position already exists");
    QVERIFY(refused);
}

QTEST_MAIN(TestHeldRecords)
#include "tst_held_records.moc"
