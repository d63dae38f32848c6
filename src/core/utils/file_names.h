#pragma once

#include <QString>

namespace tessivo::file_names {

// A file name part made from data (a receipt number, a staff name): letters, digits, "_" and
// "-" stay, every other character becomes "_", so no name can climb out of its folder or
// carry a separator. Blanks stay too when `keepBlanks` is set ("Payroll_Test Staff_March").
QString safe(const QString& text, bool keepBlanks = false);

}  // namespace tessivo::file_names
