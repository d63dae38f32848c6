/*
 * Lays out the added widgets in a grid of equal-width cells that wraps onto further lines when the
 * row is narrow. columnsFor turns a width into the number of cells side by side, place sets each
 * widget's geometry line by line, and heightForWidth reports the height that layout takes, so the
 * parent can give the row enough room. Widgets are placed again on every resize and on every
 * layout request from a child.
 */
#include "modules/reports/widgets/responsive_row.h"

#include <QEvent>

#include <algorithm>

namespace tessivo {

ResponsiveRow::ResponsiveRow(int minItemWidth, QWidget* parent) : QWidget(parent), m_minItemWidth(minItemWidth)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ResponsiveRow::addWidget(QWidget* widget)
{
    widget->setParent(this);
    m_widgets.append(widget);
    updateGeometry();
    place();
}

int ResponsiveRow::columnsFor(int width) const
{
    // No widgets gives one column, so heightForWidth never divides by zero.
    if (m_widgets.isEmpty())
        return 1;
    // For example, width 500 with a minimum of 150 and spacing 16 gives 516 / 166 = 3. Clamping
    // keeps at least one cell per line and never more cells than widgets.
    const int fits = (width + m_spacing) / (m_minItemWidth + m_spacing);
    return std::clamp(fits, 1, int(m_widgets.size()));
}

int ResponsiveRow::itemHeight() const
{
    int height = 0;
    // Hidden widgets add no height but still keep their cell and count as lines in heightForWidth.
    for (const QWidget* widget : m_widgets) {
        if (!widget->isHidden())
            height = std::max(height, widget->sizeHint().height());
    }
    return height;
}

int ResponsiveRow::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up: 5 widgets in 3 columns take 2 lines.
    const int rows = (int(m_widgets.size()) + columns - 1) / columns;
    return rows * itemHeight() + std::max(0, rows - 1) * m_spacing;
}

QSize ResponsiveRow::sizeHint() const
{
    const int count = std::max<int>(1, int(m_widgets.size()));
    // The preferred width puts every widget on one line at the least width.
    const int width = count * m_minItemWidth + (count - 1) * m_spacing;
    return {width, heightForWidth(width)};
}

QSize ResponsiveRow::minimumSizeHint() const
{
    // One line: the height the width calls for comes from heightForWidth.
    return {m_minItemWidth, itemHeight()};
}

void ResponsiveRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ResponsiveRow::event(QEvent* event)
{
    // A control that grows (a busy button, a new font) asks for a new height.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void ResponsiveRow::place()
{
    if (m_widgets.isEmpty())
        return;
    const int columns = columnsFor(width());
    // Cells share the width evenly; the integer remainder is left at the right.
    const int itemWidth = std::max(0, (width() - (columns - 1) * m_spacing) / columns);
    const int height = itemHeight();
    for (int i = 0; i < m_widgets.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        m_widgets.at(i)->setGeometry(column * (itemWidth + m_spacing), row * (height + m_spacing), itemWidth, height);
    }
}

}  // namespace tessivo
