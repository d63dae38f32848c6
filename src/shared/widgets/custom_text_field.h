#pragma once

#include "shared/widgets/input_filters.h"
#include "shared/widgets/labeled_field.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;

namespace tessivo {

// Gives the error message for a text, or an empty text when it is valid.
using TextValidator = std::function<QString(const QString& text)>;

// A labelled, outlined text field that takes part in form validation. One line by
// default; several lines (addresses) with setMaxLines.
class CustomTextField : public LabeledField {
    Q_OBJECT
public:
    // Only a hint for input methods; what may be typed is decided by the input filters.
    enum class KeyboardType { Text, Phone, Email, Number, Decimal };

    explicit CustomTextField(QWidget* parent = nullptr);
    CustomTextField(const QString& label, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    // Text put in by code is kept as it is: no filters, no onChanged.
    void setText(const QString& text);

    void setHint(const QString& hint);
    QString hint() const { return m_hint; }
    void setValidator(TextValidator validator);
    void setKeyboardType(KeyboardType type);
    KeyboardType keyboardType() const { return m_keyboardType; }
    // Material icons by ligature name, before and after the text (one-line fields only).
    void setPrefixIcon(const QString& name);
    void setSuffixIcon(const QString& name);
    // The icons' colour, enabled or disabled (grey unless set).
    void setIconColor(const QColor& color);
    // The text's colour, enabled or disabled: a disabled field that shows a result (a total)
    // stays readable.
    void setTextColor(const QColor& color);
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    // A read-only field takes no typing but stays white and still runs onTap.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // An edit the filters refuse leaves the text and the selection as they were (the next key
    // replaces the selection), and one they cut keeps what fits; either way the filter's reason
    // shows under the field until the text next changes or the user leaves the field. A flaw
    // the filters find in the text (a point in a whole number) shows under the field while the
    // text holds it, and fails validate().
    void setInputFilters(QList<InputFilter> filters);

    // Run on a click on the field (or its icons) while it is enabled; on a read-only field
    // Enter and Space run it too. The field takes the keyboard focus first, so it has it
    // back when a picker opened by the action closes.
    void setOnTap(std::function<void()> onTap);
    // Run after each change the user makes, with the filtered text; never for setText.
    void setOnChanged(std::function<void(const QString&)> onChanged);
    // Run when the user presses Enter in a one-line field.
    void setOnSubmitted(std::function<void(const QString&)> onSubmitted);

    // Once the check has given a message, it is asked again at each change of the text, so the
    // message never speaks of a text the field no longer holds (a name typed under "... is
    // required", an amount corrected to 500 under "Amount cannot exceed 10 digits"). A field
    // whose check has not spoken, or whose message has gone, is checked again only by validate().
    bool validate() override;

    // The editor: a QLineEdit for one line, a QPlainTextEdit for several.
    QWidget* editor() const { return m_editor; }
    QLineEdit* lineEdit() const { return m_line; }
    QPlainTextEdit* textEdit() const { return m_multi; }

Q_SIGNALS:
    // Every change of the text, by the user or by code (the form's validate-on-change follows it).
    void textChanged(const QString& text);

protected:
    void applyDecoration(const QColor& border, int width) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor();
    void applyIcons();
    void applyKeyboardType();
    void userEdited();
    void showFilterReason(const QString& reason);
    void recheckShownMessage();
    QString editorText() const;
    // The editor's text, cursor and the selection's other end (-1 for none).
    TextEditValue editorState() const;
    void putEditorText(const QString& text, int cursor, int anchor = -1);
    // Keeps the editor as it stands before an event that may edit it, so a refused edit can
    // give back the selection it was made over.
    void noteStateBeforeEdit(QEvent* event);
    void tap();
    bool isKeyTap(const QKeyEvent* key) const;

    QWidget* m_editor = nullptr;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_multi = nullptr;
    QAction* m_prefixAction = nullptr;
    QAction* m_suffixAction = nullptr;

    QString m_text;
    QString m_hint;
    QString m_prefixIcon;
    QString m_suffixIcon;
    QColor m_iconColor;
    QColor m_textColor;
    TextValidator m_validator;
    QList<InputFilter> m_filters;
    std::function<void()> m_onTap;
    std::function<void(const QString&)> m_onChanged;
    std::function<void(const QString&)> m_onSubmitted;
    KeyboardType m_keyboardType = KeyboardType::Text;
    int m_maxLines = 1;
    bool m_readOnly = false;
    bool m_settingText = false;
    // What the filters find amiss in the text (see TextEditValue::flaw); empty for nothing.
    QString m_flaw;
    // The editor as it stood before the edit now being made.
    TextEditValue m_beforeEdit;
    // The check's message shows, perhaps under a filter's reason.
    bool m_checkShown = false;
    bool m_filterReasonShown = false;
};

}  // namespace tessivo
