// The pictures live in Qt's pixmap cache, which may let any of them go; one
// drawn again after that is the same to the pixel, and pictures of nearby
// ratios are each drawn at their own.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmapCache>
#include <QSize>

#include "pictures/pictures.h"

namespace krb::pictures {
namespace {

QImage Image(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(PictureCache, APictureLetGoIsDrawnTheSameAgain) {
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage ball = Image(BallPicture(3, dpr));
        const QImage cell = Image(CellPicture(2, QSize(30, 31), dpr));
        const QImage title = Image(TitlePicture(dpr));
        QPixmapCache::clear();
        EXPECT_EQ(Image(BallPicture(3, dpr)), ball);
        EXPECT_EQ(Image(CellPicture(2, QSize(30, 31), dpr)), cell);
        EXPECT_EQ(Image(TitlePicture(dpr)), title);
    }
}

TEST(PictureCache, EachRatioAndSizeHasItsOwnPicture) {
    const QPixmap at1 = BallPicture(1, 1.0);
    const QPixmap atAlmost1 = BallPicture(1, 1.0004);
    EXPECT_EQ(at1.devicePixelRatio(), 1.0);
    EXPECT_EQ(atAlmost1.devicePixelRatio(), 1.0004);
    EXPECT_EQ(CellPicture(1, QSize(30, 31), 1.0).size(), QSize(30, 31));
    EXPECT_EQ(CellPicture(1, QSize(40, 41), 1.0).size(), QSize(40, 41));
    EXPECT_EQ(CellPicture(0, QSize(30, 31), 1.0).toImage().pixelColor(15, 15), widgets::GroundColour())
        << "an empty cell";
    EXPECT_NE(Image(CellPicture(1, QSize(30, 31), 1.0)), Image(CellPicture(2, QSize(30, 31), 1.0)));
}

}  // namespace
}  // namespace krb::pictures
