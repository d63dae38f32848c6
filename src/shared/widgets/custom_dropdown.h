#pragma once

#include "shared/widgets/labeled_field.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;

namespace tessivo {

// One entry of a drop-down: the value it stands for and what the menu shows.
// An invalid QVariant is "none" (an "All Classes" entry, say).
struct DropdownEntry {
    QVariant value;
    QString text;
};

// Gives the error message for a value, or an empty text when it is valid.
using ValueValidator = std::function<QString(const QVariant& value)>;

// A labelled, outlined drop-down over values of one kind (ids, texts, month numbers). The
// wheel scrolls the page it is on and never changes its value; its open list shows whole
// rows, at most kMaxVisibleEntries, and is no wider than the window.
class CustomDropdown : public LabeledField {
    Q_OBJECT
public:
    // The most entries the open list shows at once; a longer list scrolls.
    static constexpr int kMaxVisibleEntries = 8;

    explicit CustomDropdown(QWidget* parent = nullptr);
    CustomDropdown(const QString& label, QWidget* parent = nullptr);

    // Entries made from plain values: each shows the value's text.
    static QList<DropdownEntry> entriesFromValues(const QVariantList& values);

    void setItems(QList<DropdownEntry> items);
    const QList<DropdownEntry>& items() const { return m_items; }

    // The chosen value. A none value shows the entry whose value is none when there is one,
    // else the hint; a value that is not among the entries shows the hint too.
    void setValue(const QVariant& value);
    QVariant value() const { return m_value; }
    // The entry shown, or -1 while the hint shows.
    int shownIndex() const;

    void setHint(const QString& hint);
    QString hint() const { return m_hint; }
    void setValidator(ValueValidator validator);
    // Run when the user chooses an entry, never when code sets the value. Without it
    // the field is inactive: it shows its value greyed and cannot be opened.
    void setOnChanged(std::function<void(const QVariant&)> onChanged);

    bool validate() override;

    QComboBox* comboBox() const { return m_combo; }

Q_SIGNALS:
    // Every change of the value, by the user or by code.
    void valueChanged(const QVariant& value);

protected:
    void applyDecoration(const QColor& border, int width) override;

private:
    void showValue();
    void userChose(int index);
    int indexOf(const QVariant& value) const;

    QComboBox* m_combo = nullptr;
    QList<DropdownEntry> m_items;
    QVariant m_value;
    QString m_hint;
    ValueValidator m_validator;
    std::function<void(const QVariant&)> m_onChanged;
};

}  // namespace tessivo
