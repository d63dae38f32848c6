/*
 * Builds a read-only details dialog on a DialogPanel: a heading row with a close icon, one label
 * and value row per given pair, and a "Close" action button. The constructor only lays the widgets
 * out. openOn wires both close controls to the host and then opens the dialog, so a frame shown
 * any other way has close controls that do nothing. Each row added is also recorded in m_lines,
 * which lines() returns in the order shown.
 */
#include "shared/widgets/student_details_frame.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/custom_button.h"
#include "shared/widgets/dialog_host.h"
#include "shared/widgets/form_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {
const QColor kLabelGrey{0xFF757575u};
}

// The panel gets an empty title, since the heading and its close icon are laid out here instead.
StudentDetailsFrame::StudentDetailsFrame(const QList<QPair<QString, QString>>& lines, int width, QWidget* parent)
    : DialogPanel(QString(), parent)
{
    setObjectName(QStringLiteral("studentDetailsDialog"));
    setFixedWidth(width);
    layout()->setContentsMargins(24, 24, 24, 24);

    auto* headingRow = new QHBoxLayout;
    QLabel* heading = form_controls::heading(QStringLiteral("Student Details"), 20, this);
    heading->setObjectName(QStringLiteral("detailsHeading"));
    headingRow->addWidget(heading, 1);
    m_closeIcon = new QToolButton(this);
    m_closeIcon->setObjectName(QStringLiteral("closeIcon"));
    m_closeIcon->setIcon(icons::icon(QStringLiteral("close"), colors::kTextDark, 24));
    m_closeIcon->setIconSize(QSize(24, 24));
    m_closeIcon->setAutoRaise(true);
    m_closeIcon->setCursor(Qt::PointingHandCursor);
    headingRow->addWidget(m_closeIcon);
    bodyLayout()->addLayout(headingRow);
    bodyLayout()->addSpacing(12);  // 24 with the body's spacing

    m_linesLayout = new QVBoxLayout;
    // With zero spacing, the gap between rows comes only from each row's 4-pixel top and bottom
    // margins, 8 pixels in all.
    m_linesLayout->setSpacing(0);
    bodyLayout()->addLayout(m_linesLayout);
    for (const auto& [label, value] : lines)
        addDetailRow(label, value);

    m_closeButton = new CustomButton(QStringLiteral("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    addAction(m_closeButton);
}

void StudentDetailsFrame::addDetailRow(const QString& label, const QString& value)
{
    m_lines.append({label, value});
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    auto* caption = new QLabel(label + QLatin1Char(':'), this);
    // A fixed caption width makes every value start at the same x, whatever the label's length.
    caption->setFixedWidth(120);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 500; font-size: 14px; background: transparent;")
                               .arg(kLabelGrey.name()));
    auto* shown = new QLabel(value, this);
    shown->setObjectName(QStringLiteral("detailValue"));
    // Plain text shows a value holding markup as typed. Word wrap with stretch 1 lets a long value
    // wrap inside the fixed width instead of widening the dialog.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shown->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; background: transparent;").arg(colors::kTextDark.name()));
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(shown, 1, Qt::AlignTop);
    m_linesLayout->addLayout(row);
}

void StudentDetailsFrame::openOn(DialogHost& host, StudentDetailsFrame* dialog)
{
    // QPointer makes a click that arrives after the host is gone do nothing, instead of reaching a
    // deleted host.
    QPointer<DialogHost> owner(&host);
    const auto close = [dialog, owner] {
        if (owner)
            owner->close(dialog);
    };
    connect(dialog->m_closeIcon, &QToolButton::clicked, dialog, close);
    dialog->m_closeButton->setOnPressed(close);
    host.open(dialog, true);
}

}  // namespace tessivo
