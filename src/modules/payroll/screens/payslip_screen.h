#pragma once

#include "app/payslip_route.h"

#include <QVariantMap>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QToolButton;

namespace tessivo {

struct AppContext;
class AppBar;
class CustomButton;

// One month's salary slip of one staff member, from the map its route was given: the
// employee's lines, earnings, deductions and net salary, and "Print Payslip". It reads and
// writes no store.
class PayslipScreen : public QWidget {
    Q_OBJECT
public:
    PayslipScreen(AppContext& context, const PayslipArguments& arguments, QWidget* parent = nullptr);

    // The four keys of the staff map the print hands on, copied from the payroll map.
    static QVariantMap staffMapOf(const QVariantMap& payroll);

    AppBar* appBar() const { return m_bar; }
    QToolButton* printAction() const { return m_printAction; }
    CustomButton* printButton() const { return m_printButton; }

    void printPayslip();

private:
    QWidget* buildCard();
    QWidget* buildEmployeeBox(QWidget* parent);
    QWidget* buildEarnings(QWidget* parent);
    QWidget* buildDeductions(QWidget* parent);
    QWidget* buildNetSalary(QWidget* parent);
    QWidget* buildFooter(QWidget* parent);
    void addAmountRow(QBoxLayout* lines, QWidget* parent, const QString& label, double amount, const QString& name,
                      bool isTotal = false);

    AppContext& m_context;
    PayslipArguments m_arguments;
    QString m_period;  // "February 2025"
    AppBar* m_bar = nullptr;
    QToolButton* m_printAction = nullptr;
    CustomButton* m_printButton = nullptr;
};

}  // namespace tessivo
