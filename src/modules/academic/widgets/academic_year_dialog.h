#pragma once

#include "core/models/academic_year.h"
#include "shared/widgets/dialog_panel.h"

#include <QDate>
#include <QDateTime>

#include <optional>

class QCheckBox;

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomTextField;
class DatePickerDialog;
class FormValidator;

// Adds an academic year (opened without one) or edits one. A year marked active opens
// locked: it only shows the year, and only "Cancel" works. The fields are checked when
// the confirm button is pressed; the store decides on duplicate names and the active mark.
class AcademicYearDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 500;
    static const QDate kFirstDate;  // 1 January 2000
    static const QDate kLastDate;   // 1 January 2050

    AcademicYearDialog(AppContext& context, const std::optional<AcademicYear>& year, QWidget* parent = nullptr);

    // Opens a new dialog on the context's dialog host, dismissible by a click outside.
    static AcademicYearDialog* open(AppContext& context, const std::optional<AcademicYear>& year);

    bool isLocked() const { return m_locked; }
    const std::optional<QDateTime>& startDate() const { return m_start; }
    const std::optional<QDateTime>& endDate() const { return m_end; }

    // The pickers, as a tap on their field opens them (nothing when locked).
    DatePickerDialog* selectStartDate();
    DatePickerDialog* selectEndDate();

    CustomTextField* nameField() const { return m_name; }
    CustomTextField* startField() const { return m_startField; }
    CustomTextField* endField() const { return m_endField; }
    QCheckBox* activeBox() const { return m_activeBox; }
    QWidget* infoBox() const { return m_info; }
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* confirmButton() const { return m_confirm; }

private:
    CustomTextField* dateField(const QString& objectName, const QString& label);
    void choose(std::optional<QDateTime>& date, CustomTextField* field, const QDate& picked);
    void save();

    AppContext& m_context;
    std::optional<AcademicYear> m_year;
    bool m_locked = false;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;

    CustomTextField* m_name = nullptr;
    CustomTextField* m_startField = nullptr;
    CustomTextField* m_endField = nullptr;
    QCheckBox* m_activeBox = nullptr;
    QWidget* m_info = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_confirm = nullptr;
    FormValidator* m_form = nullptr;
};

}  // namespace tessivo
