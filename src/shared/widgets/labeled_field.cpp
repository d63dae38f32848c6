#include "shared/widgets/labeled_field.h"

#include "core/widgets/colors.h"
#include "shared/widgets/focus_mark.h"

#include <QEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tessivo {

namespace {
constexpr int kPadding = 16;
const QColor kDisabledText{0xFF9E9E9Eu};
}

LabeledField::LabeledField(QWidget* parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);

    m_labelRow = new QLabel(this);
    m_labelRow->setObjectName(QStringLiteral("fieldLabel"));
    m_labelRow->setTextFormat(Qt::RichText);
    // The gap belongs to the caption, so a field without one has neither.
    m_labelRow->setContentsMargins(0, 0, 0, kLabelGap);
    m_labelRow->hide();
    m_layout->addWidget(m_labelRow);

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("fieldError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setContentsMargins(12, 4, 12, 0);
    m_errorLabel->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(colors::kFailure.name()));
    m_errorLabel->hide();
    m_layout->addWidget(m_errorLabel);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LabeledField::setLabel(const QString& label)
{
    m_label = label;
    updateLabelRow();
}

void LabeledField::setRequired(bool required)
{
    m_required = required;
    updateLabelRow();
}

void LabeledField::updateLabelRow()
{
    if (m_label.isEmpty()) {
        m_labelRow->clear();
        m_labelRow->hide();
        return;
    }
    QString html = QStringLiteral("<span style=\"color:%1; font-weight:500;\">%2</span>")
                       .arg(colors::kTextDark.name(), m_label.toHtmlEscaped());
    if (m_required)
        html += QStringLiteral("<span style=\"color:%1; font-weight:700;\"> *</span>").arg(colors::kFailure.name());
    m_labelRow->setText(html);
    m_labelRow->show();
}

void LabeledField::setEditor(QWidget* editor)
{
    if (m_editor) {
        m_editor->removeEventFilter(this);
        delete m_layout->replaceWidget(m_editor, editor);
        m_editor->deleteLater();
    } else {
        m_layout->insertWidget(1, editor);
    }
    m_editor = editor;
    editor->installEventFilter(this);
    // The outline, thicker and blue, is the field's focus mark (3:1 against the white inside).
    focus_mark::setOwnMark(editor);
    setFocusProxy(editor);
    refreshDecoration();
}

void LabeledField::keepMessageRoom()
{
    // The message's own font comes from its style sheet.
    m_errorLabel->ensurePolished();
    QSizePolicy policy = m_errorLabel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_errorLabel->setSizePolicy(policy);
    const QMargins margins = m_errorLabel->contentsMargins();
    m_errorLabel->setMinimumHeight(m_errorLabel->fontMetrics().height() + margins.top() + margins.bottom());
}

void LabeledField::keepMessageRoom(int lines)
{
    keepMessageRoom();
    m_errorLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QMargins margins = m_errorLabel->contentsMargins();
    m_errorLabel->setMinimumHeight(lines * m_errorLabel->fontMetrics().lineSpacing() + margins.top() +
                                   margins.bottom());
}

void LabeledField::setError(const QString& message)
{
    if (m_error == message)
        return;
    m_error = message;
    m_errorLabel->setText(message);
    m_errorLabel->setVisible(!message.isEmpty());
    refreshDecoration();
    // The message of the field being typed in must not hide below the edge of a scrolling
    // form; the others stay where they are, so the page does not jump about.
    if (!message.isEmpty() && editorHasFocus())
        revealInScrollArea();
}

void LabeledField::revealInScrollArea()
{
    for (QWidget* up = parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (area && area->widget() && area->widget()->isAncestorOf(this)) {
            // Settled now rather than later, so the field's new height counts and no scroll
            // arrives after the user has moved on.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            area->ensureWidgetVisible(this, 0, 8);
            return;
        }
    }
}

bool LabeledField::editorHasFocus() const
{
    return m_editor && m_editor->hasFocus();
}

QColor LabeledField::borderColor() const
{
    if (hasError())
        return colors::kFailure;
    if (editorHasFocus())
        return colors::kPrimary;
    return colors::kFieldBorder;
}

int LabeledField::borderWidth() const
{
    return editorHasFocus() ? 2 : 1;
}

void LabeledField::refreshDecoration()
{
    if (m_editor)
        applyDecoration(borderColor(), borderWidth());
}

QString LabeledField::outlineStyle(const QString& widgetClass, const QColor& border, int width, const QColor& fill)
{
    // The padding shrinks as the outline grows, so the text does not move on focus.
    return QStringLiteral("%1 { background: %2; color: %3; border: %4px solid %5; border-radius: %6px; padding: %7px; }"
                          "%1:disabled { color: %8; }")
        .arg(widgetClass, fill.name(), colors::kTextDark.name())
        .arg(width)
        .arg(border.name())
        .arg(kRadius)
        .arg(kPadding - width)
        .arg(kDisabledText.name());
}

bool LabeledField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refreshDecoration();
    return QWidget::eventFilter(watched, event);
}

void LabeledField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        refreshDecoration();
    QWidget::changeEvent(event);
}

}  // namespace tessivo
