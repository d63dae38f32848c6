#pragma once

namespace tessivo {

// Width classes of the window and the content padding that goes with them. Every
// operation takes the window's current logical width.
class ResponsiveUtils {
public:
    static bool isMobile(int width) { return width < 600; }
    static bool isTablet(int width) { return width >= 600 && width < 900; }
    static bool isLargeDesktop(int width) { return width >= 1600; }
    // The same padding on all four sides of the content area.
    static int getResponsivePadding(int width);
};

}  // namespace tessivo
