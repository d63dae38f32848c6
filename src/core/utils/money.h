#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tessivo::money {

// Money is stored as REAL rupees; balances are compared and summed in whole paise so
// that 1000.10 paid as 300.03 + 400.04 + 300.03 leaves exactly nothing due.
inline qint64 toPaise(double rupees)
{
    return qint64(std::llround(rupees * 100.0));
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

}  // namespace tessivo::money
