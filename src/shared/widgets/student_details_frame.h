#pragma once

#include "shared/widgets/dialog_panel.h"

#include <QList>
#include <QPair>
#include <QString>

class QToolButton;
class QVBoxLayout;

namespace tessivo {

class CustomButton;
class DialogHost;

// The frame of a student's read-only details: the heading "Student Details" with a close
// icon, label and value lines, and a "Close" button. Closes by its close icon, its "Close"
// button or a click outside.
class StudentDetailsFrame : public DialogPanel {
    Q_OBJECT
public:
    // The lines as shown: label and value.
    QList<QPair<QString, QString>> lines() const { return m_lines; }
    QToolButton* closeIcon() const { return m_closeIcon; }
    CustomButton* closeButton() const { return m_closeButton; }

protected:
    // The dialog's frame around the given label and value lines.
    StudentDetailsFrame(const QList<QPair<QString, QString>>& lines, int width, QWidget* parent);
    // Opens the dialog on the host, its close icon and "Close" button closing it.
    static void openOn(DialogHost& host, StudentDetailsFrame* dialog);

private:
    void addDetailRow(const QString& label, const QString& value);

    QList<QPair<QString, QString>> m_lines;
    QVBoxLayout* m_linesLayout = nullptr;
    QToolButton* m_closeIcon = nullptr;
    CustomButton* m_closeButton = nullptr;
};

}  // namespace tessivo
