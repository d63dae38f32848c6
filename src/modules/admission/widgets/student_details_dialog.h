#pragma once

#include "core/database/values.h"
#include "shared/widgets/dialog_panel.h"

#include <QString>

class QToolButton;
class QVBoxLayout;

namespace tessivo {

class CustomButton;
class DialogHost;

// The read-only details of one student row: name, roll number, class, section, gender, date
// of birth, telephone numbers, e-mail, guardian and address. Closes by its close icon, its
// "Close" button or a click outside.
class StudentDetailsDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    explicit StudentDetailsDialog(const Row& student, QWidget* parent = nullptr);

    static StudentDetailsDialog* open(DialogHost& host, const Row& student);

    // The lines as shown: label and value.
    QList<QPair<QString, QString>> lines() const { return m_lines; }
    QToolButton* closeIcon() const { return m_closeIcon; }
    CustomButton* closeButton() const { return m_closeButton; }

protected:
    // The dialog's frame around the given label and value lines.
    StudentDetailsDialog(const QList<QPair<QString, QString>>& lines, int width, QWidget* parent);
    // Opens the dialog on the host, its close icon and "Close" button closing it.
    static void openOn(DialogHost& host, StudentDetailsDialog* dialog);

private:
    static QList<QPair<QString, QString>> detailLines(const Row& student);
    void addDetailRow(const QString& label, const QString& value);

    QList<QPair<QString, QString>> m_lines;
    QVBoxLayout* m_linesLayout = nullptr;
    QToolButton* m_closeIcon = nullptr;
    CustomButton* m_closeButton = nullptr;
};

}  // namespace tessivo
