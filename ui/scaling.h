#pragma once
// Fitting the main window to the screen, once, at start-up. Pure arithmetic
// on twips, without a display, so every case is a row of a table.
//
// The window was laid out for a screen of 9600 x 7200 twips (640 x 480 at
// 96 DPI). On any other screen every place and size is multiplied by the
// screen's size over the design size: the product in single precision,
// rounded to the nearest whole number (halves to even), then divided by the
// design value with the remainder dropped. Fonts and pictures keep their size.

#include <cstdint>
#include <vector>

#include "board/cells.h"
#include "widgets/design.h"

namespace krb::ui {

constexpr int kDesignWidth = 9600;   // twips
constexpr int kDesignHeight = 7200;  // twips

// The screen's size in twips as the fitting reads it: the width as a
// single-precision value, the height as a whole number (rounded half to
// even). The height is held in 32 bits: a screen taller than 32767 twips
// (a portrait 4K screen is 57600) fits like any other instead of wrapping
// round to a negative height.
struct ScreenTwips {
    float width = kDesignWidth;
    std::int32_t height = kDesignHeight;
};

// A screen of widthPx x heightPx logical pixels at the given logical DPI.
ScreenTwips ScreenTwipsOf(int widthPx, int heightPx, double logicalDpi);

// The operator of the fitting: (value x screen) \ design.
int FitValue(float value, float screen, int design);

// A control fitted to the screen: height, width, top, left in this order, by
// the same operator. A box sized to its picture keeps its size.
krb::Rect FitRect(const krb::Rect& rect, ScreenTwips screen, bool sizedToPicture = false);

// True when the screen differs from the design size in both directions; a
// screen that matches in either direction is left alone.
bool NeedsFitting(ScreenTwips screen);

// The fitting step of the start-up, which runs once: does nothing when the
// screen does not need it, otherwise fits every placement. Returns whether
// it fitted.
bool FitToScreen(widgets::Design& layout, ScreenTwips screen);

}  // namespace krb::ui
