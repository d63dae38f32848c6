/*
 * Gathers text fields and dropdowns, each held through a QPointer so a deleted field reads null
 * and is passed over. validate() asks every remaining field and fails when any fails. With
 * validate-on-change set, each textChanged or valueChanged reruns the whole check.
 */
#include "shared/widgets/form_validator.h"

#include "shared/widgets/custom_dropdown.h"
#include "shared/widgets/custom_text_field.h"

namespace tessivo {

FormValidator::FormValidator(QObject* parent)
    : QObject(parent)
{
}

void FormValidator::addField(CustomTextField* field)
{
    m_fields.append(field);
    connect(field, &CustomTextField::textChanged, this, &FormValidator::fieldChanged);
}

void FormValidator::addField(CustomDropdown* field)
{
    m_fields.append(field);
    connect(field, &CustomDropdown::valueChanged, this, &FormValidator::fieldChanged);
}

bool FormValidator::validate()
{
    bool valid = true;
    for (const auto& field : std::as_const(m_fields)) {
        // Every field is checked, not only up to the first failure, so all messages show.
        if (field && !field->validate())
            valid = false;
    }
    return valid;
}

void FormValidator::setValidateOnChange(bool on)
{
    m_onChange = on;
}

void FormValidator::fieldChanged()
{
    if (m_onChange)
        validate();
}

}  // namespace tessivo
