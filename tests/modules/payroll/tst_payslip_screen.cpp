/*
 * Drives the payslip page through the app's navigator and checks what it shows of the map passed
 * on its route. Each test gets a new ShellFixture from init, with the clock set to 4 July 2025,
 * and cleanup destroys it, so no page, print or message carries over between rows. open pushes
 * "/payslip" and hands back the top page, shown reads one named label from it, and the display
 * rows each start from fullPayroll with one key altered. The print tests press either print
 * control and then read the single PDF recorded by the shell's documents object, along with
 * whatever the message bar shows.
 */
#include "modules/payroll/screens/payslip_screen.h"

#include "app/navigator.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/message_bar.h"
#include "support/gui/shell_fixture.h"
#include "support/pdf_reading.h"

#include <QLabel>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

// The salary-slip page: what it shows of the map its route was given.
class TestPayslipScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_shell.reset(); }

    void titles_data();
    void titles();
    void display_data();
    void display();
    void staffMapForThePrint();
    void printGivesOnePage_data();
    void printGivesOnePage();
    void failedPrintOnlyWritesToTheConsole();

private:
    PayslipScreen* open(const QVariant& argument);
    QString shown(const char* name) const
    {
        const auto* label = m_shell->topPage()->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    // Created in init and reset in cleanup; the helpers and tests reach the navigator, clock,
    // documents and messenger through it.
    std::unique_ptr<ShellFixture> m_shell;
};

namespace {

// The numbers agree with each other: 25000 basic plus 1500 allowances gives the 26500 gross the
// rows expect, and less 500 deductions gives the 26000 net. The payment date is an ISO timestamp
// that the page shows as a day.
QVariantMap fullPayroll()
{
    return {{"name", "Asha Rao"},       {"staff_id", "STF004"},    {"position", "Teacher"},
            {"email", "asha@school.in"}, {"basic_salary", 25000.0}, {"allowances", 1500.0},
            {"deductions", 500.0},      {"net_salary", 26000.0},   {"payment_date", "2025-03-31T10:15:00.000"}};
}

}  // namespace

void TestPayslipScreen::init()
{
    m_shell = std::make_unique<ShellFixture>();
    // With this date fixed, a route carrying no month or year titles the page "July 2025", which
    // the second titles row depends on.
    m_shell->clock.set(QDateTime(QDate(2025, 7, 4), QTime(9, 0)));
}

PayslipScreen* TestPayslipScreen::open(const QVariant& argument)
{
    // Returns null when the navigator refuses the route, so a caller's QVERIFY fails instead of
    // dereferencing a bad page.
    if (!m_shell->navigator.pushNamed("/payslip", argument))
        return nullptr;
    // qobject_cast yields null if some other kind of page ended up on top.
    return qobject_cast<PayslipScreen*>(m_shell->topPage());
}

void TestPayslipScreen::titles_data()
{
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("period");

    // The three rows give an explicit month and year, give neither, and give the payroll under
    // "payrollData" rather than "payroll"; the page reads either key.
    QTest::newRow("February 2025") << QVariant(QVariantMap{{"payroll", fullPayroll()}, {"month", 2}, {"year", 2025}})
                                   << "February 2025";
    QTest::newRow("no month or year: the clock's")
        << QVariant(QVariantMap{{"payroll", fullPayroll()}}) << "July 2025";
    QTest::newRow("the payroll under payrollData")
        << QVariant(QVariantMap{{"payrollData", fullPayroll()}, {"month", 12}, {"year", 2024}}) << "December 2024";
}

void TestPayslipScreen::titles()
{
    QFETCH(QVariant, argument);
    QFETCH(QString, period);

    PayslipScreen* page = open(argument);
    QVERIFY(page);
    // The same period string has to appear in the app bar title after "Payslip - ", in the
    // heading, and as the pay period value.
    QCOMPARE(page->appBar()->title(), QStringLiteral("Payslip - ") + period);
    QCOMPARE(shown("monthHeading"), QStringLiteral("For the month of ") + period);
    QCOMPARE(shown("payPeriodValue"), period);
    QCOMPARE(shown("employeeNameValue"), QStringLiteral("Asha Rao"));
    QCOMPARE(page->printAction()->toolTip(), QStringLiteral("Print Payslip"));
}

void TestPayslipScreen::display_data()
{
    QTest::addColumn<QVariantMap>("changes");  // an invalid value removes the key
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    // A default-constructed QVariant is invalid, and display() reads that as "remove this key"
    // rather than "store a null".
    const QVariant gone;
    QTest::newRow("allowances shown") << QVariantMap{} << "allowancesAmount" << "\u20B9" "1,500";
    QTest::newRow("gross is basic plus allowances") << QVariantMap{} << "grossEarningsAmount" << "\u20B9" "26,500";
    QTest::newRow("no allowances row for 0") << QVariantMap{{"allowances", 0.0}} << "allowancesAmount" << "<none>";
    QTest::newRow("gross without allowances") << QVariantMap{{"allowances", 0.0}} << "grossEarningsAmount"
                                              << "\u20B9" "25,000";
    QTest::newRow("deductions shown") << QVariantMap{} << "deductionsAmount" << "\u20B9" "500";
    QTest::newRow("no deductions") << QVariantMap{{"deductions", 0.0}} << "noDeductionsText" << "No deductions";
    QTest::newRow("total deductions of none") << QVariantMap{{"deductions", 0.0}} << "totalDeductionsAmount"
                                              << "\u20B9" "0";
    // Amounts are rounded to whole rupees and grouped Indian style, three digits and then pairs:
    // 123456.4 shows as ₹1,23,456.
    QTest::newRow("net salary to the rupee") << QVariantMap{{"net_salary", 123456.4}} << "netSalaryAmount"
                                             << "\u20B9" "1,23,456";
    // A missing amount and text that is not a number both show ₹0, while numeric text such as
    // "25000" is read as the number.
    QTest::newRow("a missing amount") << QVariantMap{{"net_salary", gone}} << "netSalaryAmount" << "\u20B9" "0";
    QTest::newRow("an amount that is no number") << QVariantMap{{"basic_salary", "lots"}} << "basicSalaryAmount"
                                                 << "\u20B9" "0";
    QTest::newRow("an amount given as text") << QVariantMap{{"basic_salary", "25000"}} << "basicSalaryAmount"
                                             << "\u20B9" "25,000";
    // "2025-03-31T10:15:00.000" shows as day/month/year, 31/03/2025.
    QTest::newRow("the day of payment") << QVariantMap{} << "paymentDateValue" << "31/03/2025";
    // An absent key, a null QString and an empty string all give "Not Paid"; text that does not
    // read as a date is shown unchanged.
    QTest::newRow("no payment date") << QVariantMap{{"payment_date", gone}} << "paymentDateValue" << "Not Paid";
    QTest::newRow("a null payment date") << QVariantMap{{"payment_date", QVariant(QMetaType::fromType<QString>())}}
                                         << "paymentDateValue" << "Not Paid";
    QTest::newRow("an empty payment date") << QVariantMap{{"payment_date", ""}} << "paymentDateValue" << "Not Paid";
    QTest::newRow("a payment date that does not read") << QVariantMap{{"payment_date", "last Friday"}}
                                                       << "paymentDateValue" << "last Friday";
    // Missing identity fields fall back to "Unknown", and a missing e-mail falls back to "N/A".
    QTest::newRow("no name") << QVariantMap{{"name", gone}} << "employeeNameValue" << "Unknown";
    QTest::newRow("no staff code") << QVariantMap{{"staff_id", gone}} << "employeeIdValue" << "Unknown";
    QTest::newRow("no position") << QVariantMap{{"position", gone}} << "positionValue" << "Unknown";
    QTest::newRow("no e-mail") << QVariantMap{{"email", gone}} << "emailValue" << "N/A";
}

void TestPayslipScreen::display()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QString, label);
    QFETCH(QString, text);

    QVariantMap payroll = fullPayroll();
    // A valid value inserts or overwrites its key; an invalid one removes the key from the copy of
    // the full payroll.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isValid())
            payroll.insert(it.key(), it.value());
        else
            payroll.remove(it.key());
    }
    // The month and year are fixed here because these rows check only amounts and fields, not the
    // period.
    QVERIFY(open(QVariantMap{{"payroll", payroll}, {"month", 3}, {"year", 2025}}));
    QCOMPARE(shown(qPrintable(label)), text);
}

void TestPayslipScreen::staffMapForThePrint()
{
    QVariantMap payroll = fullPayroll();
    payroll.remove("email");
    // QVariantMap::keys() comes back sorted, hence the order shown. "email" is still present after
    // it was removed from the payroll, but its value is invalid.
    const QVariantMap staff = PayslipScreen::staffMapOf(payroll);
    QCOMPARE(QStringList(staff.keys()), (QStringList{"email", "name", "position", "staff_id"}));
    QCOMPARE(staff.value("staff_id").toString(), QStringLiteral("STF004"));
    QVERIFY(!staff.value("email").isValid());
}

void TestPayslipScreen::printGivesOnePage_data()
{
    QTest::addColumn<bool>("fromTheBar");
    QTest::addColumn<bool>("toFile");  // "Print to File (PDF)" chosen in the print dialog
    QTest::newRow("Print Payslip") << false << false;
    QTest::newRow("the bar's print button") << true << false;
    QTest::newRow("Print Payslip, to a file") << false << true;
    QTest::newRow("the bar's print button, to a file") << true << true;
}

void TestPayslipScreen::printGivesOnePage()
{
    QFETCH(bool, fromTheBar);
    QFETCH(bool, toFile);
    // Set before the page opens: true makes the print go to a file, as if "Print to File (PDF)"
    // had been picked in the dialog.
    m_shell->documents.printToFiles(toFile);
    PayslipScreen* page = open(QVariantMap{{"payroll", fullPayroll()}, {"month", 2}, {"year", 2025}});
    QVERIFY(page);
    // Covers both print controls: the app bar action clicked through the shell, and the page's own
    // button.
    if (fromTheBar)
        m_shell->click(page->printAction());
    else
        page->printButton()->click();
    // Each press must record exactly one print.
    QCOMPARE(m_shell->documents.prints().size(), 1);
    // Its own name, so that a print to file starts under it.
    QCOMPARE(m_shell->documents.prints().first().docName, QStringLiteral("Payslip_Asha Rao_February_2025.pdf"));
    // The whole slip must fit on one page.
    QCOMPARE(pdfPageCount(m_shell->documents.lastFile()), 1);
    const QString text = pdfText(m_shell->documents.lastFile());
    QVERIFY2(hasTextLine(text, "For the month of February 2025"), qPrintable(text));
    QVERIFY(hasTextLine(text, "Name: Asha Rao Employee ID: STF004"));
    // In the PDF, amounts carry two decimals with no grouping or rupee sign, unlike on screen:
    // 26500.00, not ₹26,500.
    QVERIFY(hasTextLine(text, "Gross Salary: 26500.00"));
    QVERIFY(hasTextLine(text, "Net Salary: 26000.00"));
    // Printing leaves the payslip page on top.
    QCOMPARE(m_shell->topPage(), page);
    // A print to a file says where it went, as a saved receipt does; one on paper says nothing.
    if (toFile) {
        QCOMPARE(m_shell->messenger->currentText(),
                 QStringLiteral("Salary slip saved to Documents/Payslip_Asha Rao_February_2025.pdf"));
        QCOMPARE(m_shell->messenger->currentKind(), MessageKind::Info);
        QCOMPARE(QFileInfo(m_shell->documents.lastFile()).fileName(), QStringLiteral("Payslip_Asha Rao_February_2025.pdf"));
    } else {
        QVERIFY(m_shell->messenger->currentText().isEmpty());
    }
}

void TestPayslipScreen::failedPrintOnlyWritesToTheConsole()
{
    PayslipScreen* page = open(QVariantMap{{"payroll", fullPayroll()}, {"month", 2}, {"year", 2025}});
    QVERIFY(page);
    // Set after the page opens, so only the print fails, with this reason.
    m_shell->documents.failPrints(QStringLiteral("no printer"));
    // The test fails if this warning is not emitted, and the warning is kept out of the log.
    QTest::ignoreMessage(QtWarningMsg, "Error generating payslip: no printer");
    page->printButton()->click();
    // Nothing is shown and nothing is queued, so the failure reaches only the console.
    QVERIFY(m_shell->messenger->currentText().isEmpty());
    QVERIFY(m_shell->messenger->queued().isEmpty());
}

QTEST_MAIN(TestPayslipScreen)
#include "tst_payslip_screen.moc"
