/*
 * Chooses content padding by width class and keeps one child widget inside a padded vertical
 * layout.
 */
#include "core/utils/responsive_utils.h"

#include <QVBoxLayout>

namespace tessivo {

int ResponsiveUtils::getResponsivePadding(int width)
{
    if (isMobile(width))
        return 8;
    if (isTablet(width))
        return 16;
    if (isLargeDesktop(width))
        return 32;
    // Widths from 900 to 1599 fall through to 24.
    return 24;
}

ResponsiveWrapper::ResponsiveWrapper(QWidget* child, int padding, QWidget* parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("responsiveWrapper"));
    m_layout->setSpacing(0);
    // The layout is created in the initializer list, so both setters already have it when they
    // run.
    setPadding(padding);
    setChild(child);
}

void ResponsiveWrapper::setChild(QWidget* child)
{
    if (child == m_child)
        return;
    if (m_child)
        m_layout->removeWidget(m_child);
    m_child = child;
    if (child) {
        child->setParent(this);
        m_layout->addWidget(child);
        child->show();
    }
}

void ResponsiveWrapper::setPadding(int padding)
{
    m_padding = padding;
    m_layout->setContentsMargins(padding, padding, padding, padding);
}

}  // namespace tessivo
