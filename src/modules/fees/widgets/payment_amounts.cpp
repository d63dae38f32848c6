/*
 * Keeps one student's dues and a set of ticked due ids, and from the dues, the ticks and the raw
 * field texts works out the proposed paid amount, the paid field's refusal and the payment lines.
 * Every amount check goes through whole paise. Ticked ids are always read back through m_dues, so
 * an id that has left the list is ignored. With exactly one tick, the discount, fine and paid
 * texts apply to that row; with several, each ticked row pays its full balance.
 */
#include "modules/fees/widgets/payment_amounts.h"

#include "core/utils/money.h"
#include "core/utils/number_format.h"

namespace tessivo {

PaymentAmounts::PaymentAmounts(QList<StudentFeeDue> dues) : m_dues(std::move(dues)) {}

// Linear search; the pointer points into m_dues and stays valid only until setDues replaces the
// list.
const StudentFeeDue* PaymentAmounts::due(const QString& id) const
{
    for (const StudentFeeDue& due : m_dues) {
        if (due.id() == id)
            return &due;
    }
    return nullptr;
}

bool PaymentAmounts::setDues(QList<StudentFeeDue> dues)
{
    const QSet<QString> before = m_ticked;
    QSet<QString> held;
    for (const StudentFeeDue& row : std::as_const(m_dues))
        held.insert(row.id());
    m_dues = std::move(dues);
    // Drops ticks whose row has gone or now has a balance of 0 or less.
    for (auto it = m_ticked.begin(); it != m_ticked.end();) {
        const StudentFeeDue* row = due(*it);
        if (!row || !isOwed(*row))
            it = m_ticked.erase(it);
        else
            ++it;
    }
    // Only rows the old list lacked are ticked automatically; a row the clerk unticked stays
    // unticked.
    for (const StudentFeeDue& row : std::as_const(m_dues)) {
        if (!held.contains(row.id()) && isOwed(row))
            m_ticked.insert(row.id());
    }
    return m_ticked != before;
}

void PaymentAmounts::tickEveryOwed()
{
    for (const StudentFeeDue& due : std::as_const(m_dues)) {
        if (isOwed(due))
            m_ticked.insert(due.id());
    }
}

// Takes any id without checking it; tickedIds filters it against the dues.
void PaymentAmounts::setTicked(const QString& id, bool ticked)
{
    if (ticked)
        m_ticked.insert(id);
    else
        m_ticked.remove(id);
}

// Walks m_dues rather than the set, so the order is the list's and ids of vanished rows are left
// out.
QStringList PaymentAmounts::tickedIds() const
{
    QStringList ids;
    for (const StudentFeeDue& due : m_dues) {
        const QString id = due.id();
        if (m_ticked.contains(id))
            ids << id;
    }
    return ids;
}

// For example "abc" and "" both give 0.0.
double PaymentAmounts::amountOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

std::optional<qint64> PaymentAmounts::singleLimitPaise(const QString& discount, const QString& fine) const
{
    const QStringList ticked = tickedIds();
    if (ticked.size() != 1)
        return std::nullopt;
    // due() cannot be null, because tickedIds only returns ids from m_dues. For example, a balance
    // of 50000 paise, fine "10" and discount "20" give 50000 + 1000 - 2000 = 49000.
    return due(ticked.first())->balancePaise + money::toPaise(amountOf(fine)) - money::toPaise(amountOf(discount));
}

std::optional<QString> PaymentAmounts::proposedPaid(const QString& discount, const QString& fine) const
{
    const QStringList ticked = tickedIds();
    if (ticked.size() == 1) {
        const qint64 limit = *singleLimitPaise(discount, fine);
        if (limit < 0)
            return std::nullopt;
        return number_format::twoDecimals(money::fromPaise(limit));
    }
    // Discount and fine are ignored here; with nothing ticked the sum stays 0.
    qint64 sum = 0;
    for (const QString& id : ticked)
        sum += due(id)->balancePaise;
    return number_format::twoDecimals(money::fromPaise(sum));
}

QString PaymentAmounts::paidRefusal(const QString& paid, const QString& discount, const QString& fine) const
{
    if (paid.isEmpty())
        return QStringLiteral("Paid amount is required");
    bool ok = false;
    const double value = paid.toDouble(&ok);
    const qint64 paise = ok ? money::toPaise(value) : 0;
    // Rejects non-numbers and amounts of 0 or less, for example "abc" and "0".
    if (!ok || paise <= 0)
        return QStringLiteral("Please enter a valid amount");
    if (paise > kMaxPaise)
        return QStringLiteral("Amount cannot exceed 10 digits");
    const std::optional<qint64> limit = singleLimitPaise(discount, fine);
    // The limit applies only to a single tick; a negative limit refuses every positive amount.
    if (limit && paise > *limit)
        return QStringLiteral("Amount cannot exceed ") +
               number_format::rupees(money::fromPaise(*limit), number_format::RupeeStyle::TwoDecimals);
    return {};
}

Result<QList<CategoryPayment>> PaymentAmounts::payments(const QString& paid, const QString& discount,
                                                        const QString& fine) const
{
    const QStringList ticked = tickedIds();
    QList<CategoryPayment> lines;
    for (const QString& id : ticked) {
        const StudentFeeDue& row = *due(id);
        CategoryPayment line;
        line.categoryId = row.categoryId;
        line.feesMasterId = row.feesMasterId;
        line.totalAmount = money::fromPaise(row.balancePaise);
        // Only a single row carries the fields' discount, fine and partial amount.
        if (ticked.size() == 1) {
            line.discount = amountOf(discount);
            line.fine = amountOf(fine);
            line.paid = amountOf(paid);
        } else {
            line.paid = line.totalAmount;
        }
        // A line whose paid amount rounds to zero paise is dropped; if every line is dropped, the
        // nothing-ticked failure is returned.
        if (money::toPaise(line.paid) > 0)
            lines.append(line);
    }
    if (lines.isEmpty())
        return Result<QList<CategoryPayment>>::failure(nothingTickedText());
    return Result<QList<CategoryPayment>>::ok(lines);
}

QString PaymentAmounts::nothingTickedText()
{
    return QStringLiteral("Please select at least one fee to collect");
}

}  // namespace tessivo
