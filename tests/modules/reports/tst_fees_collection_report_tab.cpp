/*
 * Drives the fee collection report tab through its widgets and checks what it shows. Each test
 * gets a new ShellFixture seeded by seedSchool, with the clock fixed at 15 March 2025 11:00, the
 * academic years loaded and the tab opened through openTab. Tests find filters, date fields and
 * the generate button by object name, work them through the shared tab helpers, then read the
 * table, summary cards, empty state and messenger. The failure cases drop a table first so that
 * the next load fails.
 */
#include "modules/reports/screens/fees_collection_report_screen.h"

#include "modules/reports/widgets/report_table.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::tabs;
namespace fs = tessivo::test::fees_seed;

// The fee collection tab on 15 March 2025, on payments at the edges of March and of the year.
class TestFeesCollectionReportTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Releases the shell after each test, so no tab or dialog of it lasts past the test that made
    // it.
    void cleanup() { m_shell.reset(); }

    void theMonthSoFar();
    void rangeEdges();
    void feeTypeAndClass();
    void datesWaitForGenerate();
    void failedLoadShowsTheError();
    void busyCursorWhileLoading_data();
    void busyCursorWhileLoading();

private:
    // Gives null when the reports page's current tab is not the fee collection screen, since
    // qobject_cast checks the type.
    FeesCollectionReportScreen* tab() const
    {
        return qobject_cast<FeesCollectionReportScreen*>(reportsPage(*m_shell)->currentTabPage());
    }
    static void seedSchool(DatabaseHelper& db);
    // In these tests only this press loads the report after the tab opens, as datesWaitForGenerate
    // checks with its signal spy.
    void generate() { press(tab()->findChild<CustomButton*>(QStringLiteral("generateReportButton"))); }
    CustomTextField* field(const char* name) const { return tab()->findChild<CustomTextField*>(QLatin1String(name)); }

    std::unique_ptr<ShellFixture> m_shell;
};

// The payments sit around the default range of 1 to 31 March 2025. Three fall inside it. One falls
// on 1 April at midnight, and one lies in March but under the later academic year; the tests
// expect neither of these to appear.
void TestFeesCollectionReportTab::seedSchool(DatabaseHelper& db)
{
    const qint64 asha = fs::addStudent(db, QStringLiteral("Asha"));
    fs::admit(db, asha, fs::kLkg);
    const qint64 bala = fs::addStudent(db, QStringLiteral("Bala"), QStringLiteral("Kumar"));
    fs::admit(db, bala, fs::kUkg);
    const qint64 later = fs::addYear(db, QStringLiteral("2025-26"));
    const qint64 tuition = fs::addMaster(db, QStringLiteral("Tuition"), {{3, 5000.0}});
    const qint64 admission =
        fs::addMaster(db, QStringLiteral("Admission"), {{13, 200000.0}}, fs::kDefaultYear, fs::kAdmissionFees);
    // A date stored alone still belongs to its day; the last half second of the month too.
    fs::addPayment(db, {asha, tuition, "RCP001_CAT3", 1000.0, 0, 0, "2025-03-01"});
    fs::addPayment(db, {bala, tuition, "RCP002_CAT3", 2500.0, 0, 0, "2025-03-31T23:59:59.500"});
    fs::addPayment(db, {asha, admission, "RCP003_CAT13", 123456.0, 0, 0, "2025-03-10T10:00:00.000"});
    // Midnight of 1 April is just past the range, so the range must stop before it.
    fs::addPayment(db, {asha, tuition, "RCP004_CAT3", 777.0, 0, 0, "2025-04-01T00:00:00.000"});
    // Dated 12 March, inside the range, but tied to the 2025-26 year; the three-payment summary
    // shows it left out.
    fs::addPayment(db, {bala, tuition, "RCP005_CAT3", 999.0, 0, 0, "2025-03-12T10:00:00.000", later});
}

void TestFeesCollectionReportTab::init()
{
    m_shell = std::make_unique<ShellFixture>(&TestFeesCollectionReportTab::seedSchool);
    // Fixing the clock makes the default range 1 to 31 March and caps every date picker at 15
    // March.
    m_shell->clock.set(QDateTime(QDate(2025, 3, 15), QTime(11, 0)));
    m_shell->services.academic.loadAcademicYears();
    QVERIFY(openTab<FeesCollectionReportScreen>(*m_shell, 3));
}

// Checks the state right after opening, with no generate pressed: the range covers the whole month
// even past today, both filters start on their "All" entry and the summary is already filled.
void TestFeesCollectionReportTab::theMonthSoFar()
{
    auto* bar = tab()->findChild<AppBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->title(), QStringLiteral("Fees Collection Report"));
    QVERIFY(!bar->backButton() || !bar->backButton()->isVisible());
    QCOMPARE(field("startDateField")->text(), QStringLiteral("01/03/2025"));
    QCOMPARE(field("endDateField")->text(), QStringLiteral("31/03/2025"));
    QCOMPARE(entryTexts(tab(), "classFilter").first(), QStringLiteral("All Classes"));
    QCOMPARE(entryTexts(tab(), "feeTypeFilter").first(), QStringLiteral("All Types"));
    // Worked numbers for the cards below: 126,956 / 3 = 42,318.67, shown as ₹42,319; the fourth
    // card shows the range as day and month.
    QVERIFY(tab()->summaryShown());
    // 1000 + 2500 + 123456 over three payments; the average goes to the nearest rupee.
    QCOMPARE(summaries(tab(), 4),
             (QStringList{"\u20B9" "1,26,956", "3", "\u20B9" "42,319", "01 Mar - 31 Mar"}));
}

void TestFeesCollectionReportTab::rangeEdges()
{
    // Newest first: 31 March 23:59:59.5, then 10 March, then 1 March stored as a date alone;
    // RCP004 and RCP005 are absent.
    QCOMPARE(column(tab(), 5), (QStringList{"RCP002_CAT3", "RCP003_CAT13", "RCP001_CAT3"}));
    // The half second before April still shows as 31/03/2025, and the name joins first and last
    // names.
    QCOMPARE(line(tab(), 0), (QStringList{"31/03/2025", "Bala Kumar", "UKG", "Tuition Fees", "\u20B9" "2,500",
                                          "RCP002_CAT3"}));
    QCOMPARE(line(tab(), 2), (QStringList{"01/03/2025", "Asha Rao", "LKG", "Tuition Fees", "\u20B9" "1,000",
                                          "RCP001_CAT3"}));
}

// Filters take effect only on generate, and each pass checks one filter: fee type alone, then
// class alone, then a class with no payments.
void TestFeesCollectionReportTab::feeTypeAndClass()
{
    QVERIFY(choose(tab(), "feeTypeFilter", "Admission Fees"));
    generate();
    QCOMPARE(column(tab(), 5), (QStringList{"RCP003_CAT13"}));
    // With one payment the total and the average are the same amount.
    QCOMPARE(summaries(tab(), 3), (QStringList{"\u20B9" "1,23,456", "1", "\u20B9" "1,23,456"}));
    // Resetting the fee type first keeps the UKG pass from also being limited to Admission Fees,
    // which would match nothing.
    QVERIFY(choose(tab(), "feeTypeFilter", "All Types"));
    QVERIFY(choose(tab(), "classFilter", "UKG"));
    generate();
    QCOMPARE(column(tab(), 5), (QStringList{"RCP002_CAT3"}));
    // No payments: no summary cards, the empty text.
    QVERIFY(choose(tab(), "classFilter", "Class 5"));
    generate();
    QCOMPARE(lineCount(tab()), 0);
    QVERIFY(!tab()->summaryShown());
    auto* empty = tab()->findChild<EmptyState*>(QStringLiteral("emptyState"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No collections found for the selected period"));
}

// Changing dates updates the period card but leaves the table and the load count as they were
// until generate.
void TestFeesCollectionReportTab::datesWaitForGenerate()
{
    QSignalSpy loads(tab(), &FeesCollectionReportScreen::reportLoaded);
    QTest::mouseClick(field("startDateField")->lineEdit(), Qt::LeftButton);
    auto* picker = qobject_cast<DatePickerDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(picker);
    // The start picker runs from 1 January 2000 to today and opens on the current start date.
    QCOMPARE(picker->firstDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2025, 3, 15));
    QCOMPARE(picker->openingDate(), QDate(2025, 3, 1));
    picker->calendar()->setSelectedDate(QDate(2025, 3, 10));
    press(picker->okButton());
    // QTRY_VERIFY polls the event loop, so the dialog may close after the press returns.
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(field("startDateField")->text(), QStringLiteral("10/03/2025"));

    // The end of the month lies after today: the picker opens on today, from the start day on.
    field("endDateField")->lineEdit()->setFocus();
    // Return on the focused end field opens its picker, as a click does on the start field.
    QTest::keyClick(field("endDateField")->lineEdit(), Qt::Key_Return);
    picker = qobject_cast<DatePickerDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(picker);
    // The end picker cannot go before the chosen start day, 10 March.
    QCOMPARE(picker->firstDate(), QDate(2025, 3, 10));
    QCOMPARE(picker->lastDate(), QDate(2025, 3, 15));
    QCOMPARE(picker->openingDate(), QDate(2025, 3, 15));
    // OK without picking a date keeps the opening date, so the end becomes 15 March.
    press(picker->okButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(tab()->endDate(), QDate(2025, 3, 15));
    QCOMPARE(summary(tab(), 3), QStringLiteral("10 Mar - 15 Mar"));
    // Still the three lines of the first load: the new dates alone do not reload.
    QCOMPARE(lineCount(tab()), 3);
    QCOMPARE(loads.count(), 0);

    generate();
    // Within 10 to 15 March only the admission payment of 10 March remains.
    QCOMPARE(column(tab(), 5), (QStringList{"RCP003_CAT13"}));
    QCOMPARE(loads.count(), 1);
}

// With the students table gone, the load posts one Failure message that begins with the store's
// error. The tab clears its lines, shows the failure state, hides the summary and leaves generate
// enabled for another try.
void TestFeesCollectionReportTab::failedLoadShowsTheError()
{
    m_shell->data.db().execute(QStringLiteral("DROP TABLE students"));
    generate();
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error loading report: no such table")),
             qPrintable(messages.first().text));
    QCOMPARE(messages.first().kind, MessageKind::Failure);
    QCOMPARE(lineCount(tab()), 0);
    QVERIFY(tab()->isLoadFailureShown());
    QVERIFY(!tab()->summaryShown());
    QVERIFY(tab()->findChild<CustomButton*>(QStringLiteral("generateReportButton"))->isEnabled());
}

namespace {

// The cursor each time the table shows its spinner, which a load puts up first.
class CursorAtSpinner final : public QObject {
public:
    // Installs itself on the whole application so it sees Show events of every widget; the
    // destructor removes it, so the watch ends with the object's scope.
    explicit CursorAtSpinner(QWidget* table) : m_table(table) { qApp->installEventFilter(this); }
    ~CursorAtSpinner() override { qApp->removeEventFilter(this); }
    QList<bool> busy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // qobject_cast gives null for objects that are not widgets, and those are skipped, as is
        // anything outside the table.
        if (event->type() == QEvent::Show && widget && m_table->isAncestorOf(widget)) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busy.append(cursor && cursor->shape() == Qt::WaitCursor);
        }
        // Returning false lets every event go on to its receiver.
        return false;
    }

private:
    QWidget* m_table;
};

}  // namespace

void TestFeesCollectionReportTab::busyCursorWhileLoading_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("loads") << false;
    QTest::newRow("fails") << true;
}

// Runs once with a working load and once with the students table dropped.
void TestFeesCollectionReportTab::busyCursorWhileLoading()
{
    QFETCH(bool, fails);
    if (fails)
        m_shell->data.db().execute(QStringLiteral("DROP TABLE students"));
    // Made before generate so it sees the first widget the load shows in the table.
    CursorAtSpinner watch(tab()->findChild<ReportTable*>());
    generate();
    QVERIFY(!watch.busy.isEmpty());
    QVERIFY(watch.busy.first());
    // Given back after the load, also after its failure.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // Only the failing row posts a message.
    QCOMPARE(messagesOf(*m_shell->messenger).size(), fails ? 1 : 0);
}

QTEST_MAIN(TestFeesCollectionReportTab)
#include "tst_fees_collection_report_tab.moc"
