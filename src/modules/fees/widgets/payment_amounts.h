#pragma once

#include "core/utils/result.h"
#include "shared/providers/fees_provider.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessivo {

// The amount rules of one student's payment, without widgets: which dues are ticked, what the
// paid field proposes, which refusal a paid amount meets and what each ticked row pays. One
// ticked row may be paid in part with a discount and a fine; several are each paid in full.
// The amounts arrive as the fields read (empty or not a number counts as 0) and are compared
// in whole paise.
class PaymentAmounts {
public:
    static constexpr qint64 kMaxPaise = 999999999999;  // 9999999999.99

    explicit PaymentAmounts(QList<StudentFeeDue> dues = {});

    const QList<StudentFeeDue>& dues() const { return m_dues; }
    const StudentFeeDue* due(const QString& id) const;
    // Takes rows read again: a tick stays on a row that is still owed, none on a row paid off,
    // and a row the list did not hold (its master could not be read before) is ticked while
    // owed, as at opening. Whether the ticks changed.
    bool setDues(QList<StudentFeeDue> dues);

    // A row can be ticked while something is owed on it.
    static bool isOwed(const StudentFeeDue& due) { return due.balancePaise > 0; }
    void tickEveryOwed();
    void setTicked(const QString& id, bool ticked);
    bool isTicked(const QString& id) const { return m_ticked.contains(id); }
    // In list order.
    QStringList tickedIds() const;
    // Only a single ticked row takes a discount, a fine and a partial amount.
    bool isSingle() const { return tickedIds().size() == 1; }

    // A field's amount: 0 when it is empty or not a number.
    static double amountOf(const QString& text);
    // The most a single ticked row lets be paid: its balance plus the fine less the discount,
    // which may be below 0. None unless exactly one row is ticked.
    std::optional<qint64> singleLimitPaise(const QString& discount, const QString& fine) const;
    // What the paid field should read: for one row its limit while that is not below 0 (none
    // then, and the field keeps its text); for several or none the sum of their balances.
    std::optional<QString> proposedPaid(const QString& discount, const QString& fine) const;
    // Why the paid field's text cannot be collected, or empty when it can.
    QString paidRefusal(const QString& paid, const QString& discount, const QString& fine) const;
    // The lines to store for the ticked rows; a line that pays nothing is left out. The
    // refusal "Please select at least one fee to collect" when no line is left.
    Result<QList<CategoryPayment>> payments(const QString& paid, const QString& discount, const QString& fine) const;

    static QString nothingTickedText();

private:
    QList<StudentFeeDue> m_dues;
    QSet<QString> m_ticked;
};

}  // namespace tessivo
