// Reads the game off a screenshot, for the end-to-end test that plays it in a
// real X server. The test only sees pixels, so this tool knows where the
// controls lie (worked out from the window's design and the fitting rule, not
// taken from the game's code) and what a cell with a ball looks like.
//
//   krb_e2e_screen board SHOT WX WY          the 100 codes the board shows, "0".."5"
//                                            per cell in cell order, "?" where a
//                                            cell shows neither ground nor a ball
//   krb_e2e_screen point NAME SW SH          where to click NAME (a cell number,
//                                            NewGame, Saving, Loading, Sound, About or
//                                            ExitPr) in
//                                            the main window on an SW x SH screen
//   krb_e2e_screen rect NAME SW SH           where a button or Frame2 (the score's box)
//                                            lies in the main window, "X Y W H"
//   krb_e2e_screen window-size SW SH         the main window's inside on an SW x SH
//                                            screen, "W H"
//   krb_e2e_screen files-point NAME          where to click in the files dialog
//                                            (File1 for its first row, Command1)
//   krb_e2e_screen plan CODES                a ball, the free cell farthest from it
//                                            along free cells, and the path's steps
//   krb_e2e_screen check-move BEFORE AFTER S T
//                                            whether AFTER is BEFORE with the ball of
//                                            S moved to T and three balls given
//   krb_e2e_screen balls SHOT WX WY SW SH DPR the balls the board shows on an SW x SH
//                                            logical screen at pixel ratio DPR: how
//                                            many, how many cut by their cells, and
//                                            the largest one's size in pixels
//   krb_e2e_screen contrast SHOT X Y W H     the contrast ratio of the text in a
//                                            rectangle against its ground
//   krb_e2e_screen outline SHOT W H          where a W x H rectangle lined on all
//                                            four sides in a dialog's dark edge
//                                            (96, 96, 96) lies: "X Y", or status 1
//   krb_e2e_screen board-diff SHOT1 SHOT2 WX WY
//                                            the number of board pixels that differ,
//                                            the cells' edges left out
//
// WX, WY: the main window's top left on the screen.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>

#include "pictures/pictures.h"

namespace {

// --- Where things lie ------------------------------------------------------

constexpr int kDesignW = 9600, kDesignH = 7200;  // twips: 640 x 480 at 96 DPI
constexpr double kTwipsPerPixel = 15.0;          // at 96 DPI

struct TwipsRect {
    int left, top, width, height;
};

// The design of the controls the test uses, in twips.
constexpr TwipsRect kPole0{120, 120, 456, 468};
constexpr TwipsRect kFrame1{4800, 0, 2172, 4812};
struct Button {
    const char* name;
    TwipsRect rect;  // within Frame1
};
constexpr Button kButtons[] = {
    {"NewGame", {120, 2160, 1932, 372}},
    {"Records", {120, 2520, 1932, 372}},
    {"Saving", {120, 2880, 1932, 372}},
    {"Loading", {120, 3240, 1932, 372}},
    {"Sound", {120, 3600, 1932, 375}},
    {"About", {120, 3960, 1932, 372}},
    {"ExitPr", {120, 4320, 1932, 372}},
};

// (value x screen) \ design: the product in single precision, rounded half to
// even, divided with the remainder dropped.
int Fit(int value, float screen, int design) {
    const float product = static_cast<float>(value) * screen;
    return static_cast<int>(static_cast<long long>(std::nearbyint(product)) / design);
}

struct Screen {
    float w;  // twips
    int h;
    bool fits() const { return w != kDesignW && h != kDesignH; }
};

Screen ScreenOf(int widthPx, int heightPx) {
    return {static_cast<float>(widthPx * kTwipsPerPixel),
            static_cast<int>(std::nearbyint(heightPx * kTwipsPerPixel))};
}

TwipsRect Fitted(const TwipsRect& r, const Screen& s) {
    if (!s.fits()) return r;
    return {Fit(r.left, s.w, kDesignW), Fit(r.top, static_cast<float>(s.h), kDesignH),
            Fit(r.width, s.w, kDesignW), Fit(r.height, static_cast<float>(s.h), kDesignH)};
}

int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Pixels from twips: the edges are rounded, so neighbouring cells touch.
QRect Pixels(const TwipsRect& r) {
    const int left = Px(r.left), top = Px(r.top);
    return QRect(left, top, Px(r.left + double(r.width)) - left, Px(r.top + double(r.height)) - top);
}

// Cell k (1..100) in window coordinates: the cells tile the board from the
// template's place, down each column, then to the next column.
QRect CellRect(int k, const Screen& s) {
    const TwipsRect t = Fitted(kPole0, s);
    const int c = (k - 1) / 10, r = (k - 1) % 10;
    return Pixels({t.left + c * t.width, t.top + r * t.height, t.width, t.height});
}

QRect BoardRect(const Screen& s) { return CellRect(1, s).united(CellRect(100, s)); }

// --- What a cell shows -----------------------------------------------------

// The pictures a cell can show: the plain ground, and the five balls.
struct Looks {
    std::array<QImage, 6> picture;
    Looks() {
        picture[0] = QImage(krb::pictures::kBallWidth, krb::pictures::kBallHeight, QImage::Format_RGB32);
        picture[0].fill(krb::widgets::GroundColour());
        for (int code = 1; code <= 5; ++code)
            picture[code] = krb::pictures::BallPicture(code, 1.0).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The mean difference per colour channel between the cell's top left (where
// the picture lies, less the cell's one-pixel edge) and a picture.
double Distance(const QImage& shot, const QRect& cell, const QImage& picture) {
    const int w = std::min(picture.width(), cell.width() - 1);
    const int h = std::min(picture.height(), cell.height() - 1);
    long long sum = 0, n = 0;
    for (int y = 1; y < h; ++y) {
        for (int x = 1; x < w; ++x) {
            const QRgb a = shot.pixel(cell.left() + x, cell.top() + y);
            const QRgb b = picture.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            n += 3;
        }
    }
    return n > 0 ? double(sum) / double(n) : 1e9;
}

char CodeOfCell(const QImage& shot, const QRect& cell, const Looks& looks) {
    if (!shot.rect().contains(cell)) return '?';
    int best = -1;
    double bestDistance = 1e9;
    for (int code = 0; code <= 5; ++code) {
        const double d = Distance(shot, cell, looks.picture[code]);
        if (d < bestDistance) {
            bestDistance = d;
            best = code;
        }
    }
    // A cell that matches nothing closely is not read as anything.
    return bestDistance <= 8.0 ? char('0' + best) : '?';
}

bool LoadShot(const char* path, QImage& shot) {
    shot = QImage(QString::fromLocal8Bit(path)).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) std::fprintf(stderr, "cannot read the screenshot %s\n", path);
    return !shot.isNull();
}

std::string ReadBoard(const QImage& shot, QPoint window) {
    const Screen s = ScreenOf(shot.width(), shot.height());
    const Looks looks;
    std::string codes;
    for (int k = 1; k <= 100; ++k) codes += CodeOfCell(shot, CellRect(k, s).translated(window), looks);
    return codes;
}

// --- Moves -------------------------------------------------------------------

bool ValidCodes(const std::string& codes) {
    if (codes.size() != 100) return false;
    for (char ch : codes)
        if (ch < '0' || ch > '5') return false;
    return true;
}

// Steps along free cells from `from` (which may hold the ball) to every cell.
std::array<int, 101> Distances(const std::string& codes, int from) {
    std::array<int, 101> dist;
    dist.fill(-1);
    dist[from] = 0;
    std::deque<int> queue{from};
    while (!queue.empty()) {
        const int k = queue.front();
        queue.pop_front();
        const int c = (k - 1) / 10, r = (k - 1) % 10;
        const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 9) continue;
            const int m = n[0] * 10 + n[1] + 1;
            if (dist[m] >= 0 || codes[m - 1] != '0') continue;
            dist[m] = dist[k] + 1;
            queue.push_back(m);
        }
    }
    return dist;
}

int Plan(const std::string& codes) {
    if (!ValidCodes(codes)) {
        std::fprintf(stderr, "not a board: %s\n", codes.c_str());
        return 2;
    }
    for (int s = 1; s <= 100; ++s) {
        if (codes[s - 1] == '0') continue;
        const auto dist = Distances(codes, s);
        int target = 0;
        for (int k = 1; k <= 100; ++k)
            if (k != s && dist[k] > 0 && (target == 0 || dist[k] > dist[target])) target = k;
        if (target != 0) {
            std::printf("%d %d %d\n", s, target, dist[target]);
            return 0;
        }
    }
    std::fprintf(stderr, "no ball can move on %s\n", codes.c_str());
    return 1;
}

int Count(const std::string& codes) {
    int n = 0;
    for (char ch : codes) n += ch != '0';
    return n;
}

// The ball left S and stands in T; every other ball stayed; exactly three
// new balls came (the board had room, and no run can form so early). A new
// ball may land on S itself, which the count tells apart from a ball that
// never left: that would leave one ball too many.
int CheckMove(const std::string& before, const std::string& after, int s, int t) {
    if (!ValidCodes(before) || !ValidCodes(after) || s < 1 || s > 100 || t < 1 || t > 100) {
        std::fprintf(stderr, "unreadable boards or cells\n");
        return 2;
    }
    int faults = 0;
    auto fault = [&](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++faults;
    };
    if (before[s - 1] == '0') fault("cell " + std::to_string(s) + " held no ball before the move");
    if (after[t - 1] != before[s - 1])
        fault("the ball did not arrive: cell " + std::to_string(t) + " shows " + after[t - 1] + ", not " +
              before[s - 1]);
    for (int k = 1; k <= 100; ++k) {
        if (k == s || before[k - 1] == '0') continue;
        if (after[k - 1] != before[k - 1]) fault("the ball in cell " + std::to_string(k) + " changed");
    }
    const int expected = Count(before) + 3;
    if (Count(after) != expected)
        fault("the board shows " + std::to_string(Count(after)) + " balls, not " + std::to_string(expected) +
              (after[s - 1] != '0' ? " (the ball seems to have stayed in cell " + std::to_string(s) + ")" : ""));
    return faults == 0 ? 0 : 1;
}

// --- Entry ----------------------------------------------------------------

int Usage() {
    std::fprintf(stderr,
                 "usage: krb_e2e_screen board SHOT WX WY | point NAME SW SH | files-point NAME |\n"
                 "       plan CODES | check-move BEFORE AFTER S T | outline SHOT W H |\n"
                 "       board-diff SHOT1 SHOT2 WX WY | rect NAME SW SH |\n"
                 "       balls SHOT WX WY SW SH DPR | contrast SHOT X Y W H\n");
    return 2;
}

int Point(const std::string& name, int sw, int sh) {
    const Screen s = ScreenOf(sw, sh);
    char* end = nullptr;
    const long k = std::strtol(name.c_str(), &end, 10);
    if (end != name.c_str() && *end == '\0') {
        if (k < 1 || k > 100) return Usage();
        // Inside the ball's picture, away from the cell's edge.
        const QRect cell = CellRect(static_cast<int>(k), s);
        std::printf("%d %d\n", cell.left() + std::min(15, cell.width() / 2),
                    cell.top() + std::min(15, cell.height() / 2));
        return 0;
    }
    const QRect frame = Pixels(Fitted(kFrame1, s));
    for (const Button& b : kButtons) {
        if (name != b.name) continue;
        const QRect r = Pixels(Fitted(b.rect, s)).translated(frame.topLeft());
        std::printf("%d %d\n", r.center().x(), r.center().y());
        return 0;
    }
    return Usage();
}

// Where a control of the panel lies in the main window on an SW x SH
// screen: a button by its name, or Frame2, the score's box; "X Y W H".
int ControlRect(const std::string& name, int sw, int sh) {
    const Screen s = ScreenOf(sw, sh);
    const QRect frame = Pixels(Fitted(kFrame1, s));
    TwipsRect twips{};
    bool found = name == "Frame2";
    if (found) twips = {120, 120, 1932, 372};
    for (const Button& b : kButtons)
        if (name == b.name) twips = b.rect, found = true;
    if (!found) return Usage();
    const QRect r = Pixels(Fitted(twips, s)).translated(frame.topLeft());
    std::printf("%d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
    return 0;
}

// The files dialog is never fitted: its controls are its design at 96 DPI.
int FilesPoint(const std::string& name) {
    if (name == "File1") {
        const QRect list = Pixels({3240, 600, 2892, 3015});
        std::printf("%d %d\n", list.left() + 30, list.top() + 10);  // the first row
        return 0;
    }
    if (name == "Command1") {
        const QRect ok = Pixels({120, 3840, 2892, 372});
        std::printf("%d %d\n", ok.center().x(), ok.center().y());
        return 0;
    }
    return Usage();
}

int BoardDiff(const QImage& a, const QImage& b, QPoint window) {
    if (a.size() != b.size()) {
        std::fprintf(stderr, "screenshots of different sizes\n");
        return 2;
    }
    const Screen screen = ScreenOf(a.width(), a.height());
    if (!a.rect().contains(BoardRect(screen).translated(window))) {
        std::fprintf(stderr, "the board lies off the screen\n");
        return 2;
    }
    // Each cell within its edge: the edge is where the keyboard's cursor
    // shows, on whichever cell has the keyboard at the moment.
    long differing = 0;
    for (int k = 1; k <= 100; ++k) {
        const QRect inside = CellRect(k, screen).translated(window).adjusted(3, 3, -3, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    }
    std::printf("%ld\n", differing);
    return 0;
}

// A rectangle of W x H pixels whose outermost pixels are all the dark edge
// a dialog is lined with where the window system draws no frame.
int Outline(const QImage& shot, int w, int h) {
    const auto edge = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - 96) <= 6 && std::abs(c.green() - 96) <= 6 && std::abs(c.blue() - 96) <= 6;
    };
    const auto lined = [&](int x0, int y0) {
        for (int i = 0; i < w; ++i)
            if (!edge(x0 + i, y0) || !edge(x0 + i, y0 + h - 1)) return false;
        for (int j = 0; j < h; ++j)
            if (!edge(x0, y0 + j) || !edge(x0 + w - 1, y0 + j)) return false;
        return true;
    };
    if (w < 3 || h < 3) return Usage();
    for (int y = 0; y + h <= shot.height(); ++y)
        for (int x = 0; x + w <= shot.width(); ++x)
            if (edge(x, y) && lined(x, y)) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
    return 1;
}

// The main window's inside on a screen of SW x SH pixels: the fitted design
// size, or more where the fitted panel reaches further.
int WindowSize(int sw, int sh) {
    const Screen s = ScreenOf(sw, sh);
    const QRect game = Pixels(Fitted({0, 0, 7065, 4875}, s));
    const QRect panel = Pixels(Fitted(kFrame1, s));
    std::printf("%d %d\n", std::max(game.width(), panel.right() + 1), std::max(game.height(), panel.bottom() + 1));
    return 0;
}

// --- Screens of other scales, and themes ----------------------------------------

// The balls the board shows on a screen of SW x SH logical pixels at pixel
// ratio DPR, the main window's inside at WX, WY (device pixels): for each
// cell, the box of the pixels far from the ground (a ball's body and mark),
// which must stay clear of the cell's edge: a ball cut by its cell reaches
// it. Prints "balls N cut C size W H", the largest ball's box in device
// pixels.
int Balls(const QImage& shot, QPoint window, int sw, int sh, double dpr) {
    const Screen s = ScreenOf(sw, sh);
    const QColor ground = krb::widgets::GroundColour();
    const int line = std::max(1, static_cast<int>(std::floor(dpr)));
    int balls = 0, cut = 0, bw = 0, bh = 0;
    for (int k = 1; k <= 100; ++k) {
        const QRect logical = CellRect(k, s);
        auto px = [dpr](int v) { return static_cast<int>(std::lround(v * dpr)); };
        const QRect cell = QRect(QPoint(px(logical.left()), px(logical.top())),
                                 QPoint(px(logical.right() + 1) - 1, px(logical.bottom() + 1) - 1))
                               .translated(window);
        if (!shot.rect().contains(cell)) return std::printf("cell %d is off the screenshot\n", k), 1;
        QRect box;
        auto strong = [&](int x, int y) {
            const QColor c = shot.pixelColor(x, y);
            // The keyboard's cursor, a plain near-black frame, is no ball.
            if (std::max({c.red(), c.green(), c.blue()}) < 48 &&
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 8)
                return false;
            return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                       std::abs(c.blue() - ground.blue()) >
                   90;
        };
        // Inside the edge, a pixel further in: at a fractional ratio the
        // window's own rounding may put an edge a pixel from where it is
        // reckoned here.
        const int in = line + 1;
        for (int y = cell.top() + in; y <= cell.bottom() - in; ++y)
            for (int x = cell.left() + in; x <= cell.right() - in; ++x)
                if (strong(x, y)) box |= QRect(x, y, 1, 1);
        if (box.isEmpty()) continue;
        ++balls;
        bw = std::max(bw, box.width());
        bh = std::max(bh, box.height());
        // A whole ball is round: its box is square, and the box's corner is
        // ground. A ball its cell cuts flat is lower than wide; one cut to a
        // quarter fills the box's corner.
        if (std::abs(box.width() - box.height()) > 2 || strong(box.right(), box.bottom())) ++cut;
    }
    std::printf("balls %d cut %d size %d %d\n", balls, cut, bw, bh);
    return 0;
}

// The relative luminance of a colour (WCAG 2).
double Luminance(QRgb c) {
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The contrast of the text in a rectangle of a screenshot: its ground is the
// commonest colour there, its ink the pixel that stands out from the ground
// most; the WCAG ratio of the two, "ratio R".
int Contrast(const QImage& shot, const QRect& r) {
    const QRect area = r.intersected(shot.rect());
    if (area.isEmpty()) return std::printf("the rectangle is off the screenshot\n"), 1;
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y) & 0xffffff];
    QRgb ground = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, ground = colour;
    const double lg = Luminance(ground);
    double best = 1.0;
    for (const auto& [colour, n] : counts) {
        const double l = Luminance(colour);
        best = std::max(best, (std::max(l, lg) + 0.05) / (std::min(l, lg) + 0.05));
    }
    std::printf("ratio %.2f\n", best);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The reference pictures are drawn off screen, whatever display is set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    auto arg = [&](int i) { return std::atoi(argv[i]); };

    if (command == "board" && argc == 5) {
        QImage shot;
        if (!LoadShot(argv[2], shot)) return 2;
        std::printf("%s\n", ReadBoard(shot, QPoint(arg(3), arg(4))).c_str());
        return 0;
    }
    if (command == "point" && argc == 5) return Point(argv[2], arg(3), arg(4));
    if (command == "rect" && argc == 5) return ControlRect(argv[2], arg(3), arg(4));
    if (command == "window-size" && argc == 4) return WindowSize(arg(2), arg(3));
    if (command == "files-point" && argc == 3) return FilesPoint(argv[2]);
    if (command == "plan" && argc == 3) return Plan(argv[2]);
    if (command == "check-move" && argc == 6) return CheckMove(argv[2], argv[3], arg(4), arg(5));
    if (command == "balls" && argc == 8) {
        QImage shot;
        if (!LoadShot(argv[2], shot)) return 2;
        return Balls(shot, QPoint(arg(3), arg(4)), arg(5), arg(6), std::atof(argv[7]));
    }
    if (command == "contrast" && argc == 7) {
        QImage shot;
        if (!LoadShot(argv[2], shot)) return 2;
        return Contrast(shot, QRect(arg(3), arg(4), arg(5), arg(6)));
    }
    if (command == "outline" && argc == 5) {
        QImage shot;
        if (!LoadShot(argv[2], shot)) return 2;
        return Outline(shot, arg(3), arg(4));
    }
    if (command == "board-diff" && argc == 6) {
        QImage a, b;
        if (!LoadShot(argv[2], a) || !LoadShot(argv[3], b)) return 2;
        return BoardDiff(a, b, QPoint(arg(4), arg(5)));
    }
    return Usage();
}
