#pragma once

#include "core/database/values.h"
#include "core/models/fees_category.h"
#include "core/services/pdf_service.h"
#include "core/utils/result.h"

#include <QList>
#include <QString>

#include <functional>

namespace tessivo {

struct AppContext;

// Making a fee receipt and handing it to the document seam, for every page that prints one:
// the progress dialog while it is made, a saved file's place in the plain bar, and the outcome
// in the page's own words.
class ReceiptPrinter {
public:
    // What a page calls its receipt's failure and progress dialog.
    struct Texts {
        QString failure;         // the red bar's text before the error
        QString consoleFailure;  // the console line's text before the error
        QString progressName;    // the progress dialog's object name
        QString progressTextName;
    };
    static Texts paymentTexts();
    static Texts historyTexts();

    ReceiptPrinter(AppContext& context, Texts texts);

    // Makes the receipt under "Generating receipt..." and hands it on; nothing is told when
    // `stillShown` says the page that asked has gone meanwhile.
    void print(const std::function<Result<FeesReceipt>()>& make, const std::function<bool()>& stillShown = {}) const;
    // Hands the receipt, or the error that kept it from being made, to the document seam.
    DocumentDelivery deliver(const Result<FeesReceipt>& receipt) const;
    // A failure in red and on the console; a receipt shared or printed as "Receipt generated
    // successfully!" when `announce`.
    void tell(const DocumentDelivery& delivery, bool announce) const;

    // A stored payment of a payment history again: its category named, its fee type or "Fee Payment".
    static Result<FeesReceipt> ofPayment(const Row& payment, const Row& student, const QList<FeesCategory>& categories);
    // Every payment stored under `receiptNo` for the student: one payment gives the single
    // receipt without its category, several the list of fees, newest first.
    void printCollected(const QString& receiptNo, qint64 studentId, const Row& receiptStudent) const;

    // "Payment Successful" with the receipt number and amount, and "Print Receipt" for the
    // receipt of everything stored under that number. It stands on the window alone.
    static void offerAfterPayment(AppContext& context, const QString& receiptNo, const QString& amount,
                                  const Row& student);

private:
    AppContext& m_context;
    Texts m_texts;
};

}  // namespace tessivo
