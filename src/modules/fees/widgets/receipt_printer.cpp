/*
 * Takes a fee receipt from its making to what the user sees. A WaitingDialog covers the work, the
 * PDF service saves the file, and the outcome goes to the Messenger bar with the page's own Texts.
 * print and printCollected build the receipt and end in tell, directly or through deliver. save
 * hands the PDF service a callback that offers printing when no program takes the file, and a
 * failed save offers printing once its reason stands on the bar. Copies of the printer go into
 * these callbacks and carry the AppContext reference, so the context has to outlive any offer or
 * timer still pending.
 */
#include "modules/fees/widgets/receipt_printer.h"

#include "app/app_context.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/fees/widgets/receipt_inputs.h"
#include "shared/providers/fees_provider.h"
#include "shared/providers/school_info_provider.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/waiting_dialog.h"

#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace tessivo {

namespace {

// An absent or null value gives the fallback; an empty string stays empty.
QString textOr(const Row& row, const QString& key, const QString& fallback)
{
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : fallback;
}

QString feesTypeOf(const Row& payment)
{
    return textOr(payment, QStringLiteral("fees_type_name"), QStringLiteral("Fee Payment"));
}

// Runs `then` once `text` shows on the bar: now when it already does, else when its turn
// comes. Nothing runs once `context` is gone.
void whenShown(Messenger& messenger, const QString& text, QObject* context, std::function<void()> then)
{
    // When the bar already shows the text, `then` runs at once and no connection is made.
    if (messenger.currentText() == text) {
        then();
        return;
    }
    // The lambda holds the shared handle, so it can disconnect itself through the connection that
    // is stored into it after connect returns.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&messenger, &Messenger::messageShown, context,
                                   [connection, text, then = std::move(then)](const QString& shown, MessageKind) {
                                       // Other messages leave the connection in place. The first
                                       // match disconnects it before running `then`, so `then`
                                       // runs once. Because `context` is the receiver, Qt drops
                                       // the connection when `context` is destroyed.
                                       if (shown != text)
                                           return;
                                       QObject::disconnect(*connection);
                                       then();
                                   });
}

}  // namespace

// The two sets differ only in their wording and in the progress dialog's object names.
ReceiptPrinter::Texts ReceiptPrinter::paymentTexts()
{
    return {QStringLiteral("Error printing receipt: "), QStringLiteral("ERROR: Error printing receipt: "),
            QStringLiteral("receiptProgressDialog"), QStringLiteral("receiptProgressText")};
}

ReceiptPrinter::Texts ReceiptPrinter::historyTexts()
{
    return {QStringLiteral("Error generating receipt: "), QStringLiteral("ERROR: Collection history receipt failed: "),
            QStringLiteral("receiptWaiting"), QStringLiteral("receiptWaitingText")};
}

ReceiptPrinter::ReceiptPrinter(AppContext& context, Texts texts) : m_context(context), m_texts(std::move(texts)) {}

void ReceiptPrinter::print(const std::function<Result<FeesReceipt>()>& make,
                           const std::function<bool()>& stillShown) const
{
    // The dialog stands while `make` and the save run. It is closed at the end of this method,
    // before anything is told, so no message or offer is left under it.
    WaitingDialog waiting(m_context.dialogs, QStringLiteral("Generating receipt..."), m_texts.progressName,
                          m_texts.progressTextName);
    const Result<FeesReceipt> receipt = make();
    // The save runs only when `make` succeeded. A failed receipt only carries its error in
    // `delivery`.
    const DocumentDelivery delivery = receipt ? save(receipt.value()) : DocumentDelivery::failed(receipt.error());
    waiting.close();
    // An empty `stillShown` means that nothing is checked. When the page has gone, nothing is
    // told, not even a failure, though a receipt that was made has already been saved.
    if (stillShown && !stillShown())
        return;
    // A receipt made from here always ends in the success line when it is saved, since announce is
    // true.
    if (!receipt)
        fail(receipt.error());
    else
        tell(receipt.value(), delivery, true);
}

// No waiting dialog here; the caller has already made `receipt`.
void ReceiptPrinter::deliver(const Result<FeesReceipt>& receipt, bool announce) const
{
    if (!receipt) {
        fail(receipt.error());
        return;
    }
    tell(receipt.value(), save(receipt.value()), announce);
}

DocumentDelivery ReceiptPrinter::save(const FeesReceipt& receipt) const
{
    // The desktop answers after the save has returned, so the place is known by then.
    auto shownPath = std::make_shared<QString>();
    // The callback may run after save has returned, so it holds a copy, which shares the same
    // AppContext reference.
    const ReceiptPrinter printer = *this;
    DocumentDelivery delivery = m_context.pdf.generateFeesReceipt(
        m_context.schoolInfo.loadedSchoolInfo(), receipt, [printer, receipt, shownPath](bool taken) {
            // `taken` false means no program opened the file. The offer puts the saved path into
            // its question, and announce is false, so a print from it adds no success line.
            if (!taken)
                printer.offerPrint(receipt,
                                   QStringLiteral("No program opened the receipt saved to %1. Print it instead?")
                                       .arg(*shownPath),
                                   false);
        });
    *shownPath = delivery.shownPath;
    return delivery;
}

void ReceiptPrinter::tell(const FeesReceipt& receipt, const DocumentDelivery& delivery, bool announce) const
{
    // The reason goes to the bar and the console first; the print offer waits for that reason to
    // be shown.
    if (delivery.isFailure()) {
        fail(delivery.error);
        // The question once the reason stands on the bar: a bar still telling an earlier
        // outcome (the payment's) would leave the reason waiting behind the question.
        const ReceiptPrinter printer = *this;
        const QString reason = m_texts.failure + delivery.error;
        // `reason` is built the way fail builds its bar text, so it matches what fail just showed.
        // With the dialog host as context, the offer is dropped if the host is destroyed first.
        whenShown(m_context.messenger, reason, &m_context.dialogs, [printer, receipt, announce] {
            printer.offerPrint(receipt, QStringLiteral("The receipt could not be saved. Print it instead?"), announce);
        });
        return;
    }
    // The saved path comes first as info, then the success line when announced, in that order on
    // the bar.
    m_context.messenger.show(QStringLiteral("Receipt saved to ") + delivery.shownPath, MessageKind::Info);
    if (announce)
        m_context.messenger.show(QStringLiteral("Receipt generated successfully!"), MessageKind::Success);
}

void ReceiptPrinter::fail(const QString& error) const
{
    // noquote keeps the text free of the quotes that QDebug adds around strings.
    qWarning().noquote() << m_texts.consoleFailure + error;
    m_context.messenger.show(m_texts.failure + error, MessageKind::Failure);
}

void ReceiptPrinter::offerPrint(const FeesReceipt& receipt, const QString& question, bool announce) const
{
    const ReceiptPrinter printer = *this;
    // The answer can come after the dialog host has been destroyed; the QPointer then reads as
    // null.
    QPointer<DialogHost> host(&m_context.dialogs);
    ConfirmDialog* offer = ConfirmDialog::ask(
        m_context.dialogs, QStringLiteral("Print Receipt"), question, QStringLiteral("Print"),
        [printer, receipt, announce, host](bool print) {
            // Cancel, or a host that is gone, ends it here with nothing told.
            if (!print || !host)
                return;
            // The print dialog waits for its answer: not inside the press of the offer's button.
            QTimer::singleShot(0, host, [printer, receipt, announce] {
                AppContext& context = printer.m_context;
                const DocumentDelivery printed =
                    context.pdf.printFeesReceipt(context.schoolInfo.loadedSchoolInfo(), receipt);
                // A failed print is told with this printer's Texts, and no offer is made again.
                if (printed.isFailure()) {
                    printer.fail(printed.error);
                    return;
                }
                // A print to a file says where it went, as a saved receipt does.
                if (!printed.shownPath.isEmpty())
                    context.messenger.show(QStringLiteral("Receipt saved to ") + printed.shownPath, MessageKind::Info);
                // The success line needs both `announce` and a delivery that reports itself
                // delivered.
                if (announce && printed.delivered())
                    context.messenger.show(QStringLiteral("Receipt generated successfully!"), MessageKind::Success);
            });
        },
        colors::kPrimary);
    offer->setObjectName(QStringLiteral("receiptPrintOffer"));
    // Printing is what the clerk came for: Enter does it.
    offer->confirmButton()->setFocus(Qt::OtherFocusReason);
}

// An empty name list becomes no category at all rather than an empty list. This is one payment
// with no fee list and no roll-number override.
Result<FeesReceipt> ReceiptPrinter::ofPayment(const Row& payment, const Row& student,
                                              const QList<FeesCategory>& categories)
{
    const QStringList names = categoryNamesOfPayment(payment.value(QStringLiteral("receipt_no")).toString(),
                                                     payment.value(QStringLiteral("category_amounts")).toString(),
                                                     categories);
    return PdfService::feesReceiptFrom(names.isEmpty() ? std::nullopt : std::optional(names), receiptPaymentOf(payment),
                                       feesTypeOf(payment), std::nullopt, receiptStudentOf(student));
}

void ReceiptPrinter::printCollected(const QString& receiptNo, qint64 studentId, const Row& receiptStudent) const
{
    WaitingDialog waiting(m_context.dialogs, QStringLiteral("Generating receipt..."), m_texts.progressName,
                          m_texts.progressTextName);
    // The read runs under the dialog, which is closed before any outcome is told.
    const Result<Rows> read = m_context.fees.readPaymentsOfReceipt(receiptNo, studentId);
    waiting.close();
    // A read that fails and a read that finds no rows are told differently; only an empty result
    // says "No receipt data found".
    if (!read) {
        // Why the payments could not be read, never "no data".
        fail(read.error());
        return;
    }
    const Rows& rows = read.value();
    if (rows.isEmpty()) {
        m_context.messenger.show(QStringLiteral("No receipt data found"), MessageKind::Failure);
        return;
    }
    // One payment gives the single-payment receipt with its fee type and no category names.
    if (rows.size() == 1) {
        const Row& row = rows.first();
        deliver(PdfService::feesReceiptFrom(std::nullopt, receiptPaymentOf(row), feesTypeOf(row), std::nullopt,
                                            receiptStudent),
                false);
        return;
    }
    Rows fees;
    // `row` is a copy, so adding category_names leaves the rows as read untouched. Each fee gets
    // its own category names, read from the same category list.
    for (Row row : rows) {
        row.insert(QStringLiteral("category_names"),
                   categoryNamesOfPayment(row.value(QStringLiteral("receipt_no")).toString(),
                                          row.value(QStringLiteral("category_amounts")).toString(),
                                          m_context.fees.feesCategories()));
        fees.append(row);
    }
    // The collection's date and amounts come from the first row, and receipt_no is set to the one
    // that was asked for.
    Row collection = receiptPaymentOf(rows.first());
    collection.insert(QStringLiteral("receipt_no"), receiptNo);
    deliver(PdfService::feesReceiptFrom(std::nullopt, collection, std::nullopt, fees, receiptStudent), false);
}

void ReceiptPrinter::offerAfterPayment(AppContext& context, const QString& receiptNo, const QString& amount,
                                       const Row& student)
{
    // The panel has no parent; it is handed to the dialog host when it opens.
    auto* dialog = new DialogPanel(QStringLiteral("Payment Successful"));
    dialog->setObjectName(QStringLiteral("paymentSuccessDialog"));
    dialog->setFixedWidth(400);
    auto* icon = new QLabel(dialog);
    icon->setPixmap(icons::pixmap(QStringLiteral("check_circle"), colors::kSuccess, 64));
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    dialog->bodyLayout()->addWidget(icon);
    // Plain-text labels show the receipt number and amount exactly as given, never as markup.
    const auto line = [dialog](const QString& text, const QString& name) {
        auto* shown = new QLabel(text, dialog);
        shown->setObjectName(name);
        shown->setTextFormat(Qt::PlainText);
        shown->setStyleSheet(QStringLiteral("background: transparent; color: %1; font-size: 14px; ")
                                 .arg(colors::kTextDark.name()));
        dialog->bodyLayout()->addWidget(shown);
    };
    line(QStringLiteral("Receipt No: ") + receiptNo, QStringLiteral("successReceiptNo"));
    line(QStringLiteral("Amount: ") + amount, QStringLiteral("successAmount"));

    QPointer<DialogHost> host(&context.dialogs);
    QPushButton* close = DialogPanel::textButton(QStringLiteral("Close"), colors::kPrimary, dialog);
    close->setObjectName(QStringLiteral("closeButton"));
    // The host may be gone by the time Close is pressed; the check then leaves the dialog to its
    // owner.
    QObject::connect(close, &QPushButton::clicked, dialog, [host, dialog] {
        if (host)
            host->close(dialog);
    });
    dialog->addAction(close);
    auto* print = new CustomButton(QStringLiteral("Print Receipt"), dialog);
    print->setObjectName(QStringLiteral("printReceiptButton"));
    // The context is captured by reference and must still exist when the button is pressed. The
    // panel closes before printing, so the waiting dialog stands alone. A missing "id" reads as 0
    // through toLongLong.
    print->setOnPressed([&context, host, dialog, receiptNo, student] {
        if (host)
            host->close(dialog);
        ReceiptPrinter(context, paymentTexts())
            .printCollected(receiptNo, student.value(QStringLiteral("id")).toLongLong(), receiptStudentOf(student));
    });
    dialog->addAction(print);
    context.dialogs.open(dialog, true);
    // Printing is what usually follows a payment: Enter does it.
    print->setFocus(Qt::OtherFocusReason);
}

}  // namespace tessivo
