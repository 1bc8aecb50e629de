#include "ui/scaling.h"

#include <cmath>
#include <limits>

namespace krb::ui {

namespace {

// Rounds to the nearest whole number, halves to even, into a wide integer.
// std::nearbyint follows the rounding mode, which is to-nearest-even unless
// someone changed it; the game never does.
std::int64_t RoundHalfEven(double v) {
    return static_cast<std::int64_t>(std::nearbyint(v));
}

int ClampToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

ScreenTwips ScreenTwipsOf(int widthPx, int heightPx, double logicalDpi) {
    if (!(logicalDpi > 0)) logicalDpi = 96.0;
    const double perPixel = 1440.0 / logicalDpi;
    ScreenTwips s;
    s.width = static_cast<float>(widthPx * perPixel);
    const double h = std::nearbyint(heightPx * perPixel);
    s.height = h > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : static_cast<std::int32_t>(h);
    return s;
}

int FitValue(float value, float screen, int design) {
    const float product = value * screen;  // single precision, as the fitting defines it
    if (!std::isfinite(product)) return product > 0 ? std::numeric_limits<int>::max() : 0;
    // Integer division drops the remainder (towards zero).
    return ClampToInt(RoundHalfEven(product) / design);
}

krb::Rect FitRect(const krb::Rect& rect, ScreenTwips screen, bool sizedToPicture) {
    const float h = static_cast<float>(screen.height);
    krb::Rect out = rect;
    if (!sizedToPicture) {
        out.height = FitValue(h, static_cast<float>(rect.height), kDesignHeight);
        out.width = FitValue(static_cast<float>(rect.width), screen.width, kDesignWidth);
    }
    out.top = FitValue(h, static_cast<float>(rect.top), kDesignHeight);
    out.left = FitValue(static_cast<float>(rect.left), screen.width, kDesignWidth);
    return out;
}

bool NeedsFitting(ScreenTwips screen) {
    return screen.width != static_cast<float>(kDesignWidth) && screen.height != kDesignHeight;
}

bool FitToScreen(widgets::Design& layout, ScreenTwips screen) {
    if (!NeedsFitting(screen)) return false;
    for (widgets::Placement& p : layout) p.rect = FitRect(p.rect, screen, p.sizedToPicture);
    return true;
}

}  // namespace krb::ui
