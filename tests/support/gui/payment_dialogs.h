#pragma once

#include "app/app_context.h"
#include "modules/fees/widgets/payment_dialog.h"
#include "shared/providers/academic_provider.h"
#include "shared/providers/fees_provider.h"
#include "shared/widgets/dialog_host.h"

namespace tessivo::test {

// The payment dialog of a student named Asha Rao on her dues of the active year, opened as the
// fee collection page opens it; null when the dues cannot be read.
inline PaymentDialog* openPaymentDialog(AppContext& context, qint64 studentId)
{
    const Result<QList<StudentFeeDue>> dues =
        context.fees.readStudentDues(studentId, context.academic.activeAcademicYearId().value_or(1));
    if (!dues)
        return nullptr;
    const Row student{{QStringLiteral("id"), studentId},
                      {QStringLiteral("first_name"), QStringLiteral("Asha")},
                      {QStringLiteral("last_name"), QStringLiteral("Rao")},
                      {QStringLiteral("roll_no"), QStringLiteral("001")}};
    auto* dialog = new PaymentDialog(context, student, dues.value(), {});
    context.dialogs.open(dialog, true);
    return dialog;
}

}  // namespace tessivo::test
