/*
 * Lays out a list of chip texts left to right and starts a new line when the next chip would pass
 * the width, painting every chip in this one widget. arrange is the only layout pass:
 * heightForWidth calls it for the height alone, and paintEvent calls it for the corners too, so
 * measuring and painting always agree. The height-for-width size policy lets parent layouts ask
 * for the height at a given width.
 */
#include "modules/fees/widgets/chip_flow.h"

#include "shared/widgets/info_chip.h"

#include <QPainter>

namespace tessivo {

ChipFlow::ChipFlow(const QStringList& texts, QWidget* parent) : QWidget(parent), m_texts(texts)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// At width 100 with chips 40, 40 and 30 wide and 24 tall, the chips land at (0,0), then (48,0)
// because 88 fits, and the third wraps to (0,32). The result is 32 + 24 = 56.
int ChipFlow::arrange(int width, QList<QPoint>* places) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (const QString& text : m_texts) {
        const QSize size = InfoChip::sizeFor(text);
        // A chip wider than the whole row still gets a line of its own.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + kGap;
            lineHeight = 0;
        }
        if (places)
            places->append(QPoint(x, y));
        x += size.width() + kGap;
        lineHeight = qMax(lineHeight, size.height());
    }
    return y + lineHeight;
}

int ChipFlow::heightForWidth(int width) const
{
    return arrange(width, nullptr);
}

QSize ChipFlow::sizeHint() const
{
    int width = 0;
    for (const QString& text : m_texts)
        width += InfoChip::sizeFor(text).width() + kGap;
    return QSize(qMax(0, width - kGap), heightForWidth(qMax(1, width)));
}

QSize ChipFlow::minimumSizeHint() const
{
    int widest = 0;
    for (const QString& text : m_texts)
        widest = qMax(widest, InfoChip::sizeFor(text).width());
    return QSize(qMin(widest, 120), 0);
}

void ChipFlow::paintEvent(QPaintEvent*)
{
    QList<QPoint> places;
    arrange(width(), &places);
    QPainter painter(this);
    for (int i = 0; i < m_texts.size(); ++i)
        InfoChip::paint(painter, places.at(i), m_texts.at(i));
}

}  // namespace tessivo
