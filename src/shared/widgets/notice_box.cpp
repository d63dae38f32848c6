/*
 * Shows a framed notice whose background and border are faint tints of one colour, with an icon at
 * the top left and wrapped plain text beside it; the text can be read back and replaced.
 */
#include "shared/widgets/notice_box.h"

#include "core/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tessivo {

namespace {

// Builds a style-sheet rgba() value from the colour's channels and the given alpha.
QString rgba(const QColor& colour, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(alpha);
}

}  // namespace

NoticeBox::NoticeBox(const Look& look, const QString& text, QWidget* parent) : QFrame(parent)
{
    // Styled by a property, so the object name stays free for the owner.
    setProperty("noticeBox", true);
    // The property selector matches only this frame, so the child labels get neither the tinted
    // background nor the border.
    setStyleSheet(QStringLiteral("QFrame[noticeBox=\"true\"] { background: %1; border: 1px solid %2; border-radius: 8px; }")
                      .arg(rgba(look.colour, 0.1), rgba(look.colour, 0.3)));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(icons::pixmap(look.icon, look.colour, 20));
    icon->setFixedSize(20, 20);
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Top alignment keeps the icon beside the first line when the text wraps.
    layout->addWidget(icon, 0, Qt::AlignTop);
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setWordWrap(true);
    // Plain text shows the words exactly as given, never as rich-text markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setStyleSheet(QStringLiteral("background: transparent; border: none; color: %1; font-size: %2px;"
                                         " font-weight: %3;")
                              .arg(look.colour.name())
                              .arg(look.textPixels)
                              .arg(int(look.weight)));
    layout->addWidget(m_text, 1);
}

QString NoticeBox::text() const
{
    return m_text->text();
}

void NoticeBox::setText(const QString& text)
{
    m_text->setText(text);
}

}  // namespace tessivo
