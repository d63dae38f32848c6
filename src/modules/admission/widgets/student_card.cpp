/*
 * Turns a student row into the texts of a card and paints that card in a list. The card shows the
 * photo on the left, then the name, the roll and class chips and the contact line in the middle,
 * and the admission date just left of the menu button. Values that are absent or null fall back to
 * "N/A". One shared set of fonts and metrics is built once and used both for the fixed card height
 * and for painting, so the layout always fits the height given to the list. The card's menu
 * carries view, edit and delete entries.
 */
#include "modules/admission/widgets/student_card.h"

#include "core/utils/iso_time.h"
#include "core/widgets/colors.h"
#include "core/widgets/icons.h"
#include "shared/widgets/info_chip.h"

#include <QApplication>
#include <QPainter>

namespace tessivo {

namespace {

const QString kNotAvailable = QStringLiteral("N/A");
const QColor kPhotoFill{0xFFF5F5F5u};
const QColor kPhotoBorder{0xFFBDBDBDu};
constexpr int kNamePixels = 16;
constexpr int kSmallPixels = 12;
constexpr int kContactIcon = 14;
constexpr int kLineGap = 4;
constexpr int kChipGap = 8;

// Invalid covers a key the row lacks, and null covers a stored empty value; both read as missing.
bool isMissing(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// The fallback defaults to "N/A", but callers may pass another, such as the empty text used for
// name parts.
QString textOr(const Row& row, const QString& key, const QString& fallback = kNotAvailable)
{
    const QVariant value = row.value(key);
    return isMissing(value) ? fallback : value.toString();
}

using card_face::pixelFont;

// The card's fonts with their metrics, made once: a scroll paints many cards a frame.
struct CardFonts {
    QFont name = pixelFont(kNamePixels, QFont::Bold);
    QFont small = pixelFont(kSmallPixels);
    QFont smallMedium = pixelFont(kSmallPixels, QFont::Medium);
    QFontMetrics nameMetrics{name};
    QFontMetrics smallMetrics{small};
    QFontMetrics mediumMetrics{smallMedium};
    // The chip height is measured once from a sample label and used for every chip line.
    int chipHeight = InfoChip::sizeFor(QStringLiteral("Roll")).height();
};

const CardFonts& cardFonts()
{
    static const CardFonts fonts;
    return fonts;
}

// The content stacks the name line, a gap, the chip line, a gap and the contact line, but is never
// shorter than the photo. With a name 20, chips 22 and small text 16 high, that is
// 20+4+22+4+max(14,16)=66.
int contentHeight()
{
    const CardFonts& f = cardFonts();
    const int contact = qMax(kContactIcon, f.smallMetrics.height());
    return qMax(StudentCardDelegate::kPhotoSize, f.nameMetrics.height() + kLineGap + f.chipHeight + kLineGap + contact);
}

}  // namespace

namespace student_row {

QString text(const Row& row, const QString& key)
{
    return textOr(row, key);
}

QString day(const Row& row, const QString& key)
{
    const QVariant value = row.value(key);
    // A value that is missing or will not parse both end as "N/A".
    const auto date = isMissing(value) ? std::nullopt : iso_time::parse(value.toString());
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : kNotAvailable;
}

}  // namespace student_row

StudentCardTexts studentCardTexts(const Row& row)
{
    StudentCardTexts texts;
    // Missing name parts become empty rather than "N/A", so a row with only a first name reads
    // "Ann ", not "Ann N/A".
    texts.name = textOr(row, QStringLiteral("first_name"), QString()) + QLatin1Char(' ') +
                 textOr(row, QStringLiteral("last_name"), QString());
    texts.roll = QStringLiteral("Roll: ") + textOr(row, QStringLiteral("roll_no"));
    texts.classSection = QStringLiteral("Class: ") + textOr(row, QStringLiteral("class_name")) + QLatin1Char('-') +
                         textOr(row, QStringLiteral("section_name"));
    texts.guardian = textOr(row, QStringLiteral("guardian_name"));
    const QVariant mobile = row.value(QStringLiteral("mobile"));
    // The student's own mobile comes first, then the guardian's, then "N/A".
    texts.phone = isMissing(mobile) ? textOr(row, QStringLiteral("guardian_mobile")) : mobile.toString();
    texts.admitted = student_row::day(row, QStringLiteral("admission_date"));
    return texts;
}

// ---- delegate ----

StudentCardDelegate::StudentCardDelegate(QObject* parent)
    : CardListDelegate(cardHeight(), kGapBelow, parent),
      m_photos(kPhotoSize, qApp ? qApp->devicePixelRatio() : 1.0)
{
}

int StudentCardDelegate::cardHeight()
{
    // It is worked out once, because the base delegate takes it at construction as the height of
    // every card.
    static const int height = contentHeight() + 2 * kPadding;
    return height;
}

void StudentCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The texts come ready-made from the model under TextsRole, so the delegate does no row
    // parsing itself.
    const auto texts = index.data(TextsRole).value<StudentCardTexts>();
    const QRect card = cardAt(option.rect);

    // Font, pen, clip and hints set below are undone at restore, so they do not leak into the next
    // item painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    card_face::paint(*painter, card);

    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // The photo, or the person placeholder.
    const QRect photo(inner.left(), inner.center().y() - kPhotoSize / 2 + 1, kPhotoSize, kPhotoSize);
    // The thumbnail comes from the cache, which was sized at construction for the photo size and
    // the screen's pixel ratio.
    card_face::paintAvatar(*painter, photo, m_photos.thumbnail(index.data(PhotoFileRole).toString()),
                           {kPhotoFill, kPhotoBorder, colors::kGrey});

    // The right-hand column: "Admitted" over the date.
    const CardFonts& fonts = cardFonts();
    const QFont& small = fonts.small;
    const QFont& smallMedium = fonts.smallMedium;
    const QFontMetrics& smallMetrics = fonts.smallMetrics;
    const QFontMetrics& mediumMetrics = fonts.mediumMetrics;
    const QRect menu = menuButtonAt(option.rect);
    // The column takes the wider of the label and the date, so both right-align to one edge.
    const int dateWidth = qMax(smallMetrics.horizontalAdvance(QStringLiteral("Admitted")),
                               mediumMetrics.horizontalAdvance(texts.admitted));
    const int dateRight = menu.left() - 8;
    const int dateTop = inner.center().y() - (smallMetrics.height() + mediumMetrics.height()) / 2;
    const QRect dateColumn(dateRight - dateWidth, dateTop, dateWidth, smallMetrics.height() + mediumMetrics.height());
    painter->setFont(small);
    painter->setPen(colors::kGrey);
    painter->drawText(QRect(dateColumn.left(), dateTop, dateWidth, smallMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Admitted"));
    painter->setFont(smallMedium);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(dateColumn.left(), dateTop + smallMetrics.height(), dateWidth, mediumMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, texts.admitted);

    // The middle column.
    const int left = photo.right() + 1 + 16;
    // Clamped at zero, so on a very narrow card the text rectangles get no negative width.
    const int width = qMax(0, dateColumn.left() - 8 - left);
    const QFont& nameFont = fonts.name;
    const QFontMetrics& nameMetrics = fonts.nameMetrics;
    // The same stack as contentHeight, centred in the inner rectangle.
    int y = inner.top() + (inner.height() - (nameMetrics.height() + kLineGap + fonts.chipHeight +
                                         kLineGap + qMax(kContactIcon, smallMetrics.height()))) /
                          2;
    painter->setFont(nameFont);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(texts.name, Qt::ElideRight, width));
    y += nameMetrics.height() + kLineGap;

    // The chips are clipped to the middle column, so a long class-section chip cannot spill into
    // the date column.
    painter->setClipRect(QRect(left, y, width, card.height()));
    // The second chip starts at the first one's returned width plus the gap.
    int x = left + InfoChip::paint(*painter, QPoint(left, y), texts.roll) + kChipGap;
    InfoChip::paint(*painter, QPoint(x, y), texts.classSection);
    painter->setClipping(false);
    y += fonts.chipHeight + kLineGap;

    const int rowHeight = qMax(kContactIcon, smallMetrics.height());
    const int iconTop = y + (rowHeight - kContactIcon) / 2;
    painter->setFont(small);
    painter->setPen(colors::kGrey);
    // The guardian's name gives way to the telephone number when the row is narrow.
    const int textRoom = qMax(0, width - 2 * (kContactIcon + 4) - 16);
    const int phoneWidth = smallMetrics.horizontalAdvance(texts.phone);
    const QString guardian =
        smallMetrics.elidedText(texts.guardian, Qt::ElideRight, qMax(textRoom / 2, textRoom - phoneWidth));
    painter->drawPixmap(left, iconTop, icons::pixmap(QStringLiteral("person"), colors::kGrey, kContactIcon));
    x = left + kContactIcon + 4;
    const int guardianWidth = smallMetrics.horizontalAdvance(guardian);
    painter->drawText(QRect(x, y, guardianWidth + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, guardian);
    x += guardianWidth + 16;
    painter->drawPixmap(x, iconTop, icons::pixmap(QStringLiteral("phone"), colors::kGrey, kContactIcon));
    x += kContactIcon + 4;
    // The number takes whatever is left up to the column's right edge, and is elided if it does
    // not fit.
    const int phoneRoom = qMax(0, left + width - x);
    painter->drawText(QRect(x, y, phoneRoom, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(texts.phone, Qt::ElideRight, phoneRoom));

    // The menu button: three vertical dots.
    paintMenuButton(painter, menu);

    painter->restore();
}

// ---- menu ----

StudentCardMenu::StudentCardMenu(QWidget* parent) : CardMenu(parent)
{
    // The edit and delete entries come from the base menu's helpers, while the view entry is added
    // here with its own icon and object name.
    setObjectName(QStringLiteral("studentCardMenu"));
    m_view = addEntry(QStringLiteral("visibility"), colors::kGrey, QStringLiteral("View Details"),
                      QStringLiteral("viewDetailsAction"));
    m_edit = addEditEntry();
    m_delete = addDeleteEntry();
}

}  // namespace tessivo
