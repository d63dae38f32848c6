#pragma once

#include "core/models/staff.h"
#include "shared/widgets/dialog_panel.h"

#include <QString>

#include <optional>

class QPushButton;
class QToolButton;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomDropdown;
class CustomTextField;
class FormValidator;
class ScrollingBody;

// Generates one month's payroll for one staff member: month and year, other deductions,
// absent days and an incentive, with the live total S - d - a x (S / 30) + i beside them.
// The fields are checked only when "Generate" is pressed; the store works out and stores
// the payroll and its answer is shown on the message bar.
class PayrollGenerationDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    PayrollGenerationDialog(AppContext& context, const Staff& staff, QWidget* parent = nullptr);

    // Opens a new dialog on the context's dialog host, dismissible by a click outside or Esc.
    static PayrollGenerationDialog* open(AppContext& context, const Staff& staff);

    // A field as a whole number: its decimal digits read as a 64-bit integer; nothing when
    // they do not read (an empty text included).
    static std::optional<qint64> wholeNumber(const QString& text);
    // The live total with salary S, deductions d, absent days a and incentive i.
    static double total(double salary, qint64 deductions, qint64 absentDays, qint64 incentive);

    CustomDropdown* monthField() const { return m_month; }
    CustomDropdown* yearField() const { return m_year; }
    CustomTextField* basicSalaryField() const { return m_basic; }
    CustomTextField* deductionsField() const { return m_deductions; }
    CustomTextField* absentDaysField() const { return m_absent; }
    CustomTextField* presentDaysField() const { return m_present; }
    CustomTextField* incentiveField() const { return m_incentive; }
    CustomTextField* totalField() const { return m_total; }
    QToolButton* closeIcon() const { return m_close; }
    QPushButton* cancelButton() const { return m_cancel; }
    CustomButton* generateButton() const { return m_generate; }
    bool isGenerating() const { return m_generating; }

    void generate();

private:
    CustomTextField* numberField(const QString& objectName, const QString& label, const QString& start);
    void yearChosen(int year);
    void updateTotal();
    void setGenerating(bool generating);

    AppContext& m_context;
    Staff m_staff;
    int m_selectedMonth = 0;
    int m_selectedYear = 0;
    bool m_generating = false;

    ScrollingBody* m_body = nullptr;
    CustomDropdown* m_month = nullptr;
    CustomDropdown* m_year = nullptr;
    CustomTextField* m_basic = nullptr;
    CustomTextField* m_deductions = nullptr;
    CustomTextField* m_absent = nullptr;
    CustomTextField* m_present = nullptr;
    CustomTextField* m_incentive = nullptr;
    CustomTextField* m_total = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_cancel = nullptr;
    CustomButton* m_generate = nullptr;
    FormValidator* m_form = nullptr;
};

}  // namespace tessivo
