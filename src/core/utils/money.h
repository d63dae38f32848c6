#pragma once

#include <QtGlobal>

#include <cmath>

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

}  // namespace tessivo::money
