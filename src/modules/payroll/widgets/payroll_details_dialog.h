#pragma once

#include "core/database/values.h"
#include "shared/widgets/dialog_panel.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QPushButton;
class QToolButton;

namespace tessivo {

class CustomButton;
class DialogHost;

// Every part of one payroll row, paid or pending. "Print" closes the dialog and then asks
// for the payroll slip through `onPrint`, from the event loop, so the print dialog never
// opens over this one.
class PayrollDetailsDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    explicit PayrollDetailsDialog(const Row& payroll, QWidget* parent = nullptr);

    static PayrollDetailsDialog* open(DialogHost& host, const Row& payroll, QObject* context,
                                      std::function<void(const Row&)> onPrint);

    // The detail lines as shown: label and value.
    QList<QPair<QString, QString>> lines() const { return m_lines; }
    QToolButton* closeIcon() const { return m_closeIcon; }
    QPushButton* closeButton() const { return m_closeButton; }
    CustomButton* printButton() const { return m_print; }

private:
    QLayout* detailRow(const QString& label, const QString& value, bool isAmount = false);

    QList<QPair<QString, QString>> m_lines;
    QToolButton* m_closeIcon = nullptr;
    QPushButton* m_closeButton = nullptr;
    CustomButton* m_print = nullptr;
};

}  // namespace tessivo
