/*
 * Builds the panel as one vertical layout with 24/24/24/16 margins: a word-wrapped title label,
 * the body layout that takes any spare height (stretch 1), and an action row that opens with a
 * stretch so added buttons sit at its right. textButton makes the flat buttons such rows hold,
 * with hover, focus and pressed backgrounds tinted from the caption colour.
 */
#include "shared/widgets/dialog_panel.h"

#include "core/widgets/colors.h"
#include "shared/widgets/disabled_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessivo {

DialogPanel::DialogPanel(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(16);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    m_title->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; font-size: 20px; font-weight: 500;").arg(colors::kTextDark.name()));
    layout->addWidget(m_title);
    setTitle(title);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    layout->addLayout(m_body, 1);

    m_actions = new QHBoxLayout;
    m_actions->setContentsMargins(0, 8, 0, 0);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    layout->addLayout(m_actions);
}

void DialogPanel::setTitle(const QString& title)
{
    m_title->setText(title);
    // An empty title hides the label, so it and the spacing after it take no room.
    m_title->setVisible(!title.isEmpty());
}

QString DialogPanel::title() const
{
    return m_title->text();
}

void DialogPanel::addAction(QWidget* button)
{
    m_actions->addWidget(button);
}

void DialogPanel::addFootNote(QWidget* note)
{
    // The note takes the room the stretch before the actions held; hidden, the stretch has it again.
    m_actions->insertWidget(0, note, 1);
    // After the insert the row's opening stretch sits at index 1; its factor is set to 0 so the
    // note's factor of 1 takes the free width.
    m_actions->setStretch(1, 0);
}

QPushButton* DialogPanel::textButton(const QString& text, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    // Enter on the focused button presses it, as Space does.
    button->setAutoDefault(true);
    // Four placeholders, of which three are filled here, leaving %4 for the alpha: for example
    // alpha 0.08 on a colour of 200, 0, 0 gives "rgba(200, 0, 0, 0.08)".
    const QString tint = QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue());
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                         " border-radius: 8px; padding: 8px 16px; font-size: 14px; font-weight: 500; }"
                                         "QPushButton:hover { background: %2; }"
                                         "QPushButton:focus { background: %3; }"
                                         "QPushButton:pressed { background: %4; }"
                                         "QPushButton:disabled { color: %5; background: transparent; }")
                              .arg(color.name(), tint.arg(0.08), tint.arg(0.12), tint.arg(0.16),
                                   disabled_look::kContent.name(QColor::HexArgb)));
    return button;
}

}  // namespace tessivo
