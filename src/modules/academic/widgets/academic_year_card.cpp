/*
 * Draws one academic year as a white rounded card: a round calendar marker, the name, the date
 * range, and icon buttons. Whether the year is marked active is read once, in the constructor, and
 * decides the marker colors, the badge and whether a "Set as Active" button exists at all. The
 * buttons call the actions set through the three setters; each action runs through a copy, because
 * it may rebuild the list and destroy this card. setHeld greys out whichever buttons exist.
 */
#include "modules/academic/widgets/academic_year_card.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/focus_mark.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// Opaque ARGB values: the grey border of a marker not marked active, and the card outline drawn in
// paintEvent.
const QColor kMarkerGreyBorder{0xFFBDBDBDu};
const QColor kCardBorder{0xFFE0E0E0u};

// Writes a style-sheet rgba() from the color's red, green and blue and the given alpha, a fraction
// from 0 to 1. For the badge, 0.1 gives a faint tint of the success color behind its text.
QString rgba(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

// Runs a card action by copy: the action may redraw the list and with it the card.
void run(const std::function<void()>& action)
{
    if (action) {
        // The copy keeps the callable alive while it runs, even if the action destroys the card
        // and with it the member it was read from.
        const auto copy = action;
        copy();
    }
}

}  // namespace

// The active mark is copied once here. The card never updates itself, so a changed mark only shows
// on a newly built card.
AcademicYearCard::AcademicYearCard(const AcademicYear& year, QWidget* parent)
    : QFrame(parent), m_active(year.isActive)
{
    // A year without an id is named "yearCard_0".
    setObjectName(QStringLiteral("yearCard_%1").arg(year.id.value_or(0)));
    // The focus-mark radius of 12 matches the 12-pixel corners drawn in paintEvent.
    setProperty(focus_mark::kRadius, 12);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 12, 16);
    row->setSpacing(16);

    m_marker = new QLabel(this);
    m_marker->setObjectName(QStringLiteral("yearMarker"));
    m_marker->setProperty("active", m_active);
    m_marker->setFixedSize(kMarkerSize, kMarkerSize);
    m_marker->setAlignment(Qt::AlignCenter);
    m_marker->setPixmap(icons::pixmap(QStringLiteral("calendar_today"), m_active ? QColor(Qt::white) : colors::kGrey, 24));
    // A border radius of kMarkerSize / 2 = 25 on the fixed 50×50 label makes the marker a circle.
    // It is filled and bordered with the primary color when active; otherwise it has a
    // page-background fill and a grey border.
    m_marker->setStyleSheet(QStringLiteral("background: %1; border: 2px solid %2; border-radius: %3px;")
                                .arg(m_active ? colors::kPrimary.name() : colors::kPageBackground.name(),
                                     m_active ? colors::kPrimary.name() : kMarkerGreyBorder.name())
                                .arg(kMarkerSize / 2));
    row->addWidget(m_marker);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* name = new QLabel(year.yearName, this);
    name->setObjectName(QStringLiteral("yearName"));
    // Plain text, so a year name containing markup is shown literally.
    name->setTextFormat(Qt::PlainText);
    name->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: bold;").arg(colors::kTextDark.name()));
    nameRow->addWidget(name);
    // Only an active year gets the badge; otherwise m_badge stays null, and activeBadge() returns
    // null.
    if (m_active) {
        m_badge = new QLabel(QStringLiteral("ACTIVE"), this);
        m_badge->setObjectName(QStringLiteral("activeBadge"));
        m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %1; border-radius: 10px;"
                                              " padding: 2px 8px; font-size: 11px; font-weight: bold;")
                                   .arg(colors::kSuccess.name(), rgba(colors::kSuccess, 0.1)));
        nameRow->addWidget(m_badge);
    }
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* dates = new QLabel(dateRangeText(year), this);
    dates->setObjectName(QStringLiteral("yearDates"));
    dates->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colors::kGrey.name()));
    texts->addWidget(dates);
    // Stretch factor 1 gives the texts the spare width and pushes the buttons to the right edge.
    row->addLayout(texts, 1);

    // A year already marked active gets no "Set as Active" button, so m_setActive stays null for
    // it.
    if (!m_active) {
        m_setActive = iconButton(QStringLiteral("setActiveButton"), QStringLiteral("play_circle_outline"),
                                 colors::kSuccess, QStringLiteral("Set as Active"));
        // The lambda reads m_onSetActive at click time, so an action set after construction still
        // takes effect.
        connect(m_setActive, &QToolButton::clicked, this, [this] { run(m_onSetActive); });
        row->addWidget(m_setActive);
    }
    m_edit = iconButton(QStringLiteral("editButton"), QStringLiteral("edit"), colors::kPrimary, QStringLiteral("Edit"));
    connect(m_edit, &QToolButton::clicked, this, [this] { run(m_onEdit); });
    row->addWidget(m_edit);
    m_delete = iconButton(QStringLiteral("deleteButton"), QStringLiteral("delete"), colors::kFailure,
                          QStringLiteral("Delete"));
    connect(m_delete, &QToolButton::clicked, this, [this] { run(m_onDelete); });
    row->addWidget(m_delete);
}

// A fixed US English locale keeps the month abbreviations in English whatever the system locale.
// Only the date part of each stored QDateTime is formatted.
QString AcademicYearCard::dateRangeText(const AcademicYear& year)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("dd MMM yyyy");
    return english.toString(year.startDate.date(), format) + QStringLiteral(" - ") +
           english.toString(year.endDate.date(), format);
}

void AcademicYearCard::setOnSetActive(std::function<void()> action)
{
    m_onSetActive = std::move(action);
}

void AcademicYearCard::setOnEdit(std::function<void()> action)
{
    m_onEdit = std::move(action);
}

void AcademicYearCard::setOnDelete(std::function<void()> action)
{
    m_onDelete = std::move(action);
}

// The null check covers the missing "Set as Active" button of an active year.
void AcademicYearCard::setHeld(bool held)
{
    for (QToolButton* button : {m_setActive, m_edit, m_delete}) {
        if (button)
            button->setEnabled(!held);
    }
}

QToolButton* AcademicYearCard::iconButton(const QString& objectName, const QString& iconName, const QColor& color,
                                          const QString& toolTip)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icons::icon(iconName, color, 24));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The card paints its own background. The half-pixel inset puts the 1-pixel pen on pixel centres,
// so the outline is not clipped at the widget edge.
void AcademicYearCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kCardBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace tessivo
