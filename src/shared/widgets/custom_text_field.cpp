#include "shared/widgets/custom_text_field.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace tessivo {

CustomTextField::CustomTextField(QWidget* parent)
    : LabeledField(parent), m_iconColor(colors::kGrey)
{
    buildEditor();
}

CustomTextField::CustomTextField(const QString& label, QWidget* parent)
    : CustomTextField(parent)
{
    setLabel(label);
}

void CustomTextField::buildEditor()
{
    m_prefixAction = nullptr;
    m_suffixAction = nullptr;
    m_line = nullptr;
    m_multi = nullptr;
    if (m_maxLines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setObjectName(QStringLiteral("fieldEditor"));
        m_line->setPlaceholderText(m_hint);
        m_line->setReadOnly(m_readOnly);
        m_line->setText(m_text);
        connect(m_line, &QLineEdit::textEdited, this, &CustomTextField::userEdited);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_onSubmitted) {
                const auto submitted = m_onSubmitted;
                submitted(m_text);
            }
        });
        m_editor = m_line;
    } else {
        m_multi = new QPlainTextEdit(this);
        m_multi->setObjectName(QStringLiteral("fieldEditor"));
        m_multi->setPlaceholderText(m_hint);
        m_multi->setReadOnly(m_readOnly);
        m_multi->setTabChangesFocus(true);
        m_multi->setPlainText(m_text);
        m_multi->document()->setDocumentMargin(0);
        m_multi->viewport()->installEventFilter(this);
        const int lineHeight = m_multi->fontMetrics().lineSpacing();
        m_multi->setFixedHeight(lineHeight * m_maxLines + 2 * 16 + 2);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                userEdited();
        });
        m_editor = m_multi;
    }
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyKeyboardType();
    applyIcons();
    setEditor(m_editor);
}

void CustomTextField::setText(const QString& text)
{
    if (text == m_text && editorText() == text)
        return;
    putEditorText(text, static_cast<int>(text.size()));
    const bool changed = m_text != text;
    m_text = text;
    if (changed) {
        recheckShownMessage();
        emit textChanged(m_text);
    }
}

void CustomTextField::setHint(const QString& hint)
{
    m_hint = hint;
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_multi->setPlaceholderText(hint);
}

void CustomTextField::setValidator(TextValidator validator)
{
    m_validator = std::move(validator);
}

void CustomTextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    applyKeyboardType();
}

void CustomTextField::applyKeyboardType()
{
    Qt::InputMethodHints hints = Qt::ImhNone;
    switch (m_keyboardType) {
    case KeyboardType::Text:
        break;
    case KeyboardType::Phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case KeyboardType::Email:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case KeyboardType::Number:
        hints = Qt::ImhDigitsOnly;
        break;
    case KeyboardType::Decimal:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    }
    m_editor->setInputMethodHints(hints);
}

void CustomTextField::setPrefixIcon(const QString& name)
{
    m_prefixIcon = name;
    applyIcons();
}

void CustomTextField::setSuffixIcon(const QString& name)
{
    m_suffixIcon = name;
    applyIcons();
}

void CustomTextField::setIconColor(const QColor& color)
{
    m_iconColor = color;
    applyIcons();
}

void CustomTextField::setTextColor(const QColor& color)
{
    m_textColor = color;
    refreshDecoration();
}

void CustomTextField::applyIcons()
{
    if (!m_line)
        return;
    const auto place = [this](QAction*& action, const QString& name, QLineEdit::ActionPosition position) {
        if (action) {
            m_line->removeAction(action);
            action->deleteLater();
            action = nullptr;
        }
        if (name.isEmpty())
            return;
        QIcon shown = icons::icon(name, m_iconColor, 24);
        // A colour that was asked for holds in a disabled field too (a total's green icon).
        if (m_iconColor != colors::kGrey)
            shown.addPixmap(icons::pixmap(name, m_iconColor, 24), QIcon::Disabled);
        action = m_line->addAction(shown, position);
        // The icons are part of the field: a click on them is a click on the field.
        connect(action, &QAction::triggered, this, &CustomTextField::tap);
    };
    place(m_prefixAction, m_prefixIcon, QLineEdit::LeadingPosition);
    place(m_suffixAction, m_suffixIcon, QLineEdit::TrailingPosition);
}

void CustomTextField::setMaxLines(int lines)
{
    lines = qMax(1, lines);
    const bool rebuild = (lines > 1) != (m_maxLines > 1) || (lines > 1 && lines != m_maxLines);
    m_maxLines = lines;
    if (rebuild)
        buildEditor();
}

void CustomTextField::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_multi->setReadOnly(readOnly);
}

void CustomTextField::setInputFilters(QList<InputFilter> filters)
{
    m_filters = std::move(filters);
}

void CustomTextField::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
}

void CustomTextField::setOnChanged(std::function<void(const QString&)> onChanged)
{
    m_onChanged = std::move(onChanged);
}

void CustomTextField::setOnSubmitted(std::function<void(const QString&)> onSubmitted)
{
    m_onSubmitted = std::move(onSubmitted);
}

bool CustomTextField::validate()
{
    m_filterReasonShown = false;
    setError(m_validator ? m_validator(m_text) : QString());
    m_checkShown = hasError();
    return !hasError();
}

QString CustomTextField::editorText() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

int CustomTextField::editorCursor() const
{
    return m_line ? m_line->cursorPosition() : m_multi->textCursor().position();
}

void CustomTextField::putEditorText(const QString& text, int cursor)
{
    m_settingText = true;
    if (m_line) {
        m_line->setText(text);
        m_line->setCursorPosition(cursor);
    } else {
        m_multi->setPlainText(text);
        QTextCursor textCursor = m_multi->textCursor();
        textCursor.setPosition(qBound(0, cursor, static_cast<int>(text.size())));
        m_multi->setTextCursor(textCursor);
    }
    m_settingText = false;
}

void CustomTextField::userEdited()
{
    const TextEditValue after{editorText(), editorCursor()};
    // Where the cursor stood before the edit, should a filter give the old text back.
    const int beforeCursor =
        qBound(0, after.cursor - static_cast<int>(after.text.size() - m_text.size()), static_cast<int>(m_text.size()));
    const TextEditValue kept = input_filters::apply(m_filters, TextEditValue{m_text, beforeCursor}, after);
    if (kept.text != after.text || kept.cursor != after.cursor)
        putEditorText(kept.text, kept.cursor);
    if (kept.refused) {
        showFilterReason(kept.reason);
        return;
    }
    if (kept.text != m_text) {
        m_text = kept.text;
        recheckShownMessage();
        emit textChanged(m_text);
        if (m_onChanged) {
            const auto changed = m_onChanged;
            changed(m_text);
        }
    }
    // A cut paste says why after the form has checked what was kept, so the reason is what shows.
    if (!kept.reason.isEmpty())
        showFilterReason(kept.reason);
}

void CustomTextField::showFilterReason(const QString& reason)
{
    if (reason.isEmpty())
        return;
    m_filterReasonShown = true;
    setError(reason);
}

void CustomTextField::recheckShownMessage()
{
    if (!m_checkShown && !m_filterReasonShown)
        return;
    // A filter's reason spoke of an edit, not of the text: it goes, and what the check says of
    // the text shows, but only where the check had spoken.
    m_filterReasonShown = false;
    setError(m_checkShown && m_validator ? m_validator(m_text) : QString());
    m_checkShown = hasError();
}

void CustomTextField::tap()
{
    if (isEnabled() && m_onTap) {
        // The keyboard comes back here once what the tap opens (a picker) closes.
        m_editor->setFocus(Qt::OtherFocusReason);
        const auto onTap = m_onTap;
        onTap();
    }
}

bool CustomTextField::isKeyTap(const QKeyEvent* key) const
{
    if (!m_readOnly || !m_onTap || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
}

void CustomTextField::applyDecoration(const QColor& border, int width)
{
    const QColor fill = isEnabled() ? QColor(Qt::white) : colors::kFieldDisabledFill;
    const QString widgetClass = m_line ? QStringLiteral("QLineEdit") : QStringLiteral("QPlainTextEdit");
    QString style = outlineStyle(widgetClass, border, width, fill);
    if (m_textColor.isValid())
        style += QStringLiteral("%1, %1:disabled { color: %2; }").arg(widgetClass, m_textColor.name());
    m_editor->setStyleSheet(style);
}

bool CustomTextField::eventFilter(QObject* watched, QEvent* event)
{
    // Nothing can be typed into a read-only field with an action: Enter and Space run it,
    // as a click does (a date field opens its picker).
    if (watched == m_editor && event->type() == QEvent::KeyPress && isKeyTap(static_cast<QKeyEvent*>(event))) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            tap();
        event->accept();
        return true;
    }
    // Leaving the field ends the edit a filter's reason spoke of; a menu or another window
    // taking the focus for a moment does not.
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_filterReasonShown) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            recheckShownMessage();
    }
    const bool onEditor = watched == m_editor || (m_multi && watched == m_multi->viewport());
    if (onEditor && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            tap();
    }
    return LabeledField::eventFilter(watched, event);
}

}  // namespace tessivo
