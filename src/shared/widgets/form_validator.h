#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace tessivo {

class CustomDropdown;
class CustomTextField;
class LabeledField;

// A form's fields, validated together: validate() runs every field's check and shows
// every message at once. With validate-on-change, any change of a field's value (by the
// user or by code) validates the whole form again.
class FormValidator : public QObject {
    Q_OBJECT
public:
    explicit FormValidator(QObject* parent = nullptr);

    void addField(CustomTextField* field);
    void addField(CustomDropdown* field);

    // True when no field reports an error.
    bool validate();
    void setValidateOnChange(bool on);
    bool validatesOnChange() const { return m_onChange; }

private:
    void fieldChanged();

    QList<QPointer<LabeledField>> m_fields;
    bool m_onChange = false;
};

}  // namespace tessivo
