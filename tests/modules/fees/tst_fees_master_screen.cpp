/*
 * Qt Test suite that drives the fees master page the way a user would, through a ShellFixture that
 * owns the database, navigator, dialog host and messenger. Each test calls start with a seeding
 * callback, pushes the "/fees-master" route with openPage, and waits until the stores and the
 * cards agree. It then clicks, types and presses keys on the page, the card menu, the add/edit
 * dialog, the confirm dialog and the class-assignment dialog. Results are checked three ways:
 * widget texts and geometry, the messages on the messenger, and rows read straight from the
 * database. m_shell is the only state shared between helpers; start must run before any other
 * helper, and cleanup destroys the shell after every test function or data row.
 */
#include "modules/fees/screens/fees_master_screen.h"

#include "modules/fees/widgets/assign_to_class_dialog.h"
#include "modules/fees/widgets/fees_master_card.h"
#include "modules/fees/widgets/fees_master_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/notice_box.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/message_time.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// Default rows: January ... December are categories 1 to 12; Pre-KG, LKG, UKG, Class 1 ...
// are classes 1, 2, 3, 4 ...
constexpr qint64 kJanuary = 1;
// Ids of the default seeded rows, used to tick categories and classes by id rather than by
// position in a list.
constexpr qint64 kFebruary = 2;
constexpr qint64 kMarch = 3;
// October's id has two digits while February's has one, so the stored JSON order shows whether the
// dialog keeps tick order or sorts the keys.
constexpr qint64 kOctober = 10;
constexpr qint64 kClass1 = 4;
constexpr qint64 kClass2 = 5;
constexpr qint64 kClass3 = 6;

// Returns the raw category_amounts text of the master with that name, so tests can compare exact
// key order and number spelling, such as 1500.0 rather than 1500.
QString jsonOf(DatabaseHelper& db, const QString& name)
{
    return scalar(db, QStringLiteral("SELECT category_amounts FROM fees_master WHERE name = ?"), {name}).toString();
}

// Ticks or unticks a category as the user does, on its box.
void clickBox(QCheckBox* box)
{
    // Clicks 8 pixels in from the left edge, halfway down, so the click lands on the tick
    // indicator at the start of the box rather than in the middle of a label that may be long or
    // elided.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Where Tab leads from `from`, `steps` times.
QList<QWidget*> tabWalk(QWidget* from, int steps)
{
    // Focus is placed on the start widget first, so the first Tab leaves from it and not from
    // whatever held focus before.
    from->setFocus();
    QList<QWidget*> reached;
    // Each step sends Tab to the widget that holds focus now and records where focus lands; entry
    // i is the widget reached after i + 1 Tabs, so index 2 is the third stop.
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    return reached;
}

}  // namespace

// The fee masters page with its master and class-assignment dialogs.
class TestFeesMasterScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Destroying the shell after every test function and data row takes its pages, dialogs and
    // database with it, so the next start begins from a fresh seed.
    void cleanup() { m_shell.reset(); }

    // Page-level tests: texts, cards, empty and failure states, reloads, layout and deletion.
    void pageFace();
    void cardShowsChipsInTheMastersOrder();
    void unreadableMasterIsToldByName();
    void namesFallBackToUnknown_data();
    void namesFallBackToUnknown();
    void emptyViewAddsTheFirstConfiguration();
    void yearSwitchShowsTheNewYearsMasters();
    void reloadPaintsNoEmptyFrame();
    void unreadClassesAreNotShownAsUnassigned_data();
    void unreadClassesAreNotShownAsUnassigned();
    void narrowCardsGrowToHoldTheirChips();
    void focusRingHoldsTheCardAlone();
    void deletion_data();
    void deletion();

    // Tests of the add/edit master dialog: tick order, editing, validation, amount input, keyboard
    // use and sizing.
    void ticksAreStoredInTickOrder_data();
    void ticksAreStoredInTickOrder();
    void editShowsShortestAmountsAndSavesThemBack();
    void validation_data();
    void validation();
    void noCategoryTicked();
    void amountFieldKeepsTheLeadingAmount();
    void duplicateNameShowsTheStoresTextOnce_data();
    void duplicateNameShowsTheStoresTextOnce();
    void enterSavesAndEscapeCancels();
    void tabGoesDownTheFormToTheButtons();
    void longCategoryNameIsCutAndAmountsKeepTheirWidth();
    void dialogTakesTheWindowsHeight_data();
    void dialogTakesTheWindowsHeight();

    // Tests of the class-assignment dialog and of dialogs whose lists could not be read.
    void assignment_data();
    void assignment();
    void assignmentPanelAndButton();
    void refusedInsertAssignsNothing();
    void unreadAssignmentsAreNoTicks();
    void unreadListsOfferNoSave_data();
    void unreadListsOfferNoSave();
    void yearsThatCannotBeReadShowNoMasters_data();
    void yearsThatCannotBeReadShowNoMasters();

private:
    // Replaces any earlier shell with a new one built from the optional seed callback.
    void start(const std::function<void(DatabaseHelper&)>& seed = {});
    // Starts with one master, "Tuition", assigned to Class 3; gives its id.
    qint64 startWithAssignedMaster();
    // Database of the current shell; valid only after start.
    DatabaseHelper& db() { return m_shell->data.db(); }
    FeesMasterScreen* openPage();
    // Gives the host's open dialog when it is a FeesMasterDialog, for tests that have just pressed
    // add or chosen Edit.
    FeesMasterDialog* masterDialog() { return openDialog<FeesMasterDialog>(*m_shell->dialogs); }
    AssignToClassDialog* assignDialog() { return openDialog<AssignToClassDialog>(*m_shell->dialogs); }
    // Fills the open add dialog: name, "Tuition Fees", "2024-25", and amounts in order.
    void fill(FeesMasterDialog* dialog, const QString& name, const QList<QPair<qint64, QString>>& amounts);
    // Clicks the menu button of the master's card and chooses the entry from its menu.
    void menu(FeesMasterScreen* page, qint64 id, QAction* (FeesMasterCardMenu::*action)() const);

    // Owned shell for the running test; null before start and after cleanup.
    std::unique_ptr<ShellFixture> m_shell;
};

void TestFeesMasterScreen::start(const std::function<void(DatabaseHelper&)>& seed)
{
    // The seed is handed to the fixture, which runs it against its database; callers that capture
    // ids by reference read them only after this returns.
    m_shell = std::make_unique<ShellFixture>(seed);
}

qint64 TestFeesMasterScreen::startWithAssignedMaster()
{
    // Filled by the seed lambda through its reference capture and read once start has returned.
    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        id = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 100.0}});
        // Class 3 is the single stored assignment, so dialogs opened later must show exactly that
        // box ticked.
        fees_seed::assign(db, id, kClass3);
    });
    return id;
}

FeesMasterScreen* TestFeesMasterScreen::openPage()
{
    // A route that cannot be pushed gives nullptr; every caller wraps the result in QVERIFY.
    if (!m_shell->navigator.pushNamed(QStringLiteral("/fees-master")))
        return nullptr;
    // The top page must be the fees master screen itself; any other page on top also gives
    // nullptr.
    auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
    if (!page)
        return nullptr;
    // The first load ends with the sections; the cards follow one turn later.
    const bool loaded = QTest::qWaitFor([&] {
        return !m_shell->context.academic.sections().isEmpty() &&
               page->cards().size() == m_shell->context.fees.feesMasters().size();
    });
    // A page whose cards never caught up with the store is reported as nullptr, and the caller's
    // QVERIFY fails there rather than on a later comparison.
    return loaded ? page : nullptr;
}

void TestFeesMasterScreen::fill(FeesMasterDialog* dialog, const QString& name,
                                const QList<QPair<qint64, QString>>& amounts)
{
    typeInto(dialog->nameField(), name);
    // Entries are found by their shown text, so the chosen type and year do not depend on their
    // position in the dropdown.
    chooseEntry(dialog->feesTypeField(), admission::entryIndex(dialog->feesTypeField(), QStringLiteral("Tuition Fees")));
    chooseEntry(dialog->academicYearField(), admission::entryIndex(dialog->academicYearField(), QStringLiteral("2024-25")));
    // Each pair is ticked and then typed, in list order, because an unticked row's amount field is
    // disabled. The list's order is therefore the tick order the dialog records; an empty list
    // ticks nothing.
    for (const auto& [categoryId, amount] : amounts) {
        clickBox(dialog->categoryCheck(categoryId));
        typeInto(dialog->amountField(categoryId), amount);
    }
}

void TestFeesMasterScreen::menu(FeesMasterScreen* page, qint64 id, QAction* (FeesMasterCardMenu::*action)() const)
{
    // Walks rows until the card at the same index has the wanted id, which assumes cards() is in
    // the same order as the model's rows.
    QListView* view = page->list();
    int row = 0;
    while (row < view->model()->rowCount() && page->cards().at(row)->master.id != id)
        ++row;
    // A failed QVERIFY here returns only from this helper; QTest still records the failure for the
    // running test.
    QVERIFY(row < view->model()->rowCount());
    // The delegate computes the menu button's rectangle from the card's visual rectangle, so the
    // click lands on the button and not on the card's body.
    const QRect button = FeesMasterCardDelegate::menuButtonRect(view->visualRect(view->model()->index(row, 0)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    FeesMasterCardMenu* shown = nullptr;
    // The assignment inside QTRY_VERIFY is repeated while the event loop runs, until the active
    // popup is a FeesMasterCardMenu.
    QTRY_VERIFY((shown = qobject_cast<FeesMasterCardMenu*>(QApplication::activePopupWidget())));
    // The pointer to member chooses which of the menu's actions to click, so one helper serves
    // assign, edit and delete.
    QAction* chosen = (shown->*action)();
    QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(chosen).center());
    // The entry's action runs once the menu has gone.
    QTRY_VERIFY(m_shell->dialogs->currentDialog());
}

void TestFeesMasterScreen::pageFace()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->objectName(), QStringLiteral("FeesMasterScreen"));
    QCOMPARE(page->appBar()->title(), QStringLiteral("Fees Master"));
    QVERIFY(page->appBar()->backButton());
    QCOMPARE(page->feeTypesButton()->text(), QStringLiteral("Fee Types"));
    QCOMPARE(page->feeCategoriesButton()->text(), QStringLiteral("Fee Categories"));
    QCOMPARE(page->addButton()->text(), QStringLiteral("Add Fees Master"));

    // Each navigation button must push its own screen; after popping, the same page object must be
    // on top again, not a rebuilt one.
    press(page->feeTypesButton());
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("FeesTypeScreen"));
    QVERIFY(m_shell->navigator.pop());
    QTRY_COMPARE(m_shell->topPage(), page);
    press(page->feeCategoriesButton());
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("FeesCategoryScreen"));
    QVERIFY(m_shell->navigator.pop());
    QTRY_COMPARE(m_shell->topPage(), page);

    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Add Fees Master"));
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Add"));
    // Nothing is chosen for the user, not even the active year.
    QVERIFY(!dialog->feesTypeField()->value().isValid());
    QVERIFY(!dialog->academicYearField()->value().isValid());
    // The add dialog has a fixed width, taken from the class constant.
    QCOMPARE(dialog->width(), FeesMasterDialog::kWidth);
}

void TestFeesMasterScreen::dialogTakesTheWindowsHeight_data()
{
    // leastRowsShown is the smallest number of category rows that must be wholly visible at that
    // window size: 2 at 800 x 600 and 5 at 1200 x 800.
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("leastRowsShown");
    QTest::newRow("800 x 600") << QSize(800, 600) << 2;
    QTest::newRow("1200 x 800") << QSize(1200, 800) << 5;
}

// The dialog is as tall as the window lets a dialog be, as the payment dialog is; its body does
// not scroll, and the category list takes the height the fields leave.
void TestFeesMasterScreen::dialogTakesTheWindowsHeight()
{
    QFETCH(QSize, window);
    QFETCH(int, leastRowsShown);
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    m_shell->resizeWindow(window.width(), window.height());
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    // Lets the dialog's pending layout and geometry settle before they are measured.
    QApplication::processEvents();

    // All the room the host gives a dialog taller than the window, as it gives the payment dialog.
    struct Tallest : QWidget {
        // A size hint 5000 pixels tall is more than any window allows, so the host must clamp this
        // widget to the largest room it gives a dialog.
        QSize sizeHint() const override { return {400, 5000}; }
    };
    auto* tallest = new Tallest;
    m_shell->dialogs->open(tallest);
    // The clamped geometry is that room; the probe is closed at once so the master dialog is
    // current again.
    const QRect room = tallest->geometry();
    m_shell->dialogs->close(tallest);
    QCOMPARE(dialog->geometry().top(), room.top());
    QCOMPARE(dialog->geometry().bottom(), room.bottom());
    // The room must take almost all of the window's height, leaving less than 120 pixels outside
    // it.
    QVERIFY(room.height() > window.height() - 120);

    // One scroll bar: the category list's.
    for (const QScrollArea* area : dialog->findChildren<QScrollArea*>()) {
        if (area != dialog->categoryBox())
            QVERIFY2(!area->isVisible() || area->verticalScrollBar()->maximum() == 0, qPrintable(area->objectName()));
    }
    QWidget* rows = dialog->categoryBox()->viewport();
    int shown = 0;
    for (const FeesCategory& category : m_shell->context.fees.feesCategories()) {
        // The row is the check box's parent, so the count below measures whole rows, amount field
        // included.
        QWidget* row = dialog->categoryCheck(*category.id)->parentWidget();
        // Mapped into viewport coordinates, so rows scrolled out of view or partly clipped do not
        // count as shown.
        const QRect inView(row->mapTo(rows, QPoint(0, 0)), row->size());
        shown += rows->rect().contains(inView) ? 1 : 0;
    }
    QVERIFY2(shown >= leastRowsShown, qPrintable(QString::number(shown)));
    // The list ends at the buttons, with no room left unused under it.
    const int listFoot = dialog->categoryBox()->mapTo(dialog, QPoint(0, dialog->categoryBox()->height())).y();
    const int buttonsTop = dialog->confirmButton()->mapTo(dialog, QPoint(0, 0)).y();
    QVERIFY2(buttonsTop - listFoot <= 24, qPrintable(QString::number(buttonsTop - listFoot)));
}

void TestFeesMasterScreen::unreadableMasterIsToldByName()
{
    qint64 sound = 0;
    start([&](DatabaseHelper& db) {
        sound = fees_seed::addMaster(db, QStringLiteral("Library"), {{kJanuary, 100.0}});
        for (const QString& name : {QStringLiteral("Transport"), QStringLiteral("Books")}) {
            // Two masters are corrupted the same way, so the notice must name each of them rather
            // than only the first.
            const qint64 broken = fees_seed::addMaster(db, name, {{kFebruary, 200.0}});
            // An outside edit left its amount as text.
            db.execute(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"2\":\"200\"}' WHERE id = ?"),
                       {broken});
        }
    });
    // One expected warning per unreadable master; each call absorbs one warning whose text starts
    // with "Error reading fees master" and an id.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error reading fees master \\d+: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error reading fees master \\d+: ")));
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // The sound master keeps its card; the others are named with why, each, not dropped in silence.
    QCOMPARE(page->cards().size(), 1);
    // The card ids are optional values, so the seed's id is wrapped before comparing.
    QCOMPARE(page->cards().first()->master.id, std::optional<qint64>(sound));
    // The shared reason names category 2 and quotes the text "200" that stands where a number
    // should be.
    const QString why = QStringLiteral(" cannot be read: category amounts: the amount of category 2 is not a number: \"200\"");
    // Both names appear in seeding order, joined by a newline, in one failure message.
    const QString named =
        QStringLiteral("Fees master \"Transport\"") + why + QStringLiteral("\nFees master \"Books\"") + why;
    expectMessage(*m_shell->messenger, named, MessageKind::Failure);
    // Once the bar has gone the page still says the list is not the whole year.
    QVERIFY(page->unreadableNotice()->isVisible());
    QCOMPARE(page->unreadableNotice()->text(), named);
}

void TestFeesMasterScreen::cardShowsChipsInTheMastersOrder()
{
    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        // Seeded as March, January, February, so chips in category id order would fail the chip
        // comparison below.
        id = fees_seed::addMaster(db, QStringLiteral("Term fees"), {{kMarch, 300.0}, {kJanuary, 100.5}, {kFebruary, 200.0}});
        fees_seed::assign(db, id, kClass2);
        // Class 2 is assigned before Class 1, yet the card must list Class 1 first.
        fees_seed::assign(db, id, kClass1);
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    QCOMPARE(card->name(), QStringLiteral("Term fees"));
    QCOMPARE(card->feesTypeText(), QStringLiteral("Fee Type: Tuition Fees"));
    // The total adds every amount: 300.00 + 100.50 + 200.00 gives 600.50, printed with two
    // decimals.
    QCOMPARE(card->totalText(), QStringLiteral("₹600.50"));
    QCOMPARE(card->chipTexts(), (QStringList{"March: ₹300.00", "January: ₹100.50", "February: ₹200.00"}));
    QCOMPARE(card->academicYearText(), QStringLiteral("Academic Year: 2024-25"));
    QCOMPARE(card->assignmentText(), QStringLiteral("Assigned to: Class 1, Class 2"));
    // showCardMenu opens the card's menu directly, without the mouse, so its entries and their
    // order can be checked.
    FeesMasterCardMenu* shown = page->showCardMenu(id);
    QVERIFY(shown);
    QCOMPARE(shown->actions(), (QList<QAction*>{shown->assignAction(), shown->editAction(), shown->deleteAction()}));
    QCOMPARE(shown->assignAction()->text(), QStringLiteral("Assign to Classes"));
    QCOMPARE(shown->editAction()->text(), QStringLiteral("Edit"));
    QCOMPARE(shown->deleteAction()->text(), QStringLiteral("Delete"));
    shown->close();

    // A plain click opens nothing.
    QListView* view = page->list();
    // A click in the middle of the card, away from its menu button.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
    QVERIFY(!m_shell->dialogs->currentDialog());
    QVERIFY(!QApplication::activePopupWidget());
}

void TestFeesMasterScreen::namesFallBackToUnknown_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("typeLine");
    QTest::addColumn<QStringList>("chips");

    // Both rows add category 999, which has no stored category, so its chip is named Unknown while
    // its amount still counts in the total.
    QTest::newRow("a type id that is not stored") << "unknown type" << "Fee Type: Unknown"
                                                  << QStringList{"January: ₹100.00", "Unknown: ₹50.00"};
    QTest::newRow("no type stored at all") << "no types" << "Fee Type: Unknown"
                                           << QStringList{"January: ₹100.00", "Unknown: ₹50.00"};
}

void TestFeesMasterScreen::namesFallBackToUnknown()
{
    QFETCH(QString, setup);
    QFETCH(QString, typeLine);
    QFETCH(QStringList, chips);

    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        // The master's year is the default one; its fee type is 999 for the first row and the
        // seeded tuition type otherwise.
        id = fees_seed::addMaster(db, QStringLiteral("Odd fees"), {{kJanuary, 100.0}, {999, 50.0}}, fees_seed::kDefaultYear,
                                  setup == QStringLiteral("unknown type") ? 999 : fees_seed::kTuitionFees);
        if (setup == QStringLiteral("no types"))
            seed::clear(db, QStringLiteral("fees_types"));
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    QCOMPARE(card->feesTypeText(), typeLine);
    QCOMPARE(card->chipTexts(), chips);
    QCOMPARE(card->totalText(), QStringLiteral("₹150.00"));
    // A master with no assignment rows gets this line instead of an empty "Assigned to:".
    QCOMPARE(card->assignmentText(), QStringLiteral("Not assigned to any classes"));
}

void TestFeesMasterScreen::emptyViewAddsTheFirstConfiguration()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    QVERIFY(page->isEmptyStateShown());
    QCOMPARE(page->emptyState()->text(), QStringLiteral("No fees master configurations found"));
    QCOMPARE(page->emptyState()->button()->text(), QStringLiteral("Add First Configuration"));
    // The empty state's own button opens the same add dialog as the page's add button.
    press(page->emptyState()->button());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    fill(dialog, QStringLiteral("Monthly fees"), {{kJanuary, QStringLiteral("1000")}});
    press(dialog->confirmButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees master added successfully"), MessageKind::Success);
    // A successful add closes the dialog before the list is checked.
    QVERIFY(!m_shell->dialogs->currentDialog());
    // Cards follow the store's reload, so the count is polled rather than read at once.
    QTRY_COMPARE(page->cards().size(), 1);
    QVERIFY(!page->isEmptyStateShown());
    // An amount typed as "1000" is shown with two decimals on its chip.
    QCOMPARE(page->cards().first()->chipTexts(), QStringList{"January: ₹1000.00"});
}

void TestFeesMasterScreen::yearSwitchShowsTheNewYearsMasters()
{
    qint64 thisYear = 0;
    qint64 nextYear = 0;
    qint64 nextYearsMaster = 0;
    start([&](DatabaseHelper& db) {
        // addYear returns the new year's id, which is used both for the second master and to
        // switch years later.
        nextYear = fees_seed::addYear(db, QStringLiteral("2025-26"));
        // thisYear holds the id of the master in the default year, not a year id.
        thisYear = fees_seed::addMaster(db, QStringLiteral("This year"), {{kJanuary, 100.0}});
        nextYearsMaster = fees_seed::addMaster(db, QStringLiteral("Next year"), {{kJanuary, 200.0}}, nextYear);
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->cards().size(), 1);
    QVERIFY(page->cardOf(thisYear));

    // Changing the active year in the academic store must make the page reload for that year on
    // its own.
    QVERIFY(m_shell->context.academic.setActiveAcademicYear(nextYear));
    // Polls until the page holds exactly one card, the new year's master, so the old year's card
    // must be gone too.
    QTRY_VERIFY(page->cardOf(nextYearsMaster) && page->cards().size() == 1);
    QCOMPARE(page->cardOf(nextYearsMaster)->academicYearText(), QStringLiteral("Academic Year: 2025-26"));
}

namespace {

// Runs `onPaint` before each paint of the watched widget: what it reads is what that frame shows.
class PaintWatch : public QObject {
public:
    // Called with no arguments; the lambdas set by the test capture whatever they need.
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only paint events trigger the callback; returning false lets the widget paint as usual
        // after the callback has read its state.
        if (event->type() == QEvent::Paint && onPaint)
            onPaint();
        return false;
    }
};

}  // namespace

void TestFeesMasterScreen::reloadPaintsNoEmptyFrame()
{
    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        id = fees_seed::addMaster(db, QStringLiteral("Term fees"), {{kJanuary, 100.0}});
        fees_seed::addMaster(db, QStringLiteral("Bus fees"), {{kFebruary, 50.0}});
    });
    // The first visit fills the masters store, so the second visit has stale cards it can draw at
    // once.
    QVERIFY(openPage());
    QVERIFY(m_shell->navigator.pop());
    // Renamed behind the stores' back: the page opens on the loaded cards, then reloads.
    db().execute(QStringLiteral("UPDATE fees_master SET name = 'Term fees (new)' WHERE id = %1").arg(id));

    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-master")));
    auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
    QVERIFY(page);
    QStringList frames;
    int emptyFrames = 0;
    PaintWatch list;
    // Records each frame as "name|chips" per card, joined by "; ", to compare against the two
    // expected lists.
    list.onPaint = [&] {
        QStringList names;
        for (const FeesMasterCardEntry* card : page->cards())
            names.append(card->name() + QLatin1Char('|') + card->chipTexts().join(QLatin1Char(',')));
        frames.append(names.join(QStringLiteral("; ")));
    };
    PaintWatch empty;
    empty.onPaint = [&] { ++emptyFrames; };
    // The list view paints on its viewport, so the watch goes on the viewport and not on the view.
    page->list()->viewport()->installEventFilter(&list);
    page->emptyState()->installEventFilter(&empty);
    // First waits for the reload to reach the cards, then for a painted frame that shows the new
    // name.
    QTRY_VERIFY(page->cardOf(id) && page->cardOf(id)->name() == QStringLiteral("Term fees (new)"));
    QTRY_VERIFY(!frames.isEmpty() && frames.last().startsWith(QStringLiteral("Term fees (new)")));

    // Each frame shows whole cards, the loaded ones or the final ones, never none.
    const QString loaded = QStringLiteral("Term fees|January: ₹100.00; Bus fees|February: ₹50.00");
    const QString final = QStringLiteral("Term fees (new)|January: ₹100.00; Bus fees|February: ₹50.00");
    // Every recorded frame must be exactly the stale list or the reloaded list; a frame with no
    // cards or only some of them fails here.
    for (const QString& frame : std::as_const(frames))
        QVERIFY2(frame == loaded || frame == final, qPrintable(frame));
    // The empty-state widget must never have been painted during the reload.
    QCOMPARE(emptyFrames, 0);
}

void TestFeesMasterScreen::unreadClassesAreNotShownAsUnassigned_data()
{
    QTest::addColumn<bool>("locked");  // else the assignments' table is gone
    QTest::addColumn<QString>("barText");
    // Under a lock the first list to fail is the fee categories; with the table renamed only the
    // assignments read fails.
    QTest::newRow("another program's lock") << true << "Error loading fees categories: database is locked";
    QTest::newRow("a missing table")
        << false << "Error loading class assignments: no such table: fees_assignments";
}

void TestFeesMasterScreen::unreadClassesAreNotShownAsUnassigned()
{
    QFETCH(bool, locked);
    QFETCH(QString, barText);
    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        id = fees_seed::addMaster(db, QStringLiteral("Term fees"), {{kJanuary, 100.0}});
        fees_seed::assign(db, id, kClass1);
    });
    // Work queued by the start is run out first, so the visits below start from settled stores.
    QVERIFY(runQueuedWork());
    // A first visit leaves the masters in the store, so the next one has cards to draw at once.
    QVERIFY(openPage());
    QVERIFY(m_shell->navigator.pop());
    // The page that was left is gone, as the program's own loop would have it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(runQueuedWork());

    const WaitClock clock(db());
    std::optional<HeldLock> lock;
    // One row holds a lock on the database file; the other renames the assignments table so its
    // reads fail with "no such table".
    if (locked)
        lock.emplace(m_shell->paths.databaseFile());
    else
        db().execute(QStringLiteral("ALTER TABLE fees_assignments RENAME TO fees_assignments_away"));
    QVERIFY(m_shell->navigator.pushNamed(QStringLiteral("/fees-master")));
    auto* page = qobject_cast<FeesMasterScreen*>(m_shell->topPage());
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));
    // The reason stands where the cards would, told once on the red bar; no card says
    // "Not assigned to any classes".
    auto* failure = page->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), barText);
    QVERIFY(!page->list()->isVisible());
    QStringList texts;
    // Every message on the messenger must be a failure, and the texts together must be exactly the
    // one bar text, so nothing is told twice.
    for (const Message& message : messagesOf(*m_shell->messenger)) {
        texts << message.text;
        QCOMPARE(message.kind, MessageKind::Failure);
    }
    QCOMPARE(texts, QStringList{barText});

    // Once the classes can be read again, the next load shows them.
    lock.reset();
    if (!locked)
        db().execute(QStringLiteral("ALTER TABLE fees_assignments_away RENAME TO fees_assignments"));
    QVERIFY(m_shell->navigator.pop());
    // Pop and flush again so the next openPage builds a new page that loads with the table and
    // lock back in place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(runQueuedWork());
    page = openPage();
    QVERIFY(page);
    QVERIFY(page->list()->isVisible());
    // With the assignments readable, the card again lists its class.
    QCOMPARE(page->cardOf(id)->assignmentText(), QStringLiteral("Assigned to: Class 1"));
}

void TestFeesMasterScreen::narrowCardsGrowToHoldTheirChips()
{
    start([&](DatabaseHelper& db) {
        CategoryAmounts amounts;
        // Twelve categories with amounts 1000, 2000 and so on up to 12000, to give the card a long
        // row of chips.
        for (qint64 category = 1; category <= 12; ++category)
            amounts.append({category, 1000.0 * double(category)});
        fees_seed::addMaster(db, QStringLiteral("Monthly fees"), amounts);
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    QCOMPARE(page->cards().first()->chipTexts().size(), 12);
    const FeesMasterCardEntry& card = *page->cards().first();
    // Computed straight from the delegate: at 500 pixels the chips need more lines than at 1100,
    // so the card must be taller.
    const int wide = FeesMasterCardDelegate::cardHeight(card, 1100);
    const int narrow = FeesMasterCardDelegate::cardHeight(card, 500);
    QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 <= %2").arg(narrow).arg(wide)));
    // The view measures its cards again when its width changes.
    QListView* view = page->list();
    // Resizing changes the viewport width; the item's height must follow the delegate's height for
    // that width plus the gap below each card.
    m_shell->resizeWindow(800, 600);
    QTRY_COMPARE(view->visualRect(view->model()->index(0, 0)).height(),
                 FeesMasterCardDelegate::cardHeight(card, view->viewport()->width()) +
                     FeesMasterCardDelegate::kGapBelow);
}

// The current card's ring goes round the card itself, not the gap below it.
void TestFeesMasterScreen::focusRingHoldsTheCardAlone()
{
    start([](DatabaseHelper& db) {
        fees_seed::addMaster(db, QStringLiteral("Term fees"), {{kJanuary, 100.0}});
        fees_seed::addMaster(db, QStringLiteral("Bus fees"), {{kFebruary, 50.0}, {kMarch, 60.0}});
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    QListView* view = page->list();
    // Tab focus is the reason that makes the view draw a focus ring on its current item.
    view->setFocus(Qt::TabFocusReason);
    for (int row = 0; row < 2; ++row) {
        // Down moves the current item to the second card; the first pass checks the first card as
        // it is.
        if (row > 0)
            QTest::keyClick(view, Qt::Key_Down);
        QApplication::processEvents();
        QCOMPARE(view->currentIndex().row(), row);
        bool whole = false;
        // paintedFocusRing reports the ring's rectangle, and through its flag whether the whole
        // ring was found.
        const QRect ring = paintedFocusRing(view->viewport(), &whole);
        QVERIFY(whole);
        const QRect item = view->visualRect(view->currentIndex());
        // The ring must match the item's rectangle with the gap below the card cut off its bottom
        // edge.
        QCOMPARE(ring, item.adjusted(0, 0, 0, -FeesMasterCardDelegate::kGapBelow));
    }
}

void TestFeesMasterScreen::deletion_data()
{
    QTest::addColumn<QString>("setup");   // "payment", "assigned", "no collections table"
    QTest::addColumn<QString>("answer");  // "delete", "cancel", "scrim"
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("remains");

    // remains is true when the master row must still exist afterwards; the message kind below is
    // Failure in those rows and Success otherwise.
    QTest::newRow("with payments: refused") << "payment" << "delete"
                                            << "Fees Master is used in fees collections, so can't delete" << true;
    QTest::newRow("only assigned: deleted") << "assigned" << "delete" << "Fees master deleted successfully" << false;
    // Cancel and a click outside on the scrim never reach a deletion, so these rows expect an
    // empty message text.
    QTest::newRow("cancelled") << "assigned" << "cancel" << "" << true;
    QTest::newRow("closed outside") << "assigned" << "scrim" << "" << true;
    QTest::newRow("the check fails") << "no collections table" << "delete" << "Failed to delete fees master: no such table: fees_collections" << true;
    // The last row's setup is a trigger that aborts deletes on fees_master, so its raised text
    // ends the failure message.
    QTest::newRow("the deletion fails") << "refused deletion" << "delete"
                                        << "Failed to delete fees master: refused by the test" << true;
}

void TestFeesMasterScreen::deletion()
{
    QFETCH(QString, setup);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(bool, remains);

    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        id = fees_seed::addMaster(db, QStringLiteral("Library"), {{kJanuary, 100.0}});
        fees_seed::assign(db, id, kClass1);
        if (setup == QStringLiteral("payment")) {
            const qint64 student = fees_seed::addStudent(db, QStringLiteral("Asha"));
            // A payment row that refers to the master is what makes the deletion refused in the
            // first row.
            fees_seed::addPayment(db, {.studentId = student, .masterId = id, .receiptNo = QStringLiteral("RCP001_CAT1"),
                                       .paid = 100.0});
        }
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // Both faults are set after the page has loaded, so the page opens normally and only the
    // delete path meets them.
    if (setup == QStringLiteral("no collections table"))
        db().execute(QStringLiteral("ALTER TABLE fees_collections RENAME TO fees_collections_gone"));
    if (setup == QStringLiteral("refused deletion"))
        db().execute(QStringLiteral("CREATE TRIGGER refuse_deletion BEFORE DELETE ON fees_master"
                                    " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));

    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    menu(page, id, &FeesMasterCardMenu::deleteAction);
    auto* confirm = openDialog<ConfirmDialog>(*m_shell->dialogs);
    QVERIFY(confirm);
    QCOMPARE(confirm->title(), QStringLiteral("Delete Fees Master"));
    QCOMPARE(confirm->messageLabel()->text(),
             QStringLiteral("Are you sure you want to delete this fees master configuration?"));
    // answer names the way the confirmation is closed: its delete button, its cancel button, or a
    // click on the scrim.
    answerConfirmation(*m_shell->dialogs, answer);
    expectMessage(*m_shell->messenger, message, remains ? MessageKind::Failure : MessageKind::Success);
    // The master row is counted by id: one left when remains, none after a successful delete.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master"), QStringLiteral("id = %1").arg(id)), remains ? 1 : 0);
    // The assignment row stays behind a deletion; no query shows it without its master.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments")), 1);
    // Polled, since the card goes only after the store reloads; in the rows where the master
    // remains the card must stay.
    QTRY_COMPARE(page->cardOf(id) != nullptr, remains);
}

void TestFeesMasterScreen::ticksAreStoredInTickOrder_data()
{
    QTest::addColumn<bool>("tickAgain");
    QTest::addColumn<QString>("stored");

    // Plain tick order: October then February, so key "10" comes before key "2" and 1500 is
    // written as 1500.0.
    QTest::newRow("October, then February") << false << R"({"10":1500.0,"2":250.5})";
    // Unticking October drops it from the order; ticking it again puts it after February, so "2"
    // now comes first.
    QTest::newRow("October unticked and ticked again goes last") << true << R"({"2":250.5,"10":1500.0})";
}

void TestFeesMasterScreen::ticksAreStoredInTickOrder()
{
    QFETCH(bool, tickAgain);
    QFETCH(QString, stored);

    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    fill(dialog, QStringLiteral("Tuition 2024"), {{kOctober, QStringLiteral("1500")}, {kFebruary, QStringLiteral("250.5")}});
    // selectedCategoryIds reports the ticks in the order they were made.
    QCOMPARE(dialog->selectedCategoryIds(), (QList<qint64>{kOctober, kFebruary}));
    if (tickAgain) {
        clickBox(dialog->categoryCheck(kOctober));
        QVERIFY(!dialog->categoryCheck(kOctober)->isChecked());
        // Unticking clears the row's amount and disables it; ticking again gives an empty, enabled
        // field that must be typed anew.
        QCOMPARE(dialog->amountField(kOctober)->text(), QString());
        QVERIFY(!dialog->amountField(kOctober)->isEnabled());
        clickBox(dialog->categoryCheck(kOctober));
        QVERIFY(dialog->amountField(kOctober)->isEnabled());
        QCOMPARE(dialog->amountField(kOctober)->text(), QString());
        typeInto(dialog->amountField(kOctober), QStringLiteral("1500"));
    }
    press(dialog->confirmButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees master added successfully"), MessageKind::Success);
    QCOMPARE(jsonOf(db(), QStringLiteral("Tuition 2024")), stored);
    // The stored type id and year id joined by a slash, for the entries fill chose by name.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT fees_type_id || '/' || academic_year_id FROM fees_master")).toString(),
             QStringLiteral("1/1"));
}

void TestFeesMasterScreen::editShowsShortestAmountsAndSavesThemBack()
{
    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        // Seeded in tick order October then February, with amounts stored as numbers.
        id = fees_seed::addMaster(db, QStringLiteral("Tuition 2024"), {{kOctober, 1500.0}, {kFebruary, 250.5}});
    });
    const QString before = jsonOf(db(), QStringLiteral("Tuition 2024"));
    // The seed's JSON is the reference: saving without changes must write exactly this text back.
    QCOMPARE(before, QStringLiteral(R"({"10":1500.0,"2":250.5})"));
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // The fake clock is set after loading and before saving, so only the update's timestamp can
    // take this time.
    m_shell->clock.set(QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    menu(page, id, &FeesMasterCardMenu::editAction);
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Edit Fees Master"));
    QCOMPARE(dialog->confirmButton()->text(), QStringLiteral("Update"));
    QCOMPARE(dialog->nameField()->text(), QStringLiteral("Tuition 2024"));
    QCOMPARE(dialog->feesTypeField()->value().toLongLong(), fees_seed::kTuitionFees);
    QCOMPARE(dialog->academicYearField()->value().toLongLong(), fees_seed::kDefaultYear);
    QCOMPARE(dialog->selectedCategoryIds(), (QList<qint64>{kOctober, kFebruary}));
    // Amounts are shown as stored in the JSON, 1500.0 and 250.5, rather than with two fixed
    // decimals.
    QCOMPARE(dialog->amountField(kOctober)->text(), QStringLiteral("1500.0"));
    QCOMPARE(dialog->amountField(kFebruary)->text(), QStringLiteral("250.5"));
    // Categories not in the master stay unticked, with their amount fields disabled.
    QVERIFY(!dialog->amountField(kJanuary)->isEnabled());

    press(dialog->confirmButton());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees master updated successfully"), MessageKind::Success);
    QCOMPARE(jsonOf(db(), QStringLiteral("Tuition 2024")), before);
    // created_at keeps the seed's time while updated_at takes the fake clock's time.
    QCOMPARE(scalar(db(), QStringLiteral("SELECT created_at || ' ' || updated_at FROM fees_master WHERE id = ?"), {id})
                 .toString(),
             QStringLiteral("2024-04-01T09:00:00.000 2025-01-02T08:00:00.000"));
}

void TestFeesMasterScreen::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("chooseType");
    QTest::addColumn<bool>("chooseYear");
    // Every row types this into January after ticking it; only the "amount" rows make it fail.
    QTest::addColumn<QString>("amount");  // typed into the ticked January
    QTest::addColumn<QString>("field");   // "name", "type", "year" or "amount"
    QTest::addColumn<QString>("error");

    // Each row makes exactly one field fail; the test checks that the other three show no error.
    QTest::newRow("no name") << "" << true << true << "100" << "name" << "Fees master name is required";
    QTest::newRow("blanks only") << "   " << true << true << "100" << "name" << "Fees master name is required";
    // The name is trimmed before its length is tested: "  ab  " leaves "ab", two characters, which
    // is less than three.
    QTest::newRow("two letters in blanks") << "  ab  " << true << true << "100" << "name"
                                           << "Name must be at least 3 characters long";
    QTest::newRow("no fee type") << "Tuition" << false << true << "100" << "type" << "Fees type is required";
    QTest::newRow("no academic year") << "Tuition" << true << false << "100" << "year" << "Academic year is required";
    // Zero fails whether written "0" or "0.00", so the check looks at the value and not the text.
    QTest::newRow("zero") << "Tuition" << true << true << "0" << "amount" << "Invalid amount";
    QTest::newRow("zero with decimals") << "Tuition" << true << true << "0.00" << "amount" << "Invalid amount";
    QTest::newRow("empty amount") << "Tuition" << true << true << "" << "amount" << "Amount required";
}

void TestFeesMasterScreen::validation()
{
    QFETCH(QString, name);
    QFETCH(bool, chooseType);
    QFETCH(bool, chooseYear);
    QFETCH(QString, amount);
    QFETCH(QString, field);
    QFETCH(QString, error);

    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    typeInto(dialog->nameField(), name);
    // Index 0 picks the first entry, whichever it is; any choice satisfies the required check.
    if (chooseType)
        chooseEntry(dialog->feesTypeField(), 0);
    if (chooseYear)
        chooseEntry(dialog->academicYearField(), 0);
    clickBox(dialog->categoryCheck(kJanuary));
    typeInto(dialog->amountField(kJanuary), amount);
    // The field keeps what was typed, so the error below comes from the save and not from input
    // filtering.
    QCOMPARE(dialog->amountField(kJanuary)->text(), amount);
    // An unticked row is not checked, whatever it holds.
    press(dialog->confirmButton());

    // Maps each column value to its field, so one loop can check that only the named field carries
    // the expected error.
    const QMap<QString, LabeledField*> fields{{QStringLiteral("name"), dialog->nameField()},
                                              {QStringLiteral("type"), dialog->feesTypeField()},
                                              {QStringLiteral("year"), dialog->academicYearField()},
                                              {QStringLiteral("amount"), dialog->amountField(kJanuary)}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        QCOMPARE(it.value()->errorText(), it.key() == field ? error : QString());
    // February stays unticked with an empty amount and must not be flagged.
    QVERIFY(!dialog->amountField(kFebruary)->hasError());
    // A failed check keeps the dialog open and writes nothing to fees_master.
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    expectMessage(*m_shell->messenger, QString(), MessageKind::Failure);
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), 0);
}

void TestFeesMasterScreen::noCategoryTicked()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    // An empty amounts list fills name, type and year but ticks no category.
    fill(dialog, QStringLiteral("Tuition"), {});
    press(dialog->confirmButton());
    // With no category ticked the reason is told on the message bar.
    expectMessage(*m_shell->messenger, QStringLiteral("Please select at least one category"), MessageKind::Failure);
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), 0);
}

void TestFeesMasterScreen::amountFieldKeepsTheLeadingAmount()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    clickBox(dialog->categoryCheck(kJanuary));
    CustomTextField* amount = dialog->amountField(kJanuary);
    // Key by key a stray key is dropped; a paste stands whole or is refused whole, saying why.
    typeInto(amount, QStringLiteral("12a.345"));
    // Typed key by key: the "a" is dropped and the third decimal is refused, leaving 12.34, with
    // the error from the last refused key.
    QCOMPARE(amount->text(), QStringLiteral("12.34"));
    QCOMPARE(amount->errorText(), QStringLiteral("Amount cannot have more than 2 decimals"));
    // Selecting everything before Ctrl+V makes each paste replace the whole text rather than
    // insert into it.
    const auto pasteOver = [amount](const QString& text) {
        amount->lineEdit()->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(amount->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    };
    pasteOver(QStringLiteral("12a.345"));
    // The same text pasted is refused whole: the field keeps 12.34 and names the letter as the
    // reason.
    QCOMPARE(amount->text(), QStringLiteral("12.34"));
    QCOMPARE(amount->errorText(), QStringLiteral("Only digits and a decimal point can be entered"));
    pasteOver(QStringLiteral("1,00,000"));
    // Group separators are removed from a paste: "1,00,000" becomes 100000 and no error is shown.
    QCOMPARE(amount->text(), QStringLiteral("100000"));
    QCOMPARE(amount->errorText(), QString());
    pasteOver(QStringLiteral("-5"));
    // A minus sign refuses the paste and leaves the previous amount in place.
    QCOMPARE(amount->text(), QStringLiteral("100000"));
    QCOMPARE(amount->errorText(), QStringLiteral("Cannot be negative"));
    // Ten digits before the point at most, with or without one.
    typeInto(amount, QStringLiteral("123456789012"));
    // Starting from an empty field, the eleventh and twelfth digits are refused, leaving ten.
    QCOMPARE(amount->text(), QStringLiteral("1234567890"));
    QCOMPARE(amount->errorText(), QStringLiteral("Amount cannot exceed 10 digits"));
    // Ten digits leave room for one decimal only.
    typeInto(amount, QStringLiteral("1234567890.12"));
    // Ten digits, the point and one decimal make 12 characters, so the second decimal would be the
    // thirteenth and is refused.
    QCOMPARE(amount->text(), QStringLiteral("1234567890.1"));
    QCOMPARE(amount->errorText(), QStringLiteral("Amount cannot exceed 12 characters"));
}

void TestFeesMasterScreen::duplicateNameShowsTheStoresTextOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The exact name is refused even though the stored master belongs to another year.
    QTest::newRow("the same name") << "Tuition 2024"
                                   << "Fees master with this name already exists. Please choose a different name.";
    // A name that differs only in case is accepted, so the name test here is case-sensitive.
    QTest::newRow("another case") << "tuition 2024" << "Fees master added successfully";
}

void TestFeesMasterScreen::duplicateNameShowsTheStoresTextOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    start([](DatabaseHelper& db) {
        // Of another year: the name test covers every year.
        const qint64 other = fees_seed::addYear(db, QStringLiteral("2023-24"));
        fees_seed::addMaster(db, QStringLiteral("Tuition 2024"), {{kJanuary, 100.0}}, other);
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    fill(dialog, name, {{kMarch, QStringLiteral("300")}});
    press(dialog->confirmButton());
    // Whether the save went through is read from the expected text, which ends in "successfully"
    // only for the accepted row.
    const bool saved = message.endsWith(QStringLiteral("successfully"));
    expectMessage(*m_shell->messenger, message, saved ? MessageKind::Success : MessageKind::Failure);
    // The dialog closes only when the master was saved.
    QCOMPARE(m_shell->dialogs->currentDialog() == nullptr, saved);
    // Read once and cleared at once.
    QVERIFY(!m_shell->context.fees.lastError());
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), saved ? 2 : 1);
    if (!saved) {
        // A refused save leaves the name, the amount and the button's normal state in place, so
        // the user can change the name and try again.
        QCOMPARE(dialog->nameField()->text(), name);
        QCOMPARE(dialog->amountField(kMarch)->text(), QStringLiteral("300"));
        QVERIFY(!dialog->confirmButton()->isLoading());
    }
}

void TestFeesMasterScreen::enterSavesAndEscapeCancels()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    fill(dialog, QStringLiteral("Keyboard fees"), {{kJanuary, QStringLiteral("10")}});
    // Return in an amount field confirms the dialog just as pressing Add does.
    QTest::keyClick(dialog->amountField(kJanuary)->lineEdit(), Qt::Key_Return);
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees master added successfully"), MessageKind::Success);
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), 1);

    press(page->addButton());
    dialog = masterDialog();
    QVERIFY(dialog);
    typeInto(dialog->nameField(), QStringLiteral("Never saved"));
    // Escape is sent to whichever widget has focus after typing; it closes the dialog without
    // saving.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_shell->dialogs->currentDialog());
    // Still the one master from the Return save; the cancelled form wrote nothing.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), 1);
}

void TestFeesMasterScreen::tabGoesDownTheFormToTheButtons()
{
    start();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    press(page->addButton());
    FeesMasterDialog* dialog = masterDialog();
    QVERIFY(dialog);
    // February is clicked before the reload so that the rebuilt rows must carry its tick and its
    // place in the Tab order.
    clickBox(dialog->categoryCheck(kFebruary));
    // The rows are rebuilt after the buttons whenever a store changes.
    m_shell->context.fees.loadFeesCategories();
    // Polled until the rebuilt rows exist again after the reload.
    QTRY_VERIFY(dialog->categoryCheck(kFebruary));
    // The ticks are one Tab stop, the one clicked last; its open amount follows it.
    const QList<QWidget*> reached = tabWalk(dialog->nameField()->editor(), 6);
    QCOMPARE(reached.at(2), dialog->categoryCheck(kFebruary));
    QCOMPARE(reached.at(3), dialog->amountField(kFebruary)->editor());
    QCOMPARE(reached.at(4), dialog->cancelButton());
    QCOMPARE(reached.at(5), dialog->confirmButton());
    // Closed through the host so the assignment dialog below becomes the current one.
    m_shell->dialogs->close(dialog);

    // The class list of the assignment dialog comes before its buttons too.
    fees_seed::addMaster(db(), QStringLiteral("Tuition"), {{kJanuary, 100.0}});
    m_shell->context.fees.loadFeesMasters();
    // assignToClass opens the dialog for the given master directly, without the card menu.
    AssignToClassDialog* assign = page->assignToClass(m_shell->context.fees.feesMasters().first());
    QVERIFY(assign);
    clickBox(assign->classCheck(kClass1));
    // Reloading the classes rebuilds the list of boxes, as the categories reload did in the master
    // dialog.
    m_shell->context.academic.loadClasses();
    // Polled until the rebuilt boxes exist, so the Tab walk runs on the new widgets.
    QTRY_VERIFY(assign->classCheck(kClass3));
    // The list is one Tab stop: Tab leaves it for the buttons.
    const QList<QWidget*> walked = tabWalk(assign->classCheck(kClass1), 2);
    // Two Tabs from a box go to cancel and then assign, so the other class boxes are not separate
    // stops.
    QCOMPARE(walked, (QList<QWidget*>{assign->cancelButton(), assign->assignButton()}));
}

// A category name longer than its row has room for ends in an ellipsis, whole in its tooltip;
// every Amount field keeps its width and shows whole in the box.
void TestFeesMasterScreen::longCategoryNameIsCutAndAmountsKeepTheirWidth()
{
    const QString longName = QStringLiteral("Annual Sports Day, Science Exhibition and Educational Tour Contribution");
    start([&](DatabaseHelper& db) {
        // The long name replaces February's category name before the shell loads its stores.
        db.rawQuery(QStringLiteral("UPDATE fees_categories SET name = ? WHERE id = ?"), {longName, kFebruary});
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // Both window sizes are checked, reopening the dialog for each.
    for (const QSize& window : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(window.width(), window.height());
        press(page->addButton());
        FeesMasterDialog* dialog = masterDialog();
        QVERIFY(dialog);
        clickBox(dialog->categoryCheck(kFebruary));
        QApplication::processEvents();
        QWidget* rows = dialog->categoryBox()->viewport();
        for (const FeesCategory& category : m_shell->context.fees.feesCategories()) {
            CustomTextField* amount = dialog->amountField(*category.id);
            // Every amount field is 180 pixels wide, whatever its row's label holds.
            QCOMPARE(amount->width(), 180);
            // Whole across the box (the box scrolls its rows up and down).
            const int left = amount->mapTo(rows, QPoint(0, 0)).x();
            QVERIFY2(left >= 0 && left + amount->width() <= rows->width(),
                     qPrintable(QStringLiteral("%1: at %2 in %3").arg(category.name).arg(left).arg(rows->width())));
            QCheckBox* check = dialog->categoryCheck(*category.id);
            // The label must end before the amount field begins, so a long label never runs under
            // it.
            QVERIFY(check->geometry().right() < amount->geometry().left());
            // Only the label that is actually cut carries its full name as a tooltip; the other
            // labels have none.
            QCOMPARE(check->toolTip(), category.name == longName ? longName : QString());
        }
        QCheckBox* cut = dialog->categoryCheck(kFebruary);
        // The helper must report more than four characters of the long name shown; for January,
        // whose name fits, it reports nothing.
        const QString shown = shownCutText(cut, longName, [cut](const QString& text) { cut->setText(text); });
        QVERIFY2(shown.size() > 4, qPrintable(shown));
        QVERIFY(shownCutText(dialog->categoryCheck(kJanuary), QStringLiteral("January"), [&](const QString& text) {
                    dialog->categoryCheck(kJanuary)->setText(text);
                }).isEmpty());
        m_shell->dialogs->close(dialog);
    }
}

void TestFeesMasterScreen::assignment_data()
{
    // assigned is written to the database at start and must appear ticked, in this order, when the
    // dialog opens.
    QTest::addColumn<QList<qint64>>("assigned");  // stored before the dialog opens
    QTest::addColumn<QList<qint64>>("clicked");   // boxes clicked, in order
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<qint64>>("stored");

    const QList<qint64> both{kClass1, kClass2};
    // Two stored classes plus Class 3 ticked give three; the message splits the new class from the
    // ones already assigned.
    QTest::newRow("a third class")
        << both << QList<qint64>{kClass3} << "Assign to 3 Classes"
        << "Fees assigned to: Class 3. Already assigned to: Class 1, Class 2." << QList<qint64>{kClass1, kClass2, kClass3};
    // Nothing new ticked: the save is refused with a failure message and the stored rows stay as
    // they were.
    QTest::newRow("nothing new") << both << QList<qint64>{} << "Assign to 2 Classes"
                                 << "Fees already assigned to all selected classes: Class 1, Class 2" << both;
    // Class 1 is unticked and Class 3 ticked, so two are ticked; the message names only Class 2 as
    // already assigned, and Class 1's stored row is not removed.
    QTest::newRow("an assigned class unticked keeps its row")
        << both << QList<qint64>{kClass1, kClass3} << "Assign to 2 Classes"
        << "Fees assigned to: Class 3. Already assigned to: Class 2." << QList<qint64>{kClass1, kClass2, kClass3};
    // The button text is plural even for a single class.
    QTest::newRow("one class is still Classes") << QList<qint64>{} << QList<qint64>{fees_seed::kLkg}
                                                << "Assign to 1 Classes" << "Fees assigned to: LKG successfully."
                                                << QList<qint64>{fees_seed::kLkg};
}

void TestFeesMasterScreen::assignment()
{
    QFETCH(QList<qint64>, assigned);
    QFETCH(QList<qint64>, clicked);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QList<qint64>, stored);

    qint64 id = 0;
    start([&](DatabaseHelper& db) {
        id = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 100.0}});
        for (const qint64 classId : assigned)
            fees_seed::assign(db, id, classId);
    });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    menu(page, id, &FeesMasterCardMenu::assignAction);
    AssignToClassDialog* dialog = assignDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Assign Fees to Classes"));
    QCOMPARE(dialog->width(), AssignToClassDialog::kWidth);
    // The dialog opens with the stored classes ticked, reported in the same order as they were
    // assigned.
    QCOMPARE(dialog->selectedClassIds(), assigned);
    for (const qint64 classId : assigned)
        QVERIFY(dialog->classCheck(classId)->isChecked());
    for (const qint64 classId : clicked)
        clickBox(dialog->classCheck(classId));
    QCOMPARE(dialog->assignButton()->text(), button);
    press(dialog->assignButton());

    // Only the "Fees already" message marks a refused save; every other row expects success.
    const bool success = !message.startsWith(QStringLiteral("Fees already"));
    expectMessage(*m_shell->messenger, message, success ? MessageKind::Success : MessageKind::Failure);
    // The dialog closes on success and stays open when nothing new was assigned.
    QCOMPARE(m_shell->dialogs->currentDialog() == nullptr, success);
    QVERIFY(!m_shell->context.fees.lastError());
    // Stored classes are read sorted by class_id so the comparison does not depend on insertion
    // order.
    QList<qint64> rows;
    for (const Row& row : db().rawQuery(
             QStringLiteral("SELECT class_id FROM fees_assignments WHERE fees_master_id = ? ORDER BY class_id"), {id}))
        rows.append(row.value(QStringLiteral("class_id")).toLongLong());
    QCOMPARE(rows, stored);
    if (success)
        QTRY_VERIFY(page->cardOf(id) && page->cardOf(id)->assignmentText().startsWith(QStringLiteral("Assigned to: ")));
}

void TestFeesMasterScreen::assignmentPanelAndButton()
{
    qint64 id = 0;
    start([&](DatabaseHelper& db) { id = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 100.0}}); });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    AssignToClassDialog* dialog = page->assignToClass(m_shell->context.fees.feesMasters().first());
    QVERIFY(dialog);
    QVERIFY(!dialog->selectionPanel()->isVisible());
    QCOMPARE(dialog->assignButton()->text(), QStringLiteral("Select Classes"));
    QVERIFY(!dialog->assignButton()->isEnabled());
    // Posting the pending layout requests settles the dialog's size before it is recorded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect opened = dialog->geometry();
    // The first box's place in window coordinates, to prove that showing the panel does not move
    // the boxes.
    const QPoint firstBoxAt = dialog->classCheck(kClass3)->mapTo(dialog->window(), QPoint(0, 0));

    clickBox(dialog->classCheck(kClass3));
    clickBox(dialog->classCheck(fees_seed::kPreKg));
    QVERIFY(dialog->selectionPanel()->isVisible());
    // The panel's title counts the ticked classes.
    QCOMPARE(dialog->selectionTitle()->text(), QStringLiteral("Selected Classes (2):"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The dialog grows downward for the panel: its top-left corner stays and only its height
    // increases.
    QCOMPARE(dialog->geometry().topLeft(), opened.topLeft());
    QVERIFY(dialog->geometry().height() > opened.height());
    QCOMPARE(dialog->classCheck(kClass3)->mapTo(dialog->window(), QPoint(0, 0)), firstBoxAt);
    // Names are listed in tick order, Class 3 before Pre-KG.
    QCOMPARE(dialog->selectionNames()->text(), QStringLiteral("Class 3, Pre-KG"));
    QVERIFY(dialog->assignButton()->isEnabled());
    // The panel appearing and going moves nothing under the pointer; gone, it takes its room along.
    const QPoint boxAt = dialog->classCheck(kClass3)->mapTo(dialog->window(), QPoint(0, 0));
    clickBox(dialog->classCheck(kClass3));
    clickBox(dialog->classCheck(fees_seed::kPreKg));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // With both ticks removed the panel hides and the dialog returns exactly to its opening
    // geometry.
    QCOMPARE(dialog->geometry(), opened);
    QCOMPARE(dialog->classCheck(kClass3)->mapTo(dialog->window(), QPoint(0, 0)), boxAt);
    QCOMPARE(dialog->assignButton()->text(), QStringLiteral("Select Classes"));
    QVERIFY(!dialog->assignButton()->isEnabled());
    QVERIFY(!dialog->selectionPanel()->isVisible());

    // Enter on a tick box assigns.
    clickBox(dialog->classCheck(kClass1));
    // Return on a focused box submits the single ticked class and closes the dialog.
    QTest::keyClick(dialog->classCheck(kClass1), Qt::Key_Return);
    QVERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Fees assigned to: Class 1 successfully."), MessageKind::Success);
    QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments"), QStringLiteral("fees_master_id = %1").arg(id)), 1);
}

void TestFeesMasterScreen::unreadAssignmentsAreNoTicks()
{
    const qint64 id = startWithAssignedMaster();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // A copy of the stored master, taken before the lock, so the dialog can be opened while the
    // database is locked.
    const FeesMaster master = m_shell->context.fees.feesMasters().first();
    const WaitClock clock(db());
    std::optional<HeldLock> lock;
    lock.emplace(m_shell->paths.databaseFile());
    // The lock must be held before the dialog opens, so its first read of the assignments fails.
    QVERIFY(lock->isHeld());

    AssignToClassDialog* dialog = page->assignToClass(master);
    QVERIFY(dialog);
    // Not every class unticked without a word: the failure stands where the classes would.
    const QString failure = QStringLiteral("Error loading assigned classes: database is locked");
    // The dialog keeps the failure text itself, and also shows it in a "loadFailure" state instead
    // of the class boxes.
    QCOMPARE(dialog->loadFailure(), std::optional<QString>(failure));
    QVERIFY(dialog->isLoadFailureShown());
    auto* shown = dialog->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->text(), failure);
    // No box is visible, so the failed read cannot pass for every class being unticked.
    for (const qint64 classId : {kClass1, kClass3, fees_seed::kPreKg})
        QVERIFY(!dialog->classCheck(classId)->isVisible());
    expectMessage(*m_shell->messenger, failure, MessageKind::Failure);
    // Nothing can be assigned from the failed read.
    QCOMPARE(dialog->assignButton()->text(), QStringLiteral("Select Classes"));
    QVERIFY(!dialog->assignButton()->isEnabled());
    // Return on the dialog does not submit while the read has failed; the dialog stays current.
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);

    // Once the lock has gone, the next notice of the classes reads the ticks again.
    lock.reset();
    // A fresh class load in the academic store is the notice that makes the dialog read its ticks
    // again.
    QVERIFY(m_shell->context.academic.tryLoadClasses());
    QVERIFY(!dialog->loadFailure());
    QVERIFY(!dialog->isLoadFailureShown());
    QVERIFY(dialog->classCheck(kClass3)->isVisible());
    // After the re-read, Class 3, the stored assignment, is ticked and Class 1 is not.
    QVERIFY(dialog->classCheck(kClass3)->isChecked());
    QVERIFY(!dialog->classCheck(kClass1)->isChecked());
    QCOMPARE(dialog->selectedClassIds(), QList<qint64>{kClass3});
    // The failed read and the re-read wrote nothing: the one seeded assignment is all there is.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments"), QStringLiteral("fees_master_id = %1").arg(id)), 1);
}

void TestFeesMasterScreen::refusedInsertAssignsNothing()
{
    qint64 id = 0;
    start([&](DatabaseHelper& db) { id = fees_seed::addMaster(db, QStringLiteral("Tuition"), {{kJanuary, 100.0}}); });
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    // Inserts into fees_assignments with class 2 are refused, while class 1 alone would be
    // accepted.
    fees_seed::refuseInserts(db(), QStringLiteral("fees_assignments"), QStringLiteral("NEW.class_id = %1").arg(kClass2));
    const FeesMasterCardEntry* card = page->cardOf(id);
    QVERIFY(card);
    menu(page, id, &FeesMasterCardMenu::assignAction);
    AssignToClassDialog* dialog = assignDialog();
    QVERIFY(dialog);
    clickBox(dialog->classCheck(kClass1));
    clickBox(dialog->classCheck(kClass2));
    press(dialog->assignButton());
    expectMessage(*m_shell->messenger,
                  QStringLiteral("Failed to assign fees to classes. Please try again. Reason: refused by the test"),
                  MessageKind::Failure);
    QCOMPARE(m_shell->dialogs->currentDialog(), dialog);
    // The dialog keeps both ticks so the user can try again.
    QCOMPARE(dialog->selectedClassIds(), (QList<qint64>{kClass1, kClass2}));
    // No rows at all: Class 1's insert is not kept when Class 2's is refused.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments")), 0);
    // The store's error is cleared once it has been told.
    QVERIFY(!m_shell->context.fees.lastError());
}

void TestFeesMasterScreen::unreadListsOfferNoSave_data()
{
    QTest::addColumn<QString>("dialog");  // "master" or "assign"
    QTest::addColumn<bool>("locked");      // another program's lock, else one unreadable row
    QTest::addColumn<QString>("failure");
    // The unreadable row's reason: a created_at value that is not a date.
    const QString unreadable = QStringLiteral(" \"Damaged\" cannot be read: Column created_at holds \"not a date\","
                                              " which is not a date");
    QTest::newRow("fee master, under another program's lock")
        << "master" << true << "Error loading fees types: database is locked";
    // The fee types list fails when one of its rows cannot be read, and the message names that
    // row.
    QTest::newRow("fee master, one fee type unreadable")
        << "master" << false << QStringLiteral("Error loading fees types: Fees type") + unreadable;
    QTest::newRow("class assignment, under another program's lock")
        << "assign" << true << "Error loading assigned classes: database is locked";
    // The assignment dialog's classes list fails the same way when one class row is unreadable.
    QTest::newRow("class assignment, one class unreadable")
        << "assign" << false << QStringLiteral("Error loading classes: Class") + unreadable;
}

// A list the dialog shows could not be read as it opened: the failure stands in the dialog with
// "Try again" once the bar has gone, and neither its button nor Enter writes. Once the fault is
// gone "Try again" reads the lists, no field moves, and the save writes.
void TestFeesMasterScreen::unreadListsOfferNoSave()
{
    QFETCH(QString, dialog);
    QFETCH(bool, locked);
    QFETCH(QString, failure);
    const bool master = dialog == QLatin1String("master");
    // Every row starts from one master assigned to Class 3; only the dialog under test and the
    // kind of fault differ.
    const qint64 id = startWithAssignedMaster();
    FeesMasterScreen* page = openPage();
    QVERIFY(page);
    const FeesMaster stored = m_shell->context.fees.feesMasters().first();
    // The damaged row goes into the table that the dialog under test reads first.
    const QString table = master ? QStringLiteral("fees_types") : QStringLiteral("classes");
    const WaitClock clock(db());
    std::unique_ptr<HeldLock> lock;
    if (locked)
        lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    else
        db().execute(QStringLiteral("INSERT INTO %1 (name, created_at, updated_at) VALUES ('Damaged', 'not a date',"
                                    " '2024-01-01T08:00:00.000')")
                         .arg(table));

    QWidget* shown = nullptr;
    StandingFailure* line = nullptr;
    CustomButton* save = nullptr;
    FeesMasterDialog* masterOpen = nullptr;
    AssignToClassDialog* assignOpen = nullptr;
    // For the master dialog the failure line is the dialog's listsFailure; the assignment dialog
    // shows its failure through loadFailure instead.
    if (master) {
        m_shell->click(page->addButton());
        QVERIFY((masterOpen = masterDialog()));
        shown = masterOpen;
        line = masterOpen->listsFailure();
        save = masterOpen->confirmButton();
    } else {
        QVERIFY((assignOpen = page->assignToClass(stored)));
        shown = assignOpen;
        save = assignOpen->assignButton();
    }
    QVERIFY(runQueuedWork(4));
    // Waits for the message bar to clear, so what is checked next is what stays in the dialog
    // afterwards.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    CustomButton* tryAgain = shown->findChild<CustomButton*>(QStringLiteral("tryAgainButton"));
    // The dialog offers a "Try again" button found by its object name.
    QVERIFY(tryAgain && tryAgain->isVisibleTo(shown));
    if (master) {
        QVERIFY(line->isVisibleTo(shown));
        QCOMPARE(line->text(), failure);
        // What the held lists offer can be filled in; it is not saved.
        fill(masterOpen, QStringLiteral("Term fees"), {{kFebruary, QStringLiteral("250")}});
        QTest::keyClick(masterOpen->amountField(kFebruary)->lineEdit(), Qt::Key_Return);
    } else {
        QCOMPARE(assignOpen->loadFailure(), std::optional<QString>(failure));
        QVERIFY(assignOpen->isLoadFailureShown());
        QTest::keyClick(assignOpen, Qt::Key_Return);
    }
    // Neither the Return above nor the click below may save while a list is unread; the save
    // button is disabled.
    QVERIFY(!save->isEnabled());
    m_shell->click(save);
    QVERIFY(runQueuedWork());
    // The dialog is still the current one after both attempts.
    QCOMPARE(m_shell->dialogs->currentDialog(), shown);

    // The lock is released explicitly, or else the damaged row is deleted, so the retry can read
    // the lists.
    if (lock)
        lock->release();
    else
        db().execute(QStringLiteral("DELETE FROM %1 WHERE name = 'Damaged'").arg(table));
    // The refused attempts wrote nothing: still one master and one assignment, both from the seed.
    QCOMPARE(seed::count(db(), QStringLiteral("fees_master")), 1);
    QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments")), 1);
    // Places a widget in window coordinates, so positions compare the same across layouts.
    const auto place = [shown](QWidget* widget) { return QRect(widget->mapTo(shown->window(), QPoint()), widget->size()); };
    QApplication::processEvents();
    const QRect dialogBefore = place(shown);
    const QRect nameBefore = master ? place(masterOpen->nameField()) : QRect();
    const QRect boxBefore = master ? place(masterOpen->categoryBox()) : QRect();
    // The retry is reached by Tab and pressed with Return, as a keyboard user would.
    QVERIFY(tabTo(tryAgain));
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QApplication::processEvents();
    // After a successful retry the "Try again" button is hidden.
    QVERIFY(!shown->findChild<CustomButton*>(QStringLiteral("tryAgainButton"))->isVisibleTo(shown));
    // The assignment dialog grows below for the panel of the ticks read; its top stays.
    QCOMPARE(place(shown).topLeft(), dialogBefore.topLeft());

    if (master) {
        QVERIFY(!line->isVisibleTo(shown));
        // The master dialog does not move or resize, and its name field and category box stay
        // where they were.
        QCOMPARE(place(shown), dialogBefore);
        QCOMPARE(place(masterOpen->nameField()), nameBefore);
        QCOMPARE(place(masterOpen->categoryBox()).topLeft(), boxBefore.topLeft());
        // The list read again keeps what was chosen and typed.
        QVERIFY(admission::entryIndex(masterOpen->feesTypeField(), QStringLiteral("Tuition Fees")) >= 0);
        // The tick on February survives the retry.
        QVERIFY(masterOpen->categoryCheck(kFebruary)->isChecked());
        QVERIFY(save->isEnabled());
        m_shell->click(save);
        QVERIFY(!m_shell->dialogs->currentDialog());
        // The typed 250 is saved for category 2 and written as 250.0.
        QCOMPARE(jsonOf(db(), QStringLiteral("Term fees")), QStringLiteral("{\"2\":250.0}"));
    } else {
        QVERIFY(!assignOpen->loadFailure());
        // The re-read shows Class 3 ticked from the stored assignment.
        QVERIFY(assignOpen->classCheck(kClass3)->isChecked());
        clickBox(assignOpen->classCheck(kClass1));
        QVERIFY(save->isEnabled());
        m_shell->click(save);
        QVERIFY(!m_shell->dialogs->currentDialog());
        // Ticking Class 1 and saving adds exactly that assignment.
        QCOMPARE(seed::count(db(), QStringLiteral("fees_assignments"),
                             QStringLiteral("fees_master_id = %1 AND class_id = %2").arg(id).arg(kClass1)),
                 1);
    }
}

void TestFeesMasterScreen::yearsThatCannotBeReadShowNoMasters_data()
{
    // The helper supplies the data rows, each with a "locked" column.
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read, so no year is known: no masters
// are read as the year's; the failure stands where the cards would until "Try again" reads the
// years and the year's masters.
void TestFeesMasterScreen::yearsThatCannotBeReadShowNoMasters()
{
    QFETCH(bool, locked);
    // The helper builds a shell whose academic years cannot be read as it starts.
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    QVERIFY(runQueuedWork());
    QVERIFY(shell.navigator.pushNamed(QStringLiteral("/fees-master")));
    auto* page = qobject_cast<FeesMasterScreen*>(shell.topPage());
    QVERIFY(page);
    QVERIFY(runQueuedWork(4));

    // The page's failure text joins this prefix with the reason the helper reports.
    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    auto* failure = page->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), told);
    QVERIFY(failure->button()->isVisible());
    // The same text must also have been told on the message bar.
    QVERIFY(school.wasTold(told));
    // No cards are shown and the list is hidden, since no year is known to read masters for.
    QVERIFY(page->cards().isEmpty());
    QVERIFY(!page->list()->isVisible());

    if (locked) {
        // A read of the years that fails again is one read: its notices start no other.
        QSignalSpy notices(&shell.services.academic, &AcademicProvider::changed);
        shell.click(failure->button());
        QVERIFY(runQueuedWork(4));
        // The single failed read emits exactly two notices and starts no further read.
        QCOMPARE(notices.count(), 2);
        QVERIFY(failure->isVisible());
        // While the lock is still held the failure stays with the same text.
        QCOMPARE(failure->text(), told);
    }

    // mend removes the fault, so the next "Try again" can read the years and then that year's
    // master.
    school.mend();
    shell.click(failure->button());
    QVERIFY(runQueuedWork(4));
    QVERIFY(!failure->isVisible());
    QVERIFY(page->list()->isVisible());
    QCOMPARE(page->cards().size(), 1);
    // The one master of the year that has now been read gets its card.
    QCOMPARE(page->cards().first()->master.name, QStringLiteral("Tuition 2024-25"));
}

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot
// above as a test.
QTEST_MAIN(TestFeesMasterScreen)
#include "tst_fees_master_screen.moc"
