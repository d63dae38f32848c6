#pragma once

#include "core/database/values.h"
#include "core/models/school_info.h"
#include "core/services/document_layout.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessivo {

// What the payroll list's slip prints of one payroll row, worked out once.
struct PayrollSlip {
    QString schoolName;              // "My School" without a profile
    std::optional<QString> address;  // only when not empty
    QString contactLine;             // "Tel: ... | Email: ...", or empty
    QString employeeName;
    QString position;
    QString staffCode;
    QString payPeriod;  // "March 2025"
    double basic = 0.0;
    double allowances = 0.0;
    double gross = 0.0;  // basic + allowances, worked out for the slip
    double deductions = 0.0;
    double net = 0.0;    // as stored
    QString status;      // in capitals
    bool paid = false;
    std::optional<QString> paymentDate;  // dd/MM/yyyy
    QString generatedAt;                 // dd/MM/yyyy HH:mm

    // The slip of a payroll list row; `school` absent: the profile could not be read.
    static PayrollSlip of(const Row& payroll, const std::optional<SchoolInfo>& school, const QDateTime& now);
    // "Payroll_" + the staff name (blanks kept, other unsafe characters "_") + "_" + month +
    // "_" + year + ".pdf".
    static QString documentName(const Row& payroll);
    // A4 portrait with margins of 20 points.
    static QPageLayout layout();

    // The one page, laid out to fill the printable height.
    PlacedPage page() const;
};

}  // namespace tessivo
