#pragma once

#include "core/models/school_info.h"
#include "core/services/document_layout.h"
#include "core/utils/result.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tessivo {

// What the salary slip prints, read once from its caller's maps. The staff map may carry
// first and last names, an employee id and a designation, or the salary-slip page's name,
// staff code and position; the payroll map the stored amounts, with or without overtime and
// gross salary.
struct SalarySlip {
    QString schoolName;              // "KESTROVA SYSTEM" when the profile could not be read
    std::optional<QString> address;  // only when not empty
    std::optional<QString> contactLine;
    QString period;  // "March 2025"
    QString name;
    QString employeeId;
    QString department;
    QString designation;
    double basic = 0.0;
    double allowances = 0.0;
    double overtime = 0.0;
    double gross = 0.0;
    double deductions = 0.0;
    double net = 0.0;

    // The slip of these inputs; a month outside 1 to 12 is refused.
    static Result<SalarySlip> of(int month, const QVariantMap& payroll, const QVariantMap& staff, int year,
                                 const std::optional<SchoolInfo>& school);

    // "Payslip_" + the name (blanks kept, other unsafe characters "_") + "_" + month + "_" +
    // year + ".pdf"; without a name, "Payslip_" + month + "_" + year + ".pdf".
    QString documentName() const;

    PlacedPage page(qreal marginPt) const;
};

}  // namespace tessivo
