#pragma once

#include "core/database/values.h"
#include "core/models/school_info.h"
#include "core/services/document_layout.h"
#include "core/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tessivo {

class Clock;
class DocumentOutput;

// The student as a fee receipt names them; a missing roll number or guardian prints "N/A".
struct ReceiptStudent {
    QString firstName;
    QString lastName;
    std::optional<QString> rollNo;
    QString className;
    QString sectionName;
    std::optional<QString> guardianName;
};

// One fee of a receipt that covers several payments.
struct FeesReceiptEntry {
    std::optional<QString> feesTypeName;
    QStringList categoryNames;
    double paid = 0.0;
    double discount = 0.0;
    double fine = 0.0;
};

// What a fee receipt prints, read and checked once from the callers' maps, so that a page
// that cannot be laid out is refused before anything is shown.
struct FeesReceipt {
    QString receiptNo;  // as passed: a stored number keeps its "_CAT" part
    QDateTime paymentDate;
    double paid = 0.0;
    double discount = 0.0;
    double fine = 0.0;
    // The single-payment receipt's fee type and category names.
    std::optional<QString> feesTypeName;
    QStringList categoryNames;
    // Not empty: the receipt lists these fees instead.
    QList<FeesReceiptEntry> entries;
    ReceiptStudent student;

    bool coversSeveralPayments() const { return !entries.isEmpty(); }
};

// How a document reached the user.
struct DocumentDelivery {
    enum class Outcome {
        Saved,      // saved where the user finds it, and handed to the desktop's viewer
        Printed,    // the print job was accepted
        Cancelled,  // the print dialog was closed without printing
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    QString error;      // Failed: why
    // Saved, or Printed to a file: where, as the user knows it ("Documents/receipts/receipt_RCP013.pdf");
    // empty for a print on paper.
    QString shownPath;

    static DocumentDelivery failed(QString error) { return {Outcome::Failed, std::move(error), {}}; }
    bool isFailure() const { return outcome == Outcome::Failed; }
    // Only then is the document's success told.
    bool delivered() const { return outcome == Outcome::Saved || outcome == Outcome::Printed; }
};

// The printed documents. It keeps no state: each document prints the school profile its caller
// hands it (absent: the profile could not be read).
class PdfService {
public:
    // The margin of the fee receipt and the salary slip: 2 cm.
    static constexpr qreal kMarginPt = 56.69;

    PdfService(const Clock& clock, DocumentOutput& output);

    // The receipt of the five inputs. The collection's paid_amount, discount_amount and
    // fine_amount count 0 when absent and must be numbers when present, payment_date must
    // be stored date text, and the per-fee maps' amounts likewise; otherwise the error.
    static Result<FeesReceipt> feesReceiptFrom(const std::optional<QStringList>& categoryNames, const Row& collection,
                                               const std::optional<QString>& feesTypeName,
                                               const std::optional<Rows>& multipleCollections, const Row& student);
    // The receipt's one A4 page; `school` absent: the profile could not be read.
    static PlacedPage feesReceiptPage(const FeesReceipt& receipt, const std::optional<SchoolInfo>& school);
    // "receipt_" + the receipt number made safe for a file name + ".pdf".
    static QString feesReceiptFileName(const QString& receiptNo);

    // Lays the receipt out and shares it under its file name: saved, and where, or why not.
    // Whether a viewer took the saved receipt comes to `taken` later, from the event loop.
    DocumentDelivery generateFeesReceipt(const std::optional<SchoolInfo>& school, const FeesReceipt& receipt,
                                         const std::function<void(bool taken)>& taken = {});
    // The receipt to the print dialog under its file name, for a receipt that could not be
    // saved or that no viewer took.
    DocumentDelivery printFeesReceipt(const std::optional<SchoolInfo>& school, const FeesReceipt& receipt);

    // The payroll list's slip of one of its rows, to the print dialog as "Payroll_" + the
    // staff name + "_" + month + "_" + year + ".pdf": printed (to a file: where), cancelled,
    // or the error, once the dialog is done.
    DocumentDelivery printPayrollSlip(const std::optional<SchoolInfo>& school, const Row& payroll);
    // The salary slip of one month, to the print dialog under its document name; as above, a
    // month outside 1 to 12 failing.
    DocumentDelivery generatePayslip(const std::optional<SchoolInfo>& school, int month, const QVariantMap& payroll,
                                     const QVariantMap& staff, int year);

private:
    // One page to the print dialog, told as a delivery.
    DocumentDelivery printPage(const PlacedPage& page, const QPageLayout& layout, const QString& docName);
    // The receipt's total, the money paid: the fees' paid amounts summed to the paisa, else
    // the payment's own. Discounts and fines are printed but never counted in.
    static double calculateTotalPaid(const QList<FeesReceiptEntry>& multipleCollections, double collectionPaid);

    const Clock& m_clock;
    DocumentOutput& m_output;
};

}  // namespace tessivo
