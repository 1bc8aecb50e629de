/*
 * Checks the arithmetic that carries a window design from its own screen to the player's. Pixels
 * and DPI become a screen size in twips, FitValue scales one number by the ratio of that screen to
 * the design, and FitToScreen does this for the rectangles of a whole layout. Several cases would
 * give another number if the order of rounding, multiplying and dividing changed.
 */
#include <gtest/gtest.h>

#include "ui/layout.h"
#include "ui/scaling.h"

namespace krb::ui {
namespace {

// A twip is 1/1440 inch, so a size is pixels x 1440 / DPI: 1024 pixels at 120 DPI are 1024 x 12 =
// 12288. The height is a whole number and so needs a rounding rule; the width stays a float.
TEST(ScreenTwips, FromPixelsThroughTheLogicalDpi) {
    struct Case {
        const char* what;
        int w, h;
        double dpi;
        float width;
        std::int32_t height;
    };
    for (const Case& c : {
             Case{"the design screen", 640, 480, 96, 9600.0f, 7200},
             Case{"a quarter larger", 800, 600, 96, 12000.0f, 9000},
             Case{"12 twips a pixel at 120 DPI", 1024, 768, 120, 12288.0f, 9216},
             // 802 px at 128 DPI are 9022.5 twips: the half goes to the even neighbour.
             Case{"height rounded half to even, down", 1000, 802, 128, 11250.0f, 9022},
             Case{"height rounded half to even, up", 1000, 806, 128, 11250.0f, 9068},
             // A portrait 4K screen: 57600 twips would wrap to -7936 in 16 bits.
             Case{"taller than 32767 twips", 2160, 3840, 96, 32400.0f, 57600},
         }) {
        const ScreenTwips s = ScreenTwipsOf(c.w, c.h, c.dpi);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, c.height) << c.what;
    }
}

// The product value x screen is rounded to a whole number, then divided by the design size as
// integers: 7065 x 12000 = 84780000, and / 9600 gives 8831. Rounding the quotient instead would
// turn 9599 / 9600 into 1.
TEST(FitValue, SinglePrecisionProductRoundedThenDividedDown) {
    struct Case {
        const char* what;
        float value, screen;
        int design, expected;
    };
    for (const Case& c : {
             Case{"a width of 7065 a quarter larger: 8831.25 cut to 8831", 7065, 12000, 9600, 8831},
             Case{"the remainder is dropped", 9599, 1, 9600, 0},
             Case{"exact multiples stay exact", 456, 12000, 9600, 570},
             // 2 x 4799.75 = 9599.5 rounds to 9600 before the division.
             Case{"the product is rounded before dividing", 2, 4799.75f, 9600, 1},
             // 7065 x 38169 = 269663985 exactly, 269664000 in single precision:
             // the quotient is 28090, not 28089.
             Case{"single precision decides", 7065, 38169, 9600, 28090},
         }) {
        EXPECT_EQ(FitValue(c.value, c.screen, c.design), c.expected) << c.what;
    }
}

// The start-up's fitting of the whole design, screen by screen.
TEST(FitToScreen, StartUpCases) {
    struct Case {
        const char* what;
        ScreenTwips screen;
        bool scaled;
        krb::Rect window, pole0, frame1, red, exitPr;
    };
    const krb::Rect designWindow{0, 0, 7065, 4875}, designPole0{120, 120, 456, 468},
        designFrame1{4800, 0, 2172, 4812}, designRed{960, 120, 570, 585}, designExit{120, 4320, 1932, 372};
    // Both dimensions must differ from the design before anything is scaled. Then left and width
    // follow the screen's width, top and height its height: on the very tall screen Pole0's left
    // is 120 x 16200 / 9600 = 202.5, cut to 202, and its top is 120 x 8 = 960.
    for (const Case& c : {
             Case{"exactly the design size", {9600, 7200}, false, designWindow, designPole0, designFrame1,
                  designRed, designExit},
             Case{"only the width differs", {12000, 7200}, false, designWindow, designPole0, designFrame1,
                  designRed, designExit},
             Case{"only the height differs", {9600, 9000}, false, designWindow, designPole0, designFrame1,
                  designRed, designExit},
             // Every place and size grows by a quarter with the remainder dropped;
             // the template balls are sized to their pictures and only move.
             Case{"a quarter larger", {12000, 9000}, true, {0, 0, 8831, 6093}, {150, 150, 570, 585},
                  {6000, 0, 2715, 6015}, {1200, 150, 570, 585}, {150, 5400, 2415, 465}},
             // 1080 x 3840 pixels: the height is 57600 twips, eight times the design.
             Case{"a very tall screen", {16200, 57600}, true, {0, 0, 11922, 39000}, {202, 960, 769, 3744},
                  {8100, 0, 3665, 38496}, {1620, 960, 570, 585}, {202, 34560, 3260, 2976}},
         }) {
        // FitToScreen changes the layout in place, so each case starts from a fresh one.
        widgets::Design layout = GameDesignLayout();
        EXPECT_EQ(FitToScreen(layout, c.screen), c.scaled) << c.what;
        EXPECT_EQ(widgets::PlacementOf(layout, "Game").rect, c.window) << c.what;
        EXPECT_EQ(widgets::PlacementOf(layout, "Pole0").rect, c.pole0) << c.what;
        EXPECT_EQ(widgets::PlacementOf(layout, "Frame1").rect, c.frame1) << c.what;
        EXPECT_EQ(widgets::PlacementOf(layout, "Red").rect, c.red) << c.what;
        EXPECT_EQ(widgets::PlacementOf(layout, "ExitPr").rect, c.exitPr) << c.what;
    }
}

TEST(FitToScreen, EveryControlOfTheDesignIsFitted) {
    widgets::Design layout = GameDesignLayout();
    // Copied before the fitting, which must keep the number and the order of the entries.
    const widgets::Design design = layout;
    // Twice the design both ways, so the expected values are whole and no remainder comes into
    // play.
    ASSERT_TRUE(FitToScreen(layout, {19200, 14400}));
    ASSERT_EQ(layout.size(), design.size());
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const krb::Rect& d = design[i].rect;
        const krb::Rect expected = design[i].sizedToPicture
                                       ? krb::Rect{2 * d.left, 2 * d.top, d.width, d.height}
                                       : krb::Rect{2 * d.left, 2 * d.top, 2 * d.width, 2 * d.height};
        EXPECT_EQ(layout[i].rect, expected) << design[i].name;
    }
}

TEST(Design, ANameTheTableDoesNotHoldIsAnError) {
    const widgets::Design layout = GameDesignLayout();
    EXPECT_EQ(widgets::PlacementOf(layout, "ExitPr").rect, (krb::Rect{120, 4320, 1932, 372}));
    // The whole name has to match: Exit is not taken for ExitPr, and a miss throws instead of
    // handing back an empty placement.
    EXPECT_THROW(widgets::PlacementOf(layout, "Exit"), std::out_of_range);
    EXPECT_THROW(widgets::PlacementOf(AboutDesignLayout(), "NewGame"), std::out_of_range);
}

}  // namespace
}  // namespace krb::ui
