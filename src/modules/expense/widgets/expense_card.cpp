/*
 * Paints expense cards for a list view through a delegate that draws each card as two cached
 * pixmaps. The first is a ground (shadow, white rounded face and an optional focus ring), kept
 * once for each focus state and redrawn when the card's size or the pixel ratio changes. The
 * second is a face holding the card's contents, kept by expense id and redrawn only when its size,
 * its ratio or a shown field changes. paintFace lays the face out: the receipt badge on the left,
 * the menu dots and an amount-over-date column on the right, and between them the title, up to two
 * description lines and two chips (category and date). Fonts and metrics are built once and shared
 * by all cards. ExpenseCardMenu builds a card's popup menu.
 */
#include "modules/expense/widgets/expense_card.h"

#include "core/utils/number_format.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "modules/expense/widgets/expense_list_model.h"
#include "shared/widgets/card_face.h"
#include "shared/widgets/elided_label.h"

#include <QPainter>

namespace tessivo {

namespace {

using card_face::pixelFont;

// The colour of the amount text and of the receipt badge.
const QColor kRed{0xFFF44336u};
constexpr int kTitlePixels = 16;
constexpr int kDescriptionPixels = 12;
constexpr int kChipPixels = 10;
constexpr int kAmountPixels = 18;
constexpr int kDatePixels = 12;
constexpr int kLineGap = 4;
constexpr int kChipGap = 8;
constexpr int kChipPaddingX = 8;
constexpr int kChipPaddingY = 2;
constexpr int kShadow = 2;
constexpr int kShadowDrop = 2;
constexpr int kCardRadius = 8;

QColor withAlpha(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Made once: a scroll paints many cards a frame.
struct CardFonts {
    QFont title = pixelFont(kTitlePixels, QFont::Bold);
    QFont description = pixelFont(kDescriptionPixels);
    QFont chip = pixelFont(kChipPixels, QFont::Medium);
    QFont amount = pixelFont(kAmountPixels, QFont::Bold);
    QFont date = pixelFont(kDatePixels);
    QFontMetrics titleMetrics{title};
    QFontMetrics descriptionMetrics{description};
    QFontMetrics chipMetrics{chip};
    QFontMetrics amountMetrics{amount};
    QFontMetrics dateMetrics{date};
    // Text height plus, on each side, 2 pixels of padding and 1 pixel of border: a text height of
    // 13 gives a chip 19 pixels high.
    int chipHeight = chipMetrics.height() + 2 * (kChipPaddingY + 1);
};

const CardFonts& cardFonts()
{
    // Built on the first call, which is the first card painted or measured, and kept for the rest
    // of the process.
    static const CardFonts fonts;
    return fonts;
}

// The tallest middle block: title, two lines of description, the chips.
int middleHeight(bool withDescription)
{
    const CardFonts& f = cardFonts();
    // With a description, room is kept for two full lines and a gap; cardHeight always asks for
    // this, so every card is as tall as one with a two-line description.
    const int description = withDescription ? 2 * f.descriptionMetrics.lineSpacing() + kLineGap : 0;
    return f.titleMetrics.height() + kLineGap + description + f.chipHeight;
}

// The description in at most two lines at `width`, the second cut with an ellipsis when it goes on.
QStringList descriptionLines(const QString& text, int width)
{
    return wrappedLines(text, cardFonts().description, width, 2);
}

}  // namespace

ExpenseCardDelegate::ExpenseCardDelegate(QObject* parent) : CardListDelegate(parent)
{
}

QString ExpenseCardDelegate::amountText(double amount)
{
    return number_format::rupees(amount, number_format::RupeeStyle::IndianUpTo2);
}

int ExpenseCardDelegate::cardHeight()
{
    // Computed once: every card has the same height, the taller of the badge and the middle block
    // plus padding above and below.
    static const int height = qMax(kBadgeSize, middleHeight(true)) + 2 * kPadding;
    return height;
}

QRect ExpenseCardDelegate::cardRect(const QRect& itemRect)
{
    // The card is inset by kShadow on both sides: an item 400 pixels wide gives a card 396 wide
    // starting 2 pixels in. Below cardHeight, the item's kGapBelow stays empty.
    return QRect(itemRect.left() + kShadow, itemRect.top(), itemRect.width() - 2 * kShadow, cardHeight());
}

QRect ExpenseCardDelegate::menuButtonRect(const QRect& itemRect)
{
    const QRect card = cardRect(itemRect);
    // The button's right edge is 8 pixels inside the card's right edge (right() is left + width -
    // 1, hence the + 1), and the button is centred in the card's height.
    return QRect(card.right() - 8 - kMenuButtonSize + 1, card.center().y() - kMenuButtonSize / 2, kMenuButtonSize,
                 kMenuButtonSize);
}

const QPixmap& ExpenseCardDelegate::ground(const QSize& card, bool focused, qreal ratio) const
{
    // Slot 1 holds the focused ground and slot 0 the plain one.
    QPixmap& kept = m_grounds[focused ? 1 : 0];
    // The pixmap is kShadowDrop pixels taller than the card so the shadow drawn below the face
    // fits inside it.
    const QSize pixels = (QSizeF(card.width(), card.height() + kShadowDrop) * ratio).toSize();
    if (kept.size() == pixels && kept.devicePixelRatio() == ratio)
        return kept;
    kept = QPixmap(pixels);
    kept.setDevicePixelRatio(ratio);
    kept.fill(Qt::transparent);
    QPainter painter(&kept);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(QPointF(0, 0), QSizeF(card));
    // A raised white card: a soft shadow under it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 18));
    // The shadow is the face's own shape moved down 2 pixels; the white face drawn over it leaves
    // only its lower edge showing.
    painter.drawRoundedRect(face.translated(0, kShadowDrop), kCardRadius, kCardRadius);
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 20), 1));
    // Inset by half a pixel, so the 1-pixel border falls on pixel centres instead of being smeared
    // over two rows.
    painter.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius, kCardRadius);
    if (focused) {
        painter.setPen(QPen(colors::kPrimary, 2));
        painter.setBrush(Qt::NoBrush);
        // A 2-pixel ring inset by 1 pixel lies wholly inside the face's outline.
        painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), kCardRadius, kCardRadius);
    }
    return kept;
}

const QPixmap& ExpenseCardDelegate::receiptBadge(qreal ratio) const
{
    // A single badge serves every card and is redrawn only when the pixel ratio changes.
    if (!m_badge.isNull() && m_badge.devicePixelRatio() == ratio)
        return m_badge;
    m_badge = QPixmap((QSizeF(kBadgeSize, kBadgeSize) * ratio).toSize());
    m_badge.setDevicePixelRatio(ratio);
    m_badge.fill(Qt::transparent);
    QPainter painter(&m_badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(kRed, 0.1f));
    painter.drawEllipse(QRect(0, 0, kBadgeSize, kBadgeSize));
    painter.drawPixmap(12, 12, icons::pixmap(QStringLiteral("receipt"), kRed, 24));
    return m_badge;
}

const QPixmap& ExpenseCardDelegate::chipGround(const QSize& size, const QColor& colour, qreal ratio) const
{
    // Width goes in bits 48 to 63, height in bits 32 to 47 and the colour's ARGB in the low 32
    // bits, so one chip size in one colour has one key. The ratio is not part of the key: it is
    // checked on lookup, and on a mismatch the chip is redrawn and replaces the old entry.
    const quint64 key = quint64(quint16(size.width())) << 48 | quint64(quint16(size.height())) << 32 | colour.rgba();
    auto kept = m_chipGrounds.find(key);
    if (kept != m_chipGrounds.end() && kept->devicePixelRatio() == ratio)
        return *kept;
    // The widths follow the texts; a long scroll meets only so many.
    if (m_chipGrounds.size() >= kKeptChipGrounds)
        m_chipGrounds.clear();
    QPixmap ground((QSizeF(size) * ratio).toSize());
    ground.setDevicePixelRatio(ratio);
    // On the card's white face, where every chip lies: blitted, it gives the very pixels that
    // drawing the chip there would.
    ground.fill(Qt::white);
    QPainter painter(&ground);
    painter.setRenderHint(QPainter::Antialiasing);
    // A light tint of the chip's colour in a thin border of it.
    painter.setPen(QPen(withAlpha(colour, 0.3f), 1));
    painter.setBrush(withAlpha(colour, 0.1f));
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), QSizeF(size) - QSizeF(1, 1)), 4, 4);
    painter.end();
    // insert replaces any entry with the same key, such as one drawn at another ratio.
    return *m_chipGrounds.insert(key, ground);
}

int ExpenseCardDelegate::paintChip(QPainter& painter, QPoint topLeft, const QString& text, const QColor& colour,
                                   int maxWidth) const
{
    const CardFonts& f = cardFonts();
    // The text is cut to fit inside the padding and border; qMax keeps the width from going
    // negative when a narrow card leaves little room.
    const QString shown = f.chipMetrics.elidedText(text, Qt::ElideRight, qMax(0, maxWidth - 2 * (kChipPaddingX + 1)));
    // A chip is 18 pixels wider than its shown text: 8 pixels of padding and 1 of border on each
    // side.
    const QSize size(f.chipMetrics.horizontalAdvance(shown) + 2 * (kChipPaddingX + 1), f.chipHeight);
    painter.drawPixmap(topLeft, chipGround(size, colour, painter.device()->devicePixelRatio()));
    painter.setFont(f.chip);
    painter.setPen(colour);
    painter.drawText(QRect(topLeft, size), Qt::AlignCenter, shown);
    // The width is returned so the caller can place the next chip after this one.
    return size.width();
}

QSize ExpenseCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the view gives every card the whole width, as wide or narrow as it is.
    return QSize(0, cardHeight() + kGapBelow);
}

const QPixmap& ExpenseCardDelegate::faceOf(const ExpenseListEntry& entry, const QSize& card, qreal ratio) const
{
    const Expense& expense = entry.expense;
    // The face is smaller than the card by kFaceInset on each side, so the ground's border and
    // focus ring stay visible around it.
    const QSize pixels = (QSizeF(card - QSize(2 * kFaceInset, 2 * kFaceInset)) * ratio).toSize();
    // An expense without an id is never looked up and never kept by id.
    const auto kept = expense.id ? m_faces.find(*expense.id) : m_faces.end();
    // The kept face is reused only when its size, ratio and every drawn field match; editing any
    // of title, description, amount, category name or day redraws it.
    if (kept != m_faces.end() && kept->pixmap.size() == pixels && kept->pixmap.devicePixelRatio() == ratio &&
        kept->title == expense.title && kept->description == expense.description && kept->amount == expense.amount &&
        kept->categoryName == entry.categoryName && kept->day == entry.day)
        return kept->pixmap;
    // A screenful or two of cards; a long scroll starts afresh.
    if (m_faces.size() >= kKeptFaces)
        m_faces.clear();
    // The kept entry records the values it was drawn from, for the comparison above on later
    // paints.
    KeptFace made{expense.title, expense.description, expense.amount, entry.categoryName, entry.day, QPixmap(pixels)};
    made.pixmap.setDevicePixelRatio(ratio);
    // The card's white face, which every part of it lies on: blitted, it gives the very pixels
    // that painting the parts there would.
    made.pixmap.fill(Qt::white);
    QPainter painter(&made.pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect cardArea(QPoint(0, 0), card);
    // The shift lets paintFace work in card coordinates: card point (kFaceInset, kFaceInset) lands
    // on the pixmap's origin.
    painter.translate(-kFaceInset, -kFaceInset);
    paintFace(painter, cardArea, entry);
    painter.end();
    if (!expense.id) {
        // An expense without an id uses a single slot that the next such expense overwrites, so
        // the returned reference stays good only until then.
        m_unkept = made.pixmap;
        return m_unkept;
    }
    // insert replaces any stale face kept under the same id.
    return m_faces.insert(*expense.id, made)->pixmap;
}

void ExpenseCardDelegate::paintFace(QPainter& painter, const QRect& card, const ExpenseListEntry& entry) const
{
    const Expense& expense = entry.expense;
    const CardFonts& f = cardFonts();
    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // The receipt badge.
    const QRect badge(inner.left(), inner.center().y() - kBadgeSize / 2 + 1, kBadgeSize, kBadgeSize);
    painter.drawPixmap(badge.topLeft(), receiptBadge(painter.device()->devicePixelRatio()));

    // The menu button: three vertical dots.
    const QRect menu = menuButtonRect(card.adjusted(-kShadow, 0, kShadow, 0));
    painter.drawPixmap(menu.left() + 8, menu.top() + 8, icons::pixmap(QStringLiteral("more_vert"), colors::kGrey, 24));

    // The amount over the date, right-aligned.
    const QString amount = amountText(expense.amount);
    const QString day = entry.day.toString(QStringLiteral("dd/MM/yyyy"));
    const int columnRight = menu.left() - 8;
    // A pixel to spare: elidedText measures a little wider than horizontalAdvance.
    const int amountWidth = f.amountMetrics.horizontalAdvance(amount) + 2;
    const int columnWidth = qMax(amountWidth, f.dateMetrics.horizontalAdvance(day));
    const int columnHeight = f.amountMetrics.height() + f.dateMetrics.height();
    const int columnTop = inner.center().y() - columnHeight / 2;
    // The column never starts within 16 pixels of the badge, so on a narrow card it is squeezed
    // rather than overlapping the badge.
    const int columnLeft = qMax(badge.right() + 16, columnRight - columnWidth);
    painter.setFont(f.amount);
    painter.setPen(kRed);
    // Cut only when a narrow card leaves too little room; the leading digits go first.
    const int amountRoom = columnRight - columnLeft;
    // The amount is shown whole when it fits, right-aligned; otherwise it is cut from the left so
    // that its trailing digits stay visible.
    painter.drawText(QRect(columnLeft, columnTop, amountRoom, f.amountMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter,
                      amountWidth <= amountRoom ? amount : f.amountMetrics.elidedText(amount, Qt::ElideLeft, amountRoom));
    painter.setFont(f.date);
    painter.setPen(colors::kGrey);
    painter.drawText(QRect(columnLeft, columnTop + f.amountMetrics.height(), columnRight - columnLeft,
                            f.dateMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, day);

    // The middle block, centred in the card's height.
    const int left = badge.right() + 1 + 16;
    const int width = qMax(0, columnLeft - 16 - left);
    const QString description = expense.description.value_or(QString());
    const QStringList lines = description.isEmpty() ? QStringList() : descriptionLines(description, width);
    // Only the lines actually drawn count: a 20-pixel title, a gap of 4, two 15-pixel lines plus a
    // gap of 4, and a 19-pixel chip make 77 pixels, which are centred below.
    const int height = f.titleMetrics.height() + kLineGap +
                       (lines.isEmpty() ? 0 : int(lines.size()) * f.descriptionMetrics.lineSpacing() + kLineGap) +
                       f.chipHeight;
    int y = inner.top() + (inner.height() - height) / 2;
    painter.setFont(f.title);
    painter.setPen(colors::kTextDark);
    painter.drawText(QRect(left, y, width, f.titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      f.titleMetrics.elidedText(expense.title, Qt::ElideRight, width));
    y += f.titleMetrics.height() + kLineGap;
    if (!lines.isEmpty()) {
        painter.setFont(f.description);
        painter.setPen(colors::kGrey);
        for (const QString& line : lines) {
            painter.drawText(QRect(left, y, width, f.descriptionMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter, line);
            y += f.descriptionMetrics.lineSpacing();
        }
        y += kLineGap;
    }
    // The category chip may use the block's whole width; the date chip gets only what remains
    // after the category chip and the gap.
    const int chipWidth = paintChip(painter, QPoint(left, y), entry.categoryName, colors::kPrimary, width);
    const int dateLeft = left + chipWidth + kChipGap;
    paintChip(painter, QPoint(dateLeft, y), entry.day.toString(QStringLiteral("dd MMM yyyy")), colors::kGrey,
              qMax(0, left + width - dateLeft));

}

void ExpenseCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The model hands out a pointer to the entry; when there is none, the item is left unpainted.
    const auto* entry = index.data(ExpenseListModel::EntryRole).value<const ExpenseListEntry*>();
    if (!entry)
        return;
    const QRect card = cardRect(option.rect);

    painter->save();
    // The focus state in the option picks which of the two kept grounds is drawn.
    painter->drawPixmap(card.topLeft(), ground(card.size(), option.state & QStyle::State_HasFocus,
                                               painter->device()->devicePixelRatio()));
    const QRect face = card.adjusted(kFaceInset, kFaceInset, -kFaceInset, -kFaceInset);
    // faceOf takes the card's size and derives the smaller face from it itself.
    painter->drawPixmap(face.topLeft(), faceOf(*entry, card.size(), painter->device()->devicePixelRatio()));
    painter->restore();
}

ExpenseCardMenu::ExpenseCardMenu(const Expense& expense, QWidget* parent) : CardMenu(parent)
{
    setObjectName(QStringLiteral("expenseCardMenu"));
    m_edit = addEntry(QStringLiteral("edit"), colors::kGrey, QStringLiteral("Edit"), QStringLiteral("editAction"));
    // The View Logs entry is added only for a log that is present and not empty; an absent or
    // empty log leaves Edit as the only entry added here.
    if (expense.editLog && !expense.editLog->isEmpty()) {
        m_viewLogs = addEntry(QStringLiteral("history"), colors::kGrey, QStringLiteral("View Logs"),
                              QStringLiteral("viewLogsAction"));
    }
}

}  // namespace tessivo
