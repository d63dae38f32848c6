#pragma once

#include "core/database/values.h"
#include "shared/widgets/dialog_panel.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomTextField;
class ScrollingBody;

// Changes the basic salary, allowances and deductions of one pending payroll, with the net
// salary and the deductions' limit shown as the user types. "Update Payroll" refuses what
// the store would refuse and writes through it; `onUpdated` runs after a written update
// has closed the dialog. Closed any other way it changes nothing.
class PayrollEditDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    PayrollEditDialog(AppContext& context, const Row& payroll, std::function<void()> onUpdated,
                      QWidget* parent = nullptr);

    static PayrollEditDialog* open(AppContext& context, const Row& payroll, std::function<void()> onUpdated);

    // A field's amount: its text, blanks around it ignored, as a decimal number; 0 for an
    // empty field; nothing for a text that is not a finite number ("25,000", "abc", "inf").
    static std::optional<double> readAmount(const QString& text);
    // The message under "Deductions" for these amounts, or none.
    static QString deductionsMessage(double basic, double allowances, double deductions);

    CustomTextField* basicField() const { return m_basic; }
    CustomTextField* allowancesField() const { return m_allowances; }
    CustomTextField* deductionsField() const { return m_deductions; }
    QLabel* netSalaryLabel() const { return m_net; }
    QToolButton* closeIcon() const { return m_close; }
    QPushButton* cancelButton() const { return m_cancel; }
    CustomButton* updateButton() const { return m_update; }

    void updatePayroll();

private:
    CustomTextField* amountField(const QString& objectName, const QString& label, const QString& key,
                                 QWidget* content);
    void updateValidation();
    double shownAmount(const CustomTextField* field) const;

    AppContext& m_context;
    Row m_payroll;
    std::function<void()> m_onUpdated;
    ScrollingBody* m_body = nullptr;
    CustomTextField* m_basic = nullptr;
    CustomTextField* m_allowances = nullptr;
    CustomTextField* m_deductions = nullptr;
    QLabel* m_net = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    CustomButton* m_update = nullptr;
};

}  // namespace tessivo
