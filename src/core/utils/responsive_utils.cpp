#include "core/utils/responsive_utils.h"

namespace tessivo {

int ResponsiveUtils::getResponsivePadding(int width)
{
    if (isMobile(width))
        return 8;
    if (isTablet(width))
        return 16;
    if (isLargeDesktop(width))
        return 32;
    return 24;
}

}  // namespace tessivo
