/*
 * Checks the fee receipt end to end. Row maps for a student, a payment and optional fee entries go
 * into PdfService::feesReceiptFrom, which gives a FeesReceipt or an error. The service then shares
 * or prints it through a FakeDocumentOutput, which records each share and print and the file it
 * received. init gives every test a fresh database fixture, output and service, so the recorded
 * shares and prints start empty. The written PDF is read back as text, word boxes and fonts and
 * compared line by line, and the layout's own PlacedPage is checked for scale and smallest text
 * size.
 */
#include "core/platform/clock.h"
#include "core/services/pdf_service.h"
#include "shared/providers/school_info_provider.h"
#include "support/fixture.h"
#include "support/gui/fake_document_output.h"
#include "support/pdf_reading.h"

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tessivo;
using namespace tessivo::test;

namespace {

// The default student for shareReceipt and most tests. The receipt is expected to print "Name:
// Asha Rao Roll No: 007" and "Class: LKG-A Guardian: Ravi Rao" from it, with class and section
// joined by a hyphen.
const Row kStudent{{QStringLiteral("first_name"), QStringLiteral("Asha")},
                   {QStringLiteral("last_name"), QStringLiteral("Rao")},
                   {QStringLiteral("roll_no"), QStringLiteral("007")},
                   {QStringLiteral("class_name"), QStringLiteral("LKG")},
                   {QStringLiteral("section_name"), QStringLiteral("A")},
                   {QStringLiteral("guardian_name"), QStringLiteral("Ravi Rao")}};

// Builds the collection row. The payment date is fixed, so every receipt's date line reads
// 05/06/2024, day first. Amounts go in as doubles, and the input tests replace single keys with
// text, NaN or nothing to see them refused.
Row payment(const QString& receiptNo, double paid, double discount = 0, double fine = 0)
{
    return {{QStringLiteral("receipt_no"), receiptNo},
            {QStringLiteral("payment_date"), QStringLiteral("2024-06-05T10:15:00.000")},
            {QStringLiteral("paid_amount"), paid},
            {QStringLiteral("discount_amount"), discount},
            {QStringLiteral("fine_amount"), fine}};
}

// One entry of the fees list. category_names is a list, which the compact table prints joined with
// ", " (four months read "April, May, June, July"); an empty list is allowed.
Row fee(const QString& type, const QStringList& categories, double paid, double discount = 0, double fine = 0)
{
    return {{QStringLiteral("fees_type_name"), type},
            {QStringLiteral("category_names"), categories},
            {QStringLiteral("paid_amount"), paid},
            {QStringLiteral("discount_amount"), discount},
            {QStringLiteral("fine_amount"), fine}};
}

// The fee type and category cells of each entry of a compact table as the page shows them:
// the words in the band of the entry's row (from its paid amount, unique per entry, down to
// the next row's) between the column's title and the next, top to bottom.
QList<QStringList> entryCells(const QList<PdfWord>& words, const QStringList& amounts)
{
    // Every word whose text equals the given one exactly, in the order pdfWords returns them.
    const auto find = [&words](const QString& text) {
        QList<PdfWord> found;
        for (const PdfWord& word : words) {
            if (word.text == text)
                found << word;
        }
        return found;
    };
    // Each table's header: where its fee type and category columns begin.
    QList<QPair<qreal, qreal>> tables;
    // Each "Categories" word is taken as a table header. Its "Fees" is a word on the same line
    // (tops within 0.5) that ends left of it, and the rightmost such word wins, so with two tables
    // side by side the left table's "Fees" is not picked for the right one. If none is found, the
    // type column's edge stays -1 and the band admits words from the page's left edge.
    for (const PdfWord& categories : find(QStringLiteral("Categories"))) {
        qreal type = -1;
        for (const PdfWord& fees : find(QStringLiteral("Fees"))) {
            if (qAbs(fees.box.top() - categories.box.top()) < 0.5 && fees.box.right() < categories.box.left())
                type = std::max(type, fees.box.left());
        }
        tables.append({type, categories.box.left()});
    }
    const QList<PdfWord> totals = find(QStringLiteral("Total"));
    // Rows of the last entry in a column end at the first "Total" word, the total line under the
    // tables, or at no practical bound when that word is absent.
    const qreal end = totals.isEmpty() ? 1e9 : totals.first().box.top();
    QList<PdfWord> paid;
    for (const QString& amount : amounts) {
        const QList<PdfWord> found = find(amount);
        // Each paid amount must occur exactly once on the page to anchor its row. A missing or
        // repeated amount gives an empty result, which the caller's size comparison then rejects,
        // so the test data keeps every amount distinct.
        if (found.size() != 1)
            return {};
        paid << found.first();
    }
    QList<QStringList> cells;
    for (qsizetype i = 0; i < paid.size(); ++i) {
        const PdfWord& amount = paid.at(i);
        QPair<qreal, qreal> table{-1, -1};
        // The entry belongs to the header whose Categories column starts furthest right while
        // still left of its amount. For example, an amount at x 400 with headers at 60 and 330
        // takes the one at 330.
        for (const auto& candidate : tables) {
            if (candidate.second < amount.box.left() && candidate.second > table.second)
                table = candidate;
        }
        // The row runs down to the next entry's amount when that amount is in the same column
        // (left edges within 20). Otherwise it is the last of its column and runs to the Total
        // line; in two tables, the left table's last entry is followed by the right table's first
        // and so gets the longer band.
        const bool nextBeside = i + 1 < paid.size() && qAbs(paid.at(i + 1).box.left() - amount.box.left()) < 20;
        const qreal bottom = nextBeside ? paid.at(i + 1).box.top() : end;
        QList<PdfWord> band;
        for (const PdfWord& word : words) {
            // A band word starts at or below the amount's top and above the next row's, between
            // the fee type column's left edge and the amount, so the Paid, Discount and Fine
            // values stay out. The 0.5 margins absorb rounding in the box coordinates.
            if (word.box.top() > amount.box.top() - 0.5 && word.box.top() < bottom - 0.5 &&
                word.box.left() > table.first - 0.5 && word.box.left() < amount.box.left() - 0.5)
                band << word;
        }
        // Reading order: words whose tops differ by no more than 0.5 count as one line and go left
        // to right, otherwise the higher one comes first, so wrapped lines rejoin in order.
        std::sort(band.begin(), band.end(), [](const PdfWord& a, const PdfWord& b) {
            return qAbs(a.box.top() - b.box.top()) > 0.5 ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
        });
        QStringList type;
        QStringList category;
        // Words left of the Categories column's start make the fee type, the rest the categories.
        // Joining with single spaces turns a type wrapped over two lines, such as "Quarterly
        // Examination" then "Fees", back into "Quarterly Examination Fees".
        for (const PdfWord& word : band)
            (word.box.left() < table.second - 0.5 ? type : category) << word.text;
        cells << QStringList{type.join(QLatin1Char(' ')), category.join(QLatin1Char(' '))};
    }
    return cells;
}

// The smallest size text prints at on the page, in points. Poppler boxes a word as high as its
// size times the font's ascent and descent: a line set at 9 pt gives the measure.
qreal smallestTextPt(const QString& path)
{
    // The temporary directory and the reference PDF in it are removed when the function returns.
    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
    {
        // At 72 dots per inch one pixel is one point, so setPixelSize(9) sets a 9 pt font. The
        // writer and painter live in their own block so the PDF is finished before pdfWords reads
        // it.
        QPdfWriter writer(reference);
        writer.setResolution(72);
        QPainter painter(&writer);
        // The reference uses Liberation Sans, which the rupee test expects the receipt to embed.
        // Regular and bold are both drawn, and the smaller box height becomes the measure.
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans")});
        font.setPixelSize(9);
        painter.setFont(font);
        painter.drawText(QPointF(100, 100), QStringLiteral("Regular"));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QPointF(100, 200), QStringLiteral("Bold"));
    }
    // Zero marks "no word seen yet" for both minima, so the first word's height seeds each.
    qreal measure = 0;
    for (const PdfWord& word : pdfWords(reference))
        measure = measure == 0 ? word.box.height() : std::min(measure, word.box.height());
    qreal smallest = 0;
    for (const PdfWord& word : pdfWords(path))
        smallest = smallest == 0 ? word.box.height() : std::min(smallest, word.box.height());
    // The page's smallest box height over the reference's, times 9. For example, a reference box
    // 10.5 high and a smallest receipt box 11.2 high give 9 × 11.2 / 10.5 = 9.6 pt. A reference
    // with no words gives 0, which fails any 9 pt check.
    return measure > 0 ? 9 * smallest / measure : 0;
}

}  // namespace

// The fee receipt as the user receives it: laid out from the callers' maps, shared as a
// one-page PDF (or printed when sharing fails), read back with pdftotext and pdffonts.
class TestPdfService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so no share, print or school row carries over from one test
    // to the next.
    void init();
    void singlePaymentOfFifteenHundred();
    void singlePaymentWithDiscountAndFine();
    void severalPaymentsListEachFeeAndTheirTotal();
    // The data rows pair fee lists with the payment's own paid amount and the total expected on
    // the page.
    void totalIsTheMoneyPaid_data();
    void totalIsTheMoneyPaid();
    void twelveFeesStayOnOnePage();
    // The data rows give entry counts and whether each count should switch to the compact table.
    void manyFeesStayReadableOnOnePage_data();
    void manyFeesStayReadableOnOnePage();
    // Each data row is a list of fee entries with long types or categories, and every entry has
    // its own paid amount.
    void longNamesWrapInsideTheirCells_data();
    void longNamesWrapInsideTheirCells();
    // The data rows describe the school profile state and the name and contact line it should
    // print.
    void schoolHeader_data();
    void schoolHeader();
    void rupeeSignPrintsWithBothFontsEmbedded();
    void missingRollNumberAndGuardianRead_NA();
    void aFailedShareIsPrintedWithTheSameText();
    void deliveries_data();
    void deliveries();
    void printedReceipts_data();
    void printedReceipts();
    void inputsThatCannotBeLaidOutFailBeforeAnyOutput_data();
    void inputsThatCannotBeLaidOutFailBeforeAnyOutput();
    void fileNameFromDataIsSafe();

private:
    // The receipt made from these inputs, shared; its text (empty when it failed).
    QString shareReceipt(const std::optional<QStringList>& categoryNames, const Row& collection,
                         const std::optional<QString>& feesTypeName, const std::optional<Rows>& fees = std::nullopt,
                         const Row& student = kStudent);
    // Inserts one school_info row with fixed timestamps. Address, phone and email are variants, so
    // a null QVariant stores NULL and an empty QString stores empty text; schoolHeader uses both.
    void setSchool(const QString& name, const QVariant& address, const QVariant& phone, const QVariant& email);

    // The profile as the program's school store reads it from the database now.
    std::optional<SchoolInfo> storedSchool();

    // Members are destroyed in reverse order, so m_pdf goes before m_output, which the service was
    // given by reference.
    std::unique_ptr<DbFixture> m_data;
    std::unique_ptr<FakeDocumentOutput> m_output;
    std::unique_ptr<PdfService> m_pdf;
};

void TestPdfService::init()
{
    m_data = std::make_unique<DbFixture>();
    m_output = std::make_unique<FakeDocumentOutput>();
    // The service is built from the fixture's clock and the fake output, so every share and print
    // it makes shows up in m_output.
    m_pdf = std::make_unique<PdfService>(m_data->clock(), *m_output);
}

std::optional<SchoolInfo> TestPdfService::storedSchool()
{
    // A new provider per call reads the table as it is now, so a school inserted by setSchool or a
    // table dropped after init shows on the next receipt. The optional result is passed straight
    // to the service.
    SchoolInfoProvider profile(m_data->db(), m_data->clock());
    return profile.loadedSchoolInfo();
}

QString TestPdfService::shareReceipt(const std::optional<QStringList>& categoryNames, const Row& collection,
                                     const std::optional<QString>& feesTypeName, const std::optional<Rows>& fees,
                                     const Row& student)
{
    // Building the receipt is separate from delivering it: bad inputs fail here, before any file
    // is written.
    const Result<FeesReceipt> receipt = PdfService::feesReceiptFrom(categoryNames, collection, feesTypeName, fees, student);
    if (!receipt) {
        qWarning("%s", qPrintable(receipt.error()));
        return {};
    }
    const DocumentDelivery delivery = m_pdf->generateFeesReceipt(storedSchool(), receipt.value());
    if (!delivery.delivered()) {
        qWarning("%s", qPrintable(delivery.error));
        return {};
    }
    // lastFile is the file the fake output last received. A receipt that runs past one page is
    // refused here even if the share succeeded.
    if (pdfPageCount(m_output->lastFile()) != 1) {
        qWarning("the receipt is not one page");
        return {};
    }
    return pdfText(m_output->lastFile());
}

void TestPdfService::setSchool(const QString& name, const QVariant& address, const QVariant& phone,
                               const QVariant& email)
{
    // The placeholders bind in order to name, address, phone and email.
    m_data->db().rawQuery(QStringLiteral("INSERT INTO school_info (school_name, address, phone_no, email, created_at,"
                                         " updated_at) VALUES (?, ?, ?, ?, '2024-01-01T00:00:00.000',"
                                         " '2024-01-01T00:00:00.000')"),
                          {name, address, phone, email});
}

void TestPdfService::singlePaymentOfFifteenHundred()
{
    // No categories, no fee type and no fees list: the single-payment layout, where the fee type
    // reads N/A and the file name comes from the receipt number.
    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP012_CAT4"), 1500), std::nullopt);
    QCOMPARE(m_output->shares().size(), 1);
    QCOMPARE(m_output->shares().first().fileName, QStringLiteral("receipt_RCP012_CAT4.pdf"));
    QVERIFY(m_output->prints().isEmpty());

    QVERIFY2(hasTextLine(text, QStringLiteral("My School")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("FEES PAYMENT RECEIPT")));
    QVERIFY(hasTextLine(text, QStringLiteral("Receipt No: RCP012_CAT4 Date: 05/06/2024")));
    QVERIFY(hasTextLine(text, QStringLiteral("Name: Asha Rao Roll No: 007")));
    QVERIFY(hasTextLine(text, QStringLiteral("Class: LKG-A Guardian: Ravi Rao")));
    QVERIFY(hasTextLine(text, QStringLiteral("Fees Type: N/A")));
    QVERIFY(hasTextLine(text, QStringLiteral("Paid Amount: 1500.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 1500.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Authorized Signature: _________________")));
    QVERIFY(hasTextLine(text, QStringLiteral("School Stamp")));
    QVERIFY(hasTextLine(text, QStringLiteral("Thank you for your payment!")));
    QVERIFY(hasTextLine(text, QStringLiteral("Please keep this receipt for your records")));
    // A zero discount or fine leaves its line out entirely. With no school stored, no "Tel:"
    // contact appears and the name reads "My School".
    QVERIFY(!text.contains(QStringLiteral("Discount")));
    QVERIFY(!text.contains(QStringLiteral("Fine")));
    QVERIFY(!text.contains(QStringLiteral("Categories:")));
    QVERIFY(!text.contains(QStringLiteral("Tel:")));
}

void TestPdfService::singlePaymentWithDiscountAndFine()
{
    // The single-payment layout labels its extras "Discount:" and "Fine:", unlike the "Discount
    // Given:" of a fees list.
    const QString text = shareReceipt(QStringList{QStringLiteral("January")},
                                      payment(QStringLiteral("RCP003_CAT1"), 800, 100, 50), QStringLiteral("Tuition Fees"));
    QVERIFY2(hasTextLine(text, QStringLiteral("Fees Type: Tuition Fees")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("Categories: January")));
    QVERIFY(hasTextLine(text, QStringLiteral("Paid Amount: 800.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Discount: 100.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Fine: 50.00")));
    // The total is the money paid: discounts and fines are not counted in.
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 800.00")));
}

void TestPdfService::severalPaymentsListEachFeeAndTheirTotal()
{
    // 500 + 300 + 200.10 make the expected 1000.10. Once a fees list is given, the collection's
    // 999 and the categoryNames and feesTypeName arguments are not printed.
    const Rows fees{fee(QStringLiteral("Tuition Fees"), {QStringLiteral("March")}, 500),
                    fee(QStringLiteral("Tuition Fees"), {QStringLiteral("February")}, 300, 20, 0),
                    fee(QStringLiteral("Transport Fees"), {}, 200.10, 0, 15)};
    const QString text = shareReceipt(QStringList{QStringLiteral("Ignored")}, payment(QStringLiteral("RCP007"), 999),
                                      QStringLiteral("Ignored Type"), fees);
    QCOMPARE(m_output->shares().first().fileName, QStringLiteral("receipt_RCP007.pdf"));
    QVERIFY2(hasTextLine(text, QStringLiteral("Receipt No: RCP007 Date: 05/06/2024")), qPrintable(text));
    // Three entries stay below the compact table's size, so each gets its own block with its own
    // "Fees Type: " line.
    QCOMPARE(text.count(QStringLiteral("Fees Type: ")), 3);
    // In list order.
    const qsizetype march = text.indexOf(QStringLiteral("Categories: March"));
    const qsizetype february = text.indexOf(QStringLiteral("Categories: February"));
    const qsizetype transport = text.indexOf(QStringLiteral("Fees Type: Transport Fees"));
    QVERIFY(march >= 0 && march < february && february < transport);
    QVERIFY(hasTextLine(text, QStringLiteral("Paid Amount: 200.10")));
    QVERIFY(hasTextLine(text, QStringLiteral("Discount Given: 20.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Fine Applied: 15.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 1000.10")));
    QVERIFY(!text.contains(QStringLiteral("Ignored")));
    QVERIFY(!text.contains(QStringLiteral("999")));
    // In the fees-list blocks a discount reads "Discount Given:", never the single layout's
    // "Discount:".
    QVERIFY(!hasTextLine(text, QStringLiteral("Discount: 20.00")));
}

void TestPdfService::totalIsTheMoneyPaid_data()
{
    QTest::addColumn<Rows>("fees");
    QTest::addColumn<double>("paid");  // the payment's own, which only a single payment prints
    QTest::addColumn<QString>("total");

    QTest::newRow("a single payment, discount and fine not counted") << Rows() << 800.0 << "800.00";
    // A fraction of a rupee prints as 0.07, with no drift from the double.
    QTest::newRow("a single payment of a fraction") << Rows() << 0.07 << "0.07";
    QTest::newRow("1000.10 in three parts")
        << Rows{fee(QStringLiteral("Tuition Fees"), {QStringLiteral("April")}, 300.03, 10, 0),
                fee(QStringLiteral("Tuition Fees"), {QStringLiteral("May")}, 400.04, 0, 5),
                fee(QStringLiteral("Tuition Fees"), {QStringLiteral("June")}, 300.03)}
        << 999.0 << "1000.10";
    // Each prints as 0.01: summed as doubles they made 0.015, printed 0.01 beside three 0.01s.
    QTest::newRow("half paise of an older file, summed as printed")
        << Rows{fee(QStringLiteral("Tuition Fees"), {QStringLiteral("April")}, 0.005),
                fee(QStringLiteral("Tuition Fees"), {QStringLiteral("May")}, 0.005),
                fee(QStringLiteral("Tuition Fees"), {QStringLiteral("June")}, 0.005)}
        << 0.0 << "0.03";
    // Beyond what paise can hold (only a hand-edited file has it): the plain sum, not a failure.
    QTest::newRow("amounts paise cannot hold")
        << Rows{fee(QStringLiteral("Tuition Fees"), {QStringLiteral("April")}, 1e18),
                fee(QStringLiteral("Tuition Fees"), {QStringLiteral("May")}, 1e18)}
        << 0.0 << "2000000000000000000.00";
}

// The printed total is the money paid, summed to the paisa.
void TestPdfService::totalIsTheMoneyPaid()
{
    QFETCH(Rows, fees);
    QFETCH(double, paid);
    QFETCH(QString, total);
    // An empty fee list becomes nullopt, so the single-payment layout prints the payment's paid
    // amount (800 or 0.07). With fees, the payment's 999 or 0 is ignored and the entries are
    // summed.
    const QString text =
        shareReceipt(QStringList{QStringLiteral("April")}, payment(QStringLiteral("RCP009"), paid, 100, 50),
                     QStringLiteral("Tuition Fees"), fees.isEmpty() ? std::nullopt : std::optional<Rows>(fees));
    QVERIFY2(hasTextLine(text, QStringLiteral("Total Paid Amount: ") + total), qPrintable(text));
}

void TestPdfService::twelveFeesStayOnOnePage()
{
    const QStringList months{"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    Rows fees;
    for (const QString& month : months)
        fees << fee(QStringLiteral("Tuition Fees"), {month}, 1250.50, 10, 5);
    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP100"), 0), std::nullopt, fees);
    QCOMPARE(pdfPageCount(m_output->lastFile()), 1);
    // Each on a line of the compact table of its own.
    for (const QString& month : months)
        QVERIFY2(QRegularExpression(QStringLiteral("Tuition Fees\\s+") + month + QStringLiteral("\\s+1250.50\\s+10.00\\s+5.00"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
    // Exactly twelve times: each entry's amount appears once, with no block repeating it.
    QCOMPARE(text.count(QStringLiteral("1250.50")), 12);
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: 15006.00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Please keep this receipt for your records")));
}

void TestPdfService::manyFeesStayReadableOnOnePage_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("compact");
    // Three entries print as blocks; twelve and more go into the compact table.
    QTest::newRow("three fit as blocks") << 3 << false;
    QTest::newRow("twelve go into the table") << 12 << true;
    QTest::newRow("fifteen go into the table") << 15 << true;
    QTest::newRow("twenty-four") << 24 << true;
    QTest::newRow("forty") << 40 << true;
}

// Scaling the blocks down printed 15 entries' 12 pt text at 5 pt: no text goes below 9 pt.
void TestPdfService::manyFeesStayReadableOnOnePage()
{
    QFETCH(int, count);
    QFETCH(bool, compact);
    Rows fees;
    // Types alternate by parity. Every third entry has a discount of 10 and every fifth a fine of
    // 5; paid amounts 1000 + i are all distinct.
    for (int i = 1; i <= count; ++i)
        fees << fee(i % 2 ? QStringLiteral("Tuition Fees") : QStringLiteral("Transport Fees"),
                    {QStringLiteral("Term %1").arg(i)}, 1000 + i, i % 3 ? 0 : 10, i % 5 ? 0 : 5);
    const Result<FeesReceipt> receipt =
        PdfService::feesReceiptFrom(std::nullopt, payment(QStringLiteral("RCP100"), 0), std::nullopt, fees, kStudent);
    QVERIFY(receipt);
    // The layout alone, with no school and no file written, reports the smallest size its text is
    // set at.
    const PlacedPage page = PdfService::feesReceiptPage(receipt.value(), std::nullopt);
    QVERIFY2(page.smallestTextPt() >= 9, qPrintable(QString::number(page.smallestTextPt())));

    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP100"), 0), std::nullopt, fees);
    QCOMPARE(pdfPageCount(m_output->lastFile()), 1);
    // Only the block layout prints "Categories: " labels, so their presence tells which layout was
    // chosen.
    QCOMPARE(text.contains(QStringLiteral("Categories: ")), !compact);
    for (int i = 1; i <= count; ++i) {
        // "Term 1" is also the start of "Term 10", so the category must be followed by a space or
        // a line break to count.
        QVERIFY2(text.contains(QStringLiteral("Term %1 ").arg(i)) || text.contains(QStringLiteral("Term %1\n").arg(i)),
                 qPrintable(QString::number(i)));
        QVERIFY2(text.contains(QStringLiteral("%1.00").arg(1000 + i)), qPrintable(QString::number(i)));
    }
    if (compact) {
        for (const char* title : {"Fees Type", "Categories", "Paid", "Discount", "Fine"})
            QVERIFY2(text.contains(QLatin1String(title)), title);
    }
    // The total is summed in whole paise. For three entries, 1001 + 1002 + 1003 = 3006, which
    // should print "3006.00".
    qint64 paise = 0;
    for (int i = 1; i <= count; ++i)
        paise += (1000 + i) * 100;
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: ") + QString::number(paise / 100) + QStringLiteral(".00")));
    QVERIFY(hasTextLine(text, QStringLiteral("Please keep this receipt for your records")));
}

void TestPdfService::longNamesWrapInsideTheirCells_data()
{
    QTest::addColumn<Rows>("fees");

    const QStringList months{"April", "May",      "June",    "July",     "August",   "September",
                             "October", "November", "December", "January", "February", "March"};
    // Paid amounts told apart, for the page to be read row by row.
    int row = 0;
    // row is shared by reference and reset before each data set. Paid amounts of 1000 + row + 0.5
    // (1001.50, 1002.50, …) keep every row findable by its own amount. Every fourth entry has a
    // discount of 25 and every sixth a fine of 15.
    const auto entry = [&row](const QString& type, const QStringList& categories) {
        ++row;
        return fee(type, categories, 1000 + row + 0.5, row % 4 ? 0 : 25, row % 6 ? 0 : 15);
    };
    Rows fourteen;
    for (const QString& month : months)
        fourteen << entry(QStringLiteral("Tuition Fees"), {month});
    // Twelve monthly tuition entries, one with a long category and one with four categories, make
    // the fourteen.
    fourteen << entry(QStringLiteral("Development Fees"),
                      {QStringLiteral("Annual Maintenance and Development Contribution for the New Science Block")})
             << entry(QStringLiteral("Transport Fees"), {QStringLiteral("April"), QStringLiteral("May"),
                                                         QStringLiteral("June"), QStringLiteral("July")});
    QTest::newRow("14 entries, a long category") << fourteen;

    row = 0;
    Rows forty;
    // 24 monthly entries, then 4 quarterly and 12 by term, make forty.
    for (const char* type : {"Tuition Fees", "Transport Fees"}) {
        for (const QString& month : months)
            forty << entry(QLatin1String(type), {month});
    }
    for (int quarter = 1; quarter <= 4; ++quarter)
        forty << entry(QStringLiteral("Quarterly Examination Fees"), {QStringLiteral("Quarter %1").arg(quarter)});
    for (int term = 1; term <= 12; ++term)
        forty << entry(term <= 6 ? QStringLiteral("Computer Lab Fees") : QStringLiteral("Sports Fees"),
                       {QStringLiteral("Term %1").arg(term)});
    QTest::newRow("40 entries, long fee types") << forty;

    // The fee types a school really has: "Examination Fees" wrapped on every row and doubled
    // its height, printing the page at 7.97 pt.
    row = 0;
    Rows examinations;
    for (int i = 0; i < 40; ++i)
        examinations << entry(QStringLiteral("Examination Fees"), {months.at(i % 12), months.at((i + 1) % 12)});
    QTest::newRow("40 entries of Examination Fees") << examinations;

    // Sixteen and twenty entries, all of one long fee type.
    for (const int count : {16, 20}) {
        row = 0;
        Rows transport;
        for (int i = 0; i < count; ++i)
            transport << entry(QStringLiteral("Transportation and Bus Maintenance Fees"), {months.at(i % 12)});
        QTest::newRow(qPrintable(QStringLiteral("%1 entries of a 40-character type").arg(count))) << transport;
    }

    // Forty entries with the longest names a school gives them, fee types up to 40 letters and
    // categories up to 25: two months and a year under "Examination Fees" printed at 8.43 pt
    // (the type wrapped on every row of two tables), 16 long types among 24 usual at 8.60 pt.
    const QString type40 = QStringLiteral("Laboratory and Science Equipment Charges");
    const QString category25 = QStringLiteral("Second Term, October 2030");
    // The names have exactly the lengths the comment above gives.
    QCOMPARE(type40.size(), 40);
    QCOMPARE(category25.size(), 25);
    row = 0;
    Rows twoMonths;
    for (int i = 0; i < 40; ++i)
        twoMonths << entry(QStringLiteral("Examination Fees"),
                           {months.at(i % 12) + QLatin1Char('-') + months.at((i + 1) % 12) + QStringLiteral(" 2030")});
    QTest::newRow("40 two-month categories of Examination Fees") << twoMonths;
    row = 0;
    Rows mixed;
    for (int i = 0; i < 40; ++i) {
        // Three of every five entries use a usual type, so forty give 24 usual and 16 of the long
        // type.
        const bool usual = i % 5 < 3;
        mixed << entry(usual ? (i % 2 ? QStringLiteral("Tuition Fees") : QStringLiteral("Transport Fees")) : type40,
                       {months.at(i % 12)});
    }
    QTest::newRow("16 of a 40-character type among 24 usual") << mixed;
    row = 0;
    Rows longest;
    for (int i = 0; i < 40; ++i)
        longest << entry(i % 2 ? type40 : QStringLiteral("Transportation and Bus Maintenance Fees"), {category25});
    QTest::newRow("40 of 40-character types and 25-character categories") << longest;
    row = 0;
    Rows longCategories;
    for (int i = 0; i < 40; ++i)
        longCategories << entry(QStringLiteral("Tuition Fees"), {category25});
    QTest::newRow("40 25-character categories of a usual type") << longCategories;
}

// The compact table once cut "Quarterly Examination Fees" to "Quarterly Ex…", and the page of
// 40 entries under a full school heading printed at 8.8 pt.
void TestPdfService::longNamesWrapInsideTheirCells()
{
    QFETCH(Rows, fees);
    // The full heading (long name, address, phone and email) leaves the least room for the table.
    setSchool(QStringLiteral("Green Valley Higher Secondary School"),
              QStringLiteral("12 Temple Road, Near the Clock Tower, Gandhipuram, Coimbatore 641012"),
              QStringLiteral("0422 123456"), QStringLiteral("office@gvs.in"));

    // The layout's own account: the whole page at its size, nothing below 9 pt.
    const Result<FeesReceipt> receipt =
        PdfService::feesReceiptFrom(std::nullopt, payment(QStringLiteral("RCP100"), 0), std::nullopt, fees, kStudent);
    QVERIFY(receipt);
    const PlacedPage page = PdfService::feesReceiptPage(receipt.value(), storedSchool());
    // The layout must fit at full size (scale 1.0) rather than shrink, with no text set below 9
    // pt.
    QCOMPARE(page.scale(), 1.0);
    QVERIFY2(page.smallestTextPt() >= 9, qPrintable(QString::number(page.smallestTextPt())));

    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP100"), 0), std::nullopt, fees);
    const QString path = m_output->lastFile();
    QCOMPARE(pdfPageCount(path), 1);
    // No ellipsis character or three dots: no name was cut short.
    QVERIFY2(!text.contains(QChar(0x2026)) && !text.contains(QStringLiteral("...")), qPrintable(text));
    // The column titles are read once for one table, or twice on one line for two tables side by
    // side.
    QVERIFY2(hasTextLine(text, QStringLiteral("Fees Type Categories Paid Discount Fine")) ||
                 hasTextLine(text, QStringLiteral("Fees Type Categories Paid Discount Fine Fees Type Categories Paid "
                                                  "Discount Fine")),
             qPrintable(text));

    QStringList amounts;
    qint64 paise = 0;
    for (const Row& fee : fees) {
        // Each amount is printed to two decimals, as the page shows it (for example 1013.50). The
        // paise come from rounding amount × 100 to an integer, so the total is exact.
        amounts << QString::number(fee.value(QStringLiteral("paid_amount")).toDouble(), 'f', 2);
        paise += qRound64(fee.value(QStringLiteral("paid_amount")).toDouble() * 100);
    }
    // Each entry's cells read from the page must equal its type and its categories joined by ", ",
    // which shows that wrapped text stayed in its own cell.
    const QList<QStringList> cells = entryCells(pdfWords(path), amounts);
    QCOMPARE(cells.size(), fees.size());
    for (qsizetype i = 0; i < fees.size(); ++i) {
        const Row& fee = fees.at(i);
        QCOMPARE(cells.at(i).at(0), fee.value(QStringLiteral("fees_type_name")).toString());
        QCOMPARE(cells.at(i).at(1), fee.value(QStringLiteral("category_names")).toStringList().join(QStringLiteral(", ")));
    }
    QVERIFY(hasTextLine(text, QStringLiteral("Total Paid Amount: ") + QString::number(paise / 100.0, 'f', 2)));
    QVERIFY(hasTextLine(text, QStringLiteral("Please keep this receipt for your records")));
    // The size measured in the PDF itself against the reference font, with 0.01 pt allowed for
    // rounding.
    const qreal smallest = smallestTextPt(path);
    QVERIFY2(smallest >= 9 - 0.01, qPrintable(QString::number(smallest)));
}

void TestPdfService::schoolHeader_data()
{
    // Selects the school profile state: 0 drops the table, 1 leaves it empty, and 2 stores a row.
    QTest::addColumn<int>("profile");  // 0 failing, 1 none stored, 2 stored
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QVariant>("phone");
    QTest::addColumn<QVariant>("email");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("contact");

    const QVariant none;
    // When the profile cannot be read the name reads "KESTROVA SYSTEM"; an empty table gives "My
    // School".
    QTest::newRow("profile cannot be read") << 0 << none << none << none << "KESTROVA SYSTEM" << "";
    QTest::newRow("no profile stored") << 1 << none << none << none << "My School" << "";
    // An empty address and email are left out like absent ones, so only the phone forms the
    // contact line.
    QTest::newRow("phone only") << 2 << QVariant(QString()) << QVariant(QStringLiteral("98765 43210")) << QVariant(QString())
                                << "Green Valley School" << "Tel: 98765 43210";
    QTest::newRow("e-mail only") << 2 << none << none << QVariant(QStringLiteral("office@gv.edu"))
                                 << "Green Valley School" << "Email: office@gv.edu";
    // Phone and e-mail together are joined by " | ".
    QTest::newRow("both") << 2 << QVariant(QStringLiteral("12 Hill Road, Shimla"))
                          << QVariant(QStringLiteral("98765 43210")) << QVariant(QStringLiteral("office@gv.edu"))
                          << "Green Valley School" << "Tel: 98765 43210 | Email: office@gv.edu";
}

void TestPdfService::schoolHeader()
{
    QFETCH(int, profile);
    QFETCH(QVariant, address);
    QFETCH(QVariant, phone);
    QFETCH(QVariant, email);
    QFETCH(QString, name);
    QFETCH(QString, contact);
    // 0 drops the table so reading it fails, 1 leaves it empty, and 2 inserts the row from the
    // data.
    if (profile == 0)
        m_data->db().rawQuery(QStringLiteral("DROP TABLE school_info"));
    else if (profile == 2)
        setSchool(name, address, phone, email);

    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP001_CAT1"), 100), std::nullopt);
    QVERIFY2(hasTextLine(text, name), qPrintable(text));
    if (contact.isEmpty())
        QVERIFY(!text.contains(QStringLiteral("Tel:")) && !text.contains(QStringLiteral("Email:")));
    else
        QVERIFY2(hasTextLine(text, contact), qPrintable(text));
    // The separator appears only when both phone and e-mail are printed.
    if (!contact.contains(QLatin1Char('|')))
        QVERIFY(!text.contains(QLatin1Char('|')));
    // A null address converts to an empty string too. Without an address, the line after the name
    // must be the contact line, or the title when there is no contact.
    if (address.toString().isEmpty()) {
        // The name, then straight the contact line or the title.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The name must stand alone on its line, apart from surrounding spaces.
        const qsizetype at = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*") + name + QStringLiteral("\\s*$")));
        QVERIFY(at >= 0);
        QVERIFY2(lines.at(at + 1).contains(contact.isEmpty() ? QStringLiteral("FEES PAYMENT RECEIPT") : contact),
                 qPrintable(lines.at(at + 1)));
    } else {
        QVERIFY(hasTextLine(text, address.toString()));
    }
}

void TestPdfService::rupeeSignPrintsWithBothFontsEmbedded()
{
    // The rupee sign in the address is expected to be set in DejaVu Sans beside Liberation Sans.
    setSchool(QStringLiteral("Green Valley School"), QString::fromUtf8("Fees from ₹500, Shimla"), QVariant(), QVariant());
    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP001_CAT1"), 100), std::nullopt);
    QVERIFY2(hasTextLine(text, QString::fromUtf8("Fees from ₹500, Shimla")), qPrintable(text));
    // Every font the PDF uses must be embedded, and the check requires each entry to end with "
    // emb".
    const QStringList fonts = pdfFonts(m_output->lastFile());
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans emb")), qPrintable(fonts.join(QLatin1Char('|'))));
    QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans emb")), qPrintable(fonts.join(QLatin1Char('|'))));
    for (const QString& font : fonts)
        QVERIFY2(font.endsWith(QStringLiteral(" emb")), qPrintable(font));
}

void TestPdfService::missingRollNumberAndGuardianRead_NA()
{
    Row student = kStudent;
    // A roll number that is absent and a guardian that is null both print N/A.
    student.remove(QStringLiteral("roll_no"));
    student.insert(QStringLiteral("guardian_name"), QVariant());
    const QString text = shareReceipt(std::nullopt, payment(QStringLiteral("RCP001_CAT1"), 100), std::nullopt,
                                      std::nullopt, student);
    QVERIFY2(hasTextLine(text, QStringLiteral("Name: Asha Rao Roll No: N/A")), qPrintable(text));
    QVERIFY(hasTextLine(text, QStringLiteral("Class: LKG-A Guardian: N/A")));
}

void TestPdfService::aFailedShareIsPrintedWithTheSameText()
{
    const Row collection = payment(QStringLiteral("RCP005_CAT2"), 800, 100, 50);
    // A successful share first gives the text the later print must match.
    const QString shared = shareReceipt(QStringList{QStringLiteral("February")}, collection, QStringLiteral("Tuition Fees"));
    QVERIFY(!shared.isEmpty());

    // From now on shares fail with this message. The service returns it as the delivery error, and
    // the failed attempt still counts as a share.
    m_output->failShares(QStringLiteral("no space"));
    const Result<FeesReceipt> receipt =
        PdfService::feesReceiptFrom(QStringList{QStringLiteral("February")}, collection,
                                    QStringLiteral("Tuition Fees"), std::nullopt, kStudent);
    QVERIFY(receipt);
    QCOMPARE(m_pdf->generateFeesReceipt(storedSchool(), receipt.value()).error, QStringLiteral("no space"));
    QCOMPARE(m_output->shares().size(), 2);
    // Nothing is printed until the clerk asks for it.
    QVERIFY(m_output->prints().isEmpty());
    // Printing is a separate call the caller makes after a failed share. The print is laid out on
    // A4 with the service's margin.
    const DocumentDelivery printed = m_pdf->printFeesReceipt(storedSchool(), receipt.value());
    QCOMPARE(int(printed.outcome), int(DocumentDelivery::Outcome::Printed));
    QCOMPARE(m_output->prints().size(), 1);
    QCOMPARE(m_output->prints().first().layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(m_output->prints().first().layout.margins(QPageLayout::Point).left(), PdfService::kMarginPt);
    // The receipt's own name, so that a print to file starts under it.
    QCOMPARE(m_output->prints().first().docName, QStringLiteral("receipt_RCP005_CAT2.pdf"));
    QCOMPARE(pdfPageCount(m_output->lastFile()), 1);
    // The printed file's text is identical to the shared one.
    QCOMPARE(pdfText(m_output->lastFile()), shared);
}

void TestPdfService::deliveries_data()
{
    QTest::addColumn<QString>("share");  // "opened", "no viewer", "fails"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<QList<bool>>("answers");

    using O = DocumentDelivery::Outcome;
    // A saved receipt reports this path, relative under Documents/receipts; a failed one reports
    // none.
    const QString shown = QStringLiteral("Documents/receipts/receipt_RCP013.pdf");
    QTest::newRow("opened in a viewer") << "opened" << int(O::Saved) << QString() << shown << QList<bool>{true};
    QTest::newRow("saved without a viewer") << "no viewer" << int(O::Saved) << QString() << shown << QList<bool>{false};
    // A failed save gets no viewer answer, so the callback must never run.
    QTest::newRow("not saved") << "fails" << int(O::Failed) << "disk full" << QString() << QList<bool>{};
}

// A saved receipt is told where it went at once, and the viewer's answer comes later; none
// of them opens the print dialog by itself.
void TestPdfService::deliveries()
{
    QFETCH(QString, share);
    QFETCH(int, outcome);
    QFETCH(QString, error);
    QFETCH(QString, shownPath);
    QFETCH(QList<bool>, answers);
    const Result<FeesReceipt> receipt = PdfService::feesReceiptFrom(
        std::nullopt, payment(QStringLiteral("RCP013"), 800), std::nullopt, std::nullopt, kStudent);
    QVERIFY(receipt);
    if (share == QLatin1String("fails"))
        m_output->failShares(QStringLiteral("disk full"));
    // Set on every row, so the viewer is present unless the row asks for none.
    m_output->noViewer(share == QLatin1String("no viewer"));

    QList<bool> told;
    // The callback records the viewer's answer. It must not run before generateFeesReceipt
    // returns, which told.isEmpty checks.
    const DocumentDelivery delivery =
        m_pdf->generateFeesReceipt(storedSchool(), receipt.value(), [&told](bool taken) { told << taken; });
    QCOMPARE(int(delivery.outcome), outcome);
    QCOMPARE(delivery.error, error);
    QCOMPARE(delivery.shownPath, shownPath);
    QCOMPARE(delivery.delivered(), outcome == int(DocumentDelivery::Outcome::Saved));
    QVERIFY(told.isEmpty());
    // QTRY_COMPARE runs the event loop until the fake output has given its answer; processEvents
    // then delivers the queued callback.
    if (!answers.isEmpty())
        QTRY_COMPARE(m_output->answers(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(told, answers);
    // Even without a viewer, nothing is sent to the printer.
    QVERIFY(m_output->prints().isEmpty());
}

void TestPdfService::printedReceipts_data()
{
    QTest::addColumn<QString>("print");  // "accepted", "cancelled", "fails"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("error");

    using O = DocumentDelivery::Outcome;
    QTest::newRow("printed") << "accepted" << int(O::Printed) << QString();
    // A cancelled print is its own outcome and carries no error.
    QTest::newRow("cancelled") << "cancelled" << int(O::Cancelled) << QString();
    QTest::newRow("print failed") << "fails" << int(O::Failed) << "printer offline";
}

// Success is told only for a document that reached the user: saved, or printed.
void TestPdfService::printedReceipts()
{
    QFETCH(QString, print);
    QFETCH(int, outcome);
    QFETCH(QString, error);
    const Result<FeesReceipt> receipt = PdfService::feesReceiptFrom(
        std::nullopt, payment(QStringLiteral("RCP013"), 800), std::nullopt, std::nullopt, kStudent);
    QVERIFY(receipt);
    m_output->cancelPrints(print == QLatin1String("cancelled"));
    if (print == QLatin1String("fails"))
        m_output->failPrints(QStringLiteral("printer offline"));
    // A failed print logs a warning with this prefix. ignoreMessage expects it exactly once and
    // fails the test if it never comes.
    if (!error.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("ERROR: Exception in PdfService.generateFeesReceipt: ") + error));

    const DocumentDelivery delivery = m_pdf->printFeesReceipt(storedSchool(), receipt.value());
    QCOMPARE(int(delivery.outcome), outcome);
    QCOMPARE(delivery.error, error);
    // Only Printed counts as delivered; Cancelled and Failed do not.
    QCOMPARE(delivery.delivered(), outcome == int(DocumentDelivery::Outcome::Printed));
    // The print job reaches the output in every case, named after the receipt, and no share is
    // tried.
    QCOMPARE(m_output->prints().size(), 1);
    QCOMPARE(m_output->prints().first().docName, QStringLiteral("receipt_RCP013.pdf"));
    QVERIFY(m_output->shares().isEmpty());
}

void TestPdfService::inputsThatCannotBeLaidOutFailBeforeAnyOutput_data()
{
    QTest::addColumn<Row>("collection");
    QTest::addColumn<Rows>("fees");
    QTest::addColumn<QString>("error");

    const Row good = payment(QStringLiteral("RCP001_CAT1"), 100);
    Row textAmount = good;
    // Text that looks like a number is still refused: an amount must be a number in the variant.
    textAmount.insert(QStringLiteral("paid_amount"), QStringLiteral("100"));
    Row nan = good;
    // NaN is refused, and the message spells it "nan".
    nan.insert(QStringLiteral("fine_amount"), std::numeric_limits<double>::quiet_NaN());
    Row badDate = good;
    badDate.insert(QStringLiteral("payment_date"), QStringLiteral("yesterday"));
    Row noDate = good;
    // A missing date reads as empty text after the colon.
    noDate.remove(QStringLiteral("payment_date"));
    Row badFee = fee(QStringLiteral("Tuition Fees"), {}, 100);
    badFee.insert(QStringLiteral("discount_amount"), QStringLiteral("ten"));

    QTest::newRow("paid amount as text") << textAmount << Rows() << "paid_amount is not a number: 100";
    QTest::newRow("fine not finite") << nan << Rows() << "fine_amount is not a number: nan";
    QTest::newRow("payment date not a date") << badDate << Rows() << "payment_date is not a date: yesterday";
    QTest::newRow("no payment date") << noDate << Rows() << "payment_date is not a date: ";
    // The first fee is good and the second has a text discount; the error names the bad field and
    // its value.
    QTest::newRow("a fee's discount as text") << good << Rows{fee(QStringLiteral("A"), {}, 1), badFee}
                                              << "discount_amount is not a number: ten";
}

void TestPdfService::inputsThatCannotBeLaidOutFailBeforeAnyOutput()
{
    QFETCH(Row, collection);
    QFETCH(Rows, fees);
    QFETCH(QString, error);
    const Result<FeesReceipt> receipt = PdfService::feesReceiptFrom(
        std::nullopt, collection, std::nullopt, fees.isEmpty() ? std::nullopt : std::optional(fees), kStudent);
    QVERIFY(!receipt);
    QCOMPARE(receipt.error(), error);
}

void TestPdfService::fileNameFromDataIsSafe()
{
    QCOMPARE(PdfService::feesReceiptFileName(QStringLiteral("RCP012_CAT4")), QStringLiteral("receipt_RCP012_CAT4.pdf"));
    // The receipt number "../x" is not used as a path: each of its two dots and its slash becomes
    // an underscore, giving "receipt____x.pdf".
    shareReceipt(std::nullopt, payment(QStringLiteral("../x"), 100), std::nullopt);
    QCOMPARE(m_output->shares().size(), 1);
    QCOMPARE(m_output->shares().first().fileName, QStringLiteral("receipt____x.pdf"));
}

// Creates the application object that the event loop in deliveries and the font rendering rely on.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPdfService)
#include "tst_pdf_service.moc"

