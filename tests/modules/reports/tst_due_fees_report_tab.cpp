/*
 * Drives the due fees report tab through a ShellFixture seeded by seedSchool, checking its lines,
 * summary totals, filter choices, error and empty overlays, and the trip to fee collection and
 * back. init builds a fresh shell and opens the tab for each test, and cleanup destroys it, so no
 * test sees another's database changes. Choosing from a dropdown narrows the lines already loaded.
 * The apply and refresh buttons reload from the database and emit reportLoaded, and several tests
 * count that signal to tell the two apart.
 */
#include "modules/reports/screens/due_fees_report_screen.h"

#include "app/navigator.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"

#include <QPointer>
#include <QStackedWidget>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::tabs;
namespace fs = tessivo::test::fees_seed;

// The due fees tab: Asha (LKG) owes two categories of the tuition master and one of the
// admission master; Bala (UKG) owes the rest of January's tuition.
class TestDueFeesReportTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Dropping the shell after each test discards the database and widgets that init built, so
    // dropped tables or deleted rows never reach the next test.
    void cleanup() { m_shell.reset(); }

    void linesAndTotals();
    void choicesNarrowWithoutALoad();
    void clearAfterApplyKeepsTheLoadedClass();
    void failedLoadShowsTheError();
    void collectFeesAndBack();
    void nothingDue();

private:
    DueFeesReportScreen* tab() const
    {
        // Looks the screen up afresh from the reports page on each call; the cast yields null if
        // the current tab page is not a DueFeesReportScreen.
        return qobject_cast<DueFeesReportScreen*>(reportsPage(*m_shell)->currentTabPage());
    }
    // Static so its address can be handed to ShellFixture as the seeding callback.
    static void seedSchool(DatabaseHelper& db);
    // Finds the button by its object name among the tab's descendants before pressing it.
    void pressButton(const char* name) { press(tab()->findChild<CustomButton*>(QLatin1String(name))); }
    // What stands below the table's titles: the lines, or the overlay over them.
    QWidget* shownBody() const
    {
        ReportTable* table = tab()->table();
        // Whichever overlay the table reports wins; only when there is none is the table itself
        // the body.
        return table->overlay() ? table->overlay() : static_cast<QWidget*>(table);
    }

    std::unique_ptr<ShellFixture> m_shell;
};

void TestDueFeesReportTab::seedSchool(DatabaseHelper& db)
{
    const qint64 asha = fs::addStudent(db, QStringLiteral("Asha"));
    fs::admit(db, asha, fs::kLkg);
    const qint64 bala = fs::addStudent(db, QStringLiteral("Bala"));
    fs::admit(db, bala, fs::kUkg);
    // January and February of the tuition master; the admission master's Quarterly Exam (13).
    const qint64 tuition = fs::addMaster(db, QStringLiteral("Tuition"), {{1, 1000.0}, {2, 999.5}});
    fs::assign(db, tuition, fs::kLkg);
    fs::assign(db, tuition, fs::kUkg);
    const qint64 admission =
        fs::addMaster(db, QStringLiteral("Admission"), {{13, 12.4}}, fs::kDefaultYear, fs::kAdmissionFees);
    fs::assign(db, admission, fs::kLkg);
    // Bala pays 400 of January's 1000 and all 999.5 of February, leaving one January line of 600;
    // Asha pays nothing.
    fs::addPayment(db, {bala, tuition, QStringLiteral("RCP001_CAT1"), 400.0});
    fs::addPayment(db, {bala, tuition, QStringLiteral("RCP001_CAT2"), 999.5});
}

void TestDueFeesReportTab::init()
{
    m_shell = std::make_unique<ShellFixture>(&TestDueFeesReportTab::seedSchool);
    // Academic years are loaded before the tab at index 0 opens; init fails the test if openTab
    // returns false.
    m_shell->services.academic.loadAcademicYears();
    QVERIFY(openTab<DueFeesReportScreen>(*m_shell, 0));
}

void TestDueFeesReportTab::linesAndTotals()
{
    // Lines come in this order: Asha's admission line, her January and February tuition, then
    // Bala's January; the Quarterly Exam's 12.4 shows as 12 rupees.
    QCOMPARE(lineCount(tab()), 4);
    QCOMPARE(line(tab(), 0), (QStringList{"Asha Rao", "LKG-A", "Admission Fees", "Quarterly Exam", "\u20B9" "12",
                                          "\u20B9" "0", "\u20B9" "12"}));
    // 999.5 goes up to the next rupee.
    QCOMPARE(line(tab(), 2), (QStringList{"Asha Rao", "LKG-A", "Tuition Fees", "February", "\u20B9" "1,000",
                                          "\u20B9" "0", "\u20B9" "1,000"}));
    QCOMPARE(line(tab(), 3), (QStringList{"Bala Rao", "UKG-A", "Tuition Fees", "January", "\u20B9" "1,000",
                                          "\u20B9" "400", "\u20B9" "600"}));
    // Lines, not students: 4; 2611.90 due, 652.975 a line.
    QCOMPARE(summaries(tab(), 3), (QStringList{"4", "\u20B9" "2,612", "\u20B9" "653"}));
    QCOMPARE(entryTexts(tab(), "classFilter").first(), QStringLiteral("All Classes"));
    QCOMPARE(entryTexts(tab(), "feeTypeFilter").first(), QStringLiteral("All Fee Types"));
    // The fee type choices list All Fee Types first and then the fee types themselves, with
    // Activity Fees at index 1.
    QCOMPARE(entryTexts(tab(), "feeTypeFilter").at(1), QStringLiteral("Activity Fees"));
    QCOMPARE(shownBody(), static_cast<QWidget*>(tab()->table()));
    QCOMPARE(tab()->table()->reportModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Student Name"));
}

void TestDueFeesReportTab::choicesNarrowWithoutALoad()
{
    // The spy counts loads; the dropdown choices below must leave it at zero.
    QSignalSpy loads(tab(), &DueFeesReportScreen::reportLoaded);
    // A due that appears behind the tab's back stays hidden until a load.
    DatabaseHelper& db = m_shell->data.db();
    // Chitra joins LKG after the tab loaded, so the masters assigned to LKG give her three dues
    // that the loaded lines do not yet hold.
    const qint64 chitra = fs::addStudent(db, QStringLiteral("Chitra"));
    fs::admit(db, chitra, fs::kLkg);

    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QCOMPARE(lineCount(tab()), 3);
    QCOMPARE(column(tab(), 0), (QStringList{"Asha Rao", "Asha Rao", "Asha Rao"}));
    // Asha's three lines: 12.4 + 1000 + 999.5 = 2011.9, shown as 2,012, and 2011.9 / 3 ≈ 670.63,
    // shown as 671.
    QCOMPARE(summaries(tab(), 3), (QStringList{"3", "\u20B9" "2,012", "\u20B9" "671"}));
    QVERIFY(choose(tab(), "feeTypeFilter", "Tuition Fees"));
    // Only tuition: 1000 + 999.5 = 1999.5, shown as 2,000, averaged over two lines to 999.75,
    // shown as 1,000.
    QCOMPARE(summaries(tab(), 3), (QStringList{"2", "\u20B9" "2,000", "\u20B9" "1,000"}));
    QVERIFY(choose(tab(), "classFilter", "All Classes"));
    // With every class but only tuition chosen, Bala's January joins Asha's two tuition lines.
    QCOMPARE(lineCount(tab()), 3);
    QVERIFY(choose(tab(), "classFilter", "Class 5"));
    // A class with no loaded lines empties the table and zeroes every total.
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(summaries(tab(), 3), (QStringList{"0", "\u20B9" "0", "\u20B9" "0"}));
    QCOMPARE(loads.count(), 0);

    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QVERIFY(choose(tab(), "feeTypeFilter", "All Fee Types"));
    QCOMPARE(lineCount(tab()), 3);
    pressButton("refreshButton");
    QCOMPARE(loads.count(), 1);
    // The refresh reloads with LKG chosen, giving Asha's three lines plus Chitra's three.
    QCOMPARE(lineCount(tab()), 6);
    QVERIFY(column(tab(), 0).contains(QStringLiteral("Chitra Rao")));
}

void TestDueFeesReportTab::clearAfterApplyKeepsTheLoadedClass()
{
    // Choosing UKG and then applying makes the load itself ask for UKG, unlike a bare choice.
    QVERIFY(choose(tab(), "classFilter", "UKG"));
    pressButton("applyFiltersButton");
    QCOMPARE(lineCount(tab()), 1);
    pressButton("clearFiltersButton");
    // Clearing resets both the stored filter and the dropdown's shown entry to the first one.
    QCOMPARE(tab()->classFilter(), QString());
    QCOMPARE(tab()->findChild<CustomDropdown*>(QStringLiteral("classFilter"))->shownIndex(), 0);
    // The load asked for UKG only: clearing shows all of that load.
    QCOMPARE(column(tab(), 0), (QStringList{"Bala Rao"}));
    QCOMPARE(summaries(tab(), 3), (QStringList{"1", "\u20B9" "600", "\u20B9" "600"}));
    pressButton("applyFiltersButton");
    // Applying again reloads for every class and brings back all four lines.
    QCOMPARE(lineCount(tab()), 4);
}

void TestDueFeesReportTab::failedLoadShowsTheError()
{
    // Dropping the table makes the next load's query fail.
    m_shell->data.db().execute(QStringLiteral("DROP TABLE fees_assignments"));
    QSignalSpy loads(tab(), &DueFeesReportScreen::reportLoaded);
    pressButton("refreshButton");
    // reportLoaded still fires once after a failed load.
    QCOMPARE(loads.count(), 1);
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error loading report: no such table")),
             qPrintable(messages.first().text));
    QCOMPARE(messages.first().kind, MessageKind::Failure);
    // The lines and totals of the last good load are not shown as the answer: the failure
    // stands in place of them, not the empty texts, also once a choice narrows the lines.
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(shownBody(), static_cast<QWidget*>(tab()->loadFailureState()));
    // The summary row is hidden while the failure overlay stands.
    QVERIFY(!tab()->findChild<QWidget*>(QStringLiteral("summaryRow"))->isVisible());
    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(shownBody(), static_cast<QWidget*>(tab()->loadFailureState()));
    // Apply stays enabled so the load can be tried again.
    QVERIFY(tab()->findChild<CustomButton*>(QStringLiteral("applyFiltersButton"))->isEnabled());
}

void TestDueFeesReportTab::collectFeesAndBack()
{
    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QPointer<DueFeesReportScreen> before = tab();
    QSignalSpy loads(tab(), &DueFeesReportScreen::reportLoaded);
    ReportTable* table = tab()->table();
    // Each line has an action cell, and its tooltip reads Collect Fees.
    const int action = table->reportModel()->actionColumn();
    QCOMPARE(table->reportModel()->data(table->reportModel()->index(0, action), Qt::ToolTipRole).toString(),
             QStringLiteral("Collect Fees"));
    const QRect cell = table->visualRect(table->reportModel()->index(1, action));
    // Clicking the centre of the second line's action cell pushes the fee collection history
    // screen above the reports page.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_shell->navigator.depth(), 1);
    QCOMPARE(m_shell->topPage()->objectName(), QStringLiteral("FeesCollectionHistoryScreen"));

    // After the pop, queued work runs before the checks; the same screen object must be back, with
    // its LKG choice, its three lines and no reload.
    QVERIFY(m_shell->navigator.pop());
    QVERIFY(runQueuedWork());
    QCOMPARE(tab(), before.data());
    QCOMPARE(tab()->classFilter(), QStringLiteral("LKG"));
    QCOMPARE(lineCount(tab()), 3);
    QCOMPARE(loads.count(), 0);
}

void TestDueFeesReportTab::nothingDue()
{
    DatabaseHelper& db = m_shell->data.db();
    // With no fee assignments nothing is due, so the applied load comes back empty.
    db.execute(QStringLiteral("DELETE FROM fees_assignments"));
    pressButton("applyFiltersButton");
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(summaries(tab(), 3), (QStringList{"0", "\u20B9" "0", "\u20B9" "0"}));
    auto* empty = tab()->findChild<EmptyState*>(QStringLiteral("emptyState"));
    QCOMPARE(shownBody(), static_cast<QWidget*>(empty));
    QCOMPARE(empty->text(), QStringLiteral("No due fees found!"));
    QCOMPARE(empty->secondLine(), QStringLiteral("All students have paid their fees"));
    // An empty result is not a failure, so no message is posted.
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());
}

QTEST_MAIN(TestDueFeesReportTab)
#include "tst_due_fees_report_tab.moc"
