#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>


class QListView;
class QPainter;

namespace tessivo {

// What the list delegates that draw record cards themselves (students, staff) share.
namespace card_face {

inline constexpr int kRadius = 4;
inline constexpr int kShadow = 2;
inline constexpr int kPadding = 16;
inline constexpr int kMenuButtonSize = 40;

// A font of the given pixel size and weight, for text a delegate paints.
QFont pixelFont(int pixels, QFont::Weight weight = QFont::Normal);

// Where a card of `height` lies inside an item's rectangle, room left for its shadow.
QRect cardRect(const QRect& itemRect, int height);
// The card's "more" button at its right end, centred in height.
QRect menuButtonRect(const QRect& card);

// The round photo of a card: the thumbnail filling the circle, or a person icon on the fill.
struct AvatarLook {
    QColor fill;
    QColor border;
    QColor icon;
};
void paintAvatar(QPainter& painter, const QRect& circle, const QPixmap& thumbnail, const AvatarLook& look);

// Elevation 2: a soft shadow under a white card with rounded corners. Straight parts are
// filled without antialiasing and only the corners are drawn round: a scroll paints
// several cards a frame, and antialiased fills of whole cards cost half of it.
void paint(QPainter& painter, const QRect& card);

// Sets up a list view of cards: rows of one height scrolled by pixels, no selection, no
// frame, no sideways scrolling, the page's background showing through; one Tab stop whose
// current card the keyboard moves and works (ItemViewKeys).
void setUpList(QListView* view);

}  // namespace card_face

// The circular thumbnails of the cards: each photo file is decoded once, at card size, and
// kept; a file that does not decode is remembered as such and not read again.
class CardPhotoCache {
public:
    explicit CardPhotoCache(int size, qreal devicePixelRatio);
    // Null when the file is missing or does not decode.
    QPixmap thumbnail(const QString& absolutePath);

private:
    int m_size;
    qreal m_ratio;
    QCache<QString, QPixmap> m_cache;
};

}  // namespace tessivo
