/*
 * Tests the payroll list's slip and the salary slip from the PdfService call down to the PDF that
 * reaches the print dialog. Before each test, init builds a new DbFixture with its clock fixed at
 * 20 March 2025 14:05, a FakeDocumentOutput that records each print and writes its file, and a
 * PdfService over both. A test can first call prepareSchool to shape the school profile, and only
 * then storedSchool, which reads that profile for the service to print. The test then checks the
 * recorded prints for layout and docName, and reads the written PDF through printedText, pdfWords
 * and hasTextLine. The layout tests also build PayrollSlip::of directly, so the positions it
 * places can be compared with where the words land in the PDF.
 */
#include "core/services/payroll_slip.h"
#include "core/services/pdf_service.h"
#include "core/services/salary_slip.h"
#include "shared/providers/school_info_provider.h"
#include "support/fixture.h"
#include "support/gui/fake_document_output.h"
#include "support/pdf_reading.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include <memory>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// A payroll row as the slip reads it. The net salary of 20999 differs from 20000 + 1500 - 500 =
// 21000, so a slip that worked it out again would print 21000.00 instead.
Row payrollRow(const QVariantMap& changes = {})
{
    Row row{{"id", 7},
            {"staff_id", 3},
            {"month", 3},
            {"year", 2025},
            {"basic_salary", 20000.0},
            {"allowances", 1500.0},
            {"deductions", 500.0},
            {"net_salary", 20999.0},
            {"payment_date", QVariant()},
            {"status", "pending"},
            {"staff_display_id", "STF003"},
            {"name", "Test Staff"},
            {"position", "Teacher"}};
    // Each change is inserted under its key, so the tests rely on it replacing the default of the
    // same key, such as status or name.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// The words on the label's line of the page to its right, as pdftotext places them.
QString besideLabel(const QList<PdfWord>& words, const QString& label)
{
    // Only the first word whose text equals the label exactly is used. A missing label gives an
    // empty string, which fails any comparison with a non-empty value.
    const auto at = std::find_if(words.cbegin(), words.cend(), [&label](const PdfWord& w) { return w.text == label; });
    if (at == words.cend())
        return {};
    QList<PdfWord> line;
    for (const PdfWord& word : words) {
        // Words count as on the label's line when their tops differ by less than half a point, and
        // only when they start right of the label. Words a value wraps onto the next line are
        // therefore left out.
        if (qAbs(word.box.top() - at->box.top()) < 0.5 && word.box.left() > at->box.right())
            line << word;
    }
    // The words are put back into reading order by their left edges, so "Name:", "Asha", "300"
    // gives "Asha 300".
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    QStringList texts;
    for (const PdfWord& word : line)
        texts << word.text;
    return texts.join(QLatin1Char(' '));
}

}  // namespace

// The two payroll documents as they reach the print dialog: the payroll list's slip and the
// salary slip, painted onto a PDF by the fake printer and read back with pdftotext and pdfinfo.
class TestPayrollDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function and every data row, so each starts with no
    // prints and no school profile.
    void init();

    void payrollSlipContent();
    void payrollSlipStatus_data();
    void payrollSlipStatus();
    void payrollSlipSchool_data();
    void payrollSlipSchool();
    void payrollSlipDocumentName_data();
    void payrollSlipDocumentName();
    void payrollSlipPrintFailure();
    void payrollSlipKeepsEveryWordWhole_data();
    void payrollSlipKeepsEveryWordWhole();
    void payrollSlipGivesNameAndPositionTheFreeWidth_data();
    void payrollSlipGivesNameAndPositionTheFreeWidth();

    void salarySlipMapping_data();
    void salarySlipMapping();
    void salarySlipSchool_data();
    void salarySlipSchool();
    void salarySlipRefusesAMonthOutOfRange();

private:
    // The text of the last print, which must be one page.
    QString printedText();
    void setSchool(const QVariant& address, const QVariant& phone, const QVariant& email);
    // "none" stores no profile, "unreadable" renames its table away; "phone", "email", "both"
    // and "address" store one with those.
    void prepareSchool(const QString& setup);

    // The profile as the program's school store reads it from the database now.
    std::optional<SchoolInfo> storedSchool();

    // The members are destroyed in reverse order, so m_pdf goes before the fixture and the output
    // it was built over.
    std::unique_ptr<DbFixture> m_data;
    std::unique_ptr<FakeDocumentOutput> m_output;
    std::unique_ptr<PdfService> m_pdf;
};

void TestPayrollDocuments::init()
{
    m_data = std::make_unique<DbFixture>();
    // The fixed time is what the "Generated on" line prints and what the direct PayrollSlip::of
    // calls are given.
    m_data->clock().set(QDateTime(QDate(2025, 3, 20), QTime(14, 5)));
    m_output = std::make_unique<FakeDocumentOutput>();
    m_pdf = std::make_unique<PdfService>(m_data->clock(), *m_output);
}

std::optional<SchoolInfo> TestPayrollDocuments::storedSchool()
{
    // The profile is read again on each call, so it reflects whatever prepareSchool just did. For
    // a renamed table, the warning that prepareSchool told QtTest to expect is logged here.
    SchoolInfoProvider profile(m_data->db(), m_data->clock());
    return profile.loadedSchoolInfo();
}

QString TestPayrollDocuments::printedText()
{
    // Both a recorded print and a written file are needed. Returning an empty string makes the
    // caller's hasTextLine checks fail, so the test stops there instead of reading nothing.
    if (m_output->prints().isEmpty() || m_output->lastFile().isEmpty()) {
        qWarning("nothing was printed");
        return {};
    }
    // A second page would mean the content overflowed, and both slips must fit on one page.
    if (pdfPageCount(m_output->lastFile()) != 1) {
        qWarning("the document is not one page");
        return {};
    }
    return pdfText(m_output->lastFile());
}

void TestPayrollDocuments::setSchool(const QVariant& address, const QVariant& phone, const QVariant& email)
{
    // The values bind positionally. QVariant() stores NULL while "" stores a blank, so the rows
    // can test a missing field apart from an empty one.
    m_data->db().rawQuery("INSERT INTO school_info (school_name, address, phone_no, email, created_at, updated_at)"
                          " VALUES ('Green Valley School', ?, ?, ?, '2024-01-01T00:00:00.000',"
                          " '2024-01-01T00:00:00.000')",
                          {address, phone, email});
}

void TestPayrollDocuments::prepareSchool(const QString& setup)
{
    // Renaming the table makes the profile load fail. ignoreMessage must be registered before
    // storedSchool emits the warning, and QtTest fails the test if the expected message never
    // comes.
    if (setup == QLatin1String("unreadable")) {
        m_data->db().execute("ALTER TABLE school_info RENAME TO school_info_away");
        QTest::ignoreMessage(QtWarningMsg, "Error loading school info: no such table: school_info");
    } else if (setup == QLatin1String("phone")) {
        // The address is NULL and the e-mail is blank, so the slip must treat a blank e-mail as
        // having none. "none", or any other word, falls through and stores no row.
        setSchool(QVariant(), "0422 123456", "");
    } else if (setup == QLatin1String("email")) {
        setSchool("", QVariant(), "office@gvs.in");
    } else if (setup == QLatin1String("both")) {
        setSchool(QVariant(), "0422 123456", "office@gvs.in");
    } else if (setup == QLatin1String("address")) {
        // Six address lines joined by newlines; the data row checks that each prints as its own
        // line and that the slip still fits one page.
        setSchool("12 Temple Road\nNear the Clock Tower\nGandhipuram\nCoimbatore\nTamil Nadu\n641012", QVariant(),
                  QVariant());
    }
}

// ---- the payroll slip ----

void TestPayrollDocuments::payrollSlipContent()
{
    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), payrollRow()).isFailure());
    QCOMPARE(m_output->prints().size(), 1);
    // The layout the service handed to the output: 20-point margins on every side of an A4 page.
    QCOMPARE(m_output->prints().first().layout.margins(QPageLayout::Point), QMarginsF(20, 20, 20, 20));
    QCOMPARE(m_output->prints().first().layout.pageSize().id(), QPageSize::A4);
    const QString text = printedText();
    QVERIFY2(hasTextLine(text, "PAYROLL SLIP"), qPrintable(text));
    QVERIFY(hasTextLine(text, "EMPLOYEE INFORMATION"));
    QVERIFY(hasTextLine(text, "Employee Name: Test Staff"));
    QVERIFY(hasTextLine(text, "Position: Teacher"));
    QVERIFY(hasTextLine(text, "Staff ID: STF003"));
    QVERIFY(hasTextLine(text, "Pay Period: March 2025"));
    // The rupee sign prints as itself.
    QVERIFY(hasTextLine(text, "SALARY COMPONENT AMOUNT (\u20B9)"));
    QVERIFY(hasTextLine(text, "Basic Salary 20000.00"));
    QVERIFY(hasTextLine(text, "Allowances 1500.00"));
    // Gross is worked out on the slip as 20000 + 1500 = 21500.00, unlike the net below it.
    QVERIFY(hasTextLine(text, "Gross Salary 21500.00"));
    QVERIFY(hasTextLine(text, "Deductions 500.00"));
    // The stored net salary, not worked out again from the rows above it.
    QVERIFY(hasTextLine(text, "NET SALARY 20999.00"));
    // The date and time come from the fixture's fixed clock, in dd/MM/yyyy HH:mm.
    QVERIFY(hasTextLine(text, "Generated on: 20/03/2025 14:05"));
    QVERIFY(hasTextLine(text, "This is a computer-generated payroll slip."));
    // The footer stands at the foot of the page.
    const QList<PdfWord> words = pdfWords(m_output->lastFile());
    // pdftotext measures boxes from the top of the page, and 841.89 is the A4 height in points. A
    // bottom past 761.89 therefore puts the footer within 80 points of the lower edge.
    const auto footer = std::find_if(words.cbegin(), words.cend(), [](const PdfWord& w) { return w.text == "computer-generated"; });
    QVERIFY(footer != words.cend());
    QVERIFY2(footer->box.bottom() > 841.89 - 80, qPrintable(QString::number(footer->box.bottom())));
}

void TestPayrollDocuments::payrollSlipStatus_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("paymentLine");  // empty: none

    // A pending row with no payment date prints no "Payment Date" line. A paid row's ISO timestamp
    // prints as a date alone.
    QTest::newRow("pending") << QVariantMap{} << "PENDING" << "";
    QTest::newRow("paid") << QVariantMap{{"status", "paid"}, {"payment_date", "2025-03-10T09:15:00.000"}} << "PAID"
                          << "Payment Date: 10/03/2025";
}

void TestPayrollDocuments::payrollSlipStatus()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QString, status);
    QFETCH(QString, paymentLine);

    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), payrollRow(changes)).isFailure());
    const QString text = printedText();
    QVERIFY2(hasTextLine(text, "Payment Status: " + status), qPrintable(text));
    if (paymentLine.isEmpty())
        QVERIFY(!text.contains("Payment Date:"));
    else
        QVERIFY(hasTextLine(text, paymentLine));
    // Built without a school and at the fixed time, the slip's paid flag agrees with the printed
    // status.
    const PayrollSlip slip = PayrollSlip::of(payrollRow(changes), std::nullopt, m_data->clock().now());
    QCOMPARE(slip.paid, status == QLatin1String("PAID"));
}

void TestPayrollDocuments::payrollSlipSchool_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");

    // "|" is the separator between phone and e-mail, so it must not appear unless both do. "My
    // School" is the heading printed when no profile is stored.
    QTest::newRow("no profile stored") << "none" << QStringList{"My School"} << QStringList{"Tel:", "Email:", "|"};
    QTest::newRow("a profile that cannot be read") << "unreadable" << QStringList{"My School"}
                                                   << QStringList{"Tel:", "Email:"};
    QTest::newRow("a phone and no e-mail") << "phone" << QStringList{"Green Valley School", "Tel: 0422 123456"}
                                           << QStringList{"Email:", "|"};
    QTest::newRow("an e-mail and no phone") << "email"
                                            << QStringList{"Green Valley School", "Email: office@gvs.in"}
                                            << QStringList{"Tel:", "|"};
    // With both stored, the phone and the e-mail share one line, separated by " | ".
    QTest::newRow("both") << "both" << QStringList{"Tel: 0422 123456 | Email: office@gvs.in"} << QStringList{};
    // The six address lines must not push the net salary or the footer onto a second page.
    QTest::newRow("an address of six lines")
        << "address"
        << QStringList{"Green Valley School", "12 Temple Road", "Near the Clock Tower", "Gandhipuram", "Coimbatore",
                       "Tamil Nadu", "641012", "NET SALARY 20999.00", "This is a computer-generated payroll slip."}
        << QStringList{};
}

void TestPayrollDocuments::payrollSlipSchool()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);

    prepareSchool(setup);
    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), payrollRow()).isFailure());
    const QString text = printedText();
    for (const QString& line : lines)
        QVERIFY2(hasTextLine(text, line), qPrintable(line + "\n" + text));
    for (const QString& piece : absent)
        QVERIFY2(!text.contains(piece), qPrintable(piece));
}

void TestPayrollDocuments::payrollSlipDocumentName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("documentName");
    // The name is Payroll_<name>_<month>_<year>.pdf, with blanks kept and each separator or dot
    // made "_". For example, "..\\Ravi" becomes "___Ravi" after the joining "_".
    QTest::newRow("blanks kept") << "Test Staff" << "Payroll_Test Staff_March_2025.pdf";
    QTest::newRow("a separator in the name") << "A/B" << "Payroll_A_B_March_2025.pdf";
    QTest::newRow("dots and a backslash") << "..\\Ravi" << "Payroll____Ravi_March_2025.pdf";
}

void TestPayrollDocuments::payrollSlipDocumentName()
{
    QFETCH(QString, name);
    QFETCH(QString, documentName);
    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), payrollRow({{"name", name}})).isFailure());
    QCOMPARE(m_output->prints().first().docName, documentName);
    // Only the document name is cleaned, and the slip prints the name as stored.
    QVERIFY(hasTextLine(printedText(), "Employee Name: " + name));
}

void TestPayrollDocuments::payrollSlipPrintFailure()
{
    // The output's error text comes back unchanged in the delivery's error.
    m_output->failPrints(QStringLiteral("no printer"));
    const DocumentDelivery failed = m_pdf->printPayrollSlip(storedSchool(), payrollRow());
    QVERIFY(failed.isFailure());
    QCOMPARE(failed.error, QStringLiteral("no printer"));
    m_output->failPrints(std::nullopt);
    // With the failure cleared, a cancelled dialog gives the Cancelled outcome rather than a
    // failure.
    m_output->cancelPrints(true);
    QCOMPARE(m_pdf->printPayrollSlip(storedSchool(), payrollRow()).outcome, DocumentDelivery::Outcome::Cancelled);
}

void TestPayrollDocuments::payrollSlipKeepsEveryWordWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("position");

    // The staff of the large school (bench/): names of a first name and a number, and their
    // positions; then the positions that printed broken ("Cler" and "k" below it).
    const QStringList positions{"Teacher", "Senior Teacher", "Clerk", "Accountant", "Librarian", "Driver",
                                "Cook", "Lab Assistant"};
    // The names pair with the positions by index, eight of each, and each row is named after its
    // position.
    const QStringList names{"Asha 300", "Bala 1", "Chitra 2", "Dev 3", "Esha 4", "Farah 5", "Gopal 16", "Hari 297"};
    for (qsizetype i = 0; i < positions.size(); ++i)
        QTest::addRow("%s", qPrintable(positions.at(i))) << names.at(i) << positions.at(i);
    // The last row's position is too wide for the employee box's line, so it must wrap and still
    // keep each word whole.
    QTest::newRow("a long name and position")
        << "Venkata Subramanian Lakshminarayanan"
        << "Senior Laboratory Assistant for Physics and Chemistry Practicals and Examinations";
    QTest::newRow("a position wider than the line")
        << "Venkata Subramanian Lakshminarayanan"
        << "Senior Laboratory Assistant for Physics and Chemistry Practicals, Projects and Board Examinations";
}

void TestPayrollDocuments::payrollSlipKeepsEveryWordWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, position);

    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), payrollRow({{"name", name}, {"position", position}})).isFailure());
    const QString text = printedText();
    const QList<PdfWord> words = pdfWords(m_output->lastFile());
    QStringList printed;
    for (const PdfWord& word : words)
        printed << word.text;
    // Every word of the name and the position stands whole on the page.
    for (const QString& word : (name + QLatin1Char(' ') + position).split(QLatin1Char(' ')))
        QVERIFY2(printed.contains(word), qPrintable(word + "\n" + text));
    // "Name:" is the second word of the "Employee Name:" label, and the whole name must stand
    // beside it on one line.
    QCOMPARE(besideLabel(words, "Name:"), name);
    // Whole beside its label where the two fit the employee box's line; else it wraps at its
    // blanks, its first words beside the label.
    const qreal inner = PayrollSlip::layout().paintRect(QPageLayout::Point).width() - 2 * 15;
    // The width is the bold 12-point label, an 8-point gap, and the regular 12-point value, the
    // same sum payrollSlipGivesNameAndPositionTheFreeWidth checks against the placed page.
    if (lineWidthOf("Position:", documentFont(TextStyle::of(12, true))) + 8 +
            lineWidthOf(position, documentFont(TextStyle::of(12))) <=
        inner) {
        QCOMPARE(besideLabel(words, "Position:"), position);
    } else {
        // What stands beside the label, followed by a blank, must begin the position, so the wrap
        // fell at a blank. The regular expression lets a line break sit between the label and
        // "Senior Laboratory".
        QVERIFY2(position.startsWith(besideLabel(words, "Position:") + ' '), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression("Position:\\s+Senior Laboratory")));
    }
}

void TestPayrollDocuments::payrollSlipGivesNameAndPositionTheFreeWidth_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("breaks");  // "none", "at blanks" or "inside the word"

    // Both once wrapped in half the line with room left beside the label.
    QTest::newRow("a name past half the line")
        << "name" << "Employee Name:" << "Lakshminarayanan Subramanian Balasubramaniam" << "none";
    QTest::newRow("a name of fifty letters")
        << "name" << "Employee Name:" << "Venkatanarasimharajuvaripetasubramanyasharmapandit" << "none";
    QTest::newRow("a position past half the line")
        << "position" << "Position:" << "Senior Laboratory Assistant for Physics and Chemistry" << "none";
    // Wider than what the label leaves: it wraps at its blanks, or, one word, inside it.
    QTest::newRow("a name wider than the line")
        << "name" << "Employee Name:"
        << "Venkata Lakshminarayanan Subramanian Balasubramaniam Raghavendra Srinivasan Iyengar" << "at blanks";
    QTest::newRow("one word wider than the line")
        << "name" << "Employee Name:" << QString(48, QLatin1Char('W')) << "inside the word";
}

void TestPayrollDocuments::payrollSlipGivesNameAndPositionTheFreeWidth()
{
    QFETCH(QString, key);
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, breaks);

    // The employee box's inner width on the page, and what the label leaves of it.
    const qreal inner = PayrollSlip::layout().paintRect(QPageLayout::Point).width() - 2 * 15;
    const qreal labelWidth = lineWidthOf(label, documentFont(TextStyle::of(12, true)));
    const qreal valueWidth = lineWidthOf(value, documentFont(TextStyle::of(12)));
    // Each row's expected breaking must agree with the measured fonts: "none" exactly when label,
    // gap and value fit the inner width.
    QCOMPARE(labelWidth + 8 + valueWidth <= inner, breaks == QLatin1String("none"));

    const Row row = payrollRow({{key, value}});
    // A scale of 1.0 means the page was not shrunk to fit, so the measured widths hold as placed.
    const PlacedPage page = PayrollSlip::of(row, std::nullopt, m_data->clock().now()).page();
    QCOMPARE(page.scale(), 1.0);
    // The value's lines as placed: after its label, right-aligned at the box's inner edge.
    const QList<PlacedPage::Item>& items = page.items();
    const auto at = std::find_if(items.cbegin(), items.cend(), [&label](const PlacedPage::Item& item) {
        return item.kind == PlacedPage::Item::Kind::Text && item.text == label;
    });
    QVERIFY(at != items.cend());
    QStringList placed;
    qreal firstLeft = -1;
    // The value's lines are the text items that follow the label with their right edges at 15 +
    // inner, within 1.5 points. The first item that is not one of them ends the scan.
    for (auto item = at + 1; item != items.cend() && item->kind == PlacedPage::Item::Kind::Text &&
                             qAbs(item->rect.right() - (15 + inner)) < 1.5;
         ++item) {
        // Each line starts at least 8 points past the label's right edge, with 0.01 allowed for
        // rounding.
        QVERIFY2(item->rect.left() >= at->rect.right() + 8 - 0.01, qPrintable(item->text));
        if (placed.isEmpty())
            firstLeft = item->rect.left();
        placed << item->text;
    }
    if (breaks == QLatin1String("none")) {
        QCOMPARE(placed, QStringList{value});
    } else {
        QVERIFY2(placed.size() > 1, qPrintable(placed.join(QLatin1Char('|'))));
        // Lines wrapped at blanks join back with a blank. A word broken inside joins back with
        // nothing.
        QCOMPARE(placed.join(breaks == QLatin1String("at blanks") ? QStringLiteral(" ") : QString()), value);
        // Wrapped, it still takes more than half the line.
        QVERIFY2(firstLeft < 15 + inner / 2, qPrintable(QString::number(firstLeft)));
    }

    // The printed slip reads the same, its value where the layout put it.
    QVERIFY(!m_pdf->printPayrollSlip(storedSchool(), row).isFailure());
    const QString text = printedText();
    QVERIFY2(hasTextLine(text, label + QLatin1Char(' ') + placed.first()), qPrintable(text));
    for (const QString& line : placed.mid(1))
        QVERIFY2(hasTextLine(text, line), qPrintable(line + "\n" + text));
    const QList<PdfWord> words = pdfWords(m_output->lastFile());
    const QString firstWord = placed.first().section(QLatin1Char(' '), 0, 0);
    const auto first = std::find_if(words.cbegin(), words.cend(),
                                    [&firstWord](const PdfWord& word) { return word.text == firstWord; });
    QVERIFY(first != words.cend());
    // The placed page counts from the paint rectangle, so on paper each position sits 20 points
    // further right, at the margin payrollSlipContent checks.
    QVERIFY2(qAbs(first->box.left() - (20 + firstLeft)) < 1.5, qPrintable(QString::number(first->box.left())));
}

// ---- the salary slip ----

void TestPayrollDocuments::salarySlipMapping_data()
{
    QTest::addColumn<QVariantMap>("payroll");
    QTest::addColumn<QVariantMap>("staff");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("documentName");

    // The net 21000 equals 20000 + 1500 - 500. The full row adds overtime 750 and a gross of 22250
    // = 20000 + 1500 + 750.
    const QVariantMap stored{{"basic_salary", 20000.0}, {"allowances", 1500.0}, {"deductions", 500.0},
                             {"net_salary", 21000.0}};
    QVariantMap full = stored;
    full.insert("overtime", 750.0);
    full.insert("gross_salary", 22250.0);

    // The keys first_name and last_name join into the name, and employee_id, department and
    // designation print under their own labels.
    QTest::newRow("the document's own keys")
        << full
        << QVariantMap{{"first_name", "Asha"}, {"last_name", "Rao"}, {"employee_id", "EMP9"},
                       {"department", "Science"}, {"designation", "Senior Teacher"}}
        << QStringList{"Name: Asha Rao Employee ID: EMP9", "Department: Science Designation: Senior Teacher",
                       "Basic Salary: 20000.00", "Allowances: 1500.00", "Overtime: 750.00",
                       "Gross Salary: 22250.00", "Deductions: 500.00", "Net Salary: 21000.00"}
        << "Payslip_Asha Rao_March_2025.pdf";
    // Here staff_id prints as the Employee ID and position as the Designation. A missing overtime
    // reads 0.00, and gross is worked out as 20000 + 1500 + 0 = 21500.00.
    QTest::newRow("the salary-slip page's keys")
        << stored
        << QVariantMap{{"name", "Asha Rao"}, {"staff_id", "STF004"}, {"position", "Teacher"}, {"email", QVariant()}}
        << QStringList{"Name: Asha Rao Employee ID: STF004", "Department: N/A Designation: Teacher",
                       "Overtime: 0.00", "Gross Salary: 21500.00", "Net Salary: 21000.00"}
        << "Payslip_Asha Rao_March_2025.pdf";
    // first_name wins over name, and each missing field prints N/A.
    QTest::newRow("a first name alone") << stored << QVariantMap{{"first_name", "Asha"}, {"name", "Ignored"}}
                                        << QStringList{"Name: Asha Employee ID: N/A",
                                                       "Department: N/A Designation: N/A"}
                                        << "Payslip_Asha_March_2025.pdf";
    // With no name, the document name drops that part entirely instead of printing N/A in it.
    QTest::newRow("nothing of the staff") << stored << QVariantMap{}
                                          << QStringList{"Name: N/A Employee ID: N/A"} << "Payslip_March_2025.pdf";
    // A text amount reads as 0 and the integer 1500 is accepted, so gross is 0 + 1500 + 0 =
    // 1500.00. The NULL net prints 0.00 and is not worked out from the parts.
    QTest::newRow("amounts missing or not numbers")
        << QVariantMap{{"basic_salary", "a lot"}, {"allowances", 1500}, {"net_salary", QVariant()}}
        << QVariantMap{{"name", "Asha Rao"}}
        << QStringList{"Basic Salary: 0.00", "Allowances: 1500.00", "Gross Salary: 1500.00", "Deductions: 0.00",
                       "Net Salary: 0.00"}
        << "Payslip_Asha Rao_March_2025.pdf";
    // Each of ".", "." and "/" becomes "_", so "../Asha" gives "___Asha" after the joining "_".
    QTest::newRow("a name that would leave the folder")
        << stored << QVariantMap{{"name", "../Asha"}} << QStringList{"Name: ../Asha Employee ID: N/A"}
        << "Payslip____Asha_March_2025.pdf";
}

void TestPayrollDocuments::salarySlipMapping()
{
    QFETCH(QVariantMap, payroll);
    QFETCH(QVariantMap, staff);
    QFETCH(QStringList, lines);
    QFETCH(QString, documentName);

    // Month 3 prints as March, with the year passed last.
    QVERIFY(!m_pdf->generatePayslip(storedSchool(), 3, payroll, staff, 2025).isFailure());
    QCOMPARE(m_output->prints().size(), 1);
    // Its own name, so that a print to file starts under it.
    QCOMPARE(m_output->prints().first().docName, documentName);
    // The salary slip's margin is PdfService::kMarginPt, not the payroll slip's 20 points.
    QCOMPARE(m_output->prints().first().layout.margins(QPageLayout::Point).left(), PdfService::kMarginPt);
    const QString text = printedText();
    QVERIFY2(hasTextLine(text, "SALARY SLIP"), qPrintable(text));
    QVERIFY(hasTextLine(text, "For the month of March 2025"));
    QVERIFY(hasTextLine(text, "Employee Details"));
    QVERIFY(hasTextLine(text, "This is a computer-generated document and does not require a signature."));
    for (const QString& line : lines)
        QVERIFY2(hasTextLine(text, line), qPrintable(line + "\n" + text));
}

void TestPayrollDocuments::salarySlipSchool_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("contact");
    // An unreadable profile prints a heading of its own, different from the "My School" printed
    // when none is stored.
    QTest::newRow("the profile cannot be read") << "unreadable" << "KESTROVA SYSTEM" << false;
    QTest::newRow("no profile stored") << "none" << "My School" << false;
    QTest::newRow("an e-mail and no phone") << "email" << "Green Valley School" << true;
}

void TestPayrollDocuments::salarySlipSchool()
{
    QFETCH(QString, setup);
    QFETCH(QString, heading);
    QFETCH(bool, contact);

    prepareSchool(setup);
    QVERIFY(!m_pdf->generatePayslip(storedSchool(), 3, {{"basic_salary", 100.0}}, {{"name", "Asha"}}, 2025).isFailure());
    const QString text = printedText();
    QVERIFY2(hasTextLine(text, heading), qPrintable(text));
    QCOMPARE(hasTextLine(text, "Email: office@gvs.in"), contact);
    // No row stores a phone, so "Tel:" must never appear, even when an e-mail does.
    QVERIFY(!text.contains("Tel:"));
}

void TestPayrollDocuments::salarySlipRefusesAMonthOutOfRange()
{
    // Month 13 is refused before anything reaches the output, and the error names the value given.
    const DocumentDelivery refused = m_pdf->generatePayslip(storedSchool(), 13, {}, {}, 2025);
    QVERIFY(refused.isFailure());
    QCOMPARE(refused.error, QStringLiteral("The month must be 1 to 12, not 13"));
    QVERIFY(m_output->prints().isEmpty());
}

QTEST_MAIN(TestPayrollDocuments)
#include "tst_payroll_documents.moc"
