/*
 * A labelled text field built on a QLineEdit, or on a QPlainTextEdit when more than one line is
 * allowed; buildEditor rebuilds it from the stored text, hint, read-only flag and icons. m_text
 * holds the accepted text. Each user edit passes through the input filters, given the editor state
 * the event filter recorded just before the edit, and only the kept result is written back, stored
 * and announced through textChanged and the change callback. The error shown has three sources: a
 * filter's reason about one edit, the text's flaw from the filters, and the validator's message.
 * After validate has shown the validator's message, later edits rerun the validator only until it
 * passes. Clicks on the field or its icons, and Enter or Space in a read-only field, run the tap
 * callback.
 */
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
    // Reset so that applyIcons places fresh actions on the new editor instead of removing ones it
    // never held.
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
        // Submits the accepted text, not the editor's raw text, through a copy so the callback may
        // replace itself.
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
        // A QPlainTextEdit receives its mouse events on its viewport, so state before edits and
        // clicks for taps are caught there.
        m_multi->viewport()->installEventFilter(this);
        const int lineHeight = m_multi->fontMetrics().lineSpacing();
        // Example: 3 lines at a spacing of 17 give 51 + 32 + 2 = 85 pixels.
        m_multi->setFixedHeight(lineHeight * m_maxLines + 2 * 16 + 2);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            // m_settingText hides the textChanged that putEditorText's own setPlainText causes.
            // The line edit needs no such guard because textEdited fires only for user edits.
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
    // Skipped only when both the stored text and the shown text already equal the new text; a
    // shown text that differs is put back.
    if (text == m_text && editorText() == text)
        return;
    // Text set by code skips the filters and puts the cursor at its end, but its flaw is still
    // computed below.
    putEditorText(text, static_cast<int>(text.size()));
    const bool changed = m_text != text;
    m_text = text;
    m_flaw = input_filters::flawOf(m_filters, m_text);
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
    // Rebuilds when switching between one line and several, or when the multi-line height changes:
    // 1 to 1 keeps the editor, 3 to 5 rebuilds it.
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
    // The same text may pass or fail the new filters, so the flaw and the message are worked out
    // again.
    m_flaw = input_filters::flawOf(m_filters, m_text);
    recheckShownMessage();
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
    // The flaw comes first: it says what to correct ("Only whole numbers can be entered" rather
    // than the check's "Invalid number").
    setError(m_flaw.isEmpty() && m_validator ? m_validator(m_text) : m_flaw);
    // Records that the validator's message was shown, so recheckShownMessage keeps rerunning the
    // validator on later changes.
    m_checkShown = hasError();
    return !hasError();
}

QString CustomTextField::editorText() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

TextEditValue CustomTextField::editorState() const
{
    TextEditValue state;
    state.text = editorText();
    if (m_line) {
        state.cursor = m_line->cursorPosition();
        if (m_line->hasSelectedText()) {
            const int start = m_line->selectionStart();
            const int end = start + m_line->selectionLength();
            // The anchor is the end of the selection that the cursor is not at.
            state.anchor = state.cursor == start ? end : start;
        }
    } else {
        const QTextCursor textCursor = m_multi->textCursor();
        state.cursor = textCursor.position();
        if (textCursor.hasSelection())
            state.anchor = textCursor.anchor();
    }
    return state;
}

void CustomTextField::putEditorText(const QString& text, int cursor, int anchor)
{
    const int size = static_cast<int>(text.size());
    cursor = qBound(0, cursor, size);
    m_settingText = true;
    if (m_line) {
        m_line->setText(text);
        // A negative length selects backwards from the anchor, which leaves the cursor before the
        // anchor.
        if (anchor >= 0 && anchor != cursor)
            m_line->setSelection(qBound(0, anchor, size), cursor - qBound(0, anchor, size));
        else
            m_line->setCursorPosition(cursor);
    } else {
        m_multi->setPlainText(text);
        QTextCursor textCursor = m_multi->textCursor();
        // The first setPosition places the anchor (or the cursor with no selection); the second
        // moves the cursor while keeping it.
        textCursor.setPosition(anchor >= 0 ? qBound(0, anchor, size) : cursor);
        textCursor.setPosition(cursor, QTextCursor::KeepAnchor);
        m_multi->setTextCursor(textCursor);
    }
    m_settingText = false;
}

void CustomTextField::noteStateBeforeEdit(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        // Each of these events can change the text, and the filter sees it before the editor does,
        // so this is the state just before the edit.
        m_beforeEdit = editorState();
        break;
    default:
        break;
    }
}

void CustomTextField::userEdited()
{
    TextEditValue after = editorState();
    // The result of an edit is handed to the filters without a selection.
    after.anchor = -1;
    TextEditValue before = m_beforeEdit;
    // Example: code set "abc" and the user typed to reach "abcd" with the cursor at 4; before
    // becomes "abc" with the cursor at 4 - (4 - 3) = 3.
    if (before.text != m_text) {
        // Not seen before the edit (text put in by code since): the cursor stood where the
        // edit's length puts it, with no selection.
        before = TextEditValue{m_text, qBound(0, after.cursor - static_cast<int>(after.text.size() - m_text.size()),
                                               static_cast<int>(m_text.size()))};
    }
    const TextEditValue kept = input_filters::apply(m_filters, before, after);
    // Written back only when the filters changed something or asked for a selection, so an
    // untouched edit keeps the editor's own cursor.
    if (kept.text != after.text || kept.cursor != after.cursor || kept.anchor >= 0)
        putEditorText(kept.text, kept.cursor, kept.anchor);
    // Taken from the editor after any write-back, ready for an edit that arrives without a
    // recorded event.
    m_beforeEdit = editorState();
    if (kept.refused) {
        // A refused edit leaves m_text alone: no signal and no callback, only the reason.
        showFilterReason(kept.reason);
        return;
    }
    if (kept.text != m_text) {
        m_text = kept.text;
        // The flaw is taken from the filters' result together with the new text, not worked out
        // again.
        m_flaw = kept.flaw;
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
    // A filter's reason spoke of an edit, not of the text: it goes. The text's flaw shows while
    // the text holds it; else what the check says of the text, but only where the check had spoken.
    m_filterReasonShown = false;
    if (!m_flaw.isEmpty()) {
        setError(m_flaw);
        return;
    }
    setError(m_checkShown && m_validator ? m_validator(m_text) : QString());
    m_checkShown = hasError();
}

void CustomTextField::tap()
{
    // A disabled field ignores taps.
    if (isEnabled() && m_onTap) {
        // The keyboard comes back here once what the tap opens (a picker) closes.
        m_editor->setFocus(Qt::OtherFocusReason);
        const auto onTap = m_onTap;
        onTap();
    }
}

bool CustomTextField::isKeyTap(const QKeyEvent* key) const
{
    // Only a read-only field with a tap action turns keys into taps. Any modifier other than the
    // keypad one lets the key through to the editor.
    if (!m_readOnly || !m_onTap || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
}

void CustomTextField::applyDecoration(const QColor& border, int width)
{
    // Unlike the drop-down, a disabled text field gets a grey fill.
    const QColor fill = isEnabled() ? QColor(Qt::white) : colors::kFieldDisabledFill;
    const QString widgetClass = m_line ? QStringLiteral("QLineEdit") : QStringLiteral("QPlainTextEdit");
    QString style = outlineStyle(widgetClass, border, width, fill);
    if (m_textColor.isValid())
        style += QStringLiteral("%1, %1:disabled { color: %2; }").arg(widgetClass, m_textColor.name());
    m_editor->setStyleSheet(style);
}

bool CustomTextField::eventFilter(QObject* watched, QEvent* event)
{
    // Recorded before the editor handles the event, so userEdited sees the text as it was before
    // the edit.
    if (watched == m_editor || (m_multi && watched == m_multi->viewport()))
        noteStateBeforeEdit(event);
    // Nothing can be typed into a read-only field with an action: Enter and Space run it,
    // as a click does (a date field opens its picker).
    if (watched == m_editor && event->type() == QEvent::KeyPress && isKeyTap(static_cast<QKeyEvent*>(event))) {
        // An auto-repeated key is still swallowed but does not tap again, so holding Enter taps
        // only once.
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
        // Only a left-button release inside the widget taps, so a press dragged out of the field
        // and released elsewhere does not.
        if (mouse->button() == Qt::LeftButton && static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            tap();
    }
    return LabeledField::eventFilter(watched, event);
}

}  // namespace tessivo
