#pragma once

#include "core/database/values.h"
#include "modules/fees/widgets/payment_amounts.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/page_states.h"

#include <QList>
#include <QMargins>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tessivo {

class CardGroupKeys;
class CustomButton;
class CustomTextField;
struct AppContext;

// One student's dues, ticked and paid by the rules of PaymentAmounts. "Collect Payment" stores
// the ticked rows under one new receipt number in one transaction, closes the dialog and offers
// the receipt. Each row opens to its payment history, where a payment can be printed again or
// deleted. The fee table is one Tab stop: Up and Down move through its rows and the payments of
// an opened history, Space ticks a row, Right and Left (or Enter) open and close its history,
// Enter or the Menu key on a payment offers "Print Receipt" and "Delete Payment".
class PaymentDialog : public DialogPanel {
    Q_OBJECT
public:
    // One read of a student's dues: the rows, or why none could be read, and the masters it
    // left out because their amounts cannot be read (the words for the user: name and why).
    // A fee type or category list that could not be read fails `dues`; so do the academic
    // years, whose failure `years` keeps with its own words.
    struct DuesRead {
        Result<QList<StudentFeeDue>> dues = Result<QList<StudentFeeDue>>::ok({});
        QStringList unreadable;
        LoadOutcome years;
    };
    // The student's dues of the active year (year 1 when the years were read and none is
    // active), the fee lists read first; the years read again first when their last read failed.
    static DuesRead readDues(AppContext& context, qint64 studentId);
    // Opens the dialog on what `read` gave, the focus on its rows. A read that failed stands in
    // the table's place, the masters it left out are named on the line over the rows: each with
    // "Try again", for as long as the rows are fewer than the store holds.
    static PaymentDialog* open(AppContext& context, Row student, const DuesRead& read,
                               std::function<void()> onPaymentComplete);

    PaymentDialog(AppContext& context, Row student, QList<StudentFeeDue> feesDetails, std::function<void()> onPaymentComplete,
                  QWidget* parent = nullptr);

    ~PaymentDialog() override;

    QSize sizeHint() const override { return {950, 750}; }
    // Its height is its own, never its content's (the table scrolls): a message under a field,
    // whose text wraps, would otherwise make the dialog grow and move where the window has room.
    bool hasHeightForWidth() const override { return false; }

    const QList<StudentFeeDue>& feesDetails() const { return m_amounts.dues(); }
    // The ticked rows' ids, in list order.
    QStringList tickedIds() const;
    bool isSingleFeeSelected() const;
    CustomTextField* paidAmountField() const { return m_paid; }
    CustomTextField* discountField() const { return m_discount; }
    CustomTextField* fineField() const { return m_fine; }
    CustomButton* collectButton() const { return m_collect; }
    QLabel* partialNote() const { return m_partialNote; }
    // Opens or closes a row's payment history; its payments are read on opening.
    void setExpanded(const QString& dueId, bool expanded);
    bool isExpanded(const QString& dueId) const { return m_expanded.contains(dueId); }
    // The failure of the last read of the dues while it stands in the table's place, else null.
    EmptyState* duesFailureDisplay() const;
    // The line over the rows that names the masters they leave out.
    StandingFailure* unreadableLine() const { return m_unreadableLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct RowLooks;
    struct DueRowWidgets {
        QString id;
        QWidget* frame = nullptr;
        QWidget* title = nullptr;
        QCheckBox* tick = nullptr;
        QToolButton* expand = nullptr;
        QWidget* history = nullptr;
        // The history's payments, in order.
        QList<QWidget*> lines;
    };
    // A stop of the table's keys, by its widget's name and its row.
    struct CardPlace {
        QString name;
        QString dueId;
    };

    QWidget* buildHeader();
    QWidget* buildTable();
    QWidget* buildDueRow(const StudentFeeDue& due, DueRowWidgets& widgets);
    QWidget* buildHistory(const StudentFeeDue& due, QList<QWidget*>& lines);
    // The row's history read and built anew in its place.
    void replaceHistory(DueRowWidgets& row);
    void readHistoryAgain(const QString& dueId);
    QWidget* buildHistoryLine(const QString& dueId, const Row& payment);
    void rebuildRows();
    void fixTabOrder();

    void toggleHistory(const QString& dueId, bool fromKeys);
    // Scrolls the rows to show the row with its history.
    void revealRow(const QString& dueId);
    bool rowKey(const QString& dueId, const QKeyEvent& key);
    bool historyKey(const QString& dueId, const QKeyEvent& key);
    DueRowWidgets* rowOf(const QString& dueId);
    const DueRowWidgets* rowOf(const QString& dueId) const;
    CardPlace currentCard() const;
    bool tableHasFocus() const;
    // The table's stops anew; `current` stays current (its row's title when it has gone), and
    // takes the focus when `focus` is set.
    void updateCards(const CardPlace& current, bool focus);

    void calculateTotals();
    void updatePaidAmount();
    void updateEnabling();
    void tickChanged(const QString& dueId, bool ticked);
    // After the ticks changed: discount and fine go back to 0 unless one row is ticked, and the
    // paid field follows.
    void ticksTaken();
    // The dues were read and no master was left out.
    bool duesReadWhole() const;
    void adjustmentEdited();
    void collectPayment();

    void confirmDeletePayment(const Row& payment);
    void deletePayment(qint64 paymentId);
    // Shows what a read of the dues gave; a failure is told on the bar once when `tell`.
    void showRead(const DuesRead& read, bool tell);
    void readDuesAgain();
    // Reads the rows again; the error, or none.
    std::optional<QString> refreshFeesDetails();
    void printReceipt(const Row& payment);

    qint64 studentId() const;
    qint64 yearId() const;
    bool isShown() const;

    AppContext& m_context;
    Row m_student;
    PaymentAmounts m_amounts;
    std::function<void()> m_onPaymentComplete;
    QSet<QString> m_expanded;
    bool m_processing = false;
    // The panel's own gaps, kept to be given back when a short window gave them to the rows.
    QMargins m_roomyMargins;
    int m_roomySpacing = 0;
    QLayout* m_actionsRow = nullptr;
    int m_roomyActionsGap = 0;
    QLayout* m_headerColumns = nullptr;

    QToolButton* m_closeIcon = nullptr;
    StandingFailure* m_unreadableLine = nullptr;
    // The table, or the failure of the dues read in its place.
    QStackedWidget* m_tableArea = nullptr;
    QWidget* m_table = nullptr;
    LoadFailure m_duesFailure;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsList = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QList<DueRowWidgets> m_rows;
    CardGroupKeys* m_keys = nullptr;
    // The table's stops in order, and the row each belongs to.
    QList<QWidget*> m_cards;
    QStringList m_cardRows;
    std::unique_ptr<RowLooks> m_looks;
    QLabel* m_partialNote = nullptr;
    CustomTextField* m_paid = nullptr;
    CustomTextField* m_discount = nullptr;
    CustomTextField* m_fine = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_collect = nullptr;
};

}  // namespace tessivo
