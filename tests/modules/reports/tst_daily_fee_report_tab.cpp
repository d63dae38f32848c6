/*
 * Qt Test GUI tests for the daily fee report tab. Each test starts from a fresh ShellFixture
 * seeded by seedSchool, with the tab opened in init and destroyed in cleanup, so no test sees
 * another's database or widget changes. Tests drive the tab through its named child widgets (date
 * field, filters, buttons, table action cells) and read back lines, summary cards and the class
 * strip through helper functions. A spy on reportLoaded separates changes that only alter the form
 * from those that reload. Raw SQL on the fixture's database creates unreadable payment times and
 * failed loads.
 */
#include "modules/reports/screens/daily_fee_report_screen.h"

#include "modules/reports/widgets/report_summary_card.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::tabs;
namespace fs = tessivo::test::fees_seed;

// The daily tab on 15 June 2024 (the fixture's clock): Asha and Bala in LKG (sections A and
// B), Chitra in UKG; Asha paid two categories under one receipt; one payment the day before.
class TestDailyFeeReportTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Destroying the fixture here means each test's database and widgets are thrown away before
    // the next init.
    void cleanup() { m_shell.reset(); }

    void theDay();
    void classStrip();
    void anotherDayWaitsForApply();
    void receiptDetails();
    void unreadableDate_data();
    void unreadableDate();
    void classAndTypeFilters();
    void failedLoadHidesTheLines();

private:
    // qobject_cast yields null unless the reports page's current tab is this screen, and every
    // helper below dereferences it, so they all depend on init having opened the tab.
    DailyFeeReportScreen* tab() const
    {
        return qobject_cast<DailyFeeReportScreen*>(reportsPage(*m_shell)->currentTabPage());
    }
    static void seedSchool(DatabaseHelper& db);
    // Buttons are found by objectName, so the name passed must match the screen's object name
    // exactly.
    void pressButton(const char* name) { press(tab()->findChild<CustomButton*>(QLatin1String(name))); }
    CustomTextField* dateField() const { return tab()->findChild<CustomTextField*>(QStringLiteral("dateField")); }
    QString subtitle() const { return tab()->findChild<QLabel*>(QStringLiteral("tabSubtitle"))->text(); }
    EmptyState* empty() const { return tab()->findChild<EmptyState*>(QStringLiteral("emptyState")); }
    // Clicks the centre of the action-column cell in the given row, which opens the receipt
    // dialog.
    void openReceipt(int row);

    std::unique_ptr<ShellFixture> m_shell;
};

// Static so it can be handed to ShellFixture as a plain function pointer. It adds four payments on
// 15 June totalling 600 + 500 + 1000 + 250 = 2350, and one on the day before.
void TestDailyFeeReportTab::seedSchool(DatabaseHelper& db)
{
    const qint64 asha = fs::addStudent(db, QStringLiteral("Asha"));
    fs::admit(db, asha, fs::kLkg);
    const qint64 bala = fs::addStudent(db, QStringLiteral("Bala"));
    fs::admit(db, bala, fs::kLkg, fs::kDefaultYear, true, 2);
    const qint64 chitra = fs::addStudent(db, QStringLiteral("Chitra"));
    fs::admit(db, chitra, fs::kUkg);
    const qint64 tuition = fs::addMaster(db, QStringLiteral("Tuition"), {{1, 1000.0}, {3, 500.0}});
    const qint64 admission =
        fs::addMaster(db, QStringLiteral("Admission"), {{13, 300.0}}, fs::kDefaultYear, fs::kAdmissionFees);
    // Asha's two categories share receipt RCP012 and fall 30.25 seconds apart, so both lines show
    // 09:05.
    fs::addPayment(db, {asha, tuition, "RCP012_CAT1", 600.0, 0, 0, "2024-06-15T09:05:00.000"});
    fs::addPayment(db, {asha, tuition, "RCP012_CAT3", 500.0, 0, 0, "2024-06-15T09:05:30.250"});
    fs::addPayment(db, {bala, tuition, "RCP013_CAT1", 1000.0, 0, 0, "2024-06-15T14:30:00.000"});
    fs::addPayment(db, {chitra, admission, "RCP014_CAT13", 250.0, 0, 0, "2024-06-15T11:00:00.000"});
    // The only payment on 14 June. It stays out of every 15 June figure and is the single line of
    // the 14 June check later on.
    fs::addPayment(db, {asha, tuition, "RCP010_CAT1", 100.0, 0, 0, "2024-06-14T10:00:00.000"});
}

void TestDailyFeeReportTab::init()
{
    // Academic years are loaded before the tab opens, and openTab's result is verified so a test
    // fails here rather than on a null tab().
    m_shell = std::make_unique<ShellFixture>(&TestDailyFeeReportTab::seedSchool);
    m_shell->services.academic.loadAcademicYears();
    QVERIFY(openTab<DailyFeeReportScreen>(*m_shell, 1));
}

void TestDailyFeeReportTab::theDay()
{
    QCOMPARE(subtitle(), QStringLiteral("Saturday, 15 June 2024"));
    QCOMPARE(dateField()->text(), QStringLiteral("15/06/2024"));
    // Lines run latest first: Bala 14:30, Chitra 11:00, Asha 09:05:30 (CAT3), Asha 09:05:00
    // (CAT1).
    QCOMPARE(lineCount(tab()), 4);
    QCOMPARE(line(tab(), 0), (QStringList{"14:30", "Bala Rao", "LKG-B", "Tuition Fees", "January", "\u20B9" "1,000",
                                          "RCP013_CAT1"}));
    // Two categories under one receipt are two lines, each with its own suffix and name.
    QCOMPARE(line(tab(), 2), (QStringList{"09:05", "Asha Rao", "LKG-A", "Tuition Fees", "March", "\u20B9" "500",
                                          "RCP012_CAT3"}));
    QCOMPARE(line(tab(), 3).at(6), QStringLiteral("RCP012_CAT1"));
    // The admission master's category 13 shows as the month cell "Quarterly Exam".
    QCOMPARE(line(tab(), 1).mid(3, 2), (QStringList{"Admission Fees", "Quarterly Exam"}));
    // 2350 over four payments is 587.5, which goes up.
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "2,350", "4", "\u20B9" "588", "09:05 - 14:30"}));
}

void TestDailyFeeReportTab::classStrip()
{
    // The strip is shown when no class is chosen.
    QVERIFY(tab()->classStripShown());
    const QList<report_cells::ClassTotal>& strip = tab()->classSummary();
    QCOMPARE(strip.size(), 2);
    // Two sections of LKG form one card; Asha's two payments count one student.
    QCOMPARE(strip.at(0).className, QStringLiteral("LKG"));
    QCOMPARE(strip.at(0).studentCount, 2);
    // LKG total: 600 + 500 + 1000 = 2100 rupees, stored as 210000 paise.
    QCOMPARE(strip.at(0).totalPaise, qint64(210000));
    QCOMPARE(strip.at(1).className, QStringLiteral("UKG"));
    // The card order is not assumed, so the LKG card is picked by its className label.
    QList<QFrame*> cards = tab()->findChildren<QFrame*>(QStringLiteral("classSummaryCard"));
    QCOMPARE(cards.size(), 2);
    QFrame* lkg = cards.first()->findChild<QLabel*>(QStringLiteral("className"))->text() == QLatin1String("LKG")
                      ? cards.first()
                      : cards.last();
    QCOMPARE(lkg->findChild<QLabel*>(QStringLiteral("studentCount"))->text(), QStringLiteral("2 Students"));
    QCOMPARE(lkg->findChild<QLabel*>(QStringLiteral("classTotal"))->text(), QStringLiteral("\u20B9" "2,100"));
    QProgressBar* share = lkg->findChild<QProgressBar*>(QStringLiteral("classShare"));
    // 2100 of 2350 is 0.8936, which the bar's value over its maximum gives as 0.894.
    QCOMPARE(double(share->value()) / share->maximum(), 0.894);

    // A class choice hides the strip at once; "Clear" brings it back, without a load.
    QSignalSpy loads(tab(), &DailyFeeReportScreen::reportLoaded);
    QVERIFY(choose(tab(), "classFilter", "UKG"));
    QVERIFY(!tab()->classStripShown());
    QCOMPARE(lineCount(tab()), 4);
    pressButton("clearFiltersButton");
    QVERIFY(tab()->classStripShown());
    QCOMPARE(tab()->date().date(), QDate(2024, 6, 15));
    QCOMPARE(loads.count(), 0);
}

void TestDailyFeeReportTab::anotherDayWaitsForApply()
{
    // The picker spans from 1 January 2000 to the fixture clock's day, and it opens on the shown
    // day.
    QSignalSpy loads(tab(), &DailyFeeReportScreen::reportLoaded);
    // "OK" without a day marked keeps the day.
    QTest::mouseClick(dateField()->lineEdit(), Qt::LeftButton);
    auto* picker = qobject_cast<DatePickerDialog*>(m_shell->dialogs->currentDialog());
    QVERIFY(picker);
    QCOMPARE(picker->firstDate(), QDate(2000, 1, 1));
    QCOMPARE(picker->lastDate(), QDate(2024, 6, 15));
    QCOMPARE(picker->openingDate(), QDate(2024, 6, 15));
    press(picker->okButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // OK without a marked day leaves the full date-time untouched, equal to the clock's now rather
    // than midnight.
    QCOMPARE(tab()->date(), m_shell->clock.now());

    // Enter on the field opens the picker too.
    dateField()->lineEdit()->setFocus();
    QTest::keyClick(dateField()->lineEdit(), Qt::Key_Return);
    QVERIFY(qobject_cast<DatePickerDialog*>(m_shell->dialogs->currentDialog()));
    press(qobject_cast<DatePickerDialog*>(m_shell->dialogs->currentDialog())->cancelButton());
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());

    // Picking a day updates the subtitle, the field and the empty-state text at once. The loaded
    // lines and totals stay until apply.
    pickDate(*m_shell->dialogs, dateField(), QDate(2024, 6, 10));
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    QCOMPARE(tab()->date(), QDateTime(QDate(2024, 6, 10), QTime(0, 0)));
    QCOMPARE(subtitle(), QStringLiteral("Monday, 10 June 2024"));
    QCOMPARE(dateField()->text(), QStringLiteral("10/06/2024"));
    QCOMPARE(empty()->text(), QStringLiteral("No fee collections found for 10/06/2024"));
    // The lines and totals are still those of the day loaded.
    QCOMPARE(lineCount(tab()), 4);
    QCOMPARE(summary(tab(), 1), QStringLiteral("4"));
    QCOMPARE(loads.count(), 0);

    // Apply loads once. 10 June has no payments, so all figures are zero, the hours are N/A, and
    // the strip gives way to the empty state.
    pressButton("applyFiltersButton");
    QCOMPARE(loads.count(), 1);
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "0", "0", "\u20B9" "0", "N/A"}));
    QVERIFY(!tab()->classStripShown());
    QVERIFY(empty()->isVisible());
    QCOMPARE(empty()->secondLine(), QStringLiteral("Try selecting a different date or adjusting filters"));

    // Refresh also loads the picked day. One payment at 10:00 makes the hours range 10:00 - 10:00.
    pickDate(*m_shell->dialogs, dateField(), QDate(2024, 6, 14));
    pressButton("refreshButton");
    QCOMPARE(column(tab(), 6), (QStringList{"RCP010_CAT1"}));
    QCOMPARE(summary(tab(), 3), QStringLiteral("10:00 - 10:00"));
}

void TestDailyFeeReportTab::openReceipt(int row)
{
    ReportTable* table = tab()->table();
    // visualRect maps the model index to viewport coordinates, so the click lands on that row's
    // action cell.
    const QRect cell = table->visualRect(table->reportModel()->index(row, table->reportModel()->actionColumn()));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
}

void TestDailyFeeReportTab::receiptDetails()
{
    // Row 2 is RCP012_CAT3 in the latest-first order checked in theDay.
    openReceipt(2);
    auto* dialog = qobject_cast<DialogPanel*>(m_shell->dialogs->currentDialog());
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Receipt Details"));
    QStringList lines;
    // Every label except the title, in findChildren order, must match the expected lines exactly.
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label != dialog->titleLabel())
            lines << label->text();
    }
    QCOMPARE(lines, (QStringList{"Receipt No: RCP012_CAT3", "Student: Asha Rao", "Class: LKG-A",
                                 "Fee Type: Tuition Fees", "Amount: \u20B9" "500", "Date: 15/06/2024 09:05"}));
    press(dialog->findChild<QPushButton*>(QStringLiteral("closeButton")));
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    // Closing the dialog posts no message, unlike the print button below.
    QVERIFY(messagesOf(*m_shell->messenger).isEmpty());

    openReceipt(0);
    dialog = qobject_cast<DialogPanel*>(m_shell->dialogs->currentDialog());
    // Print closes the dialog and only posts a plain message.
    press(dialog->findChild<CustomButton*>(QStringLiteral("printButton")));
    QTRY_VERIFY(!m_shell->dialogs->currentDialog());
    expectMessage(*m_shell->messenger, QStringLiteral("Print receipt functionality to be implemented"),
                  MessageKind::Plain);
}

void TestDailyFeeReportTab::unreadableDate_data()
{
    QTest::addColumn<QString>("stored");
    // A time part that is not a time at all.
    QTest::newRow("no time at all") << QStringLiteral("2024-06-15Tlate");
    // Stored after the day's last readable payment: left out, the hours would end too early.
    QTest::newRow("hour 24") << QStringLiteral("2024-06-15T24:30:00.000");
}

// A payment whose time does not read counts in the totals, and fails "Collection Hours",
// which names it, until the time reads again.
void TestDailyFeeReportTab::unreadableDate()
{
    QFETCH(QString, stored);
    DatabaseHelper& db = m_shell->data.db();
    const qint64 asha = scalar(db, "SELECT id FROM students WHERE first_name = 'Asha'").toLongLong();
    // A raw insert lets payment_date hold unreadable text. It pays 50, so the day totals 2400
    // across five lines.
    db.execute(QStringLiteral("INSERT INTO fees_collections (student_id, fees_master_id, total_amount, paid_amount,"
                              " discount_amount, fine_amount, balance_amount, payment_date, receipt_no,"
                              " academic_year_id, created_at, updated_at) VALUES (?, 1, 0, 50, 0, 0, 0,"
                              " ?, 'RCP015_CAT1', 1, '2024-06-15', '2024-06-15')"),
               {asha, stored});
    pressButton("applyFiltersButton");
    QCOMPARE(lineCount(tab()), 5);
    const QStringList cells = column(tab(), 6);
    const int unreadable = int(cells.indexOf(QStringLiteral("RCP015_CAT1")));
    QVERIFY(unreadable >= 0);
    // The unreadable time shows as N/A in the time column, while the student still shows.
    QCOMPARE(line(tab(), unreadable).mid(0, 2), (QStringList{"N/A", "Asha Rao"}));
    // 2400 over five payments is 480. Only the hours card fails, and it shows kFailedFigure.
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "2,400", "5", "\u20B9" "480", kFailedFigure}));
    auto* hours = tab()->findChild<ReportSummaryCard*>(QStringLiteral("summaryCard_3"));
    QCOMPARE(hours->failure(), QStringLiteral("Could not be read: the payment time '%1' of receipt RCP015_CAT1 is not"
                                              " a date and time")
                                   .arg(stored));
    auto* failure = hours->findChild<QWidget*>(QStringLiteral("summaryFailure"));
    QVERIFY(failure && failure->isVisible());
    // The card's tooltip repeats the failure text, and the other three cards stay free of
    // failures.
    QCOMPARE(hours->toolTip(), hours->failure());
    for (int i = 0; i < 3; ++i)
        QVERIFY(tab()->findChild<ReportSummaryCard*>(QStringLiteral("summaryCard_%1").arg(i))->failure().isEmpty());

    openReceipt(unreadable);
    auto* dialog = qobject_cast<DialogPanel*>(m_shell->dialogs->currentDialog());
    QVERIFY(dialog);
    QStringList lines;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        lines << label->text();
    // The receipt dialog shows the stored text as it is, not a parsed date.
    QVERIFY(lines.contains(QStringLiteral("Date: ") + stored));
    m_shell->dialogs->close(dialog);

    // Mended, the hours read again, the late payment's among them.
    db.execute(QStringLiteral("UPDATE fees_collections SET payment_date = '2024-06-15T16:58:00.000'"
                              " WHERE receipt_no = 'RCP015_CAT1'"));
    pressButton("refreshButton");
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "2,400", "5", "\u20B9" "480", "09:05 - 16:58"}));
    QVERIFY(hours->failure().isEmpty());
    QVERIFY(!failure->isVisible());
    QVERIFY(hours->toolTip().isEmpty());
}

void TestDailyFeeReportTab::classAndTypeFilters()
{
    // LKG with Tuition Fees leaves three lines, latest first, with Chitra's admission payment
    // filtered out. A chosen class hides the strip.
    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QVERIFY(choose(tab(), "feeTypeFilter", "Tuition Fees"));
    pressButton("applyFiltersButton");
    QCOMPARE(column(tab(), 6), (QStringList{"RCP013_CAT1", "RCP012_CAT3", "RCP012_CAT1"}));
    QVERIFY(!tab()->classStripShown());
    // Back to all classes, the strip returns even though only one admission line remains.
    QVERIFY(choose(tab(), "classFilter", "All Classes"));
    QVERIFY(choose(tab(), "feeTypeFilter", "Admission Fees"));
    pressButton("applyFiltersButton");
    QCOMPARE(column(tab(), 6), (QStringList{"RCP014_CAT13"}));
    QVERIFY(tab()->classStripShown());
}

void TestDailyFeeReportTab::failedLoadHidesTheLines()
{
    // Renaming a table the load depends on makes refresh fail.
    m_shell->data.db().execute(QStringLiteral("ALTER TABLE fees_types RENAME TO fees_types_gone"));
    pressButton("refreshButton");
    // Exactly one Failure message is posted, with the error text after the fixed prefix.
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error loading report: ")), qPrintable(messages.first().text));
    QCOMPARE(messages.first().kind, MessageKind::Failure);
    // Neither the lines, the totals nor the class cards of the day before stand as the answer.
    QCOMPARE(lineCount(tab()), 0);
    QVERIFY(tab()->isLoadFailureShown());
    QVERIFY(!tab()->findChild<QWidget*>(QStringLiteral("summaryRow"))->isVisible());
    QVERIFY(!tab()->classStripShown());
    QVERIFY(!empty()->isVisible());
}

QTEST_MAIN(TestDailyFeeReportTab)
#include "tst_daily_fee_report_tab.moc"
