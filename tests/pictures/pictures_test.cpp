#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <vector>

#include "ui/board_view.h"
#include "pictures/drawn_pictures.h"
#include "pictures/pictures.h"

namespace krb::pictures {
namespace {

QColor Pixel(const QPixmap& pm, int x, int y) {
    const QImage img = pm.toImage();
    const qreal dpr = pm.devicePixelRatio();
    return img.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
}

// Which of the five ball colours a pixel is closest to.
int NearestCode(const QColor& c) {
    int best = 0;
    double bestDistance = 1e9;
    for (int code = 1; code <= 5; ++code) {
        const QColor b = BallColour(code);
        const double d = std::pow(c.red() - b.red(), 2) + std::pow(c.green() - b.green(), 2) +
                         std::pow(c.blue() - b.blue(), 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = code;
        }
    }
    return best;
}

TEST(BallColours, EachCodeIsItsNamedColour) {
    // 1 red, 2 green, 3 blue, 4 brown, 5 lilac: the codes of a saved game.
    struct Case { int code; int hueFrom, hueTo; bool dark; };
    for (const Case& c : {Case{1, -15, 15, false}, Case{2, 100, 140, false}, Case{3, 210, 240, false},
                          Case{4, 15, 40, true}, Case{5, 265, 300, false}}) {
        const QColor colour = BallColour(c.code);
        int hue = colour.hsvHue();
        if (hue > 300 + 15) hue -= 360;
        EXPECT_GE(hue, c.hueFrom) << c.code;
        EXPECT_LE(hue, c.hueTo) << c.code;
        EXPECT_EQ(colour.value() < 150, c.dark) << c.code;
        EXPECT_GT(colour.hsvSaturation(), 80) << c.code;
    }
}

TEST(BallPicture, ShadedBallOnLightGreyAtEveryPixelRatio) {
    for (qreal dpr : {1.0, 2.0, 1.5}) {
        for (int code = 1; code <= 5; ++code) {
            const QPixmap pm = BallPicture(code, dpr);
            ASSERT_FALSE(pm.isNull());
            EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(34, 35)) << code << " at " << dpr;
            EXPECT_EQ(pm.width(), static_cast<int>(std::ceil(34 * dpr))) << "drawn at the device's pixels";
            EXPECT_EQ(Pixel(pm, 0, 0), widgets::GroundColour());
            EXPECT_EQ(Pixel(pm, 33, 34), widgets::GroundColour());
            // The body below right of the highlight is the ball's colour...
            EXPECT_EQ(NearestCode(Pixel(pm, 19, 20)), code) << code << " at " << dpr;
            // ...lit from the upper left and shaded towards the lower right.
            EXPECT_GT(Pixel(pm, 10, 10).value(), Pixel(pm, 24, 25).value()) << code;
            // The whole ball lies within the 30 x 31 a design-size cell shows.
            EXPECT_EQ(Pixel(pm, 30, 15), widgets::GroundColour()) << code;
            EXPECT_EQ(Pixel(pm, 15, 31), widgets::GroundColour()) << code;
            // The picture the cells share is the ball drawn afresh, mark and all.
            EXPECT_EQ(pm.toImage().convertToFormat(QImage::Format_RGB32), BallImage(code, dpr)) << code;
        }
    }
    EXPECT_TRUE(BallPicture(0, 1.0).isNull());
    EXPECT_TRUE(BallPicture(6, 1.0).isNull());
    // One picture per colour, shared by every cell.
    EXPECT_EQ(BallPicture(2, 1.0).cacheKey(), BallPicture(2, 1.0).cacheKey());
}

TEST(TitlePicture, SizesAndResolution) {
    const QPixmap title = TitlePicture(2.0);
    EXPECT_EQ(title.deviceIndependentSize().toSize(), QSize(158, 110));
    EXPECT_EQ(title.size(), QSize(316, 220));
    // Not a blank canvas: the five balls stand on it in their colours.
    const QImage img = title.toImage();
    for (int code = 1; code <= 5; ++code) {
        const QColor b = BallColour(code);
        int near = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                near += std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) +
                            std::abs(c.blue() - b.blue()) < 40;
            }
        EXPECT_GT(near, 40) << code;
    }
}

TEST(WindowIcon, DrawnAtWhateverSizeIsAsked) {
    const QIcon icon = WindowIcon();
    ASSERT_FALSE(icon.isNull());
    // Not just the listed sizes: a large request gets a picture of its own
    // size, not a small one, and the balls spread over the whole of it.
    for (int s : {16, 20, 32, 48, 64, 100, 128, 256}) {
        const QPixmap pm = icon.pixmap(QSize(s, s), 1.0);
        ASSERT_EQ(pm.size(), QSize(s, s)) << s;
        const QImage img = pm.toImage();
        EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0) << "transparent corner at " << s;
        EXPECT_EQ(img.pixelColor(s - 1, 0).alpha(), 0) << s;
        // The bodies of the balls, a little below right of each centre.
        struct Ball { double x, y, r; int code; };
        const std::vector<Ball> balls = s < 24 ? std::vector<Ball>{{0.48, 0.48, 0.42, 1}}
                                               : std::vector<Ball>{{0.27, 0.70, 0.24, 2},
                                                                   {0.71, 0.70, 0.24, 3},
                                                                   {0.49, 0.30, 0.25, 1}};
        for (const Ball& b : balls) {
            const QColor c = img.pixelColor(static_cast<int>((b.x + 0.35 * b.r) * s),
                                            static_cast<int>((b.y + 0.35 * b.r) * s));
            EXPECT_EQ(c.alpha(), 255) << s;
            EXPECT_EQ(NearestCode(c), b.code) << "ball " << b.code << " at " << s;
        }
    }
    // The window system draws every listed size as the window first shows,
    // so the list keeps to the small ones, with the usual 16 and 32 in it.
    const QList<QSize> listed = icon.availableSizes();
    EXPECT_TRUE(listed.contains(QSize(16, 16)));
    EXPECT_TRUE(listed.contains(QSize(32, 32)));
    for (const QSize& size : listed) EXPECT_LE(size.width(), 64) << size.width();
}

// The build's desktop icons are the window icon, each drawn for its own size:
// pixel for pixel what the window shows at that size, never a scaled copy.
TEST(WindowIcon, TheDesktopIconsAreTheWindowIconAtEachSize) {
    const QIcon icon = WindowIcon();
    for (int s : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString file = QStringLiteral(KRB_ICON_DIR "/%1x%1/apps/" KRB_APP_ID ".png").arg(s);
        QImage desktop(file);
        ASSERT_FALSE(desktop.isNull()) << file.toStdString();
        ASSERT_EQ(desktop.size(), QSize(s, s)) << s;
        const QImage window = icon.pixmap(QSize(s, s), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        desktop = desktop.convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                const QColor a = desktop.pixelColor(x, y), b = window.pixelColor(x, y);
                // PNG keeps straight alpha; a faint edge may round by one.
                differing += std::abs(a.alpha() - b.alpha()) > 1 ||
                             (b.alpha() > 32 && (std::abs(a.red() - b.red()) > 2 ||
                                                 std::abs(a.green() - b.green()) > 2 ||
                                                 std::abs(a.blue() - b.blue()) > 2));
            }
        EXPECT_EQ(differing, 0) << "at " << s;
    }
}

// The pictures drawn when the game was built are the game's own drawing,
// pixel for pixel, at both ratios they were drawn for, and the other ratios
// are drawn when asked for.
TEST(DrawnPictures, AreTheDrawingItself) {
    auto same = [](const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return false;
        const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col)
                if (x.pixel(col, row) != y.pixel(col, row)) return false;
        return true;
    };
    for (const qreal ratio : {1.0, 2.0}) {
        EXPECT_FALSE(DrawnPicture(DrawnKind::Title, 0, ratio).isNull()) << ratio;
        EXPECT_TRUE(same(TitlePicture(ratio).toImage(), TitleImage(ratio))) << "the title at " << ratio;
        for (int code = 1; code <= 5; ++code) {
            EXPECT_FALSE(DrawnPicture(DrawnKind::Ball, code, ratio).isNull()) << code;
            EXPECT_TRUE(same(BallPicture(code, ratio).toImage(), BallImage(code, ratio))) << code << " at " << ratio;
        }
    }
    for (const QSize& size : WindowIcon().availableSizes()) {
        EXPECT_FALSE(DrawnPicture(DrawnKind::Icon, size.width(), 1.0).isNull()) << size.width();
        EXPECT_TRUE(same(WindowIcon().pixmap(size).toImage(), IconImage(size.width()))) << size.width();
    }
    // The sound toggle's lamp, off and on, at its sides at ratios 1 and 2,
    // and at a side drawn when shown.
    for (const int side : {16, 32, 24}) {
        for (const bool on : {false, true}) {
            EXPECT_EQ(DrawnPicture(DrawnKind::Lamp, LampWhich(on, side), 1.0).isNull(), side == 24) << side;
            const QPixmap lamp = ToggleIcon().pixmap(QSize(side, side), QIcon::Normal, on ? QIcon::On : QIcon::Off);
            EXPECT_TRUE(same(lamp.toImage(), LampImage(on, side))) << "the lamp " << on << " at " << side;
        }
    }
    EXPECT_FALSE(same(LampImage(false, 16), LampImage(true, 16)));
    // A ratio drawn for no screen at build time is drawn when shown.
    EXPECT_TRUE(DrawnPicture(DrawnKind::Title, 0, 1.5).isNull());
    const QPixmap title = TitlePicture(1.5);
    EXPECT_EQ(title.size(), QSize(237, 165));
    EXPECT_TRUE(same(title.toImage(), TitleImage(1.5)));
    EXPECT_TRUE(DrawnPicture(DrawnKind::Icon, 128, 1.0).isNull());
    EXPECT_TRUE(same(WindowIcon().pixmap(128, 128).toImage(), IconImage(128)));
}

// Each cell of the board shows its picture at the cell's top left, pixel for
// pixel, clipped to the cell, whatever the cell's size; its neighbours are
// not touched.
TEST(BoardView, ShowsEachCellsPictureAtItsTopLeftUnscaledAndClipped) {
    struct Case { QSize size; int code; };
    for (const Case& c : {Case{{30, 31}, 3}, Case{{60, 70}, 5}, Case{{60, 70}, 0}}) {
        ui::BoardView board;
        std::array<QRect, 101> places{};
        for (int k = 1; k <= 100; ++k)
            places[k] = QRect(QPoint((krb::ColumnOf(k) - 1) * c.size.width(), (krb::RowOf(k) - 1) * c.size.height()),
                              c.size);
        board.setCellPlaces(places);
        board.setCode(7, c.code);  // column 1, row 7
        board.setCode(8, 4);       // the cell below, a brown ball
        const QImage shot = board.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(10 * c.size.width(), 10 * c.size.height()) * shot.devicePixelRatio());
        const QImage ball = c.code ? BallPicture(c.code, shot.devicePixelRatio()).toImage() : QImage();
        const QPoint at = board.cellRect(7).topLeft();
        EXPECT_EQ(at, QPoint(0, 6 * c.size.height()));
        // Inside the cell's edge the picture stands pixel for pixel at the top left.
        for (const QPoint p : {QPoint(15, 15), QPoint(19, 20), QPoint(8, 24)}) {
            const QColor expected = c.code ? ball.pixelColor(p) : widgets::GroundColour();
            EXPECT_EQ(shot.pixelColor(at + p), expected) << c.code << " at " << p.x() << "," << p.y();
        }
        // A larger cell shows ground beyond the picture: it is not stretched.
        if (c.size.width() > 40) {
            EXPECT_EQ(shot.pixelColor(at + QPoint(45, 50)), widgets::GroundColour());
        }
        // The cell below shows its own ball from its own top left.
        const QImage brown = BallPicture(4, shot.devicePixelRatio()).toImage();
        EXPECT_EQ(shot.pixelColor(board.cellRect(8).topLeft() + QPoint(15, 15)), brown.pixelColor(15, 15));
    }
}

// The lines of the grid across a row of pixels (or down a column): the
// widths of the runs of the cells' lit and shaded edges.
std::vector<int> EdgeRuns(const QImage& image, bool across, int at) {
    const QColor lit(240, 238, 234), shaded(150, 146, 140);
    std::vector<int> runs;
    const int n = across ? image.width() : image.height();
    int run = 0;
    for (int i = 0; i <= n; ++i) {
        const bool edge = i < n && [&] {
            const QColor c = across ? image.pixelColor(i, at) : image.pixelColor(at, i);
            return c == lit || c == shaded;
        }();
        if (edge) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// At any pixel ratio, 1.25, 1.5 and 1.75 as 1 and 2, the cells tile the
// board on whole device pixels with no gap, and every line of the grid (a
// cell's shaded edge beside the next one's lit edge) is as thick as every
// other.
TEST(BoardView, TheGridIsEvenAtEveryPixelRatio) {
    for (const qreal dpr : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        ui::BoardView board;
        std::array<QRect, 101> places{};
        for (int k = 1; k <= 100; ++k) places[k] = QRect((krb::ColumnOf(k) - 1) * 30, (krb::RowOf(k) - 1) * 31, 30, 31);
        board.setCellPlaces(places);
        QImage image(static_cast<int>(std::lround(300 * dpr)), static_cast<int>(std::lround(310 * dpr)),
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::black);
        QPainter painter(&image);
        board.paintCells(painter, QRegion(board.rect()), dpr);
        painter.end();
        for (const bool across : {true, false}) {
            // Through the middle of the fifth row (or column) of cells.
            const int at = static_cast<int>(std::lround((across ? 4 * 31 + 15 : 4 * 30 + 15) * dpr));
            const std::vector<int> runs = EdgeRuns(image, across, at);
            ASSERT_EQ(runs.size(), 11u) << dpr << (across ? " across" : " down")
                                        << ": the first lit edge, nine lines between cells, the last shaded edge";
            const int line = std::max(1, static_cast<int>(std::floor(dpr)));
            EXPECT_EQ(runs.front(), line) << dpr;
            EXPECT_EQ(runs.back(), line) << dpr;
            for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 2 * line) << dpr << " line " << i;
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_NE(image.pixelColor(x, y), QColor(Qt::black)) << dpr << ": a gap at " << x << "," << y;
    }
}

TEST(BoardView, ReportsALeftClickWithItsCellsNumber) {
    ui::BoardView board;
    std::array<QRect, 101> places{};
    for (int k = 1; k <= 100; ++k) places[k] = QRect((krb::ColumnOf(k) - 1) * 30, (krb::RowOf(k) - 1) * 31, 30, 31);
    board.setCellPlaces(places);
    QSignalSpy clicks(&board, &ui::BoardView::clicked);
    // Cell 42 is column 5, row 2.
    const QPoint inside = board.cellRect(42).topLeft() + QPoint(5, 5);
    EXPECT_EQ(inside, QPoint(125, 36));
    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, inside);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.takeFirst().at(0).toInt(), 42);
    QTest::mouseClick(&board, Qt::RightButton, Qt::NoModifier, inside);
    EXPECT_EQ(clicks.count(), 0) << "only the left button clicks";
    // Pressed on the cell, released elsewhere: no click.
    QTest::mousePress(&board, Qt::LeftButton, Qt::NoModifier, inside);
    QTest::mouseRelease(&board, Qt::LeftButton, Qt::NoModifier, inside + QPoint(30, 0));
    EXPECT_EQ(clicks.count(), 0);
    // The last pixel of a cell is still that cell; the next is the next cell's.
    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, board.cellRect(42).bottomRight());
    QTest::mouseClick(&board, Qt::LeftButton, Qt::NoModifier, board.cellRect(42).bottomRight() + QPoint(0, 1));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 42);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 43);
}

}  // namespace
}  // namespace krb::pictures
