/*
 * Drives the monthly collection report tab and checks its summary cards, breakdown cards and
 * table. Each test gets a new ShellFixture seeded by seedSchool, with the clock at 20 May 2026
 * 10:00 and the academic years loaded before openTab opens the tab. Choosing a year, month, class,
 * fee type or category changes only the selection and the period text. Loads run on opening, apply
 * and refresh; clear resets filters without loading. breakdown and barSum read a card through the
 * object names of its children.
 */
#include "modules/reports/screens/monthly_fees_collection_report_screen.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/page_states.h"
#include "support/academic_seed.h"
#include "support/fees_seed.h"
#include "support/gui/academic_screen_helpers.h"
#include "support/gui/report_tab_helpers.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;
using namespace tessivo::test::tabs;
namespace fs = tessivo::test::fees_seed;

// The monthly tab in May 2026: Asha (LKG) and Bala (UKG) paid this month, and so did Dev,
// who has no active admission.
class TestMonthlyCollectionReportTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void theMonth();
    void reloadRefillsTheBreakdowns();
    void monthAndYearChoices();
    void classFilterLeavesTheSummaryWhole();
    void categoryNamesAFeeType();
    void clearKeepsThePeriod();
    void monthWithoutPayments();
    void failedLoadShowsNoneOfWhatItHad();

private:
    MonthlyFeesCollectionReportScreen* tab() const
    {
        return qobject_cast<MonthlyFeesCollectionReportScreen*>(reportsPage(*m_shell)->currentTabPage());
    }
    static void seedSchool(DatabaseHelper& db);
    // Used for the apply, refresh and clear buttons.
    void pressButton(const char* name) { press(tab()->findChild<CustomButton*>(QLatin1String(name))); }
    // Each entry of a breakdown card: its name, its total and its bar's share.
    QStringList breakdown(const char* card) const;
    // Adds each share bar's value divided by its maximum, so bars that together cover the month's
    // whole total give 1.
    double barSum(const char* card) const;

    std::unique_ptr<ShellFixture> m_shell;
};

// May 2026 holds four payments adding to 2,550: Asha's 1,000, Bala's 600 and 450, and Dev's 500.
// November 2025 holds Asha's 300 alone.
void TestMonthlyCollectionReportTab::seedSchool(DatabaseHelper& db)
{
    const qint64 asha = fs::addStudent(db, QStringLiteral("Asha"));
    fs::admit(db, asha, fs::kLkg);
    const qint64 bala = fs::addStudent(db, QStringLiteral("Bala"));
    fs::admit(db, bala, fs::kUkg);
    const qint64 dev = fs::addStudent(db, QStringLiteral("Dev"));
    // The false argument leaves Dev without an active admission, so his payment has no class.
    fs::admit(db, dev, fs::kUkg, fs::kDefaultYear, false);
    const qint64 tuition = fs::addMaster(db, QStringLiteral("Tuition"), {{5, 1000.0}});
    const qint64 admission =
        fs::addMaster(db, QStringLiteral("Admission"), {{13, 450.0}}, fs::kDefaultYear, fs::kAdmissionFees);
    fs::addPayment(db, {asha, tuition, "RCP001_CAT5", 1000.0, 0, 0, "2026-05-03T09:00:00.000"});
    fs::addPayment(db, {bala, tuition, "RCP002_CAT5", 600.0, 0, 0, "2026-05-10T10:00:00.000"});
    fs::addPayment(db, {bala, admission, "RCP002_CAT13", 450.0, 0, 0, "2026-05-10T12:00:00.000"});
    fs::addPayment(db, {dev, tuition, "RCP003_CAT5", 500.0, 0, 0, "2026-05-12T11:00:00.000"});
    fs::addPayment(db, {asha, tuition, "RCP000_CAT5", 300.0, 0, 0, "2025-11-05T11:00:00.000"});
}

void TestMonthlyCollectionReportTab::init()
{
    m_shell = std::make_unique<ShellFixture>(&TestMonthlyCollectionReportTab::seedSchool);
    // With today in May 2026 the default period is May 2026, and May is the last month offered for
    // this year.
    m_shell->clock.set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
    m_shell->services.academic.loadAcademicYears();
    QVERIFY(openTab<MonthlyFeesCollectionReportScreen>(*m_shell, 2));
}

// Each entry reads as its name and total joined by a space; a card with no entries yields its
// empty message instead.
QStringList TestMonthlyCollectionReportTab::breakdown(const char* card) const
{
    QStringList entries;
    auto* frame = tab()->findChild<QFrame*>(QLatin1String(card));
    // Entries come in the order findChildren returns them, which the tests take as the card's
    // order.
    for (QWidget* entry : frame->findChildren<QWidget*>(QStringLiteral("breakdownEntry")))
        entries << entry->findChild<QLabel*>(QStringLiteral("entryName"))->text() + QLatin1Char(' ') +
                       entry->findChild<QLabel*>(QStringLiteral("entryTotal"))->text();
    for (QLabel* none : frame->findChildren<QLabel*>(QStringLiteral("breakdownEmpty")))
        entries << none->text();
    return entries;
}

double TestMonthlyCollectionReportTab::barSum(const char* card) const
{
    double sum = 0;
    for (QProgressBar* bar :
         tab()->findChild<QFrame*>(QLatin1String(card))->findChildren<QProgressBar*>(QStringLiteral("entryShare")))
        sum += double(bar->value()) / bar->maximum();
    return sum;
}

void TestMonthlyCollectionReportTab::theMonth()
{
    // Average for the cards below: 2,550 / 4 = 637.5, shown as ₹638.
    QCOMPARE(tab()->periodText(), QStringLiteral("May 2026"));
    QCOMPARE(tab()->findChild<QLabel*>(QStringLiteral("tabSubtitle"))->text(), QStringLiteral("May 2026"));
    // Dev's payment counts in the totals and the fee types, not in the classes or the table.
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "2,550", "4", "\u20B9" "638", "May 2026"}));
    // UKG is Bala's 600 + 450 = 1,050. Dev's 500 goes to no class, while the fee types add up to
    // all 2,550.
    QCOMPARE(breakdown("classWiseCard"), (QStringList{"UKG \u20B9" "1,050", "LKG \u20B9" "1,000"}));
    QCOMPARE(breakdown("feeTypeWiseCard"), (QStringList{"Tuition Fees \u20B9" "2,100", "Admission Fees \u20B9" "450"}));
    // Class bars are shares of the whole 2,550, so without Dev they reach only about 2,050 / 2,550
    // ≈ 0.80.
    QVERIFY(barSum("classWiseCard") < 0.9);
    QCOMPARE(barSum("feeTypeWiseCard"), 1.0);
    QCOMPARE(lineCount(tab()), 3);
    // Newest first: Bala's 12:00 admission payment of 10 May leads. The date shows day and month
    // only, and the class carries its section.
    QCOMPARE(line(tab(), 0), (QStringList{"10/05", "Bala Rao", "UKG-A", "Admission Fees", "Quarterly Exam",
                                          "\u20B9" "450", "RCP002_CAT13"}));
    QCOMPARE(column(tab(), 1), (QStringList{"Bala Rao", "Bala Rao", "Asha Rao"}));
}

void TestMonthlyCollectionReportTab::reloadRefillsTheBreakdowns()
{
    // Asha's second payment puts LKG first: as many classes as before, in a new order.
    DatabaseHelper& db = m_shell->data.db();
    // Ids are looked up by name, since seedSchool keeps them in local variables.
    const qint64 asha = scalar(db, "SELECT id FROM students WHERE first_name = 'Asha'").toLongLong();
    const qint64 tuition = scalar(db, "SELECT id FROM fees_master WHERE name = 'Tuition'").toLongLong();
    fs::addPayment(db, {asha, tuition, "RCP004_CAT5", 250.0, 0, 0, "2026-05-14T09:00:00.000"});
    pressButton("applyFiltersButton");
    // LKG now has 1,000 + 250 = 1,250 and moves ahead of UKG's 1,050.
    QCOMPARE(breakdown("classWiseCard"), (QStringList{"LKG \u20B9" "1,250", "UKG \u20B9" "1,050"}));
    // Tuition grows by the same 250, to 2,350.
    QCOMPARE(breakdown("feeTypeWiseCard"), (QStringList{"Tuition Fees \u20B9" "2,350", "Admission Fees \u20B9" "450"}));
    const QList<QProgressBar*> bars =
        tab()->findChild<QFrame*>(QStringLiteral("classWiseCard"))->findChildren<QProgressBar*>(QStringLiteral("entryShare"));
    // Two bars, not four: the reload replaces the old entries rather than adding to them.
    QCOMPARE(bars.size(), 2);
    QCOMPARE(bars.at(0)->value(), 446);  // 1,250 of 2,800
    QCOMPARE(bars.at(1)->value(), 375);  // 1,050 of 2,800

    // A month of one fee type and one class has fewer entries.
    QVERIFY(choose(tab(), "yearFilter", "2025"));
    QVERIFY(choose(tab(), "monthFilter", "November"));
    pressButton("applyFiltersButton");
    // November 2025 holds only Asha's 300.
    QCOMPARE(breakdown("classWiseCard"), (QStringList{"LKG \u20B9" "300"}));
    QCOMPARE(breakdown("feeTypeWiseCard"), (QStringList{"Tuition Fees \u20B9" "300"}));
}

void TestMonthlyCollectionReportTab::monthAndYearChoices()
{
    // On 20 May 2026 the years run from 2026 back to 2024, and this year's months stop at May.
    QCOMPARE(entryTexts(tab(), "yearFilter"), (QStringList{"2026", "2025", "2024"}));
    QCOMPARE(entryTexts(tab(), "monthFilter"), (QStringList{"January", "February", "March", "April", "May"}));
    QCOMPARE(entryTexts(tab(), "categoryFilter"), (QStringList{"All Categories", "Monthly", "Quarterly", "Yearly"}));

    QSignalSpy loads(tab(), &MonthlyFeesCollectionReportScreen::reportLoaded);
    QVERIFY(choose(tab(), "yearFilter", "2025"));
    QCOMPARE(entryTexts(tab(), "monthFilter").size(), 12);
    QVERIFY(choose(tab(), "monthFilter", "November"));
    QCOMPARE(tab()->periodText(), QStringLiteral("November 2025"));
    QVERIFY(choose(tab(), "yearFilter", "2024"));
    // Switching to another past year keeps November.
    QCOMPARE(tab()->month(), 11);
    // Back in this year, a month after May becomes May.
    QVERIFY(choose(tab(), "yearFilter", "2026"));
    QCOMPARE(tab()->month(), 5);
    // The dropdown shows the corrected month too, not only the tab's value.
    QCOMPARE(tab()->findChild<CustomDropdown*>(QStringLiteral("monthFilter"))->value().toInt(), 5);
    // None of these choices loaded the report.
    QCOMPARE(loads.count(), 0);

    QVERIFY(choose(tab(), "yearFilter", "2025"));
    QVERIFY(choose(tab(), "monthFilter", "November"));
    // Until the next load the period follows the choice; the figures stay those of May 2026.
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "2,550", "4", "\u20B9" "638", "November 2025"}));
    QCOMPARE(lineCount(tab()), 3);
    pressButton("applyFiltersButton");
    QCOMPARE(loads.count(), 1);
    // After apply: one payment of 300 in November 2025.
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "300", "1", "\u20B9" "300", "November 2025"}));
    QCOMPARE(column(tab(), 0), (QStringList{"05/11"}));
}

void TestMonthlyCollectionReportTab::classFilterLeavesTheSummaryWhole()
{
    // Choosing alone does not reload; after apply the class narrows only the table, while the
    // summary and the class-wise card still cover the whole month.
    QVERIFY(choose(tab(), "classFilter", "LKG"));
    QCOMPARE(lineCount(tab()), 3);
    pressButton("applyFiltersButton");
    QCOMPARE(column(tab(), 1), (QStringList{"Asha Rao"}));
    QCOMPARE(summaries(tab(), 3), (QStringList{"\u20B9" "2,550", "4", "\u20B9" "638"}));
    QCOMPARE(breakdown("classWiseCard").size(), 2);
    QVERIFY(choose(tab(), "feeTypeFilter", "Admission Fees"));
    QVERIFY(choose(tab(), "classFilter", "All Classes"));
    // Refresh also applies the current filters, so only the admission payment is left.
    pressButton("refreshButton");
    QCOMPARE(column(tab(), 6), (QStringList{"RCP002_CAT13"}));
}

void TestMonthlyCollectionReportTab::categoryNamesAFeeType()
{
    // No default fee type is named "Monthly": the table empties, the month's totals stay.
    QVERIFY(choose(tab(), "categoryFilter", "Monthly"));
    pressButton("applyFiltersButton");
    QCOMPARE(lineCount(tab()), 0);
    QCOMPARE(summaries(tab(), 3), (QStringList{"\u20B9" "2,550", "4", "\u20B9" "638"}));
    auto* empty = tab()->findChild<EmptyState*>(QStringLiteral("emptyState"));
    QVERIFY(empty->isVisible());
    // The empty text names the period.
    QCOMPARE(empty->text(), QStringLiteral("No collections found for May 2026"));

    // A fee type of that name is listed.
    DatabaseHelper& db = m_shell->data.db();
    // A fee type named "Monthly", with a master and a May payment of 200 under it.
    const qint64 monthly = db.insert(QStringLiteral("fees_types"), {{QStringLiteral("name"), QStringLiteral("Monthly")},
                                                                    {QStringLiteral("created_at"), seed::kStamp},
                                                                    {QStringLiteral("updated_at"), seed::kStamp}});
    const qint64 master = fs::addMaster(db, QStringLiteral("Bus"), {{5, 200.0}}, fs::kDefaultYear, monthly);
    const qint64 asha = scalar(db, "SELECT id FROM students WHERE first_name = 'Asha'").toLongLong();
    fs::addPayment(db, {asha, master, "RCP005_CAT5", 200.0, 0, 0, "2026-05-15T09:00:00.000"});
    pressButton("applyFiltersButton");
    // The category filter matches that fee type by its name, so the line appears.
    QCOMPARE(column(tab(), 3), (QStringList{"Monthly"}));
}

// Clear resets class, fee type and category but keeps the chosen April 2026.
void TestMonthlyCollectionReportTab::clearKeepsThePeriod()
{
    QVERIFY(choose(tab(), "monthFilter", "April"));
    QVERIFY(choose(tab(), "classFilter", "UKG"));
    QVERIFY(choose(tab(), "feeTypeFilter", "Tuition Fees"));
    QVERIFY(choose(tab(), "categoryFilter", "Yearly"));
    pressButton("clearFiltersButton");
    QCOMPARE(tab()->month(), 4);
    QCOMPARE(tab()->year(), 2026);
    QCOMPARE(tab()->classFilter(), std::nullopt);
    QCOMPARE(tab()->feesTypeFilter(), std::nullopt);
    QCOMPARE(tab()->category(), QStringLiteral("all"));
    QCOMPARE(tab()->findChild<CustomDropdown*>(QStringLiteral("categoryFilter"))->shownIndex(), 0);
    // April has no payments, so three lines means clearing did not load; the table still holds
    // May.
    QCOMPARE(lineCount(tab()), 3);
}

// With no payments every card shows zero, including the average, and both breakdown cards stay
// visible with their empty messages.
void TestMonthlyCollectionReportTab::monthWithoutPayments()
{
    QVERIFY(choose(tab(), "monthFilter", "April"));
    pressButton("applyFiltersButton");
    QCOMPARE(summaries(tab(), 4), (QStringList{"\u20B9" "0", "0", "\u20B9" "0", "April 2026"}));
    QVERIFY(tab()->breakdownsShown());
    QCOMPARE(breakdown("classWiseCard"), (QStringList{"No class-wise data available"}));
    QCOMPARE(breakdown("feeTypeWiseCard"), (QStringList{"No fee type data available"}));
    auto* empty = tab()->findChild<EmptyState*>(QStringLiteral("emptyState"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No collections found for April 2026"));
    QCOMPARE(empty->secondLine(), QStringLiteral("Try adjusting the filters or selecting a different period"));
}

void TestMonthlyCollectionReportTab::failedLoadShowsNoneOfWhatItHad()
{
    // With fees_collections gone the load fails, yet reportLoaded still fires once.
    m_shell->data.db().execute(QStringLiteral("DROP TABLE fees_collections"));
    QSignalSpy loads(tab(), &MonthlyFeesCollectionReportScreen::reportLoaded);
    pressButton("refreshButton");
    QCOMPARE(loads.count(), 1);
    const QList<Message> messages = messagesOf(*m_shell->messenger);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().text.startsWith(QStringLiteral("Error loading report: no such table")),
             qPrintable(messages.first().text));
    QCOMPARE(messages.first().kind, MessageKind::Failure);
    // The lines, the month's totals and its breakdowns give way to the failure.
    QCOMPARE(lineCount(tab()), 0);
    QVERIFY(tab()->isLoadFailureShown());
    QVERIFY(!tab()->findChild<QWidget*>(QStringLiteral("summaryRow"))->isVisible());
    QVERIFY(!tab()->breakdownsShown());
}

QTEST_MAIN(TestMonthlyCollectionReportTab)
#include "tst_monthly_collection_report_tab.moc"
