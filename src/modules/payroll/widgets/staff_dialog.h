#pragma once

#include "core/models/staff.h"
#include "shared/widgets/dialog_panel.h"
#include "shared/widgets/page_states.h"

#include <QString>

#include <optional>

namespace tessivo {

struct AppContext;
class CustomButton;
class CustomTextField;
class FormValidator;
class PhotoPickerWidget;
class ScrollingBody;

// Adds a staff member (opened without one) or edits one: the staff code shown read-only,
// name, position, e-mail, monthly salary and photo. The form is checked at the first press
// of the confirm button and after every change from then on; a second member with the same
// name and position, or another member's e-mail, is refused before the store is asked.
class StaffDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;

    StaffDialog(AppContext& context, const std::optional<Staff>& staff, QWidget* parent = nullptr);

    // Opens a new dialog on the context's dialog host, dismissible by a click outside or Esc.
    static StaffDialog* open(AppContext& context, const std::optional<Staff>& staff);

    // The checks of the fields: the message for the text, or an empty text. `field` names
    // the field in the messages ("Name", "Position").
    static QString checkName(const QString& text, const QString& field);
    static QString checkSalary(const QString& text);

    CustomTextField* staffIdField() const { return m_code; }
    CustomTextField* nameField() const { return m_name; }
    CustomTextField* positionField() const { return m_position; }
    CustomTextField* emailField() const { return m_email; }
    CustomTextField* salaryField() const { return m_salary; }
    PhotoPickerWidget* photoPicker() const { return m_photo; }
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* confirmButton() const { return m_confirm; }
    const std::optional<QString>& photoPath() const { return m_photoPath; }
    // The line over the form while a new member's code could not be read.
    StandingFailure* codeFailure() const { return m_codeFailureLine; }

    void save();
    // The register it checks a new name against could not be read when the dialog opened: the
    // save reads it afresh first, and saves nothing while it cannot.
    void readRegisterBeforeSave() { m_readRegister = true; }

private:
    CustomTextField* addTextField(const QString& objectName, const QString& label, bool required);
    // The salary to store: the record's own when the field still shows it as it opened.
    double salaryToStore() const;
    void stopSaving();
    // A new member's code: shown when read; else the failure over the form and no save.
    void readStaffCode();

    AppContext& m_context;
    std::optional<Staff> m_staff;
    bool m_readRegister = false;
    QString m_staffCode;
    QString m_shownSalary;
    std::optional<QString> m_photoPath;

    ScrollingBody* m_body = nullptr;
    CustomTextField* m_code = nullptr;
    CustomTextField* m_name = nullptr;
    CustomTextField* m_position = nullptr;
    CustomTextField* m_email = nullptr;
    CustomTextField* m_salary = nullptr;
    PhotoPickerWidget* m_photo = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_confirm = nullptr;
    FormValidator* m_form = nullptr;
    LoadFailure m_codeFailure;
    StandingFailure* m_codeFailureLine = nullptr;
};

}  // namespace tessivo
