/*
 * Turns the callers' fee collection maps into a checked FeesReceipt, lays receipts, payroll slips
 * and salary slips out as single pages, and saves or prints them through DocumentOutput.
 * feesReceiptFrom validates everything first, so a bad amount or date fails before any layout
 * starts. feesReceiptPage builds the page with receiptPage and, for a multi-payment receipt,
 * retries denser EntryLayouts until no text is smaller than 9 pt. generateFeesReceipt turns that
 * page into PDF bytes and shares them. Every print method goes through printPage, which turns the
 * dialog's result into a DocumentDelivery. The service holds only the clock and the output it was
 * given.
 */
#include "core/services/pdf_service.h"

#include "core/platform/clock.h"
#include "core/database/values.h"
#include "core/platform/document_output.h"
#include "core/services/payroll_slip.h"
#include "core/services/salary_slip.h"
#include "core/utils/file_names.h"
#include "core/utils/iso_time.h"
#include "core/utils/money.h"
#include "core/utils/number_format.h"

#include <QDebug>
#include <QPainter>

#include <cmath>
#include <iterator>

namespace tessivo {

namespace {

// Printed in place of a fee type, roll number or guardian that is absent.
const QString kNotAvailable = QStringLiteral("N/A");

// An amount of a caller's map: absent (or NULL) counts 0; anything but a finite number is refused.
std::optional<double> amountOf(const Row& map, const QString& key, QString* error)
{
    // An absent key gives an invalid QVariant and a stored NULL gives a null one. Both count as 0,
    // so a collection without a discount or fine still reads.
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return 0.0;
    if (values::isNumber(value)) {
        const double number = value.toDouble();
        // A value accepted as a number can still be NaN or infinite, and then it falls through to
        // the error, as text such as "abc" does.
        if (std::isfinite(number))
            return number;
    }
    *error = QStringLiteral("%1 is not a number: %2").arg(key, value.toString());
    return std::nullopt;
}

// Absent or NULL stays nullopt, so the page can print N/A instead of empty text. Any other value
// is taken as its text.
std::optional<QString> optionalText(const Row& map, const QString& key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// Takes the text of each item of a list value. Absent or NULL gives an empty list, which hides the
// Categories line.
QStringList textsOf(const QVariant& value)
{
    QStringList texts;
    if (!value.isValid() || value.isNull())
        return texts;
    for (const QVariant& item : value.toList())
        texts << item.toString();
    return texts;
}

QString amountText(double value)
{
    return number_format::twoDecimals(value);
}

// Decides by the amount's count of paise from money::toPaise, not by the raw double, whether a
// discount or fine line prints.
bool aboveZero(double amount)
{
    return money::toPaise(amount) > 0;
}

// Absent, empty and all-blank text count alike, so an address of spaces prints no line.
bool blank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// The captions differ between the single-payment receipt ("Discount:") and the bordered per-fee
// blocks ("Discount Given:").
struct AdjustmentLabels {
    const char* discount;
    const char* fine;
};

// One fee's lines: its type, its categories when named, the paid amount, and the discount
// and the fine when there were any.
void feeLines(DocumentBuilder& doc, const FeesReceiptEntry& fee, const TextStyle& typeStyle,
              const TextStyle& categoryStyle, const TextStyle& amountStyle, const AdjustmentLabels& labels)
{
    doc.text(QStringLiteral("Fees Type: ") + fee.feesTypeName.value_or(kNotAvailable), typeStyle);
    if (!fee.categoryNames.isEmpty()) {
        doc.gap(4);
        doc.text(QStringLiteral("Categories: ") + fee.categoryNames.join(QStringLiteral(", ")), categoryStyle);
    }
    doc.gap(8);
    doc.pair(QStringLiteral("Paid Amount:"), amountText(fee.paid), amountStyle);
    if (aboveZero(fee.discount)) {
        doc.gap(4);
        doc.pair(QString::fromLatin1(labels.discount), amountText(fee.discount), amountStyle);
    }
    if (aboveZero(fee.fine)) {
        doc.gap(4);
        doc.pair(QString::fromLatin1(labels.fine), amountText(fee.fine), amountStyle);
    }
}

// Builds text for the debug log only. Amounts use the same two-decimal text as the page.
QString receiptText(const FeesReceipt& receipt)
{
    QStringList parts{QStringLiteral("receipt_no: ") + receipt.receiptNo,
                      QStringLiteral("payment_date: ") + iso_time::format(receipt.paymentDate),
                      QStringLiteral("paid_amount: ") + amountText(receipt.paid),
                      QStringLiteral("discount_amount: ") + amountText(receipt.discount),
                      QStringLiteral("fine_amount: ") + amountText(receipt.fine)};
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString studentText(const ReceiptStudent& student)
{
    return QStringLiteral("{first_name: %1, last_name: %2, roll_no: %3, class_name: %4, section_name: %5, "
                          "guardian_name: %6}")
        .arg(student.firstName, student.lastName, student.rollNo.value_or(QStringLiteral("null")), student.className,
             student.sectionName, student.guardianName.value_or(QStringLiteral("null")));
}

// An empty list logs "null", which is the case for a receipt without several payments.
QString entriesText(const QList<FeesReceiptEntry>& entries)
{
    if (entries.isEmpty())
        return QStringLiteral("null");
    QStringList parts;
    for (const FeesReceiptEntry& entry : entries) {
        parts << QStringLiteral("{fees_type_name: %1, category_names: [%2], paid_amount: %3}")
                     .arg(entry.feesTypeName.value_or(QStringLiteral("null")),
                          entry.categoryNames.join(QStringLiteral(", ")), amountText(entry.paid));
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

PdfService::PdfService(const Clock& clock, DocumentOutput& output)
    : m_clock(clock), m_output(output)
{
}

Result<FeesReceipt> PdfService::feesReceiptFrom(const std::optional<QStringList>& categoryNames,
                                                const Row& collection, const std::optional<QString>& feesTypeName,
                                                const std::optional<Rows>& multipleCollections, const Row& student)
{
    FeesReceipt receipt;
    QString error;
    // Captures error by reference, so it reports whatever message the last failing amountOf wrote.
    const auto fail = [&error] { return Result<FeesReceipt>::failure(error); };

    receipt.receiptNo = collection.value(QStringLiteral("receipt_no")).toString();
    const QString dateText = collection.value(QStringLiteral("payment_date")).toString();
    // A date that does not parse fails with its own message here, before any amount is read.
    const std::optional<QDateTime> date = iso_time::parse(dateText);
    if (!date)
        return Result<FeesReceipt>::failure(QStringLiteral("payment_date is not a date: ") + dateText);
    receipt.paymentDate = *date;
    const auto paid = amountOf(collection, QStringLiteral("paid_amount"), &error);
    if (!paid)
        return fail();
    const auto discount = amountOf(collection, QStringLiteral("discount_amount"), &error);
    if (!discount)
        return fail();
    const auto fine = amountOf(collection, QStringLiteral("fine_amount"), &error);
    if (!fine)
        return fail();
    receipt.paid = *paid;
    receipt.discount = *discount;
    receipt.fine = *fine;
    receipt.feesTypeName = feesTypeName;
    // Absent category names become an empty list, which later hides the Categories line.
    receipt.categoryNames = categoryNames.value_or(QStringList());

    // An absent multipleCollections gives no entries, and that makes the receipt a single-payment
    // one.
    for (const Row& map : multipleCollections.value_or(Rows())) {
        FeesReceiptEntry entry;
        entry.feesTypeName = optionalText(map, QStringLiteral("fees_type_name"));
        entry.categoryNames = textsOf(map.value(QStringLiteral("category_names")));
        const auto entryPaid = amountOf(map, QStringLiteral("paid_amount"), &error);
        // Each amount is read only when the one before it succeeded, so the first bad key's
        // message is kept. A bad paid_amount leaves entryDiscount and entryFine empty, and the
        // check below fails.
        const auto entryDiscount = entryPaid ? amountOf(map, QStringLiteral("discount_amount"), &error) : std::nullopt;
        const auto entryFine = entryDiscount ? amountOf(map, QStringLiteral("fine_amount"), &error) : std::nullopt;
        if (!entryFine)
            return fail();
        entry.paid = *entryPaid;
        entry.discount = *entryDiscount;
        entry.fine = *entryFine;
        receipt.entries.append(entry);
    }

    // A missing first name, last name, class or section becomes empty text. Only the roll number
    // and guardian stay optional.
    receipt.student.firstName = student.value(QStringLiteral("first_name")).toString();
    receipt.student.lastName = student.value(QStringLiteral("last_name")).toString();
    receipt.student.rollNo = optionalText(student, QStringLiteral("roll_no"));
    receipt.student.className = student.value(QStringLiteral("class_name")).toString();
    receipt.student.sectionName = student.value(QStringLiteral("section_name")).toString();
    receipt.student.guardianName = optionalText(student, QStringLiteral("guardian_name"));
    return Result<FeesReceipt>::ok(receipt);
}

namespace {

// No text of a receipt prints smaller, whatever it holds.
constexpr qreal kSmallestTextPt = 9;

// How the entries of a multi-payment receipt are laid out: the bordered blocks, or, when those
// do not fit, a compact table of a row per entry in `tables` tables side by side, with the
// page's gaps times `gaps`, the gaps inside its boxes times `innerGaps`, and the inner margins
// of its boxes and the table's cells times `margins`.
struct EntryLayout {
    bool compact = false;
    int tables = 1;
    qreal gaps = 1;
    qreal margins = 1;
    qreal innerGaps = 1;
};

// Denser and denser, until the receipt's text fits the page at its own size. Two tables side
// by side hold short names on one line each; longer ones (a two-month category, a fee type of
// 40 letters) wrap there and double their rows, so the densest layouts keep one table, every
// entry on one line, and take the room from the gaps and margins instead.
constexpr EntryLayout kEntryLayouts[] = {
    {false, 1, 1, 1, 1},       {true, 1, 0.5, 1, 1},      {true, 2, 0.5, 1, 1},      {true, 2, 0.25, 0.5, 1},
    {true, 2, 0.25, 0.25, 1},  {true, 2, 0.25, 0.25, 0.25}, {true, 1, 0.15, 0.15, 0.25}, {true, 1, 0.1, 0.1, 0.1},
    {true, 2, 0.1, 0.1, 0.1}};

// Builds the receipt at the full printable width. The `entries` factors shrink page gaps, box
// margins and inner gaps for denser layouts. The bordered per-fee blocks use fixed spacing and
// appear only in the first layout, whose factors are all 1.
PlacedPage receiptPage(const FeesReceipt& receipt, const std::optional<SchoolInfo>& school, double totalPaid,
                       EntryLayout entries)
{
    // The A4 printable area at the receipt margin, in points. Its width bounds every line and its
    // height goes to finish.
    const QRectF page = a4Portrait(PdfService::kMarginPt).paintRect(QPageLayout::Point);
    DocumentBuilder doc(page.width());
    const TextStyle regular;
    const auto spacing = [&entries](qreal pt) { return pt * entries.gaps; };
    const auto margin = [&entries](qreal pt) { return pt * entries.margins; };
    const auto within = [&entries](qreal pt) { return pt * entries.innerGaps; };

    // The school.
    doc.beginBox({margin(16), 2, QColor(Qt::black), 8, QColor()});
    TextStyle name = TextStyle::of(24, true, Qt::AlignHCenter);
    name.color = QColor(0x15, 0x65, 0xC0);
    // Without a profile, a fixed fallback name heads the receipt and neither address nor contact
    // line prints.
    doc.text(school ? school->schoolName : QStringLiteral("KESTROVA SYSTEM"), name);
    if (school) {
        if (!blank(school->address)) {
            doc.gap(within(8));
            doc.text(*school->address, TextStyle::of(12, false, Qt::AlignHCenter));
        }
        // An empty contact line skips both the line and its gap.
        const QString contact = school->contactLine();
        if (!contact.isEmpty()) {
            doc.gap(within(4));
            doc.text(contact, TextStyle::of(12, false, Qt::AlignHCenter));
        }
    }
    doc.gap(within(8));
    doc.text(QStringLiteral("FEES PAYMENT RECEIPT"), TextStyle::of(18, true, Qt::AlignHCenter));
    doc.endBox();

    doc.gap(spacing(20));
    doc.pair(QStringLiteral("Receipt No: ") + receipt.receiptNo,
             QStringLiteral("Date: ") + receipt.paymentDate.date().toString(QStringLiteral("dd/MM/yyyy")),
             TextStyle::of(14, true));
    doc.gap(spacing(20));

    // The student.
    const ReceiptStudent& student = receipt.student;
    doc.beginBox({margin(12), 1, QColor(Qt::black), 0, QColor(0xE0, 0xE0, 0xE0)});
    doc.text(QStringLiteral("STUDENT DETAILS"), TextStyle::of(14, true));
    doc.gap(within(8));
    doc.columns({QStringLiteral("Name: ") + student.firstName + QLatin1Char(' ') + student.lastName,
                 QStringLiteral("Roll No: ") + student.rollNo.value_or(kNotAvailable)},
                regular);
    doc.gap(within(4));
    doc.columns({QStringLiteral("Class: ") + student.className + QLatin1Char('-') + student.sectionName,
                 QStringLiteral("Guardian: ") + student.guardianName.value_or(kNotAvailable)},
                regular);
    doc.endBox();
    doc.gap(spacing(20));

    // The payment.
    doc.beginBox({margin(12), 1, QColor(Qt::black), 0, QColor()});
    doc.text(QStringLiteral("PAYMENT DETAILS"), TextStyle::of(14, true));
    doc.gap(within(8));
    // A single payment prints its own fee type, categories and amounts through feeLines, in the
    // same form as one entry, with the shorter captions.
    if (!receipt.coversSeveralPayments()) {
        feeLines(doc, {receipt.feesTypeName, receipt.categoryNames, receipt.paid, receipt.discount, receipt.fine},
                 regular, regular, regular, {"Discount:", "Fine:"});
    } else if (entries.compact) {
        QList<QStringList> lines;
        for (const FeesReceiptEntry& entry : receipt.entries) {
            lines << QStringList{entry.feesTypeName.value_or(kNotAvailable), entry.categoryNames.join(QStringLiteral(", ")),
                                 amountText(entry.paid), amountText(entry.discount), amountText(entry.fine)};
        }
        doc.grid({{QStringLiteral("Fees Type"), 3, Qt::AlignLeft},
                  {QStringLiteral("Categories"), 3, Qt::AlignLeft},
                  {QStringLiteral("Paid"), 0, Qt::AlignRight},
                  {QStringLiteral("Discount"), 0, Qt::AlignRight},
                  {QStringLiteral("Fine"), 0, Qt::AlignRight}},
                 lines, TextStyle::of(int(kSmallestTextPt)), TextStyle::of(int(kSmallestTextPt), true), entries.tables,
                 QColor(0x9E, 0x9E, 0x9E), margin(1.5));
    } else {
        // The roomy form gives each fee its own bordered block, with a 12 pt bold fee type and 11
        // pt details.
        for (const FeesReceiptEntry& entry : receipt.entries) {
            doc.beginBox({8, 1, QColor(0xE0, 0xE0, 0xE0), 4, QColor()});
            feeLines(doc, entry, TextStyle::of(12, true), TextStyle::of(11), TextStyle::of(11),
                     {"Discount Given:", "Fine Applied:"});
            doc.endBox();
            doc.gap(8);
        }
    }
    // The gaps and the rule before the total scale with the margins factor, not the gaps factor.
    doc.gap(margin(12));
    doc.rule(2, margin(16));
    doc.gap(margin(8));
    doc.pair(QStringLiteral("Total Paid Amount:"), amountText(totalPaid), TextStyle::of(14, true));
    doc.endBox();

    doc.gap(spacing(40));
    doc.text(QStringLiteral("Authorized Signature: _________________"), TextStyle::of(12, false, Qt::AlignRight));
    doc.gap(spacing(20));
    doc.text(QStringLiteral("School Stamp"), TextStyle::of(12, false, Qt::AlignRight));
    doc.gap(spacing(30));
    doc.text(QStringLiteral("Thank you for your payment!"), TextStyle::of(14, true, Qt::AlignHCenter, true));
    doc.gap(within(10));
    doc.text(QStringLiteral("Please keep this receipt for your records"),
             TextStyle::of(10, false, Qt::AlignHCenter, true));
    // finish receives the printable height. The caller then checks the placed page's smallest text
    // size.
    return doc.finish(page.height());
}

}  // namespace

// Example: entries paid 100.50 and 200.25 give 300.75, whatever the receipt's own paid amount is.
// With no entries, collectionPaid comes back unchanged.
double PdfService::calculateTotalPaid(const QList<FeesReceiptEntry>& multipleCollections, double collectionPaid)
{
    if (multipleCollections.isEmpty())
        return collectionPaid;
    money::MoneyTotal total;
    for (const FeesReceiptEntry& entry : multipleCollections)
        total.addShown(entry.paid);
    return total.shownRupees();
}

PlacedPage PdfService::feesReceiptPage(const FeesReceipt& receipt, const std::optional<SchoolInfo>& school)
{
    const double total = calculateTotalPaid(receipt.entries, receipt.paid);
    // The first layout is the bordered blocks at full spacing.
    PlacedPage page = receiptPage(receipt, school, total, kEntryLayouts[0]);
    // Scaled to fit, the text would print too small to read.
    for (qsizetype next = 1; receipt.coversSeveralPayments() && page.smallestTextPt() < kSmallestTextPt &&
                             next < qsizetype(std::size(kEntryLayouts));
         ++next)
        page = receiptPage(receipt, school, total, kEntryLayouts[next]);
    // A receipt still too small after the last layout is returned in that last layout. A
    // single-payment receipt is never laid out again.
    return page;
}

QString PdfService::feesReceiptFileName(const QString& receiptNo)
{
    return QStringLiteral("receipt_") + file_names::safe(receiptNo) + QStringLiteral(".pdf");
}

DocumentDelivery PdfService::generateFeesReceipt(const std::optional<SchoolInfo>& school, const FeesReceipt& receipt,
                                                const std::function<void(bool taken)>& taken)
{
    // Logs the receipt's inputs before any work, so a failing layout or share still leaves them in
    // the log.
    qInfo().noquote() << "DEBUG: PdfService.generateFeesReceipt called";
    qInfo().noquote() << "DEBUG: Student: " + studentText(receipt.student);
    qInfo().noquote() << "DEBUG: Collection: " + receiptText(receipt);
    qInfo().noquote() << "DEBUG: Multiple collections: " + entriesText(receipt.entries);

    qInfo().noquote() << "DEBUG: School info loaded: " + (school ? school->schoolName : QStringLiteral("null"));

    const PlacedPage page = feesReceiptPage(receipt, school);
    qInfo().noquote() << "DEBUG: PDF document created, handing it to the share service";

    // Uses the same A4 layout the page was built for. If the bytes cannot be made, sharing is
    // skipped and that error is reported as the share's failure.
    const Result<QByteArray> bytes = pdfBytes(page, a4Portrait(kMarginPt));
    const Result<SharedDocument> shared =
        bytes ? m_output.share(bytes.value(), feesReceiptFileName(receipt.receiptNo), taken)
              : Result<SharedDocument>::failure(bytes.error());
    if (!shared) {
        qInfo().noquote() << "DEBUG: Share failed, trying layout: " + shared.error();
        return DocumentDelivery::failed(shared.error());
    }
    qInfo().noquote() << "DEBUG: PDF generated and saved to " + shared.value().path;
    // Success reports the path as the user knows it. The full path goes only to the log.
    return {DocumentDelivery::Outcome::Saved, {}, shared.value().shownPath};
}

DocumentDelivery PdfService::printFeesReceipt(const std::optional<SchoolInfo>& school, const FeesReceipt& receipt)
{
    // Lays the page out afresh, with the same retry steps as a saved receipt.
    const DocumentDelivery printed =
        printPage(feesReceiptPage(receipt, school), a4Portrait(kMarginPt), feesReceiptFileName(receipt.receiptNo));
    if (printed.isFailure())
        qWarning().noquote() << "ERROR: Exception in PdfService.generateFeesReceipt: " + printed.error;
    else if (printed.outcome == DocumentDelivery::Outcome::Cancelled)
        qInfo().noquote() << "DEBUG: Printing cancelled";
    else
        qInfo().noquote() << "DEBUG: PDF generated and printed successfully";
    return printed;
}

DocumentDelivery PdfService::printPage(const PlacedPage& page, const QPageLayout& layout, const QString& docName)
{
    // The callback paints the placed page into whatever page rectangle the output passes it.
    const Result<PrintedDocument> printed = m_output.printDocument(
        [&page](QPainter& painter, const QRectF& pagePt) { page.paint(painter, pagePt); }, layout, docName);
    if (!printed)
        return DocumentDelivery::failed(printed.error());
    // A dialog closed without printing is Cancelled, not Failed, so callers can tell it apart from
    // an error.
    if (!printed.value().accepted)
        return {DocumentDelivery::Outcome::Cancelled, {}, {}};
    const std::optional<SharedDocument>& file = printed.value().file;
    // A print on paper has no file, so shownPath stays empty.
    return {DocumentDelivery::Outcome::Printed, {}, file ? file->shownPath : QString()};
}

DocumentDelivery PdfService::printPayrollSlip(const std::optional<SchoolInfo>& school, const Row& payroll)
{
    // The clock's current time becomes the slip's generation time, printed as dd/MM/yyyy HH:mm.
    const PayrollSlip slip = PayrollSlip::of(payroll, school, m_clock.now());
    // The payroll slip uses its own layout with 20-point margins rather than kMarginPt.
    return printPage(slip.page(), PayrollSlip::layout(), PayrollSlip::documentName(payroll));
}

DocumentDelivery PdfService::generatePayslip(const std::optional<SchoolInfo>& school, int month,
                                             const QVariantMap& payroll, const QVariantMap& staff, int year)
{
    const Result<SalarySlip> slip = SalarySlip::of(month, payroll, staff, year, school);
    // Inputs that SalarySlip::of refuses fail here, before any print dialog opens.
    if (!slip)
        return DocumentDelivery::failed(slip.error());
    return printPage(slip.value().page(kMarginPt), a4Portrait(kMarginPt), slip.value().documentName());
}

}  // namespace tessivo
