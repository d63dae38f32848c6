/*
 * Drives the fees collection page through a shell fixture that seeds a small school database,
 * opens page 3 of the home screen and then types, clicks and presses keys as a user would. A
 * data-driven table checks the free-standing rule matchesFeeSearch on single rows. The other tests
 * check what the page shows: cards of matching students in the active year, the idle and failure
 * states, the payment and details dialogs, header navigation, focus placement and layout at two
 * window sizes. Failures are provoked by renaming tables or holding a database lock, and the
 * expected warnings are declared with QTest::ignoreMessage before the step that logs them. cleanup
 * drops the fixture after each test, so no shell outlives its test.
 */
#include "modules/fees/screens/fees_collection_screen.h"

#include "modules/fees/widgets/fees_student_details_dialog.h"
#include "modules/fees/widgets/fees_student_list.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "modules/home/screens/home_screen.h"
#include "modules/home/widgets/sidebar.h"
#include "shared/providers/academic_provider.h"
#include "shared/widgets/busy_cursor.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/message_time.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/admission_pages.h"
#include "support/gui/shell_fixture.h"
#include "support/gui/years_unreadable_at_start.h"
#include "support/gui/keyboard_driver.h"
#include "support/gui/widget_helpers.h"
#include "support/held_lock.h"
#include "support/queued_work.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

using namespace tessivo;
using namespace tessivo::test;
namespace seed = tessivo::test::fees_seed;

namespace {

// Builds a student row with a full set of default columns, then inserts the caller's values over
// them, so a key given in values takes the place of its default. A null QVariant passed for a
// column keeps the key present but empty, which is how the "no mobile" rows are made.
Row studentRow(const QVariantMap& values)
{
    Row row{{QStringLiteral("first_name"), QStringLiteral("Asha")},
            {QStringLiteral("last_name"), QStringLiteral("Rao")},
            {QStringLiteral("roll_no"), QStringLiteral("042")},
            {QStringLiteral("mobile"), QStringLiteral("9876543210")},
            {QStringLiteral("guardian_mobile"), QStringLiteral("9123400000")},
            {QStringLiteral("guardian_name"), QStringLiteral("Mohan Lal")},
            {QStringLiteral("email"), QStringLiteral("asha@school.in")}};
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Seeds a student through the fees seed helper, then sets each extra column with its own UPDATE
// and returns the new id. The column name is spliced into the SQL text with arg because SQL cannot
// bind a column name as a parameter; the value and the id are bound.
qint64 addStudent(DatabaseHelper& db, const QString& first, const QString& last, const QVariantMap& columns = {})
{
    const qint64 id = seed::addStudent(db, first, last);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        db.rawQuery(QStringLiteral("UPDATE students SET %1 = ? WHERE id = ?").arg(it.key()), {it.value(), id});
    return id;
}

}  // namespace

namespace {

// The categories the payment dialog lists, in its order.
QStringList categoriesOf(const PaymentDialog& dialog)
{
    QStringList categories;
    // Reads the dues in the order feesDetails gives them, so comparing against a list also checks
    // the order.
    for (const StudentFeeDue& due : dialog.feesDetails())
        categories << due.categoryName;
    return categories;
}

}  // namespace

// Page 3: the search, the cards and what they open, the header's pages.
class TestFeesCollectionScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and data row; resetting the fixture destroys the shell so the
    // next test builds its own.
    void cleanup() { m_shell.reset(); }

    void searchRule_data();
    void searchRule();
    void searchShowsMatchingStudentsOfTheActiveYear();
    void blankSearchRunsNoQuery();
    void searchMatchingNobodyShowsTheIdleTextsAgain();
    void failedSearchIsNotNoMatch_data();
    void failedSearchIsNotNoMatch();
    void collectFeesOpensThePaymentDialog();
    void enterOnTheCurrentCardCollects();
    void focusRingShowsWholeBesideTheScrollBar();
    void duesThatFailToLoadAreToldInTheDialog();
    void firstLoadsThatFailStayToldUntilTryAgain_data();
    void firstLoadsThatFailStayToldUntilTryAgain();
    void tryAgainLeavesTheFocusInTheSearch_data();
    void tryAgainLeavesTheFocusInTheSearch();
    void opensWithTheFocusInTheSearch_data();
    void opensWithTheFocusInTheSearch();
    void unreadableMasterIsToldBesideTheSoundDues_data();
    void unreadableMasterIsToldBesideTheSoundDues();
    void collectUnderALongLockWaitsOnceUnderTheBusyCursor();
    void viewDetailsShowsTheRowAsGiven();
    void headerButtonsPushTheirPages_data();
    void headerButtonsPushTheirPages();
    void pageFitsNarrowWindows();
    void yearsThatCannotBeReadFindNoStudents_data();
    void yearsThatCannotBeReadFindNoStudents();

private:
    void openPage();
    // Returns null whenever the home screen's current page is not a FeesCollectionScreen, which
    // the focus test uses to see that another page was chosen.
    FeesCollectionScreen* page() const { return qobject_cast<FeesCollectionScreen*>(m_shell->home().currentPage()); }
    void search(const QString& text);
    QStringList shownNames() const;
    void clickCard(int row, bool collect);
    // Prefers the newest queued message; with nothing queued it falls back to the text and kind on
    // show now, with 0 as the third field.
    Message lastMessage() const
    {
        const QList<Message> waiting = m_shell->messenger->queued();
        return waiting.isEmpty() ? Message{m_shell->messenger->currentText(), m_shell->messenger->currentKind(), 0}
                                 : waiting.last();
    }

    // Shell owned by the running test; null between tests and before openPage or a test builds
    // one.
    std::unique_ptr<ShellFixture> m_shell;
    // Id of the seeded LKG student with roll 042, set inside openPage's seeding callback.
    qint64 m_asha = 0;
};

// Each row pairs one student row and one typed text with whether matchesFeeSearch accepts it.
// Together they pin the rule down: a case-insensitive piece of one field at a time (first name,
// last name, roll number, mobile or guardian's mobile), the text taken as typed with its blanks,
// guardian name and e-mail never searched, and null columns skipped.
void TestFeesCollectionScreen::searchRule_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");

    const Row asha = studentRow({});
    QTest::newRow("first name") << asha << "Asha" << true;
    QTest::newRow("first letters in capitals") << asha << "ASH" << true;
    QTest::newRow("a middle piece") << asha << "sh" << true;
    QTest::newRow("last name") << asha << "rao" << true;
    // Fields are matched one by one, so a text that spans first and last name finds nothing.
    QTest::newRow("across first and last name") << asha << "asha rao" << false;
    QTest::newRow("a leading blank is searched") << asha << " asha" << false;
    // The blank is kept and matched: " silva" is found inside "De Silva", while " asha" above is
    // not found in any field.
    QTest::newRow("a leading blank inside a name") << studentRow({{"last_name", "De Silva"}}) << " silva" << true;
    QTest::newRow("a trailing blank is searched") << asha << "asha " << false;
    QTest::newRow("roll number piece") << asha << "42" << true;
    QTest::newRow("mobile piece") << asha << "98765" << true;
    QTest::newRow("guardian's mobile") << asha << "91234" << true;
    QTest::newRow("guardian's name is not searched") << asha << "mohan" << false;
    QTest::newRow("e-mail is not searched") << asha << "school.in" << false;
    // With both mobile columns null, the digits have no field left to match in.
    QTest::newRow("no mobile") << studentRow({{"mobile", QVariant()}, {"guardian_mobile", QVariant()}}) << "987" << false;
    QTest::newRow("no mobile, found by name") << studentRow({{"mobile", QVariant()}}) << "asha" << true;
    // A roll number stored as an integer is still matched through its text form.
    QTest::newRow("a roll number stored as a number") << studentRow({{"roll_no", 42}}) << "42" << true;
    // Beyond plain ASCII the texts are lower-cased as QString does.
    QTest::newRow("accented capitals") << studentRow({{"first_name", "ÖZGE"}}) << "özg" << true;
    QTest::newRow("accented text, capitals typed") << studentRow({{"last_name", "Çelik"}}) << "ÇEL" << true;
    QTest::newRow("a dotted capital I") << studentRow({{"first_name", "İrem"}}) << "i" << true;
    QTest::newRow("the Kelvin sign lower-cases to k") << studentRow({{"first_name", "\u212Aavi"}}) << "kav" << true;
    QTest::newRow("an accented letter is not its plain one") << asha << "ásha" << false;
    QTest::newRow("Devanagari") << studentRow({{"first_name", "आशा"}}) << "आश" << true;
    // A text longer than every field can never be a piece of one.
    QTest::newRow("longer than every value") << asha << "ashaaaaaaaaaaaaaaaaa" << false;
}

// Calls the rule directly, with no page or database, so these rows test the matching alone.
void TestFeesCollectionScreen::searchRule()
{
    QFETCH(Row, row);
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QCOMPARE(matchesFeeSearch(row, text), matches);
}

// Seeds the database in the callback before the shell starts: an LKG student with mobiles,
// guardian and roll 042, two UKG students, one student admitted only in a second year, and one
// fees master with amounts for category ids 1 and 2 assigned to LKG. It then selects page 3 and
// waits for the fees service's categories.
void TestFeesCollectionScreen::openPage()
{
    m_shell = std::make_unique<ShellFixture>([this](DatabaseHelper& db) {
        const qint64 later = seed::addYear(db, QStringLiteral("2025-26"));
        m_asha = addStudent(db, QStringLiteral("Asha"), QStringLiteral("Rao"),
                            {{"mobile", "9876543210"}, {"guardian_mobile", "9123400000"}, {"guardian_name", "Mohan Lal"}});
        seed::admit(db, m_asha, seed::kLkg);
        // The roll is stored as text with a leading zero, which the card and the details dialog
        // must show unchanged.
        db.rawQuery(QStringLiteral("UPDATE student_admissions SET roll_no = '042' WHERE student_id = ?"), {m_asha});
        const qint64 bala = addStudent(db, QStringLiteral("Bala"), QStringLiteral("Kumar"));
        seed::admit(db, bala, seed::kUkg);
        const qint64 ravi = addStudent(db, QStringLiteral("Ravi"), QStringLiteral("De Silva"));
        seed::admit(db, ravi, seed::kUkg);
        // Only in another year.
        const qint64 esha = addStudent(db, QStringLiteral("Esha"), QStringLiteral("Rao"));
        seed::admit(db, esha, seed::kLkg, later);
        const qint64 master = seed::addMaster(db, QStringLiteral("LKG Tuition"), {{1, 500.0}, {2, 700.0}});
        seed::assign(db, master, seed::kLkg);
    });
    // Index 3 of the home screen is this page; the objectName check makes a test fail at once if
    // another page is there.
    m_shell->home().selectPage(3);
    QVERIFY(page());
    QCOMPARE(page()->objectName(), QStringLiteral("FeesCollectionScreen"));
    // The first loads run after the first frame.
    QTRY_VERIFY(!m_shell->services.fees.feesCategories().isEmpty());
}

// Types into the real line edit as a user would: select all and delete first so earlier text does
// not join the new text, then Return to start the search.
void TestFeesCollectionScreen::search(const QString& text)
{
    QLineEdit* editor = page()->searchField()->lineEdit();
    editor->setFocus();
    QTest::keySequence(editor, QKeySequence::SelectAll);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// Returns an empty list while the results view is hidden, so cards left in the model behind the
// idle or failure state are not counted; otherwise reads each card's name through TextsRole.
QStringList TestFeesCollectionScreen::shownNames() const
{
    QStringList names;
    if (page()->resultsView()->isHidden())
        return names;
    for (int i = 0; i < page()->resultsModel()->rowCount(); ++i)
        names << page()->resultsModel()->index(i).data(FeesStudentListModel::TextsRole).value<FeesStudentCardTexts>().name;
    return names;
}

// Works out the collect or details button from the card's visual rect with the delegate's own
// geometry functions, so the click lands where the delegate draws the button.
void TestFeesCollectionScreen::clickCard(int row, bool collect)
{
    QListView* view = page()->resultsView();
    const QRect item = view->visualRect(page()->resultsModel()->index(row));
    const QRect button = collect ? FeesStudentCardDelegate::collectButtonRect(item)
                                 : FeesStudentCardDelegate::detailsButtonRect(item);
    m_shell->click(view->viewport(), button.center());
}

void TestFeesCollectionScreen::searchShowsMatchingStudentsOfTheActiveYear()
{
    openPage();
    QVERIFY(page()->idleState()->isVisible());
    QCOMPARE(page()->idleState()->findChild<QLabel*>(QStringLiteral("idleText"))->text(),
             QStringLiteral("Search for students to collect fees"));
    // Upper case still matches, and the second-year student with the same last name is left out,
    // giving one card.
    search(QStringLiteral("RAO"));
    QCOMPARE(shownNames(), QStringList{QStringLiteral("Asha Rao")});
    // By the button as well; newest student first.
    search(QStringLiteral("a"));
    QCOMPARE(shownNames(), (QStringList{"Ravi De Silva", "Bala Kumar", "Asha Rao"}));
    // Row 2 is the oldest of the three cards, the LKG student, whose card joins roll and class in
    // one line and names the guardian.
    const auto texts = page()->resultsModel()->index(2).data(FeesStudentListModel::TextsRole).value<FeesStudentCardTexts>();
    QCOMPARE(texts.rollClass, QStringLiteral("Roll: 042 | Class: LKG-A"));
    QCOMPARE(texts.guardian, QStringLiteral("Guardian: Mohan Lal"));
    search(QStringLiteral(" silva"));
    QCOMPARE(shownNames(), QStringList{QStringLiteral("Ravi De Silva")});
    // Sets the text without Return and clicks the search button, so this search runs from the
    // button.
    page()->searchField()->setText(QStringLiteral("42"));
    m_shell->click(page()->searchButton());
    QCOMPARE(shownNames(), QStringList{QStringLiteral("Asha Rao")});
}

void TestFeesCollectionScreen::blankSearchRunsNoQuery()
{
    openPage();
    search(QStringLiteral("asha"));
    QCOMPARE(shownNames(), QStringList{QStringLiteral("Asha Rao")});
    // Every search run to the end sets the results anew.
    QSignalSpy searches(page()->resultsModel(), &QAbstractItemModel::modelReset);
    // A query now would fail and empty the list.
    m_shell->data.db().rawQuery(QStringLiteral("ALTER TABLE students RENAME TO students_gone"));
    // Unlike " silva", a text of blanks only runs nothing: no model reset, the earlier card stays
    // and the button is not left loading.
    search(QStringLiteral("  "));
    QCOMPARE(searches.count(), 0);
    QCOMPARE(shownNames(), QStringList{QStringLiteral("Asha Rao")});
    QVERIFY(!page()->searchButton()->isLoading());
    // A real search now reaches the renamed table, fails, resets the model once and leaves no
    // cards shown.
    search(QStringLiteral("asha"));
    QCOMPARE(searches.count(), 1);
    QCOMPARE(shownNames(), QStringList());
}

void TestFeesCollectionScreen::searchMatchingNobodyShowsTheIdleTextsAgain()
{
    openPage();
    search(QStringLiteral("asha"));
    QVERIFY(page()->resultsView()->isVisible());
    // "mohan" matches nobody because guardian names are not searched, and "esha" matches only the
    // second-year student; both bring the idle state back.
    search(QStringLiteral("mohan"));
    QVERIFY(page()->idleState()->isVisible());
    QVERIFY(page()->resultsView()->isHidden());
    search(QStringLiteral("esha"));
    QVERIFY(page()->idleState()->isVisible());
}

void TestFeesCollectionScreen::failedSearchIsNotNoMatch_data()
{
    QTest::addColumn<bool>("locked");  // else the admissions' table is gone
    // Whether a good search has shown cards before the failing one, so the failure must also
    // replace earlier cards.
    QTest::addColumn<bool>("cardsBefore");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another program's lock") << true << false << "database is locked";
    QTest::newRow("another program's lock, after cards") << true << true << "database is locked";
    QTest::newRow("a missing table") << false << false << "no such table: student_admissions";
}

void TestFeesCollectionScreen::failedSearchIsNotNoMatch()
{
    QFETCH(bool, locked);
    QFETCH(bool, cardsBefore);
    QFETCH(QString, reason);
    openPage();
    // Lets the page's queued first loads finish before the lock or rename, so only the search
    // meets the failure.
    QVERIFY(runQueuedWork());
    if (cardsBefore)
        search(QStringLiteral("asha"));
    const WaitClock clock(m_shell->data.db());
    std::optional<HeldLock> lock;
    if (locked)
        lock.emplace(m_shell->paths.databaseFile());
    else
        m_shell->data.db().execute(QStringLiteral("ALTER TABLE student_admissions RENAME TO student_admissions_away"));
    // Declared before the search: QTest fails a test when an expected message is never logged, and
    // a declared message is not printed as an unexpected warning.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Error getting students with admission details: ") + reason));
    search(QStringLiteral("rao"));

    // Told on the red bar and where the cards would be: neither the idle state nor other cards.
    const QString text = QStringLiteral("Error searching students: ") + reason;
    // The failure goes to the message bar as a Failure and to the loadFailure state in the
    // results' place, with the same text.
    QCOMPARE(lastMessage().text, text);
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    auto* failure = page()->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), text);
    QVERIFY(page()->idleState()->isHidden());
    QVERIFY(page()->resultsView()->isHidden());
    QVERIFY(!page()->searchButton()->isLoading());

    // The next search that can read shows its cards.
    lock.reset();
    if (!locked)
        m_shell->data.db().execute(QStringLiteral("ALTER TABLE student_admissions_away RENAME TO student_admissions"));
    search(QStringLiteral("asha"));
    QCOMPARE(shownNames(), QStringList{"Asha Rao"});
    // The widget found before is now hidden while the new cards show.
    QVERIFY(failure->isHidden());
}

void TestFeesCollectionScreen::collectFeesOpensThePaymentDialog()
{
    openPage();
    search(QStringLiteral("asha"));
    clickCard(0, true);
    auto* dialog = openDialog<PaymentDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // The seeded master's two amounts, listed in this order and both ticked when the dialog opens.
    QCOMPARE(categoriesOf(*dialog), (QStringList{"January", "February"}));
    QCOMPARE(dialog->tickedIds().size(), 2);
    // Opened under its 950 x 750 size hint, capped to the window.
    QVERIFY(dialog->width() <= m_shell->window.width());
    QVERIFY(dialog->height() <= m_shell->window.height());
    // A student without fee masters gets an empty table.
    m_shell->dialogs->close(dialog);
    search(QStringLiteral("bala"));
    clickCard(0, true);
    dialog = openDialog<PaymentDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    QVERIFY(dialog->feesDetails().isEmpty());
    // With no dues, the paid amount reads 0.00.
    QCOMPARE(dialog->paidAmountField()->text(), QStringLiteral("0.00"));
}

void TestFeesCollectionScreen::enterOnTheCurrentCardCollects()
{
    openPage();
    search(QStringLiteral("asha"));
    QListView* view = page()->resultsView();
    // Tab focus makes a card current, so Return has a card to act on, and it acts like that card's
    // collect button.
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(view->currentIndex().isValid());
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(openDialog<PaymentDialog>(*m_shell->dialogs));
}

// With more cards than the page shows, the scroll bar takes its room beside the cards: the
// current card's ring is drawn whole, its right side left of the bar.
void TestFeesCollectionScreen::focusRingShowsWholeBesideTheScrollBar()
{
    openPage();
    // Fifteen more LKG students, added after the page opened, make the list taller than its view
    // so the scroll bar shows.
    for (int i = 0; i < 15; ++i)
        seed::admit(m_shell->data.db(), addStudent(m_shell->data.db(), QStringLiteral("Student%1").arg(i), QStringLiteral("Nair")),
                    seed::kLkg);
    search(QStringLiteral("nair"));
    // QTRY because the cards and the scroll bar may only settle after the event loop runs.
    QTRY_COMPARE(page()->resultsModel()->rowCount(), 15);
    QListView* view = page()->resultsView();
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());
    view->setFocus(Qt::TabFocusReason);
    // Checks the first three cards: the current one after Tab focus, then one more after each Down
    // press.
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            QTest::keyClick(view, Qt::Key_Down);
        QApplication::processEvents();
        bool whole = false;
        // The helper reports the ring it found painted on the viewport and sets whole to say
        // whether all of it was drawn.
        const QRect ring = paintedFocusRing(view->viewport(), &whole);
        QVERIFY2(whole, qPrintable(QStringLiteral("row %1: ring at %2,%3 %4x%5 in a viewport %6 wide")
                                       .arg(row)
                                       .arg(ring.x())
                                       .arg(ring.y())
                                       .arg(ring.width())
                                       .arg(ring.height())
                                       .arg(view->viewport()->width())));
        const QRect card = FeesStudentCardDelegate::cardRect(view->visualRect(view->currentIndex()));
        // The ring must equal the delegate's card rect and lie inside the viewport, whose width
        // excludes the scroll bar.
        QCOMPARE(ring, card);
        QVERIFY(view->viewport()->rect().contains(ring));
    }
}

// The dues that could not be read were told on the bar alone, with no dialog to try again in.
void TestFeesCollectionScreen::duesThatFailToLoadAreToldInTheDialog()
{
    openPage();
    search(QStringLiteral("asha"));
    // Renamed after the search so the cards load, but reading the student's dues then fails.
    m_shell->data.db().rawQuery(QStringLiteral("ALTER TABLE fees_collections RENAME TO fees_collections_gone"));
    clickCard(0, true);
    auto* dialog = openDialog<PaymentDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // The dialog still opens, empty, with a failure display whose text matches the red bar's.
    QVERIFY(dialog->feesDetails().isEmpty());
    EmptyState* failure = dialog->duesFailureDisplay();
    QVERIFY(failure);
    QVERIFY2(failure->text().startsWith(QStringLiteral("Error loading fees details: no such table")),
             qPrintable(failure->text()));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(lastMessage().text, failure->text());
}

// A first load that failed was said on the bar for its seconds, then the page read as sound.
void TestFeesCollectionScreen::firstLoadsThatFailStayToldUntilTryAgain_data()
{
    QTest::addColumn<QSize>("window");
    // Two window sizes, the second short, so the line's room is checked where vertical space is
    // tight.
    QTest::newRow("1200 x 800") << QSize(1200, 800);
    QTest::newRow("800 x 600") << QSize(800, 600);
}

void TestFeesCollectionScreen::firstLoadsThatFailStayToldUntilTryAgain()
{
    QFETCH(QSize, window);
    m_shell = std::make_unique<ShellFixture>();
    m_shell->resizeWindow(window.width(), window.height());
    // The lock wait is cut to 100 ms so the first loads fail quickly under the held lock.
    m_shell->data.db().setLockWaitBudget(std::chrono::milliseconds(100));
    // The lock is taken before page 3 is chosen, so the page's first loads are the reads that
    // fail.
    auto lock = std::make_unique<HeldLock>(m_shell->paths.databaseFile());
    QVERIFY(lock->isHeld());
    m_shell->home().selectPage(3);
    auto* line = page()->findChild<StandingFailure*>(QStringLiteral("firstLoadsFailure"));
    QVERIFY(line);
    QTRY_VERIFY(line->isVisibleTo(page()));
    QCOMPARE(line->text(), QStringLiteral("Error loading students: database is locked"));
    // After the bar's messages have passed, the standing line and its button stay on the page.
    QVERIFY(letMessagesPass(*m_shell->messenger));
    QVERIFY(!m_shell->messenger->isShowing());
    QVERIFY(line->isVisibleTo(page()));
    QVERIFY(line->button()->isVisibleTo(page()));
    // The line takes room of its own: the header's buttons, the search, the line and the idle
    // state's words show whole and apart, on the short window too.
    QApplication::processEvents();
    // Maps a widget's rect into the page's coordinates so widgets under different parents can be
    // compared.
    const auto placed = [this](const QWidget* widget) {
        return QRect(widget->mapTo(page(), QPoint()), widget->size());
    };
    QList<const QWidget*> whole;
    for (const QWidget* button : page()->findChild<QWidget*>(QStringLiteral("headerButtons"))->findChildren<CustomButton*>())
        whole << button;
    whole << page()->searchField() << line << line->button()
          << page()->idleState()->findChild<QLabel*>(QStringLiteral("idleText"))
          << page()->idleState()->findChild<QLabel*>(QStringLiteral("idleHint"));
    for (const QWidget* widget : std::as_const(whole)) {
        QVERIFY(widget);
        QVERIFY2(page()->rect().contains(placed(widget)), qPrintable(widget->objectName()));
        // A widget counts as whole only if its visible region is its full rect, so nothing clips
        // or covers it.
        QVERIFY2(widget->visibleRegion().boundingRect() == widget->rect(), qPrintable(widget->objectName()));
    }
    // Only idle-state labels visible on the page are checked, and none may overlap the failure
    // line.
    for (const QLabel* words : page()->idleState()->findChildren<QLabel*>()) {
        if (words->isVisibleTo(page()))
            QVERIFY2(!placed(words).intersects(placed(line)), qPrintable(words->objectName()));
    }

    // With the lock released, "Try again" reloads and the line goes away.
    lock.reset();
    m_shell->click(line->button());
    QTRY_VERIFY(!line->isVisibleTo(page()));
}

void TestFeesCollectionScreen::tryAgainLeavesTheFocusInTheSearch_data()
{
    // A search failed, told where the cards would be; else the first loads, told on the line.
    QTest::addColumn<bool>("aSearch");
    QTest::newRow("the first loads") << false;
    QTest::newRow("a search") << true;
}

// "Try again" pressed from the keys once the other program has let go: the failure gives way and
// the focus is in the search field, where the page opens, not on "Fee Types" before it.
void TestFeesCollectionScreen::tryAgainLeavesTheFocusInTheSearch()
{
    QFETCH(bool, aSearch);
    std::optional<HeldLock> lock;
    std::optional<WaitClock> clock;
    if (aSearch) {
        openPage();
        // Runs the first loads before the lock, so only the search fails.
        QVERIFY(runQueuedWork());
        clock.emplace(m_shell->data.db());
        lock.emplace(m_shell->paths.databaseFile());
        QTest::ignoreMessage(QtWarningMsg, "Error getting students with admission details: database is locked");
        search(QStringLiteral("rao"));
    } else {
        m_shell = std::make_unique<ShellFixture>();
        clock.emplace(m_shell->data.db());
        lock.emplace(m_shell->paths.databaseFile());
        m_shell->home().selectPage(3);
        QVERIFY(page());
        // Runs the page's queued loads under the lock, so the first loads fail and show their
        // line.
        QVERIFY(runQueuedWork(4));
    }
    // Activates the window so Tab and Return reach its widgets through the keyboard driver.
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    CustomButton* tryAgain = nullptr;
    // Looks up every button of this name and keeps the one visible on the page, which is the
    // failure shown in this case.
    for (CustomButton* button : page()->findChildren<CustomButton*>(QStringLiteral("tryAgainButton"))) {
        if (button->isVisibleTo(page()))
            tryAgain = button;
    }
    QVERIFY(tryAgain);
    // Released before the key press, so the retry it starts can read.
    lock.reset();

    QVERIFY(tabTo(tryAgain));
    // Return on the focused button presses it, as a key user would.
    press(Qt::Key_Return);
    QVERIFY(runQueuedWork(4));
    QVERIFY(!tryAgain->isVisibleTo(page()));
    if (aSearch)
        QCOMPARE(shownNames(), QStringList{"Asha Rao"});
    QWidget* focused = QApplication::focusWidget();
    // Names the focused widget, or says nothing has focus, when the check fails.
    QVERIFY2(focused == page()->searchField()->lineEdit(), focused ? qPrintable(focused->objectName()) : "nothing");
}

void TestFeesCollectionScreen::opensWithTheFocusInTheSearch_data()
{
    QTest::addColumn<bool>("fromTheKeys");
    QTest::addColumn<bool>("comingBack");
    QTest::newRow("chosen with the mouse") << false << false;
    QTest::newRow("chosen from the keys") << true << false;
    QTest::newRow("back from another page, from the keys") << true << true;
    QTest::newRow("back from another page, with the mouse") << false << true;
}

// Every collection starts in the search field; the page opened on "Fee Types", four Tabs before it.
void TestFeesCollectionScreen::opensWithTheFocusInTheSearch()
{
    QFETCH(bool, fromTheKeys);
    QFETCH(bool, comingBack);
    m_shell = std::make_unique<ShellFixture>();
    QApplication::setActiveWindow(&m_shell->window);
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->window));
    // Picks a sidebar entry by index, either with Return after Tab focus or with a mouse click, as
    // the row asks.
    const auto choose = [&](int index) {
        QWidget* entry = m_shell->home().sidebar()->findChild<QWidget*>(QStringLiteral("sidebarItem_%1").arg(index));
        QVERIFY(entry);
        if (fromTheKeys) {
            // Enter on the sidebar's entry.
            entry->setFocus(Qt::TabFocusReason);
            QTest::keyClick(entry, Qt::Key_Return);
        } else {
            m_shell->click(entry);
        }
    };
    // Opens the page, checks the focus there, then moves to page 5 so the page under test is
    // opened a second time.
    if (comingBack) {
        choose(3);
        QTRY_VERIFY(page() && page()->searchField()->lineEdit()->hasFocus());
        choose(5);
        QTRY_VERIFY(!page());
    }
    choose(3);
    QVERIFY(page());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page()->searchField()->lineEdit()));
    // And it stays there once the first loads are done.
    QVERIFY(runQueuedWork());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(page()->searchField()->lineEdit()));
    // Typed text lands in the search field, so focus there is real and not only reported.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("as"));
    QCOMPARE(page()->searchField()->text(), QStringLiteral("as"));
}

void TestFeesCollectionScreen::unreadableMasterIsToldBesideTheSoundDues_data()
{
    QTest::addColumn<QStringList>("broken");
    QTest::addColumn<QString>("barText");

    const QString transport = QStringLiteral("Fees master \"LKG Transport\" cannot be read: category amounts: "
                                             "member name \"3;4\" is not a category id");
    // One broken master gives one bar with its text.
    QTest::newRow("one") << QStringList{"LKG Transport"} << transport;
    // One bar names each: two bars in a row would leave the second behind the first's 4 s.
    QTest::newRow("two") << QStringList{"LKG Transport", "LKG Books"}
                         << transport + QStringLiteral("\nFees master \"LKG Books\" cannot be read: category "
                                                       "amounts: member name \"3;4\" is not a category id");
}

void TestFeesCollectionScreen::unreadableMasterIsToldBesideTheSoundDues()
{
    QFETCH(QStringList, broken);
    QFETCH(QString, barText);
    openPage();
    DatabaseHelper& db = m_shell->data.db();
    for (const QString& name : std::as_const(broken)) {
        // Each broken master gets an amount for category id 3 and is assigned to LKG, so the
        // seeded student meets it on collecting.
        const qint64 master = seed::addMaster(db, name, {{3, 300.0}});
        seed::assign(db, master, seed::kLkg);
        // An outside edit left a key that is no category id.
        db.rawQuery(QStringLiteral("UPDATE fees_master SET category_amounts = '{\"3;4\":300.0}' WHERE id = ?"),
                    {master});
        // Two warnings per broken master: one for reading it and one for skipping it while the
        // student's dues are gathered.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error reading fees master \\d+: ")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error getting student fees details: "
                                                                             "fees master \\d+ skipped: ")));
    }
    search(QStringLiteral("asha"));
    // Counts the messages before the click, so exactly one more message must follow.
    const qsizetype before = messagesOf(*m_shell->messenger).size();
    clickCard(0, true);
    // The sound master's dues can still be collected; the others' are named, not lost in silence.
    auto* dialog = openDialog<PaymentDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // Only the sound master's two categories are listed; the broken masters add none.
    QCOMPARE(categoriesOf(*dialog), (QStringList{"January", "February"}));
    QCOMPARE(messagesOf(*m_shell->messenger).size(), before + 1);
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(lastMessage().text, barText);
}

void TestFeesCollectionScreen::collectUnderALongLockWaitsOnceUnderTheBusyCursor()
{
    openPage();
    search(QStringLiteral("asha"));
    QVERIFY(runQueuedWork());
    DatabaseHelper& db = m_shell->data.db();
    // As the program's root has it, with the wait shortened from the program's 5 s.
    showBusyCursorWhileWaiting(db);
    db.setLockWaitBudget(std::chrono::milliseconds(700));
    // Told on the wait's own clock, which its pauses move on at once.
    const WaitClock clock(db);
    // No override cursor may be up before the click, or the check below would prove nothing.
    QVERIFY(!QGuiApplication::overrideCursor());
    std::optional<Qt::CursorShape> cursorAtMessage;
    QObject watch;
    // Records the cursor shape at the moment a message is shown; watch is the context object, so
    // the connection ends when the test returns.
    connect(m_shell->messenger, &Messenger::messageShown, &watch, [&cursorAtMessage] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        cursorAtMessage = cursor ? cursor->shape() : Qt::ArrowCursor;
    });

    HeldLock lock(m_shell->paths.databaseFile());
    QVERIFY(lock.isHeld());
    // Each of its reads fails, the first after the wait, the others at once.
    for (const char* line : {"Error loading fees masters: database is locked",
                             "Error loading fees types: database is locked",
                             "Error loading fees categories: database is locked",
                             "Error getting student fees details: database is locked"})
        QTest::ignoreMessage(QtWarningMsg, line);
    clickCard(0, true);
    // The page's four reads would wait 2800 ms one after the other.
    QCOMPARE(clock.waitedMs(), qint64(700));
    auto* dialog = openDialog<PaymentDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    QVERIFY(dialog->duesFailureDisplay());
    QCOMPARE(dialog->duesFailureDisplay()->text(), QStringLiteral("Error loading fees details: database is locked"));
    QCOMPARE(lastMessage().kind, MessageKind::Failure);
    QCOMPARE(lastMessage().text, QStringLiteral("Error loading fees details: database is locked"));
    // The window was frozen under the busy cursor, and is given back once the click is over.
    QCOMPARE(cursorAtMessage, std::optional(Qt::WaitCursor));
    QTRY_VERIFY(!QGuiApplication::overrideCursor());

    // With the lock released, the failure display's button reloads the dues into the same dialog,
    // and the display goes away.
    lock.release();
    m_shell->click(dialog->duesFailureDisplay()->button());
    QTRY_COMPARE(categoriesOf(*dialog), (QStringList{"January", "February"}));
    QVERIFY(!dialog->duesFailureDisplay());
}

void TestFeesCollectionScreen::viewDetailsShowsTheRowAsGiven()
{
    openPage();
    search(QStringLiteral("asha"));
    clickCard(0, false);
    auto* dialog = openDialog<FeesStudentDetailsDialog>(*m_shell->dialogs);
    QVERIFY(dialog);
    // The details dialog opens at its fixed width.
    QCOMPARE(dialog->width(), FeesStudentDetailsDialog::kWidth);
    // Six labelled lines in this order, with the roll kept as text and the class joined as LKG-A.
    const QList<QPair<QString, QString>> expected{{"Name", "Asha Rao"},
                                                  {"Roll No", "042"},
                                                  {"Class", "LKG-A"},
                                                  {"Guardian", "Mohan Lal"},
                                                  {"Mobile", "9876543210"},
                                                  {"Guardian Mobile", "9123400000"}};
    QCOMPARE(dialog->lines(), expected);
    // Closed, and the test waits until no dialog is current before opening the next one.
    m_shell->click(dialog->closeButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());

    search(QStringLiteral("bala"));
    clickCard(0, false);
    dialog = openDialog<FeesStudentDetailsDialog>(*m_shell->dialogs);
    // A student seeded without mobiles shows N/A in the two mobile lines.
    QCOMPARE(dialog->lines().at(4), (QPair<QString, QString>{"Mobile", "N/A"}));
    QCOMPARE(dialog->lines().at(5), (QPair<QString, QString>{"Guardian Mobile", "N/A"}));
}

void TestFeesCollectionScreen::headerButtonsPushTheirPages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    // Each row pairs a header button's objectName with the objectName of the page it should push.
    QTest::newRow("fee types") << "feeTypesButton" << "FeesTypeScreen";
    QTest::newRow("fee categories") << "feeCategoriesButton" << "FeesCategoryScreen";
    QTest::newRow("fees master") << "feesMasterButton" << "FeesMasterScreen";
    QTest::newRow("collection history") << "collectionHistoryButton" << "FeesCollectionHistoryScreen";
}

void TestFeesCollectionScreen::headerButtonsPushTheirPages()
{
    QFETCH(QString, button);
    QFETCH(QString, page);
    openPage();
    // this-> is needed because the QString named page hides the member function page() here.
    m_shell->click(this->page()->findChild<CustomButton*>(button));
    QTRY_COMPARE(m_shell->topPage()->objectName(), page);
    // The page is pushed onto the navigator one level deep, above the home screen.
    QCOMPARE(m_shell->navigator.depth(), 1);
}

void TestFeesCollectionScreen::pageFitsNarrowWindows()
{
    openPage();
    search(QStringLiteral("a"));
    // At each size the header bar must end inside the page, no button may shrink below its minimum
    // size hint, the list may not scroll sideways, and the first card's collect button must lie
    // inside the viewport.
    for (const QSize size : {QSize(1200, 800), QSize(800, 600)}) {
        m_shell->resizeWindow(size.width(), size.height());
        QWidget* bar = page()->findChild<QWidget*>(QStringLiteral("headerButtons"));
        QVERIFY2(bar->geometry().right() <= page()->width(), qPrintable(QString::number(size.width())));
        for (CustomButton* button : bar->findChildren<CustomButton*>())
            QVERIFY(button->width() >= button->minimumSizeHint().width());
        QListView* view = page()->resultsView();
        QVERIFY(!view->horizontalScrollBar()->isVisible());
        const QRect item = view->visualRect(page()->resultsModel()->index(0));
        QVERIFY(FeesStudentCardDelegate::collectButtonRect(item).right() <= view->viewport()->width());
    }
}

void TestFeesCollectionScreen::yearsThatCannotBeReadFindNoStudents_data()
{
    // The helper adds the rows, including the locked column fetched below.
    YearsUnreadableAtStart::addRows();
}

// The program starts while its academic years cannot be read, so no year is known: the page
// says so, and a search finds no students of every year to collect from as the year's; "Try
// again" once the years read finds the year's.
void TestFeesCollectionScreen::yearsThatCannotBeReadFindNoStudents()
{
    QFETCH(bool, locked);
    // Builds a shell whose academic years cannot be read at start, for the reason the row gives.
    YearsUnreadableAtStart school(locked);
    ShellFixture& shell = school.shell();
    QVERIFY(runQueuedWork());
    shell.home().selectPage(3);
    QVERIFY(runQueuedWork());
    auto* shown = qobject_cast<FeesCollectionScreen*>(shell.home().currentPage());
    QVERIFY(shown);
    // No active year is known, and no fees masters were loaded in its place.
    QVERIFY(!shell.services.academic.activeAcademicYear());
    // Nothing of a year was read in its place.
    QVERIFY(shell.services.fees.feesMasters().isEmpty());

    const QString told = QStringLiteral("Error loading academic years: ") + school.reason();
    auto* line = shown->findChild<StandingFailure*>(QStringLiteral("firstLoadsFailure"));
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->text(), told);
    QVERIFY(line->button()->isVisible());
    // The standing line names the years' failure with its reason, and the same text was told on
    // the bar.
    QVERIFY(school.wasTold(told));

    // Every name of both years holds an "a".
    QLineEdit* editor = shown->searchField()->lineEdit();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("a"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The search shows the years' failure where the cards would be, with a retry button and no
    // cards.
    auto* failure = shown->findChild<EmptyState*>(QStringLiteral("loadFailure"));
    QVERIFY(failure && failure->isVisible());
    QCOMPARE(failure->text(), told);
    QVERIFY(failure->button()->isVisible());
    QCOMPARE(shown->resultsModel()->rowCount(), 0);
    QVERIFY(shown->resultsView()->isHidden());

    if (locked) {
        // A read of the years that fails again is one read: its notices start no other.
        QSignalSpy notices(&shell.services.academic, &AcademicProvider::changed);
        shell.click(failure->button());
        QVERIFY(runQueuedWork());
        QCOMPARE(notices.count(), 2);
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->text(), told);
        QCOMPARE(shown->resultsModel()->rowCount(), 0);
    }

    // Once the years can be read, one retry hides both failures and the search shows two cards,
    // one of them the first seeded student's.
    school.mend();
    shell.click(failure->button());
    QVERIFY(runQueuedWork());
    QVERIFY(failure->isHidden());
    QVERIFY(line->isHidden());
    QStringList names;
    for (int i = 0; i < shown->resultsModel()->rowCount(); ++i)
        names << shown->resultsModel()->index(i).data(FeesStudentListModel::TextsRole).value<FeesStudentCardTexts>().name;
    QCOMPARE(names.size(), 2);
    QVERIFY2(names.first().startsWith(QStringLiteral("Asha")) || names.last().startsWith(QStringLiteral("Asha")),
             qPrintable(names.join(", ")));
    QVERIFY(shown->resultsView()->isVisible());
    // The fees service now holds the one master of the active year.
    QCOMPARE(shell.services.fees.feesMasters().size(), 1);
}

// Creates the QApplication the widget tests need and runs every private slot as a test.
QTEST_MAIN(TestFeesCollectionScreen)
#include "tst_fees_collection_screen.moc"
