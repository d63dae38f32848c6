#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tessivo {

// What the text field and the drop-down share: the caption row with the red " *"
// of a required field, an 8-pixel gap, the outlined editor, and the error message
// under it. The outline is grey, blue and 2 pixels while focused, red with an error.
class LabeledField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelGap = 8;
    static constexpr int kRadius = 8;

    // Without a label there is no caption row and no gap, required or not.
    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setRequired(bool required);
    bool isRequired() const { return m_required; }
    // The caption row as shown (rich text), or nothing when it is hidden.
    QLabel* labelRow() const { return m_labelRow; }

    // Runs the validator, shows its message (or clears it) and tells whether the value passed.
    virtual bool validate() = 0;
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    QLabel* errorLabel() const { return m_errorLabel; }
    // Keeps a line for the message under the editor while none shows, so neither the field nor
    // what lies around it moves when a message of one line appears or goes.
    void keepMessageRoom();
    // The same for a message of up to `lines` lines, at the top of its room.
    void keepMessageRoom(int lines);

    // The outline as drawn now.
    QColor borderColor() const;
    int borderWidth() const;

protected:
    explicit LabeledField(QWidget* parent);

    // Places the editor between the caption and the message and follows its focus.
    void setEditor(QWidget* editor);
    void setError(const QString& message);
    // Redraws the outline: call after a change of focus, error or enabled state.
    void refreshDecoration();
    // Applies the outline to the editor; `fill` is the face colour the field asks for.
    virtual void applyDecoration(const QColor& border, int width) = 0;
    // A local style sheet for an outlined editor of the given class.
    static QString outlineStyle(const QString& widgetClass, const QColor& border, int width, const QColor& fill);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateLabelRow();
    bool editorHasFocus() const;
    // Scrolls the form this field is on so the field and its message show whole.
    void revealInScrollArea();

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_labelRow = nullptr;
    QLabel* m_errorLabel = nullptr;
    QWidget* m_editor = nullptr;
    QString m_label;
    QString m_error;
    bool m_required = false;
};

}  // namespace tessivo
