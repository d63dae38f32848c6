#pragma once

#include "shared/widgets/custom_text_field.h"
#include "shared/widgets/dialog_panel.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace tessivo {

class CustomButton;
class DialogHost;
class FormValidator;

// The dialog that adds or renames one named record: a title, one required name field,
// "Cancel" (outlined) and the confirm button ("Add" or "Update"). The field is checked only
// when the confirm button is pressed (and, when asked for, again at every change after that
// first press); a name that passes goes, as typed, to the save action,
// which decides the rest and closes the dialog when it is done. While saving, the confirm
// button shows its spinner and does nothing.
class NamedRecordDialog : public DialogPanel {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    NamedRecordDialog(DialogHost& host, const QString& title, const QString& fieldLabel, const QString& confirmText,
                      TextValidator validator, QWidget* parent = nullptr);

    // The usual rules for a name: empty gives `requiredMessage`, blanks only `blankMessage`.
    static QString checkName(const QString& text, const QString& requiredMessage, const QString& blankMessage);

    void setOnSave(std::function<void(const QString& name)> onSave) { m_onSave = std::move(onSave); }
    // Off by default: after the first press of the confirm button, every change of the name
    // validates the field again, so a corrected name clears its message at once.
    void setValidateOnChangeAfterFirstPress(bool on) { m_validateAfterPress = on; }
    // Shows the dialog on its host, dismissible by a click outside.
    void open();
    void closeDialog();

    void setSaving(bool saving);
    bool isSaving() const;

    CustomTextField* nameField() const { return m_name; }
    CustomButton* cancelButton() const { return m_cancel; }
    CustomButton* confirmButton() const { return m_confirm; }

private:
    void confirm();

    QPointer<DialogHost> m_host;
    CustomTextField* m_name = nullptr;
    CustomButton* m_cancel = nullptr;
    CustomButton* m_confirm = nullptr;
    FormValidator* m_form = nullptr;
    std::function<void(const QString&)> m_onSave;
    bool m_validateAfterPress = false;
};

}  // namespace tessivo
