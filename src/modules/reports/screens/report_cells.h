#pragma once

#include <QString>

// The texts the report pages of the sidebar show for their lines and put into their workbooks.
namespace tessivo::report_cells {

// "First Last", trimmed; "Unknown" when nothing is left.
QString studentName(const QString& firstName, const QString& lastName);
// The text, or `fallback` when it is empty.
QString orElse(const QString& text, const QString& fallback);
// "₹" and two decimals, no grouping: ₹12500.00.
QString rupees(double amount);

}  // namespace tessivo::report_cells
