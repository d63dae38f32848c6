#pragma once

#include "core/database/values.h"
#include "shared/widgets/student_details_frame.h"

namespace tessivo {

// The fee collection page's own details of a student row, shown as the card holds it:
// name, roll number, class and section, guardian and the two mobile numbers.
class FeesStudentDetailsDialog : public StudentDetailsFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    explicit FeesStudentDetailsDialog(const Row& student, QWidget* parent = nullptr);

    static FeesStudentDetailsDialog* open(DialogHost& host, const Row& student);
};

}  // namespace tessivo
