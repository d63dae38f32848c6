/*
 * Serves the fee collection page's student list: FeeSearch filters store rows,
 * FeesStudentListModel holds the rows that matched, and FeesStudentCardDelegate paints one card
 * per row. The model builds a card's texts only when the delegate asks for TextsRole during
 * painting. The delegate's static rectangle functions are shared by painting, clicks and tooltips,
 * so a button is hit exactly where it is drawn. A left click on a button emits collectRequested or
 * detailsRequested with that row's index.
 */
#include "modules/fees/widgets/fees_student_list.h"

#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/card_face.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tessivo {

namespace {

using card_face::pixelFont;

// Fill of the round badge behind the person icon.
const QColor kBadgeFill{0xFFE3F2FDu};
constexpr int kNamePixels = 16;
constexpr int kSmallPixels = 12;
constexpr int kLineGap = 4;
constexpr int kRadius = 8;
constexpr int kIconSize = 18;

// An invalid or null value becomes the empty text, so both the search and the card lines treat a
// missing column as "".
QString textOf(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

struct CardFonts {
    QFont name = pixelFont(kNamePixels, QFont::Bold);
    QFont small = pixelFont(kSmallPixels);
    QFont button = pixelFont(14, QFont::Medium);
    QFontMetrics nameMetrics{name};
    QFontMetrics smallMetrics{small};
    QFontMetrics buttonMetrics{button};
};

// Built once on first use, so the fonts and metrics are not rebuilt on every paint; cardHeight,
// paint and paintButton all read these.
const CardFonts& cardFonts()
{
    static const CardFonts fonts;
    return fonts;
}

// A filled button is drawn in the primary colour with white content, an unfilled one as a primary
// outline. The icon and text are centred together as one block: with a width of 150, text 90 wide
// and an icon (18 + 8 = 26), left = rect.left + 17. Content wider than the button starts at
// rect.left, because the offset is clamped to 0.
void paintButton(QPainter& painter, const QRect& rect, const QString& text, const QString& icon, bool filled)
{
    const CardFonts& fonts = cardFonts();
    painter.setPen(filled ? QPen(Qt::NoPen) : QPen(colors::kPrimary, 1));
    painter.setBrush(filled ? QBrush(colors::kPrimary) : QBrush(Qt::NoBrush));
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp under
    // antialiasing.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    const QColor content = filled ? QColor(Qt::white) : colors::kPrimary;
    const int textWidth = fonts.buttonMetrics.horizontalAdvance(text);
    const int iconRoom = icon.isEmpty() ? 0 : kIconSize + 8;
    const int left = rect.left() + qMax(0, (rect.width() - textWidth - iconRoom) / 2);
    if (!icon.isEmpty())
        painter.drawPixmap(left, rect.center().y() - kIconSize / 2 + 1, icons::pixmap(icon, content, kIconSize));
    painter.setFont(fonts.button);
    painter.setPen(content);
    painter.drawText(QRect(left + iconRoom, rect.top(), rect.right() - left - iconRoom, rect.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

// These are the columns the search reads, and rowTest hands the same list to the store as the only
// columns it must supply.
const QStringList& searchedColumns()
{
    static const QStringList columns{QStringLiteral("first_name"), QStringLiteral("last_name"),
                                     QStringLiteral("roll_no"), QStringLiteral("mobile"),
                                     QStringLiteral("guardian_mobile")};
    return columns;
}

}  // namespace

FeeSearch::FeeSearch(const QString& text) : m_needle(text.toLower()) {}

// Stops at the first column that contains the needle. An empty needle matches every row, because
// occursIn finds an empty needle at position 0.
bool FeeSearch::matches(const Row& row) const
{
    for (const QString& key : searchedColumns()) {
        if (occursIn(textOf(row, key)))
            return true;
    }
    return false;
}

bool FeeSearch::occursIn(const QString& value) const
{
    // Plain ASCII, where lower-casing changes A to Z alone, is compared in place; any other
    // text is lower-cased whole, as it would be without this shortcut.
    const QChar* text = value.constData();
    const qsizetype length = value.size();
    for (qsizetype i = 0; i < length; ++i) {
        // A single character at or above 0x80 sends the whole value to the full lower-casing path,
        // so non-ASCII case rules still apply.
        if (text[i].unicode() >= 0x80)
            return value.toLower().contains(m_needle);
    }
    const QChar* needle = m_needle.constData();
    const qsizetype needleLength = m_needle.size();
    // A plain sliding scan over the value. With value "Ravi" and needle "av", the window at 0
    // fails on 'r'; the window at 1 matches 'a' and 'v', so the result is true.
    for (qsizetype start = 0; start + needleLength <= length; ++start) {
        qsizetype i = 0;
        while (i < needleLength) {
            const char16_t c = text[start + i].unicode();
            // Only A to Z are folded, by adding 32 ('A' 65 becomes 'a' 97). The needle is already
            // lower-cased.
            if ((c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) != needle[i].unicode())
                break;
            ++i;
        }
        if (i == needleLength)
            return true;
    }
    return false;
}

// The lambda captures this, so the test is only usable while this FeeSearch exists.
RowTest FeeSearch::rowTest() const
{
    return {searchedColumns(), [this](const Row& row) { return matches(row); }};
}

// Lower-cases the text again on every call; for many rows, use one FeeSearch instead.
bool matchesFeeSearch(const Row& row, const QString& text)
{
    return FeeSearch(text).matches(row);
}

FeesStudentCardTexts feesStudentCardTexts(const Row& row)
{
    FeesStudentCardTexts texts;
    // Missing parts stay empty: a row with no roll number reads "Roll:  | Class: ...".
    texts.name = textOf(row, QStringLiteral("first_name")) + QLatin1Char(' ') + textOf(row, QStringLiteral("last_name"));
    texts.rollClass = QStringLiteral("Roll: ") + textOf(row, QStringLiteral("roll_no")) + QStringLiteral(" | Class: ") +
                      textOf(row, QStringLiteral("class_name")) + QLatin1Char('-') +
                      textOf(row, QStringLiteral("section_name"));
    texts.guardian = QStringLiteral("Guardian: ") + textOf(row, QStringLiteral("guardian_name"));
    return texts;
}

// ---- model ----

FeesStudentListModel::FeesStudentListModel(QObject* parent) : QAbstractListModel(parent) {}

void FeesStudentListModel::setRows(Rows rows)
{
    // A reset, because the whole list is replaced; every index the view held becomes invalid.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int FeesStudentListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant FeesStudentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case TextsRole:
        // Made again on each request and never cached.
        return QVariant::fromValue(feesStudentCardTexts(m_rows.at(index.row())));
    case RowRole:
        return m_rows.at(index.row());
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Display and accessibility roles get only the name line.
        return feesStudentCardTexts(m_rows.at(index.row())).name;
    default:
        return {};
    }
}

// ---- delegate ----

FeesStudentCardDelegate::FeesStudentCardDelegate(QObject* parent) : CardListDelegate(parent) {}

int FeesStudentCardDelegate::cardHeight()
{
    const CardFonts& f = cardFonts();
    const int text = f.nameMetrics.height() + 2 * (kLineGap + f.smallMetrics.height());
    return std::max({kBadgeSize, text, 2 * kButtonHeight + kButtonGap}) + 2 * kPadding;
}

QRect FeesStudentCardDelegate::cardRect(const QRect& itemRect)
{
    // Inset 2 px on each side. The height is the card's alone; the rest of the item rect below it
    // is kGapBelow.
    return QRect(itemRect.left() + 2, itemRect.top(), itemRect.width() - 4, cardHeight());
}

QRect FeesStudentCardDelegate::collectButtonRect(const QRect& itemRect)
{
    const QRect card = cardRect(itemRect);
    // The pair of buttons is centred on the card, with Collect on top. For a card from y 0 to 111,
    // the centre is 55, so top = 55 − 40 = 15.
    const int top = card.center().y() - (2 * kButtonHeight + kButtonGap) / 2;
    // The +1 makes the button's right edge land kPadding inside the card, since QRect::right is
    // left + width − 1.
    return QRect(card.right() - kPadding - kButtonWidth + 1, top, kButtonWidth, kButtonHeight);
}

QRect FeesStudentCardDelegate::detailsButtonRect(const QRect& itemRect)
{
    // Directly under Collect, one button height plus the gap lower.
    return collectButtonRect(itemRect).translated(0, kButtonHeight + kButtonGap);
}

QSize FeesStudentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: the list gives each card the viewport's width, the scroll bar's
    // room left out once it shows.
    return QSize(0, cardHeight() + kGapBelow);
}

void FeesStudentCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    const auto texts = index.data(FeesStudentListModel::TextsRole).value<FeesStudentCardTexts>();
    const QRect card = cardRect(option.rect);
    const CardFonts& fonts = cardFonts();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A translucent shadow, shifted 2 px down and inset 1 px at the sides.
    painter->fillRect(card.adjusted(1, 2, -1, 2), QColor(0, 0, 0, 24));
    // The focused card gets a 2 px primary border; every other card gets a 1 px grey one.
    const bool current = (option.state & QStyle::State_HasFocus) != 0;
    painter->setPen(current ? QPen(colors::kPrimary, 2) : QPen(QColor(0xFFE0E0E0u), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRect badge(inner.left(), inner.center().y() - kBadgeSize / 2, kBadgeSize, kBadgeSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kBadgeFill);
    painter->drawEllipse(badge);
    // The 24 px icon, offset 12 px, sits centred in the 48 px badge.
    painter->drawPixmap(badge.left() + 12, badge.top() + 12, icons::pixmap(QStringLiteral("person"), colors::kPrimary, 24));

    const QRect collect = collectButtonRect(option.rect);
    paintButton(*painter, collect, QStringLiteral("Collect Fees"), QStringLiteral("payment"), true);
    paintButton(*painter, detailsButtonRect(option.rect), QStringLiteral("View Details"), QString(), false);

    // The text column runs from 16 px after the badge to 16 px before the buttons; its width is
    // clamped to 0 when there is no room.
    const int left = badge.right() + 1 + 16;
    const int width = qMax(0, collect.left() - 16 - left);
    const int textHeight = fonts.nameMetrics.height() + 2 * (kLineGap + fonts.smallMetrics.height());
    // The three lines are centred as one block inside the padded area.
    int y = inner.top() + (inner.height() - textHeight) / 2;
    painter->setFont(fonts.name);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(left, y, width, fonts.nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      fonts.nameMetrics.elidedText(texts.name, Qt::ElideRight, width));
    y += fonts.nameMetrics.height() + kLineGap;
    painter->setFont(fonts.small);
    painter->setPen(colors::kGrey);
    for (const QString& line : {texts.rollClass, texts.guardian}) {
        painter->drawText(QRect(left, y, width, fonts.smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          fonts.smallMetrics.elidedText(line, Qt::ElideRight, width));
        y += fonts.smallMetrics.height() + kLineGap;
    }
    painter->restore();
}

bool FeesStudentCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                          const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Acts on release, and only for the left button. Returning true keeps the base class from also
    // handling the click.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && collectButtonRect(option.rect).contains(at)) {
            Q_EMIT collectRequested(index);
            return true;
        }
        if (mouse->button() == Qt::LeftButton && detailsButtonRect(option.rect).contains(at)) {
            Q_EMIT detailsRequested(index);
            return true;
        }
    }
    return CardListDelegate::editorEvent(event, model, option, index);
}

bool FeesStudentCardDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // Tooltips are given only over the two buttons; anywhere else, the base class decides.
    if (event->type() == QEvent::ToolTip) {
        QString tip;
        if (collectButtonRect(option.rect).contains(event->pos()))
            tip = QStringLiteral("Collect Fees (Enter)");
        else if (detailsButtonRect(option.rect).contains(event->pos()))
            tip = QStringLiteral("View Details (Menu key)");
        if (!tip.isEmpty()) {
            QToolTip::showText(event->globalPos(), tip, view);
            return true;
        }
    }
    return CardListDelegate::helpEvent(event, view, option, index);
}

}  // namespace tessivo
