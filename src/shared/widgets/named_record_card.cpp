#include "shared/widgets/named_record_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_menu.h"
#include "shared/widgets/focus_mark.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>
#include <QToolButton>

#include <array>
#include <utility>

namespace tessivo {

namespace {

const QColor kCardBorder{0xFFE0E0E0u};
const char* const kTextColorProperty = "menuTextColor";
const QColor kInactive{0xFFBDBDBDu};

// The icon of a menu entry, grey while the entry is inactive.
QIcon entryIcon(const QString& name, const QColor& color)
{
    QIcon icon = icons::icon(name, color, 20);
    icon.addPixmap(icons::pixmap(name, kInactive, 20), QIcon::Disabled);
    return icon;
}

// A menu whose entries may carry a text colour of their own (the red "Delete").
class ColoredMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override
    {
        QMenu::initStyleOption(option, action);
        const QVariant color = action->property(kTextColorProperty);
        // An inactive entry keeps the grey of the style.
        if (!color.isValid() || !action->isEnabled())
            return;
        colourEntryText(option, color.value<QColor>());
    }
};

// The orange "In Use" badge: a pale orange ground in a rounded orange line; red, saying
// "Check failed", while the check could not be made. Painted, not styled: a style sheet on
// every card's badge cost more than the rest of the card.
class InUseBadge : public QLabel {
public:
    static constexpr int kBorder = 1;
    static constexpr int kRadius = 4;

    explicit InUseBadge(QWidget* parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        showFailed(false);
    }

    void showFailed(bool failed)
    {
        m_color = failed ? colors::kFailure : colors::kWarning;
        setText(failed ? QStringLiteral("Check failed") : QStringLiteral("In Use"));
        NamedRecordCard::setTextLook(this, 10, QFont::DemiBold, m_color);
        placeText();
        update();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            placeText();
        QLabel::changeEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        paintFrame();
        QLabel::paintEvent(event);
    }

private:
    // The ground inside the middle of the line; the line's straight parts as one-pixel bars
    // between the corners, each corner as two eighths of a circle.
    void paintFrame()
    {
        QColor line = m_color;
        line.setAlpha(127);
        QColor ground = m_color;
        ground.setAlpha(25);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal half = kBorder / 2.0;
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRadius - half, kRadius - half);
        painter.fillPath(inside, ground);

        const int w = width();
        const int h = height();
        painter.fillRect(QRectF(kRadius, 0, w - 2 * kRadius, kBorder), line);
        painter.fillRect(QRectF(kRadius, h - kBorder, w - 2 * kRadius, kBorder), line);
        painter.fillRect(QRectF(0, kRadius, kBorder, h - 2 * kRadius), line);
        painter.fillRect(QRectF(w - kBorder, kRadius, kBorder, h - 2 * kRadius), line);
        QPen pen(line, kBorder);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal side = 2 * kRadius - kBorder;
        const qreal right = w - 2 * kRadius + half;
        const qreal bottom = h - 2 * kRadius + half;
        const std::array<std::pair<QRectF, int>, 4> corners{{{QRectF(half, half, side, side), 90},
                                                              {QRectF(right, half, side, side), 0},
                                                              {QRectF(right, bottom, side, side), 270},
                                                              {QRectF(half, bottom, side, side), 180}}};
        for (const auto& [box, start] : corners) {
            painter.drawArc(box, start * 16, 45 * 16);
            painter.drawArc(box, (start + 45) * 16, 45 * 16);
        }
    }

    // The line, then one pixel above and below the text and six beside it; a framed label
    // indents its text by the width of an "x" besides, half of it on either side.
    void placeText()
    {
        const int x = fontMetrics().horizontalAdvance(QLatin1Char('x'));
        setContentsMargins(kBorder + 6 + x / 2, kBorder + 1, kBorder + 6 + x - x / 2, kBorder + 1);
    }

    QColor m_color;
};

}  // namespace

void NamedRecordCard::setTextLook(QLabel* label, int pixelSize, QFont::Weight weight, const QColor& colour)
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

NamedRecordCard::NamedRecordCard(const QString& name, QWidget* parent) : QFrame(parent), m_name(name)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setIcon(icons::icon(QStringLiteral("more_vert"), colors::kGrey, 20));
    m_more->setIconSize(QSize(20, 20));
    m_more->setFixedSize(32, 32);
    m_more->setAutoRaise(true);
    m_more->setToolTip(QStringLiteral("More (Menu key)"));
    connect(m_more, &QToolButton::clicked, this, &NamedRecordCard::openCardMenu);
    setProperty(focus_mark::kRadius, kRadius);

    m_inUseBadge = new InUseBadge(this);
    m_inUseBadge->setObjectName(QStringLiteral("inUseBadge"));
    m_inUseBadge->hide();
}

QMenu* NamedRecordCard::menu()
{
    // Built when first asked for: a page of cards opens one menu, if any.
    if (!m_menu) {
        m_menu = new ColoredMenu(this);
        m_menu->setObjectName(QStringLiteral("cardMenu"));
        m_editAction = m_menu->addAction(entryIcon(QStringLiteral("edit"), colors::kGrey), QStringLiteral("Edit"));
        m_editAction->setObjectName(QStringLiteral("editAction"));
        m_deleteAction =
            m_menu->addAction(entryIcon(QStringLiteral("delete"), colors::kFailure), QStringLiteral("Delete"));
        m_deleteAction->setObjectName(QStringLiteral("deleteAction"));
        m_deleteAction->setProperty(kTextColorProperty, colors::kFailure);
        m_editAction->setEnabled(!isLocked());
        m_deleteAction->setEnabled(!isLocked());
        connect(m_editAction, &QAction::triggered, this, [this] { run(m_onEdit); });
        connect(m_deleteAction, &QAction::triggered, this, [this] { run(m_onDelete); });
    }
    return m_menu;
}

QAction* NamedRecordCard::editAction()
{
    menu();
    return m_editAction;
}

QAction* NamedRecordCard::deleteAction()
{
    menu();
    return m_deleteAction;
}

void NamedRecordCard::setInUse(bool inUse)
{
    showUse(inUse, {}, false);
}

void NamedRecordCard::setUseCheckFailed(const QString& reason, bool locked)
{
    showUse(false, reason.isEmpty() ? QStringLiteral("unknown error") : reason, locked);
}

void NamedRecordCard::showUse(bool inUse, const QString& failure, bool lockedByFailure)
{
    const bool wasInUse = m_inUse;
    m_inUse = inUse;
    m_useFailure = failure;
    m_lockedByFailure = !failure.isEmpty() && lockedByFailure;
    if (m_menu) {
        m_editAction->setEnabled(!isLocked());
        m_deleteAction->setEnabled(!isLocked());
    }
    static_cast<InUseBadge*>(m_inUseBadge)->showFailed(!failure.isEmpty());
    m_inUseBadge->setToolTip(failure.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Could not check whether it is in use: ") + failure);
    m_inUseBadge->setVisible(inUse || !failure.isEmpty());
    if (wasInUse != inUse)
        inUseChanged(inUse);
}

bool NamedRecordCard::activateCard()
{
    run(m_onEdit);
    return true;
}

void NamedRecordCard::openCardMenu()
{
    run(m_beforeMenu);
    // popup(), not exec(): no nested event loop.
    popupInsideWindow(menu(), m_more->mapToGlobal(QPoint(0, m_more->height())), m_more);
}

void NamedRecordCard::run(const std::function<void()>& action) const
{
    if (action) {
        // A copy: the action may rebuild the grid and with it this card.
        const auto copy = action;
        copy();
    }
}

void NamedRecordCard::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void NamedRecordCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        run(m_onEdit);
}

void NamedRecordCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCardBorder, 1));
    painter.setBrush(underMouse() ? QColor(0xFFFAFAFAu) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace tessivo
