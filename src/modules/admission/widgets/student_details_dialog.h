#pragma once

#include "core/database/values.h"
#include "shared/widgets/student_details_frame.h"

namespace tessivo {

// The read-only details of one student row: name, roll number, class, section, gender, date
// of birth, telephone numbers, e-mail, guardian and address.
class StudentDetailsDialog : public StudentDetailsFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    explicit StudentDetailsDialog(const Row& student, QWidget* parent = nullptr);

    static StudentDetailsDialog* open(DialogHost& host, const Row& student);

private:
    static QList<QPair<QString, QString>> detailLines(const Row& student);
};

}  // namespace tessivo
