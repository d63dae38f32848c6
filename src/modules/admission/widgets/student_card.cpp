#include "modules/admission/widgets/student_card.h"

#include "core/utils/iso_time.h"
#include "shared/widgets/colors.h"
#include "shared/widgets/cover_image.h"
#include "shared/widgets/icons.h"
#include "shared/widgets/info_chip.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionMenuItem>

namespace tessivo {

namespace {

const QString kNotAvailable = QStringLiteral("N/A");
const QColor kGrey{0xFF757575u};
const QColor kPhotoFill{0xFFF5F5F5u};
const QColor kPhotoBorder{0xFFBDBDBDu};
constexpr int kNamePixels = 16;
constexpr int kSmallPixels = 12;
constexpr int kContactIcon = 14;
constexpr int kLineGap = 4;
constexpr int kChipGap = 8;
constexpr int kShadow = 2;
constexpr int kCardRadius = 4;

bool isMissing(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

QString textOr(const Row& row, const QString& key, const QString& fallback = kNotAvailable)
{
    const QVariant value = row.value(key);
    return isMissing(value) ? fallback : value.toString();
}

QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// The card's fonts with their metrics, made once: a scroll paints many cards a frame.
struct CardFonts {
    QFont name = pixelFont(kNamePixels, QFont::Bold);
    QFont small = pixelFont(kSmallPixels);
    QFont smallMedium = pixelFont(kSmallPixels, QFont::Medium);
    QFontMetrics nameMetrics{name};
    QFontMetrics smallMetrics{small};
    QFontMetrics mediumMetrics{smallMedium};
    int chipHeight = InfoChip::sizeFor(QStringLiteral("Roll")).height();
};

const CardFonts& cardFonts()
{
    static const CardFonts fonts;
    return fonts;
}

// Elevation 2: a soft shadow under a white card with rounded corners. Straight parts are
// filled without antialiasing and only the corners are drawn round: a scroll paints
// several cards a frame, and antialiased fills of whole cards cost half of it.
void paintCardFace(QPainter& painter, const QRect& card)
{
    constexpr int r = kCardRadius;
    painter.fillRect(QRect(card.left() + r, card.bottom() + 1, card.width() - 2 * r, 1), QColor(0, 0, 0, 40));
    painter.fillRect(QRect(card.left() + r, card.bottom() + 2, card.width() - 2 * r, 1), QColor(0, 0, 0, 16));
    painter.fillRect(QRect(card.left() - 1, card.top() + r, 1, card.height() - r), QColor(0, 0, 0, 14));
    painter.fillRect(QRect(card.right() + 1, card.top() + r, 1, card.height() - r), QColor(0, 0, 0, 14));
    painter.fillRect(card.adjusted(r, 0, -r, 0), Qt::white);
    painter.fillRect(card.adjusted(0, r, 0, -r), Qt::white);
    painter.setPen(Qt::NoPen);
    for (const QPoint corner : {card.topLeft(), QPoint(card.right() - 2 * r + 1, card.top()),
                                QPoint(card.left(), card.bottom() - 2 * r + 1),
                                QPoint(card.right() - 2 * r + 1, card.bottom() - 2 * r + 1)}) {
        const QRectF round(corner, QSizeF(2 * r, 2 * r));
        if (corner.y() > card.top()) {
            painter.setBrush(QColor(0, 0, 0, 40));
            painter.drawEllipse(round.translated(0, 1));
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(round);
    }
}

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
    const auto date = isMissing(value) ? std::nullopt : iso_time::parse(value.toString());
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : kNotAvailable;
}

}  // namespace student_row

StudentCardTexts studentCardTexts(const Row& row)
{
    StudentCardTexts texts;
    texts.name = textOr(row, QStringLiteral("first_name"), QString()) + QLatin1Char(' ') +
                 textOr(row, QStringLiteral("last_name"), QString());
    texts.roll = QStringLiteral("Roll: ") + textOr(row, QStringLiteral("roll_no"));
    texts.classSection = QStringLiteral("Class: ") + textOr(row, QStringLiteral("class_name")) + QLatin1Char('-') +
                         textOr(row, QStringLiteral("section_name"));
    texts.guardian = textOr(row, QStringLiteral("guardian_name"));
    const QVariant mobile = row.value(QStringLiteral("mobile"));
    texts.phone = isMissing(mobile) ? textOr(row, QStringLiteral("guardian_mobile")) : mobile.toString();
    texts.admitted = student_row::day(row, QStringLiteral("admission_date"));
    return texts;
}

// ---- thumbnails ----

CardPhotoCache::CardPhotoCache(int size, qreal devicePixelRatio)
    : m_size(size), m_ratio(devicePixelRatio), m_cache(4000)
{
}

QPixmap CardPhotoCache::thumbnail(const QString& absolutePath)
{
    if (absolutePath.isEmpty())
        return {};
    if (const QPixmap* cached = m_cache.object(absolutePath))
        return *cached;

    ++m_decoded;
    const int inner = m_size - 2;  // inside the 1-pixel frame
    const QSize target = QSize(inner, inner) * m_ratio;
    QPixmap result;
    const QImage image = readCoverImage(absolutePath, target);
    if (!image.isNull()) {
        QPixmap round(target);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addEllipse(QRectF(QPointF(0, 0), QSizeF(target)));
        painter.setClipPath(clip);
        painter.drawImage(QRect(QPoint(0, 0), target), image);
        painter.end();
        round.setDevicePixelRatio(m_ratio);
        result = round;
    }
    // A failed decode is kept too (as a null pixmap), so a broken file is read only once.
    m_cache.insert(absolutePath, new QPixmap(result));
    return result;
}

// ---- delegate ----

StudentCardDelegate::StudentCardDelegate(QObject* parent)
    : CardListDelegate(parent), m_photos(kPhotoSize, qApp ? qApp->devicePixelRatio() : 1.0)
{
}

int StudentCardDelegate::cardHeight()
{
    static const int height = contentHeight() + 2 * kPadding;
    return height;
}

QRect StudentCardDelegate::cardRect(const QRect& itemRect)
{
    return QRect(itemRect.left() + kShadow, itemRect.top(), itemRect.width() - 2 * kShadow, cardHeight());
}

QRect StudentCardDelegate::menuButtonRect(const QRect& itemRect)
{
    const QRect card = cardRect(itemRect);
    return QRect(card.right() - kPadding - kMenuButtonSize + 1 + 8, card.center().y() - kMenuButtonSize / 2,
                 kMenuButtonSize, kMenuButtonSize);
}

QSize StudentCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // No width of its own: a list gives each card the viewport's width, now and after every
    // resize. A width taken from the view would be kept by the view's cache of uniform sizes
    // and leave the cards wider than a window made narrower.
    return QSize(0, cardHeight() + kGapBelow);
}

void StudentCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    const auto texts = index.data(TextsRole).value<StudentCardTexts>();
    const QRect card = cardRect(option.rect);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    paintCardFace(*painter, card);

    const QRect inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);

    // The photo, or the person placeholder.
    const QRect photo(inner.left(), inner.center().y() - kPhotoSize / 2 + 1, kPhotoSize, kPhotoSize);
    painter->setBrush(kPhotoFill);
    painter->drawEllipse(photo);
    const QPixmap thumbnail = m_photos.thumbnail(index.data(PhotoFileRole).toString());
    if (!thumbnail.isNull())
        painter->drawPixmap(photo.topLeft() + QPoint(1, 1), thumbnail);
    else
        painter->drawPixmap(photo.left() + kPhotoSize / 4, photo.top() + kPhotoSize / 4,
                            icons::pixmap(QStringLiteral("person"), kGrey, kPhotoSize / 2));
    painter->setPen(QPen(kPhotoBorder, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(photo).adjusted(0.5, 0.5, -0.5, -0.5));

    // The right-hand column: "Admitted" over the date.
    const CardFonts& fonts = cardFonts();
    const QFont& small = fonts.small;
    const QFont& smallMedium = fonts.smallMedium;
    const QFontMetrics& smallMetrics = fonts.smallMetrics;
    const QFontMetrics& mediumMetrics = fonts.mediumMetrics;
    const QRect menu = menuButtonRect(option.rect);
    const int dateWidth = qMax(smallMetrics.horizontalAdvance(QStringLiteral("Admitted")),
                               mediumMetrics.horizontalAdvance(texts.admitted));
    const int dateRight = menu.left() - 8;
    const int dateTop = inner.center().y() - (smallMetrics.height() + mediumMetrics.height()) / 2;
    const QRect dateColumn(dateRight - dateWidth, dateTop, dateWidth, smallMetrics.height() + mediumMetrics.height());
    painter->setFont(small);
    painter->setPen(kGrey);
    painter->drawText(QRect(dateColumn.left(), dateTop, dateWidth, smallMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Admitted"));
    painter->setFont(smallMedium);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(dateColumn.left(), dateTop + smallMetrics.height(), dateWidth, mediumMetrics.height()),
                      Qt::AlignRight | Qt::AlignVCenter, texts.admitted);

    // The middle column.
    const int left = photo.right() + 1 + 16;
    const int width = qMax(0, dateColumn.left() - 8 - left);
    const QFont& nameFont = fonts.name;
    const QFontMetrics& nameMetrics = fonts.nameMetrics;
    int y = inner.top() + (inner.height() - (nameMetrics.height() + kLineGap + fonts.chipHeight +
                                         kLineGap + qMax(kContactIcon, smallMetrics.height()))) /
                          2;
    painter->setFont(nameFont);
    painter->setPen(colors::kTextDark);
    painter->drawText(QRect(left, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(texts.name, Qt::ElideRight, width));
    y += nameMetrics.height() + kLineGap;

    painter->setClipRect(QRect(left, y, width, card.height()));
    int x = left + InfoChip::paint(*painter, QPoint(left, y), texts.roll) + kChipGap;
    InfoChip::paint(*painter, QPoint(x, y), texts.classSection);
    painter->setClipping(false);
    y += fonts.chipHeight + kLineGap;

    const int rowHeight = qMax(kContactIcon, smallMetrics.height());
    const int iconTop = y + (rowHeight - kContactIcon) / 2;
    painter->setFont(small);
    painter->setPen(kGrey);
    // The guardian's name gives way to the telephone number when the row is narrow.
    const int textRoom = qMax(0, width - 2 * (kContactIcon + 4) - 16);
    const int phoneWidth = smallMetrics.horizontalAdvance(texts.phone);
    const QString guardian =
        smallMetrics.elidedText(texts.guardian, Qt::ElideRight, qMax(textRoom / 2, textRoom - phoneWidth));
    painter->drawPixmap(left, iconTop, icons::pixmap(QStringLiteral("person"), kGrey, kContactIcon));
    x = left + kContactIcon + 4;
    const int guardianWidth = smallMetrics.horizontalAdvance(guardian);
    painter->drawText(QRect(x, y, guardianWidth + 1, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, guardian);
    x += guardianWidth + 16;
    painter->drawPixmap(x, iconTop, icons::pixmap(QStringLiteral("phone"), kGrey, kContactIcon));
    x += kContactIcon + 4;
    const int phoneRoom = qMax(0, left + width - x);
    painter->drawText(QRect(x, y, phoneRoom, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      smallMetrics.elidedText(texts.phone, Qt::ElideRight, phoneRoom));

    // The menu button: three vertical dots.
    painter->drawPixmap(menu.left() + 8, menu.top() + 8, icons::pixmap(QStringLiteral("more_vert"), kGrey, 24));

    painter->restore();
}

// ---- menu ----

StudentCardMenu::StudentCardMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("studentCardMenu"));
    const auto add = [this](const QString& icon, const QColor& colour, const QString& text, const QString& name) {
        QAction* action = addAction(icons::icon(icon, colour, 16), text);
        action->setObjectName(name);
        return action;
    };
    m_view = add(QStringLiteral("visibility"), kGrey, QStringLiteral("View Details"), QStringLiteral("viewDetailsAction"));
    m_edit = add(QStringLiteral("edit"), kGrey, QStringLiteral("Edit"), QStringLiteral("editAction"));
    m_delete = add(QStringLiteral("delete"), colors::kFailure, QStringLiteral("Delete"), QStringLiteral("deleteAction"));
}

void StudentCardMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    if (action == m_delete) {
        for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
            option->palette.setColor(role, colors::kFailure);
    }
}

}  // namespace tessivo
