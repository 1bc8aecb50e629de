// The five balls as every player sees them. A ball's colour is measured on
// its picture as the game draws it; the sight of a player with one of the
// three kinds of dichromacy is simulated on the pixels (Machado, Oliveira and
// Fernandes 2009, at full severity, on linear sRGB), and two colours are
// compared by CIEDE2000 in CIELAB (D65). The marks in the balls tell the five
// apart without colour at all, quietly. The README's pictures of the board
// for each sight are what the game draws.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "pictures/pictures.h"

namespace krb::pictures {
namespace {

using Rgb = std::array<double, 3>;  // linear sRGB, each 0..1
using Lab = std::array<double, 3>;  // CIELAB L*, a*, b*

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int Encoded(double linear) {
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

Rgb LinearOf(QRgb pixel) { return {Linear(qRed(pixel)), Linear(qGreen(pixel)), Linear(qBlue(pixel))}; }

QRgb EncodedOf(const Rgb& c) { return qRgb(Encoded(c[0]), Encoded(c[1]), Encoded(c[2])); }

enum Vision { kNormal, kProtanopia, kDeuteranopia, kTritanopia };
constexpr int kVisions = 4;
const char* const kVisionNames[kVisions] = {"normal", "protanopia", "deuteranopia", "tritanopia"};

// Machado, Oliveira and Fernandes (2009), severity 1, on linear sRGB.
constexpr double kSight[kVisions][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};

Rgb SeenBy(Vision v, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(kSight[v][i][0] * c[0] + kSight[v][i][1] * c[1] + kSight[v][i][2] * c[2], 0.0, 1.0);
    return out;
}

// Linear sRGB to XYZ (D65), then to CIELAB with the D65 white.
Lab LabOf(const Rgb& c) {
    const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// CIEDE2000, as Sharma, Wu and Dalal (2005) set it out.
double DeltaE2000(const Lab& one, const Lab& other) {
    constexpr double pi = std::numbers::pi;
    const auto rad = [](double deg) { return deg * pi / 180; };
    const auto pow7 = [](double v) { return std::pow(v, 7); };
    const double cMean = (std::hypot(one[1], one[2]) + std::hypot(other[1], other[2])) / 2;
    const double g = 0.5 * (1 - std::sqrt(pow7(cMean) / (pow7(cMean) + pow7(25.0))));
    const double a1 = (1 + g) * one[1], a2 = (1 + g) * other[1];
    const double c1 = std::hypot(a1, one[2]), c2 = std::hypot(a2, other[2]);
    const auto hue = [&](double a, double b) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(a1, one[2]), h2 = hue(a2, other[2]);
    const bool chromatic = c1 * c2 != 0;

    double dh = 0;
    if (chromatic) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dL = other[0] - one[0];
    const double dC = c2 - c1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));

    const double lMean = (one[0] + other[0]) / 2;
    const double cMeanPrime = (c1 + c2) / 2;
    double hMean = h1 + h2;
    if (chromatic) {
        if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double rC = 2 * std::sqrt(pow7(cMeanPrime) / (pow7(cMeanPrime) + pow7(25.0)));
    const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sC = 1 + 0.045 * cMeanPrime;
    const double sH = 1 + 0.015 * cMeanPrime * t;
    const double rT = -std::sin(rad(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

TEST(ColourDifference, MatchesSharmaWuAndDalal) {
    // Pairs of their published table: hue angles either side of zero, the
    // mean hue past 180 degrees, large differences and near-black colours.
    struct Pair { Lab one, other; double expected; };
    const Pair pairs[] = {
        {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
        {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
        {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
        {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
        {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
        {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
        {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
        {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
        {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
        {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
        {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(DeltaE2000(p.one, p.other), p.expected, 5e-5) << p.one[0] << " " << p.one[1] << " " << p.one[2];
        EXPECT_NEAR(DeltaE2000(p.other, p.one), p.expected, 5e-5) << "either way round";
    }
}

TEST(ColourDifference, CielabAndTheSimulatedSights) {
    const Lab white = LabOf(LinearOf(qRgb(255, 255, 255)));
    EXPECT_NEAR(white[0], 100, 0.01);
    EXPECT_NEAR(white[1], 0, 0.01);
    EXPECT_NEAR(white[2], 0, 0.01);
    const Lab red = LabOf(LinearOf(qRgb(255, 0, 0)));  // sRGB's red primary
    EXPECT_NEAR(red[0], 53.24, 0.02);
    EXPECT_NEAR(red[1], 80.09, 0.02);
    EXPECT_NEAR(red[2], 67.20, 0.02);
    // Every sight keeps a grey as it is.
    for (int v = 0; v < kVisions; ++v) {
        const Rgb grey = SeenBy(Vision(v), {0.3, 0.3, 0.3});
        for (double c : grey) EXPECT_NEAR(c, 0.3, 1e-5) << kVisionNames[v];
    }
    // Each confuses its own colours and not the others': an orange and an
    // olive are one colour without red or without green sight, a magenta
    // and a vermilion one colour without blue sight.
    const auto difference = [](Vision v, QRgb a, QRgb b) {
        return DeltaE2000(LabOf(SeenBy(v, LinearOf(a))), LabOf(SeenBy(v, LinearOf(b))));
    };
    const QRgb orange = qRgb(200, 80, 0), olive = qRgb(110, 120, 0);
    const QRgb magenta = qRgb(238, 0, 153), vermilion = qRgb(255, 85, 68);
    for (const Vision v : {kProtanopia, kDeuteranopia}) {
        EXPECT_LT(difference(v, orange, olive), 7) << kVisionNames[v];
        EXPECT_GT(difference(v, magenta, vermilion), 25) << kVisionNames[v];
    }
    for (const Vision v : {kNormal, kTritanopia}) EXPECT_GT(difference(v, orange, olive), 25) << kVisionNames[v];
    EXPECT_LT(difference(kTritanopia, magenta, vermilion), 4);
    EXPECT_GT(difference(kNormal, magenta, vermilion), 25);
}

// --- The balls' colours ---------------------------------------------------

// A ball's colour as one sight sees it: the median, channel by channel, of
// the CIELAB values of its body pixels. The body pixels are those of the
// picture whose centres lie at least 1.5 pixels (at scale 1) inside the
// ball's edge: clear of the antialiased rim, the outline and the shadow. The
// highlight and the mark are small beside the body, so the median is the
// colour of the body's own shading and hardly moves with them (a mark moves
// it by less than 2, as the marks' test checks).
Lab BodyColour(const QImage& picture, Vision v) {
    const double dpr = picture.devicePixelRatio();
    std::array<std::vector<double>, 3> channels;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const double dx = (x + 0.5) / dpr - kBallCentreX, dy = (y + 0.5) / dpr - kBallCentreY;
            if (std::hypot(dx, dy) > kBallRadius - 1.5) continue;
            const Lab lab = LabOf(SeenBy(v, LinearOf(picture.pixel(x, y))));
            for (int i = 0; i < 3; ++i) channels[i].push_back(lab[i]);
        }
    }
    Lab median{};
    for (int i = 0; i < 3; ++i) {
        std::vector<double>& c = channels[i];
        std::nth_element(c.begin(), c.begin() + c.size() / 2, c.end());
        median[i] = c[c.size() / 2];
    }
    return median;
}

const char* const kBallNames[5] = {"red", "green", "blue", "brown", "lilac"};

struct Table {
    // difference[v][i][j] of balls i and j (codes i + 1, j + 1) for sight v
    double difference[kVisions][5][5]{};
    double least = 1e9;
};

Table Differences(qreal dpr) {
    Lab colour[5][kVisions];
    for (int code = 1; code <= 5; ++code) {
        const QImage picture = BallPicture(code, dpr).toImage();
        for (int v = 0; v < kVisions; ++v) colour[code - 1][v] = BodyColour(picture, Vision(v));
    }
    Table t;
    for (int v = 0; v < kVisions; ++v)
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                t.difference[v][i][j] = DeltaE2000(colour[i][v], colour[j][v]);
                if (i != j) t.least = std::min(t.least, t.difference[v][i][j]);
            }
    return t;
}

TEST(BallColours, EveryTwoDifferByAtLeast20ForEverySight) {
    const Table t = Differences(1.0);
    // The table, for the log and the README.
    std::printf("\nCIEDE2000 between the balls' bodies (pictures at scale 1):\n\n");
    std::printf("| Pair | Normal | Protanopia | Deuteranopia | Tritanopia |\n|---|---|---|---|---|\n");
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            std::printf("| %s–%s |", kBallNames[i], kBallNames[j]);
            for (int v = 0; v < kVisions; ++v) std::printf(" %.1f |", t.difference[v][i][j]);
            std::printf("\n");
        }
    std::printf("\nThe least: %.1f\n", t.least);
    for (int v = 0; v < kVisions; ++v)
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                EXPECT_GE(t.difference[v][i][j], 20.0) << kBallNames[i] << "–" << kBallNames[j] << ", " << kVisionNames[v];
    // A screen of twice the pixels shows the same balls.
    EXPECT_GE(Differences(2.0).least, 20.0);
}

TEST(BallColours, KeepTheirNames) {
    // Hue angle, chroma and lightness of each body in CIELAB: a red, a green,
    // a deep blue, a dark brown and a light lilac.
    struct Range { double hueFrom, hueTo, chromaFrom, chromaTo, lightFrom, lightTo; };
    const Range names[5] = {
        {25, 45, 60, 200, 40, 65},     // red: between crimson and vermilion
        {125, 160, 40, 200, 45, 90},   // green
        {280, 310, 50, 200, 20, 50},   // blue
        {40, 75, 15, 45, 15, 40},      // brown: a dark, muted orange
        {295, 330, 35, 80, 55, 80},    // lilac: a light purple
    };
    for (int code = 1; code <= 5; ++code) {
        const Lab lab = BodyColour(BallPicture(code, 1.0).toImage(), kNormal);
        double hue = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
        if (hue < 0) hue += 360;
        const double chroma = std::hypot(lab[1], lab[2]);
        const Range& r = names[code - 1];
        SCOPED_TRACE(kBallNames[code - 1]);
        EXPECT_GE(hue, r.hueFrom);
        EXPECT_LE(hue, r.hueTo);
        EXPECT_GE(chroma, r.chromaFrom);
        EXPECT_LE(chroma, r.chromaTo);
        EXPECT_GE(lab[0], r.lightFrom);
        EXPECT_LE(lab[0], r.lightTo);
    }
}

// --- The marks ------------------------------------------------------------

// What a ball's mark changes in grey: the pixels whose lightness (L*) differs
// from the same ball drawn without its mark.
struct Mark {
    std::vector<bool> in;
    int pixels = 0;
    double strongest = 0;  // the largest change of L*
    double mean = 0;       // the mean change of L* over the mark's pixels
    int outsideBody = 0;   // pixels of the mark beyond the ball's body
    int bodyPixels = 0;
};

double Lightness(QRgb pixel) { return LabOf(LinearOf(pixel))[0]; }

Mark MarkOf(int code, qreal dpr) {
    const QImage marked = BallImage(code, dpr, true), plain = BallImage(code, dpr, false);
    Mark m;
    m.in.assign(std::size_t(marked.width()) * marked.height(), false);
    double sum = 0;
    for (int y = 0; y < marked.height(); ++y) {
        for (int x = 0; x < marked.width(); ++x) {
            const double r = std::hypot((x + 0.5) / dpr - kBallCentreX, (y + 0.5) / dpr - kBallCentreY);
            m.bodyPixels += r <= kBallRadius - 1.5;
            const double change = std::abs(Lightness(marked.pixel(x, y)) - Lightness(plain.pixel(x, y)));
            if (change < 2.0) continue;
            m.in[std::size_t(y) * marked.width() + x] = true;
            ++m.pixels;
            sum += change;
            m.strongest = std::max(m.strongest, change);
            m.outsideBody += r > kBallRadius - 1.5;
        }
    }
    m.mean = m.pixels ? sum / m.pixels : 0;
    return m;
}

TEST(BallMarks, TellTheFiveApartInGreyAndStayQuiet) {
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(dpr);
        Mark marks[5];
        for (int code = 1; code <= 5; ++code) {
            SCOPED_TRACE(kBallNames[code - 1]);
            const Mark& m = marks[code - 1] = MarkOf(code, dpr);
            // It shows without colour: enough pixels, clearly lighter or darker.
            EXPECT_GE(m.pixels, 12 * dpr * dpr);
            EXPECT_GE(m.mean, 6.0);
            // A ball first, a mark second: a small shape in the body, a shade
            // of the ball rather than a hole in it, leaving its colour as it is.
            EXPECT_EQ(m.outsideBody, 0);
            EXPECT_LE(m.pixels, 0.18 * m.bodyPixels);
            EXPECT_LE(m.strongest, 26.0);
            const QImage marked = BallImage(code, dpr, true), plain = BallImage(code, dpr, false);
            for (int v = 0; v < kVisions; ++v)
                EXPECT_LT(DeltaE2000(BodyColour(marked, Vision(v)), BodyColour(plain, Vision(v))), 2.0) << kVisionNames[v];
        }
        // Five shapes: of what any two cover together, much is covered by
        // one of them only (a dot may lie on a cross's middle, but the arms
        // are the cross's alone).
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j) {
                int both = 0, either = 0;
                for (std::size_t k = 0; k < marks[i].in.size(); ++k) {
                    both += marks[i].in[k] && marks[j].in[k];
                    either += marks[i].in[k] || marks[j].in[k];
                }
                // Enough pixels in one and not the other to tell them by.
                EXPECT_GE(either - both, 0.4 * either) << kBallNames[i] << " and " << kBallNames[j];
                EXPECT_GE(either - both, 12 * dpr * dpr) << kBallNames[i] << " and " << kBallNames[j];
            }
    }
}

TEST(BallMarks, StraightMarksLieOnWholeDevicePixels) {
    // The bar (blue) and the cross (brown) have no half-covered pixels along
    // their edges at any ratio: every pixel of them is changed as much as the
    // mark's shade changes the ball there, or not at all.
    for (const qreal dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (const int code : {3, 4}) {
            SCOPED_TRACE(std::to_string(dpr) + " " + kBallNames[code - 1]);
            const QImage marked = BallImage(code, dpr, true), plain = BallImage(code, dpr, false);
            // How far each pixel went from the plain ball towards white (the
            // two dark balls carry light marks): the mark's cover of it.
            std::vector<double> cover;
            for (int y = 0; y < marked.height(); ++y)
                for (int x = 0; x < marked.width(); ++x) {
                    const QRgb a = marked.pixel(x, y), b = plain.pixel(x, y);
                    const int moved = qRed(a) + qGreen(a) + qBlue(a) - qRed(b) - qGreen(b) - qBlue(b);
                    const int room = 3 * 255 - qRed(b) - qGreen(b) - qBlue(b);
                    if (moved > 1) cover.push_back(double(moved) / room);
                }
            ASSERT_FALSE(cover.empty());
            const double full = *std::max_element(cover.begin(), cover.end());
            const long partial = std::count_if(cover.begin(), cover.end(), [&](double c) { return c < 0.7 * full; });
            EXPECT_EQ(partial, 0) << "of " << cover.size() << " pixels";
        }
    }
}

// --- The README's pictures of the board -----------------------------------

// A board in the middle of a game, every colour beside every other, each cell
// at the design size.
QImage Board() {
    constexpr QSize cell(30, 31);
    QImage board(cell.width() * 10, cell.height() * 10, QImage::Format_RGB32);
    QPainter p(&board);
    std::minstd_rand random(20091);  // fully specified by the standard: the same board everywhere
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) {
            const int code = int(random() % 8);
            p.drawPixmap(c * cell.width(), r * cell.height(), CellPicture(code <= 5 ? code : 0, cell, 1.0));
        }
    p.end();
    return board;
}

QImage Seen(const QImage& board, Vision v) {
    QImage out = board;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, EncodedOf(SeenBy(v, LinearOf(board.pixel(x, y)))));
    return out;
}

// The grey of the same lightness.
QImage InGrey(const QImage& board) {
    QImage out = board;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const Rgb c = LinearOf(board.pixel(x, y));
            const double luminance = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
            out.setPixel(x, y, EncodedOf({luminance, luminance, luminance}));
        }
    return out;
}

TEST(ColourPictures, TheReadmeShowsTheBoardAsTheGameDrawsIt) {
    // The game draws these; a change of the balls' look shows here first.
    // The fresh pictures are left in the build's artifacts: copy them into
    // docs/ with the README's table when the balls change.
    const QImage board = Board();
    const std::pair<const char*, QImage> pictures[] = {
        {"normal", board},
        {"protanopia", Seen(board, kProtanopia)},
        {"deuteranopia", Seen(board, kDeuteranopia)},
        {"tritanopia", Seen(board, kTritanopia)},
        {"grey", InGrey(board)},
    };
    const QString fresh = QStringLiteral(KRB_ARTIFACT_DIR "/colours");
    ASSERT_TRUE(QDir().mkpath(fresh));
    const auto file = [](const char* name) { return QStringLiteral("board-%1.png").arg(QString::fromLatin1(name)); };
    for (const auto& [name, picture] : pictures) EXPECT_TRUE(picture.save(fresh + "/" + file(name), "PNG", 0)) << name;  // the smallest file
    for (const auto& [name, picture] : pictures) {
        SCOPED_TRACE(name);
        const QImage docs = QImage(QStringLiteral(KRB_SOURCE_DIR "/docs/") + file(name)).convertToFormat(QImage::Format_RGB32);
        if (docs.size() != picture.size()) {
            ADD_FAILURE() << "docs/" << file(name).toStdString() << " is missing or of another size";
            continue;
        }
        int differing = 0;
        for (int y = 0; y < docs.height(); ++y)
            for (int x = 0; x < docs.width(); ++x) {
                const QRgb a = docs.pixel(x, y), b = picture.pixel(x, y);
                differing += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                             std::abs(qBlue(a) - qBlue(b)) > 2;
            }
        EXPECT_EQ(differing, 0) << "docs/" << file(name).toStdString() << " is not what the game draws: see "
                                << (fresh + "/" + file(name)).toStdString();
    }
}

}  // namespace
}  // namespace krb::pictures
