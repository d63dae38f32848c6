#pragma once

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>

namespace tessivo::money {

// The refusal of an amount that is not money (NaN, the infinities, or beyond about 9.0e13
// rupees, see paiseOf).
class AmountOutOfRange : public std::range_error {
public:
    explicit AmountOutOfRange(double rupees)
        : std::range_error(QStringLiteral("the amount %1 is too large to be held as money")
                               .arg(QString::number(rupees, 'g', 17))
                               .toStdString())
    {
    }
};

// Money is stored as REAL rupees; balances are compared and summed in whole paise so
// that 1000.10 paid as 300.03 + 400.04 + 300.03 leaves exactly nothing due. Halves round
// away from zero. Absent when the amount cannot be held: up to 2^53 paise a REAL keeps every
// paisa, and 1,024 such amounts still sum within 64 bits (a field takes at most 1e12 paise).
inline constexpr double kLargestPaise = 9007199254740992.0;  // 2^53
inline constexpr double kLargestRupees = kLargestPaise / 100.0;

inline std::optional<qint64> paiseOf(double rupees)
{
    const double paise = std::round(rupees * 100.0);
    if (!(paise >= -kLargestPaise && paise <= kLargestPaise))
        return std::nullopt;
    return qint64(paise);
}

// Whether every amount can be held in paise.
inline bool allHeld(std::initializer_list<double> amounts)
{
    return std::all_of(amounts.begin(), amounts.end(), [](double amount) { return paiseOf(amount).has_value(); });
}

// The paise of an amount; throws AmountOutOfRange for one that cannot be held.
inline qint64 toPaise(double rupees)
{
    if (const auto paise = paiseOf(rupees))
        return *paise;
    throw AmountOutOfRange(rupees);
}

inline double fromPaise(qint64 paise)
{
    return double(paise) / 100.0;
}

// Rounds an amount to the paisa.
inline double roundToPaisa(double rupees)
{
    return fromPaise(toPaise(rupees));
}

// Whether every amount is a number at all: NaN and the infinities are no money and must
// never reach a stored row.
inline bool allFinite(std::initializer_list<double> amounts)
{
    return std::all_of(amounts.begin(), amounts.end(), [](double amount) { return std::isfinite(amount); });
}

// A sum of amounts in whole paise, the number of them and the largest of them: every total of
// money adds this way, so that 300.03 + 400.04 + 300.03 is exactly 1000.10. add throws
// AmountOutOfRange for an amount that cannot be held.
struct MoneyTotal {
    qint64 paise = 0;
    qint64 count = 0;
    qint64 largestPaise = 0;
    double plainSum = 0.0;
    bool unheld = false;

    void add(double rupees) { addPaise(toPaise(rupees)); }
    void addPaise(qint64 amount)
    {
        paise += amount;
        largestPaise = std::max(largestPaise, amount);
        ++count;
    }
    double rupees() const { return fromPaise(paise); }

    // For a total that is only shown: an amount paise cannot hold (only a hand-edited file
    // has one) must not fail the page, so the total then falls back to the plain sum.
    void addShown(double rupees)
    {
        plainSum += rupees;
        if (const auto held = paiseOf(rupees))
            addPaise(*held);
        else
            unheld = true;
    }
    double shownRupees() const { return unheld ? plainSum : rupees(); }
    double largestRupees() const { return fromPaise(largestPaise); }
    // The average per amount in rupees (to the paisa); 0 without amounts.
    double averageRupees() const
    {
        return count == 0 ? 0.0 : fromPaise(qint64(std::llround(double(paise) / double(count))));
    }
};

}  // namespace tessivo::money
