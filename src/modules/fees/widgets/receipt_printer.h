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
// the progress dialog while it is made, where the file was saved, and the outcome in the page's
// own words. A receipt that could not be saved, or that no program on the desktop took, is
// offered to the print dialog.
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
    // Saves the receipt, or tells the error that kept it from being made.
    void deliver(const Result<FeesReceipt>& receipt, bool announce) const;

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
    // Saves the receipt; when no program takes the saved file, the print dialog is offered.
    DocumentDelivery save(const FeesReceipt& receipt) const;
    // Where the receipt was saved, then "Receipt generated successfully!" when `announce`; a
    // receipt that could not be saved: the reason in red, then the offer of the print dialog.
    void tell(const FeesReceipt& receipt, const DocumentDelivery& delivery, bool announce) const;
    // A failure in red and on the console.
    void fail(const QString& error) const;
    // Asks whether to print the receipt instead; a print is told as `announce` says.
    void offerPrint(const FeesReceipt& receipt, const QString& question, bool announce) const;

    AppContext& m_context;
    Texts m_texts;
};

}  // namespace tessivo
