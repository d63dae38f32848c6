/*
 * Drives the academic-year page through the shell's sidebar and checks what its cards show, and
 * how they answer presses and keys, against the rows of the academic_years table. Each test, and
 * each data row, gets a fresh ShellFixture from init, and cleanup drops it, so seeded rows and
 * triggers never reach the next test. Tests seed rows first and then call openPage, which waits
 * until the page holds one card per stored row. Outcomes are read from the fixture's messenger for
 * messages, its dialog host for dialogs, and the database for rows.
 */
#include "app/my_app.h"
#include "modules/academic/screens/academic_year_screen.h"
#include "modules/academic/widgets/academic_year_card.h"
#include "modules/academic/widgets/academic_year_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/widget_helpers.h"
#include "support/queued_work.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {
// The year the database starts with: "2024-25", marked active.
constexpr qint64 kDefaultYear = 1;
}  // namespace

class TestAcademicYearScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init and cleanup around every data row, so each row starts from a new database
    // and window.
    void init() { m_shell = std::make_unique<ShellFixture>(); }
    void cleanup() { m_shell.reset(); }

    void activeYearCannotBeActivatedOrDeleted();
    void deletion_data();
    void deletion();
    void setActive_data();
    void setActive();
    void setActiveFromTheKeysKeepsTheFocusOnTheCard();
    void noYearMarkedShowsNoActiveYear();
    void emptyStateOffersTheFirstYear();
    void datesWithoutTimes();
    void buttonsLeadToClassesAndSections();
    void headingFitsTheWindow_data();
    void headingFitsTheWindow();

private:
    DatabaseHelper& db() { return m_shell->data.db(); }
    // Opens page 2 through the sidebar and waits for the store's load.
    AcademicYearScreen* openPage();
    // The name is put into the condition text as it stands and compared with year_name, so callers
    // pass plain year names such as "2024-25".
    qint64 yearsNamed(const QString& name)
    {
        return seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("year_name = '%1'").arg(name));
    }

    // Owned for the span of one test; every helper reaches the database, dialogs and messenger
    // through it.
    std::unique_ptr<ShellFixture> m_shell;
};

AcademicYearScreen* TestAcademicYearScreen::openPage()
{
    // After the click, the home screen's current page must be an AcademicYearScreen, or the method
    // gives null.
    m_shell->click(m_shell->window.findChild<QWidget*>(QStringLiteral("sidebarItem_2")));
    auto* page = qobject_cast<AcademicYearScreen*>(m_shell->home().currentPage());
    if (!page)
        return nullptr;
    // The count is taken after the test's seeding, e.g. 2 rows when one year is seeded beside the
    // default, and the wait ends once the page shows that many cards. A load that never arrives
    // lets qWaitFor time out, and the caller's QVERIFY then fails on null.
    const qint64 stored = seed::count(db(), QStringLiteral("academic_years"));
    const bool loaded = QTest::qWaitFor([&] { return page->cards().size() == stored; });
    return loaded ? page : nullptr;
}

// The default year is the active one: its card carries the badge and no set-active button. Its
// delete press is refused outright, while the seeded inactive year offers set-active.
void TestAcademicYearScreen::activeYearCannotBeActivatedOrDeleted()
{
    // The explicit creation stamp makes this year the newest, so the newest-first order puts its
    // card ahead of the default's.
    const qint64 other = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false,
                                    QStringLiteral("2025-01-01T08:00:00.000"));
    AcademicYearScreen* page = openPage();
    QVERIFY(page);

    AcademicYearCard* active = page->cardOf(kDefaultYear);
    QVERIFY(active);
    QVERIFY(active->showsActive());
    QVERIFY(active->activeBadge());
    QCOMPARE(active->activeBadge()->text(), QStringLiteral("ACTIVE"));
    QVERIFY(!active->setActiveButton());
    QVERIFY(active->editButton()->isEnabled());
    QCOMPARE(active->deleteButton()->toolTip(), QStringLiteral("Delete"));

    AcademicYearCard* inactive = page->cardOf(other);
    QVERIFY(!inactive->activeBadge());
    QCOMPARE(inactive->setActiveButton()->toolTip(), QStringLiteral("Set as Active"));
    // Newest created first.
    QCOMPARE(page->cards().first(), inactive);

    // Refusal happens before any confirmation: no dialog opens, a failure message appears, and the
    // row count stays at 1.
    press(active->deleteButton());
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Cannot delete active academic year"), MessageKind::Failure);
    QCOMPARE(yearsNamed(QStringLiteral("2024-25")), 1);
}

void TestAcademicYearScreen::deletion_data()
{
    // An empty use seeds nothing; an empty message goes with the rows whose dialog is cancelled or
    // closed, where the year always remains.
    QTest::addColumn<QString>("use");     // what refers to the year, or how the database fails
    QTest::addColumn<QString>("answer");  // "delete", "cancel" or "scrim"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("remains");

    const QString inUse = QStringLiteral("Academic Year is assigned to students/fees, so can't delete");
    QTest::newRow("an admission uses it") << "admission" << "delete" << inUse << true;
    QTest::newRow("an inactive admission uses it") << "inactive admission" << "delete" << inUse << true;
    QTest::newRow("only a fee master uses it") << "fee master" << "delete" << inUse << true;
    QTest::newRow("unused") << "" << "delete" << "Academic year deleted successfully" << false;
    // The failure text carries the database's own error for the dropped fees_master table, which
    // the deletion's use check reads.
    QTest::newRow("the check fails") << "check fails" << "delete" << "Failed to delete academic year: no such table: fees_master" << true;
    QTest::newRow("the deletion fails") << "delete fails" << "delete" << "Failed to delete academic year: disk on fire"
                                        << true;
    QTest::newRow("cancelled") << "" << "cancel" << "" << true;
    QTest::newRow("closed by a click outside") << "admission" << "scrim" << "" << true;
}

void TestAcademicYearScreen::deletion()
{
    QFETCH(QString, use);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, remains);

    const qint64 year = seed::year(db(), QStringLiteral("2023-24"), QStringLiteral("2023-04-01"), false);
    // Both "admission" and "inactive admission" end in "admission", but the last argument is true
    // only for the exact "admission". The second row therefore seeds an admission flagged false,
    // which must still block the deletion.
    if (use.endsWith(QStringLiteral("admission"))) {
        const qint64 student = seed::student(db(), QStringLiteral("Asha"));
        seed::admission(db(), student, QStringLiteral("001"), 1, 1, year, use == QStringLiteral("admission"));
    } else if (use == QStringLiteral("fee master")) {
        seed::feesMaster(db(), QStringLiteral("Tuition 2023-24"), year);
    } else if (use == QStringLiteral("check fails")) {
        // The dashboard's first load is done first: it would tell of the damage with a bar of its own.
        QVERIFY(runQueuedWork());
        // The second of the two counts cannot run.
        db().execute(QStringLiteral("DROP TABLE fees_master"));
    } else if (use == QStringLiteral("delete fails")) {
        // The expected message for this row ends with the text given here, so the screen passes on
        // the database's error text unchanged.
        seed::failWith(db(), QStringLiteral("BEFORE DELETE ON academic_years"), QStringLiteral("disk on fire"));
    }
    AcademicYearScreen* page = openPage();
    QVERIFY(page);

    // This year is inactive, so unlike the default its delete asks first, and the question names
    // the year.
    press(page->cardOf(year)->deleteButton());
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Delete Academic Year"));
    QCOMPARE(confirm->messageLabel()->text(), QStringLiteral("Are you sure you want to delete 2023-24?"));
    answerConfirmation(*m_shell->dialogs, answer);
    expectMessage(*m_shell->messenger, message, remains ? MessageKind::Failure : MessageKind::Success);
    // A failing QCOMPARE inside the helper cannot end this function, so the test stops here by
    // hand before reading the table.
    if (QTest::currentTestFailed())
        return;
    // Whatever the answer, the default year stays, and the card list must agree with the table.
    QCOMPARE(yearsNamed(QStringLiteral("2023-24")), remains ? 1 : 0);
    QCOMPARE(yearsNamed(QStringLiteral("2024-25")), 1);
    QCOMPARE(page->cardOf(year) != nullptr, remains);
}

void TestAcademicYearScreen::setActive_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("activated") << false;
    QTest::newRow("the database refuses") << true;
}

void TestAcademicYearScreen::setActive()
{
    QFETCH(bool, fails);

    const qint64 next = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false);
    if (fails)
        seed::failWith(db(), QStringLiteral("BEFORE UPDATE ON academic_years"), QStringLiteral("locked"));
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    // No start-date filter exists yet, so any value seen later comes only from the activation.
    QVERIFY(!m_shell->services.expenses.filterStartDate());

    press(page->cardOf(next)->setActiveButton());

    // No confirmation is asked.
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger,
                  fails ? QStringLiteral("Failed to activate academic year: locked")
                        : QStringLiteral("Academic year activated successfully"),
                  fails ? MessageKind::Failure : MessageKind::Success);

    // On failure the default keeps the mark; on success the seeded year takes it. For fails=false,
    // marked=next and other=1, and exactly one row has is_active = 1 either way.
    const qint64 marked = fails ? kDefaultYear : next;
    const qint64 other = fails ? next : kDefaultYear;
    QCOMPARE(seed::count(db(), QStringLiteral("academic_years"), QStringLiteral("is_active = 1")), 1);
    QCOMPARE(scalar(db(), QStringLiteral("SELECT id FROM academic_years WHERE is_active = 1")).toLongLong(), marked);
    QVERIFY(page->cardOf(marked)->showsActive());
    QVERIFY(page->cardOf(marked)->activeBadge());
    QVERIFY(!page->cardOf(marked)->setActiveButton());
    QVERIFY(!page->cardOf(other)->showsActive());
    QVERIFY(!page->cardOf(other)->activeBadge());
    QVERIFY(page->cardOf(other)->setActiveButton());

    // Only a successful activation moves the filter.
    if (fails)
        return;
    // The change hook points the expense filter at the new year.
    QTRY_VERIFY(m_shell->services.expenses.filterStartDate().has_value());
    // The filter's date is the activated year's start, 2025-04-01, as seeded above.
    QCOMPARE(m_shell->services.expenses.filterStartDate()->date(), QDate(2025, 4, 1));
}

// Worked from the keyboard, the card's "Set as Active" leaves the focus on the card, now the
// active year's: the next Enter opens that card's menu again instead of leaving the page.
void TestAcademicYearScreen::setActiveFromTheKeysKeepsTheFocusOnTheCard()
{
    const qint64 next = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false);
    // The window must be active for the key presses below to reach the focused widget.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    QVERIFY(tabTo(page->cardOf(kDefaultYear)));
    // Down from the default year's card is expected to land on the seeded year's card.
    press(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page->cardOf(next)));
    press(Qt::Key_Return);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* setActive = menu->findChild<QAction*>(QStringLiteral("setActiveButton"));
    QVERIFY(setActive);
    // At most four Down presses are tried. If the entry is not reached by then, the comparison
    // below fails instead of the loop running on.
    for (int i = 0; i < 4 && menu->activeAction() != setActive; ++i)
        press(Qt::Key_Down);
    QCOMPARE(menu->activeAction(), setActive);
    press(Qt::Key_Return);

    // The database, the card's look and the key target are each waited for, since the store
    // reloads after the menu closes.
    QTRY_COMPARE(scalar(db(), QStringLiteral("SELECT id FROM academic_years WHERE is_active = 1")).toLongLong(), next);
    QTRY_VERIFY(page->cardOf(next) && page->cardOf(next)->showsActive());
    QTRY_COMPARE(keyTarget(), static_cast<QWidget*>(page->cardOf(next)));
    press(Qt::Key_Return);
    // Enter on the refocused card keeps the same page and reopens its menu; Escape closes that
    // menu before the test ends.
    QCOMPARE(m_shell->home().currentPage(), static_cast<QWidget*>(page));
    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    press(Qt::Key_Escape);
}

void TestAcademicYearScreen::noYearMarkedShowsNoActiveYear()
{
    const qint64 newest = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-04-01"), false,
                                     QStringLiteral("2025-01-01T08:00:00.000"));
    // Clears every mark while leaving the rows, so no stored year is active.
    db().execute(QStringLiteral("UPDATE academic_years SET is_active = 0"));
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    // The store takes the newest year as active all the same; the page goes by the marks.
    QCOMPARE(m_shell->services.academic.activeAcademicYear()->id, newest);

    for (AcademicYearCard* card : page->cards()) {
        QVERIFY(!card->showsActive());
        QVERIFY(!card->activeBadge());
        QVERIFY(card->setActiveButton());
        // The card's marker widget also reads its active look from the "active" property, which
        // must be false here.
        QVERIFY(!card->marker()->property("active").toBool());
    }
    // Nothing is refused as the active year: the deletion asks first.
    press(page->cardOf(newest)->deleteButton());
    QVERIFY(openDialog<ConfirmDialog>(*m_shell->dialogs));
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());
}

void TestAcademicYearScreen::emptyStateOffersTheFirstYear()
{
    // With every row deleted, openPage waits for zero cards.
    db().execute(QStringLiteral("DELETE FROM academic_years"));
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    QTRY_VERIFY(page->isEmptyStateShown());
    // The store holds its unsaved default year; the page shows the stored ones.
    QVERIFY(m_shell->services.academic.activeAcademicYear().has_value());
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No academic years found"));
    QCOMPARE(page->emptyState()->button()->text(), QStringLiteral("Add First Academic Year"));

    // The empty state's button opens the add dialog, not an edit one.
    press(page->emptyState()->button());
    auto* dialog = openDialog<AcademicYearDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Add Academic Year"));
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Add"));
}

void TestAcademicYearScreen::datesWithoutTimes()
{
    // The start carries a time just before midnight. The card must still show 09 Jun 2025, and the
    // end it shows is 08 Jun 2026, one day short of a year on.
    const qint64 timed = seed::year(db(), QStringLiteral("2025-26"), QStringLiteral("2025-06-09T23:59:59.999"), false);
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    const auto datesOf = [page](qint64 id) {
        return page->cardOf(id)->findChild<QLabel*>(QStringLiteral("yearDates"))->text();
    };
    QCOMPARE(datesOf(kDefaultYear), QStringLiteral("01 Apr 2024 - 31 Mar 2025"));
    QCOMPARE(datesOf(timed), QStringLiteral("09 Jun 2025 - 08 Jun 2026"));
}

void TestAcademicYearScreen::buttonsLeadToClassesAndSections()
{
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->addButton()->text(), QStringLiteral("Add Academic Year"));

    press(page->manageClassesButton());
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("ClassesScreen"));
    press(m_shell->topPage()->findChild<QToolButton*>(QStringLiteral("backButton")));
    // Back pops the classes page; waiting for depth 0 means the sections button is pressed from
    // the home page again.
    QTRY_COMPARE(m_shell->navigator.depth(), 0);

    press(page->manageSectionsButton());
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("SectionsScreen"));
}

void TestAcademicYearScreen::headingFitsTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("at start") << QSize(1200, 800);
    QTest::newRow("narrower") << QSize(1000, 700);
    QTest::newRow("smallest") << QSize(800, 600);
}

void TestAcademicYearScreen::headingFitsTheWindow()
{
    QFETCH(QSize, window);
    AcademicYearScreen* page = openPage();
    QVERIFY(page);
    // The resize comes after the page is open, so the heading has to reflow to the new size rather
    // than be laid out fresh.
    m_shell->resizeWindow(window.width(), window.height());

    const QRect area = page->rect();
    QList<QWidget*> parts{page->findChild<QLabel*>(QStringLiteral("pageTitle")), page->addButton(),
                          page->manageClassesButton(), page->manageSectionsButton()};
    for (QWidget* part : parts) {
        // Each part's rectangle is mapped into the page's coordinates before the containment test.
        const QRect at(part->mapTo(page, QPoint(0, 0)), part->size());
        QVERIFY2(area.contains(at), qPrintable(part->objectName()));
        // A part narrower than its size hint would be squeezed, so each must get at least its
        // hinted width.
        QVERIFY(part->width() >= part->sizeHint().width());
    }
    // The buttons keep clear of each other and of the title.
    for (int i = 0; i < parts.size(); ++i) {
        // j starts at i + 1, so each pair of the four parts is checked once.
        for (int j = i + 1; j < parts.size(); ++j)
            QVERIFY(!parts[i]->geometry().intersects(parts[j]->geometry()));
    }
    QVERIFY(page->cards().first()->width() <= area.width());
}

// Builds the application object and runs every private slot above in order, each wrapped by init
// and cleanup.
QTEST_MAIN(TestAcademicYearScreen)
#include "tst_academic_year_screen.moc"
