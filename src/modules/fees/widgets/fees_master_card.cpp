/*
 * Models and paints the cards of the fee masters list. FeesMasterCardEntry turns a master and its
 * looked-up names into the card's texts. FeesMasterListModel hands each entry to the view as a
 * pointer under EntryRole. The delegate reads that pointer and lays the card out with geometryOf,
 * the one function that both sizeHint and paint use, so a card is measured and drawn by the same
 * arithmetic. Fonts and their metrics are built once and shared by every layout; the menu class
 * supplies the assign, edit and delete actions.
 */
#include "modules/fees/widgets/fees_master_card.h"

#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/info_chip.h"

#include <QAbstractItemView>
#include <QPainter>

namespace tessivo {

namespace {

const QColor kBorder{0xFFE0E0E0u};
constexpr int kRadius = 12;
constexpr int kLeft = 16;
constexpr int kTop = 16;
constexpr int kRight = 8;
constexpr int kBottom = 16;
constexpr int kSpacing = 8;
constexpr int kHeadingGap = 4;
constexpr int kTopGap = 12;
constexpr int kMenuButton = 40;
constexpr int kMenuIcon = 20;
constexpr int kChipGap = 8;
constexpr int kBoxPadding = 16;
constexpr int kBoxIcon = 20;
constexpr int kBoxGap = 8;
constexpr int kBoxRadius = 8;

// Made once: every layout of the list measures with them.
struct CardFonts {
    QFont name = card_face::pixelFont(18, QFont::Bold);
    QFont line = card_face::pixelFont(14);
    QFont caption = card_face::pixelFont(14, QFont::Medium);
    QFont total = card_face::pixelFont(18, QFont::Bold);
    QFontMetrics nameMetrics{name};
    QFontMetrics lineMetrics{line};
    QFontMetrics captionMetrics{caption};
    QFontMetrics totalMetrics{total};
};

// A function-local static, built on first use and then reused by every card.
const CardFonts& cardFonts()
{
    static const CardFonts fonts;
    return fonts;
}

int wrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    // The box is made very tall so only its width decides where lines break; the width is kept at
    // least 1.
    return metrics.boundingRect(QRect(0, 0, qMax(1, width), 1 << 20), Qt::TextWordWrap, text).height();
}

QColor withAlpha(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Where each part of a card lies, from the card's top left corner, at one width.
struct CardGeometry {
    QRect name;
    QRect type;
    QRect total;
    QRect caption;
    QList<QPoint> chips;
    QRect year;
    QRect box;
    QRect boxText;
    int height = 0;
};

CardGeometry geometryOf(const FeesMasterCardEntry& entry, int width)
{
    const CardFonts& f = cardFonts();
    CardGeometry g;
    // The usable width between the side margins; it stays at least 1 even on a card narrower than
    // those margins.
    const int inner = qMax(1, width - kLeft - kRight);
    const QString total = entry.totalText();
    const int totalWidth = f.totalMetrics.horizontalAdvance(total) + 1;
    // At width 400 with a 100-pixel total, inner is 376 and the heading gets 376 − 100 − 40 − 24 =
    // 212. The total then starts at 16 + 212 + 12 = 240 and ends at 340, leaving 12 pixels before
    // the menu button at 352, which menuButtonRect places 8 from the right edge.
    const int headingWidth = qMax(1, inner - totalWidth - kMenuButton - 2 * kTopGap);
    int y = kTop;
    g.name = QRect(kLeft, y, headingWidth, wrappedHeight(f.nameMetrics, headingWidth, entry.name()));
    g.type = QRect(kLeft, g.name.bottom() + 1 + kHeadingGap, headingWidth,
                   wrappedHeight(f.lineMetrics, headingWidth, entry.feesTypeText()));
    g.total = QRect(kLeft + headingWidth + kTopGap, y, totalWidth, f.totalMetrics.height());
    // The top row is as tall as its tallest part and never shorter than the 40-pixel menu button.
    const int topHeight = qMax(g.type.bottom() + 1 - y, qMax(g.total.height(), kMenuButton));
    y += topHeight + kSpacing;

    static const QString caption = QStringLiteral("Fee Categories & Amounts:");
    g.caption = QRect(kLeft, y, inner, wrappedHeight(f.captionMetrics, inner, caption));
    y += g.caption.height() + kSpacing;

    // The chips flow as a line of words does; one wider than the line still has a line of its own.
    int x = 0;
    int lineTop = 0;
    int lineHeight = 0;
    // x is relative to the inner area; each stored point adds kLeft and the current y, so the chip
    // points are card-relative like the other rects.
    for (const QString& chip : entry.chipTexts()) {
        const QSize size = InfoChip::sizeFor(chip);
        if (x > 0 && x + size.width() > inner) {
            x = 0;
            lineTop += lineHeight + kChipGap;
            lineHeight = 0;
        }
        g.chips.append(QPoint(kLeft + x, y + lineTop));
        x += size.width() + kChipGap;
        lineHeight = qMax(lineHeight, size.height());
    }
    // Moves past the last chip line; with no chips, y moves only by kSpacing.
    y += lineTop + lineHeight + kSpacing;

    g.year = QRect(kLeft, y, inner, wrappedHeight(f.lineMetrics, inner, entry.academicYearText()));
    y += g.year.height() + kSpacing;

    const int textWidth = qMax(1, inner - 2 * kBoxPadding - kBoxIcon - kBoxGap);
    const int textHeight = wrappedHeight(f.lineMetrics, textWidth, entry.assignmentText());
    // The box is at least the icon's height plus padding, and grows when the wrapped text is
    // taller.
    g.box = QRect(kLeft, y, inner, 2 * kBoxPadding + qMax(kBoxIcon, textHeight));
    g.boxText = QRect(kLeft + kBoxPadding + kBoxIcon + kBoxGap, y + kBoxPadding, textWidth, textHeight);
    // The card ends kBottom below the box; kGapBelow is added only by sizeHint.
    g.height = g.box.bottom() + 1 + kBottom;
    return g;
}

}  // namespace

QString FeesMasterCardEntry::feesTypeText() const
{
    return QStringLiteral("Fee Type: ") + texts.feesTypeName;
}

QString FeesMasterCardEntry::totalText() const
{
    return number_format::rupees(master.totalAmount(), number_format::RupeeStyle::TwoDecimals);
}

QStringList FeesMasterCardEntry::chipTexts() const
{
    QStringList chips;
    for (int i = 0; i < master.categoryAmounts.size(); ++i) {
        const double amount = master.categoryAmounts.at(i).second;
        // QStringList::value gives an empty string when there are fewer names than amounts, so
        // such a chip shows only ": " and the amount.
        chips.append(texts.categoryNames.value(i) + QStringLiteral(": ") +
                     number_format::rupees(amount, number_format::RupeeStyle::TwoDecimals));
    }
    return chips;
}

QString FeesMasterCardEntry::academicYearText() const
{
    return QStringLiteral("Academic Year: ") + texts.academicYearName;
}

QString FeesMasterCardEntry::assignmentText() const
{
    return isAssigned() ? QStringLiteral("Assigned to: ") + texts.assignedClassNames.join(QStringLiteral(", "))
                        : QStringLiteral("Not assigned to any classes");
}

void FeesMasterListModel::setEntries(QList<FeesMasterCardEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int FeesMasterListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FeesMasterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const FeesMasterCardEntry& entry = m_entries.at(index.row());
    switch (role) {
    case EntryRole:
        // A pointer into m_entries, which stays valid only until setEntries replaces the list.
        return QVariant::fromValue(&entry);
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // The name doubles as the accessible text for the card.
        return entry.name();
    default:
        return {};
    }
}

int FeesMasterCardDelegate::cardHeight(const FeesMasterCardEntry& entry, int width)
{
    return geometryOf(entry, width).height;
}

QRect FeesMasterCardDelegate::menuButtonRect(const QRect& itemRect)
{
    // A 40-pixel square placed kRight in from the item's right edge and kTop down from its top.
    // right() is the last pixel column, hence the + 1.
    return QRect(itemRect.right() - kRight - kMenuButton + 1, itemRect.top() + kTop, kMenuButton, kMenuButton);
}

QSize FeesMasterCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* entry = index.data(FeesMasterListModel::EntryRole).value<const FeesMasterCardEntry*>();
    if (!entry)
        return {};
    // The height follows the width the view gives the cards: chips and long texts wrap.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    // Width 0 leaves the width to the view; the gap below is part of the row so cards do not
    // touch.
    return QSize(0, cardHeight(*entry, width) + kGapBelow);
}

void FeesMasterCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const auto* entry = index.data(FeesMasterListModel::EntryRole).value<const FeesMasterCardEntry*>();
    if (!entry)
        return;
    const CardFonts& f = cardFonts();
    // Laid out at the item's own width so the card fills the row; every rect is then shifted by
    // origin.
    const CardGeometry g = geometryOf(*entry, option.rect.width());
    const QPoint origin = option.rect.topLeft();
    const QRect card(origin, QSize(option.rect.width(), g.height));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kBorder, 1));
    painter->setBrush(option.state & QStyle::State_MouseOver ? QColor(0xFFFAFAFAu) : QColor(Qt::white));
    // The half-pixel inset keeps the 1-pixel antialiased border on whole pixels instead of blurred
    // across two.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(colors::kPrimary, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }

    // Each text is drawn into its card-relative rect moved to the item's origin. Word wrap is on
    // by default to match the wrappedHeight measurements, while the total is passed flags that
    // keep it on one line.
    const auto text = [&](const QRect& at, const QFont& font, const QColor& colour, const QString& shown,
                          int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap) {
        painter->setFont(font);
        painter->setPen(colour);
        painter->drawText(at.translated(origin), flags, shown);
    };
    text(g.name, f.name, colors::kTextDark, entry->name());
    text(g.type, f.line, colors::kGrey, entry->feesTypeText());
    text(g.total, f.total, colors::kPrimary, entry->totalText(), Qt::AlignLeft | Qt::AlignTop);
    const QRect menu = menuButtonRect(option.rect);
    paintMenuButton(painter, menu, kMenuIcon);
    text(g.caption, f.caption, colors::kGrey, QStringLiteral("Fee Categories & Amounts:"));
    const QStringList chips = entry->chipTexts();
    // g.chips has one point per chip text, because geometryOf walked the same chipTexts list.
    for (int i = 0; i < chips.size(); ++i)
        InfoChip::paint(*painter, g.chips.at(i) + origin, chips.at(i));
    text(g.year, f.line, colors::kGrey, entry->academicYearText());

    // Assigned masters use the success colour and the others the failure colour: 30% alpha for the
    // box border, 10% for its fill, and full strength for the icon and text.
    const QColor colour = entry->isAssigned() ? colors::kSuccess : colors::kFailure;
    const QRect box = g.box.translated(origin);
    painter->setPen(QPen(withAlpha(colour, 0.3f), 1));
    painter->setBrush(withAlpha(colour, 0.1f));
    painter->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kBoxRadius, kBoxRadius);
    painter->drawPixmap(box.left() + kBoxPadding, box.top() + kBoxPadding,
                        icons::pixmap(entry->isAssigned() ? QStringLiteral("check_circle") : QStringLiteral("warning"),
                                      colour, kBoxIcon));
    text(g.boxText, f.line, colour, entry->assignmentText());
    painter->restore();
}

FeesMasterCardMenu::FeesMasterCardMenu(QWidget* parent) : CardMenu(parent)
{
    setObjectName(QStringLiteral("feesMasterCardMenu"));
    // Assign comes first; the shared edit and delete entries follow it.
    m_assign = addEntry(QStringLiteral("assignment"), colors::kPrimary, QStringLiteral("Assign to Classes"),
                        QStringLiteral("assignAction"));
    m_edit = addEditEntry();
    m_delete = addDeleteEntry();
}

}  // namespace tessivo
