/*
 * Builds a fixed-width dialog with one required name field, checked through a FormValidator, plus
 * Cancel and confirm buttons; the host passed in opens and closes it. Submitting the field and
 * pressing confirm both lead to confirm, which validates the field and hands its text to the save
 * callback.
 */
#include "shared/widgets/named_record_dialog.h"

#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/form_validator.h"

#include <QVBoxLayout>

namespace tessivo {

NamedRecordDialog::NamedRecordDialog(DialogHost& host, const QString& title, const QString& fieldLabel,
                                     const QString& confirmText, TextValidator validator, QWidget* parent)
    : DialogPanel(title, parent), m_host(&host)
{
    setFixedWidth(kWidth);

    m_name = new CustomTextField(fieldLabel, this);
    m_name->setObjectName(QStringLiteral("nameField"));
    m_name->setRequired(true);
    m_name->setValidator(std::move(validator));
    // Enter in the field passes through the same saving guard and validation as the confirm
    // button.
    m_name->setOnSubmitted([this](const QString&) { confirm(); });
    // The buttons stay under the pointer when the name's message appears.
    m_name->keepMessageRoom();
    bodyLayout()->addWidget(m_name);

    m_form = new FormValidator(this);
    m_form->addField(m_name);

    m_cancel = new CustomButton(QStringLiteral("Cancel"), [this] { closeDialog(); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setOutlined(true);
    m_confirm = new CustomButton(confirmText, [this] { confirm(); }, this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    addAction(m_cancel);
    addAction(m_confirm);
}

// "  " is not empty but trims to empty, so it gives blankMessage; "" gives requiredMessage.
QString NamedRecordDialog::checkName(const QString& text, const QString& requiredMessage, const QString& blankMessage)
{
    if (text.isEmpty())
        return requiredMessage;
    if (text.trimmed().isEmpty())
        return blankMessage;
    return {};
}

void NamedRecordDialog::open()
{
    if (m_host)
        m_host->open(this, true);
}

void NamedRecordDialog::closeDialog()
{
    if (m_host)
        m_host->close(this);
}

void NamedRecordDialog::setSaving(bool saving)
{
    m_confirm->setLoading(saving);
}

bool NamedRecordDialog::isSaving() const
{
    return m_confirm->isLoading();
}

void NamedRecordDialog::confirm()
{
    // The button's loading state doubles as the guard against a second save while one is running.
    if (isSaving())
        return;
    // Turned on only at a press, so edits made before the first press stay unchecked.
    if (m_validateAfterPress)
        m_form->setValidateOnChange(true);
    if (!m_form->validate() || !m_onSave)
        return;
    // A copy, so the callback can replace m_onSave or close the dialog without ending the function
    // it is running in.
    const auto save = m_onSave;
    save(m_name->text());
}

}  // namespace tessivo
