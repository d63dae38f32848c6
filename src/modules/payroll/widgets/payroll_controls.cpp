/*
 * Builds the pieces the payroll dialogs share: labels styled through style sheets, "caption:
 * value" rows, a heading row with a close cross, bordered frames, and month and year dropdown
 * entries. ScrollingBody is a scroll area that reports its content's full size, so the dialog
 * grows to fit and scrolls only when the window is too short. It can also keep a foot layout below
 * it aligned with the content, and it scrolls to the first field that shows a message.
 */
#include "modules/payroll/widgets/payroll_controls.h"

#include "core/utils/period_choices.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/dropdown_entries.h"
#include "shared/widgets/labeled_field.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

namespace tessivo {

namespace payroll_controls {

// The colour is written as HexArgb (#AARRGGBB) so that its alpha survives. The style sheet
// replaces any the label had, and the transparent background lets the parent's fill show through.
void setLook(QLabel* label, const QColor& colour, int pixels, int weight)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
                             .arg(colour.name(QColor::HexArgb))
                             .arg(pixels)
                             .arg(weight));
}

QLabel* label(const QString& text, const QColor& colour, int pixels, int weight, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    // Plain text, so that values taken from records are never read as rich text by QLabel's
    // automatic detection.
    shown->setTextFormat(Qt::PlainText);
    setLook(shown, colour, pixels, weight);
    return shown;
}

QHBoxLayout* detailRow(const QString& caption, const QString& value, QWidget* parent, bool isAmount,
                       const QString& valueName)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(0);
    QLabel* name = label(caption + QLatin1Char(':'), colors::kGrey, 14, 500, parent);
    // The fixed width of 120 lines up the values of consecutive rows into one column.
    name->setFixedWidth(120);
    QLabel* shown = isAmount ? label(value, colors::kSuccess, 14, 700, parent)
                             : label(value, colors::kTextDark, 14, 400, parent);
    // Without a given name, every such value shares "detailValue".
    shown->setObjectName(valueName.isEmpty() ? QStringLiteral("detailValue") : valueName);
    shown->setWordWrap(true);
    // Top alignment keeps the caption level with the first line of a wrapped value.
    row->addWidget(name, 0, Qt::AlignTop);
    row->addWidget(shown, 1, Qt::AlignTop);
    return row;
}

QToolButton* closeIcon(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("closeIcon"));
    button->setIcon(icons::icon(QStringLiteral("close"), colors::kTextDark, 24));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QStringLiteral("Close"));
    // As a window's own close button: the mouse's, Esc serves the keyboard. It takes no Tab stop,
    // or it would take the opening focus, where Enter does nothing.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QHBoxLayout* dialogHeader(const QString& title, int pixels, const QString& icon, QWidget* parent,
                          QToolButton*& close)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    // An empty icon name means no picture at all, not an empty slot.
    if (!icon.isEmpty()) {
        auto* picture = new QLabel(parent);
        picture->setPixmap(icons::pixmap(icon, colors::kPrimary, 24));
        header->addWidget(picture);
    }
    QLabel* heading = label(title, colors::kTextDark, pixels, 700, parent);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    header->addWidget(heading, 1);
    // The new button is passed out through `close` so that the caller can connect it.
    close = closeIcon(parent);
    header->addWidget(close);
    return header;
}

QWidget* box(const QString& objectName, const QColor& fill, const QColor& border, QWidget* parent, int radius)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(objectName);
    // The selector names this frame, so its border does not reach child labels, which are QFrames
    // too. The three-string arg fills %1 to %3, and the separate arg fills %4 with the radius.
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: %4px; }")
                             .arg(objectName, fill.name(QColor::HexArgb), border.name(QColor::HexArgb))
                             .arg(radius));
    return frame;
}

QList<DropdownEntry> monthEntries(int year, QDate today)
{
    return dropdownEntries(
        period_choices::monthChoices(year, today), [](int month) { return QVariant(month); },
        [](int month) { return period_choices::monthName(month); });
}

QList<DropdownEntry> yearEntries(QDate today)
{
    return dropdownEntries(
        period_choices::yearChoices(today), [](int year) { return QVariant(year); },
        [](int year) { return QString::number(year); });
}

void keepMessageRoom(LabeledField* field, int lines)
{
    field->keepMessageRoom(lines);
}

}  // namespace payroll_controls

// A resizable widget makes the content take the viewport's width, and with the horizontal bar off
// only vertical scrolling remains. Transparency lets the dialog's own background show.
ScrollingBody::ScrollingBody(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

// m_foot is a QPointer, so once the layout is deleted alignFoot finds null and stops.
void ScrollingBody::alignBelow(QLayout* foot)
{
    m_foot = foot;
    alignFoot();
}

void ScrollingBody::alignFoot()
{
    if (!m_foot)
        return;
    QMargins margins = m_foot->contentsMargins();
    // With NoFrame, the difference between the area and its viewport is the scroll bar's width
    // while it shows, or 0 otherwise. For example, a width of 500 and a viewport of 486 give a
    // right margin of 14.
    margins.setRight(qMax(0, width() - viewport()->width()));
    // Set only on change, so that a resize does not cause another layout pass for nothing.
    if (margins != m_foot->contentsMargins())
        m_foot->setContentsMargins(margins);
}

void ScrollingBody::revealFirstMessage(const QList<LabeledField*>& fields)
{
    for (LabeledField* field : fields) {
        if (!field->hasError())
            continue;
        // A field outside the content is not scrolled to, but the search still ends at that first
        // field with a message.
        if (widget() && widget()->isAncestorOf(field)) {
            // Laid out now, so the message's place is where it will be drawn.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The margins of 0 and 8 keep 8 pixels of room above and below the field.
            ensureWidgetVisible(field, 0, 8);
        }
        return;
    }
}

QSize ScrollingBody::sizeHint() const
{
    QWidget* content = widget();
    if (!content)
        return {};
    // Its least height counts too (it can pass the hint), and wrapped lines at the width they have.
    QSize wanted = content->sizeHint().expandedTo(content->minimumSizeHint());
    if (content->hasHeightForWidth() && content->width() > 0)
        wanted.setHeight(qMax(wanted.height(), content->heightForWidth(content->width())));
    // The scroll bar's width is added so that, when the bar shows, the content still gets its
    // hinted width.
    return wanted + QSize(verticalScrollBar()->sizeHint().width(), 0);
}

bool ScrollingBody::viewportEvent(QEvent* event)
{
    // The viewport narrows as the scroll bar shows and widens as it goes.
    if (event->type() == QEvent::Resize)
        alignFoot();
    return QScrollArea::viewportEvent(event);
}

bool ScrollingBody::event(QEvent* event)
{
    // The content asked for another size (a message under a field): the dialog must hear of it
    // to grow, or the content scrolls inside the old height and its foot leaves the view.
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::event(event);
}

QSize ScrollingBody::minimumSizeHint() const
{
    const QSize content = widget() ? widget()->minimumSizeHint() : QSize();
    // The minimum height is capped at 120, so the body can shrink that far and scroll. A content
    // minimum of 400 gives 120, while one of 80 stays 80.
    return QSize(content.width(), qMin(content.height(), 120));
}

}  // namespace tessivo
