#pragma once

#include "shared/widgets/dialog_panel.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace tessivo {

class DialogHost;

// A yes-or-no question with "Cancel" and a red confirming button ("Delete", "Remove",
// "Promote"), or one of the colour asked for when the answer destroys nothing. The answer is true only for the confirming button and false for "Cancel";
// a click outside or Esc closes it without an answer.
class ConfirmDialog : public DialogPanel {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& message, const QString& confirmText,
                  QWidget* parent = nullptr, const QColor& confirmColor = QColor());

    // Opens the dialog on the host; onAnswer runs after it has closed.
    static ConfirmDialog* ask(DialogHost& host, const QString& title, const QString& message,
                              const QString& confirmText, std::function<void(bool)> onAnswer,
                              const QColor& confirmColor = QColor());
    // The deletion question: titled "Delete " and the kind of record, confirmed by "Delete".
    static ConfirmDialog* askDelete(DialogHost& host, const QString& kind, const QString& message,
                                    std::function<void(bool)> onAnswer);

    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};

}  // namespace tessivo
