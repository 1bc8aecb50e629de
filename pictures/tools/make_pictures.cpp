// Draws the pictures the game shows at its start, once, as a build step:
// the title picture, the five balls and the sound toggle's lamp at pixel
// ratios 1 and 2, and the window icon at the sizes it lists, each with the
// drawing of pictures.cpp.
// It writes their pixels as a C++ source that the game is built with
// (pictures/drawn_pictures.h): a start copies them as they are, with no decoder
// to load.
//
// Usage: krb_make_pictures <output.cpp>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QString>
#include <cstdio>
#include <vector>

#include "pictures/pictures.h"

namespace {

struct Picture {
    const char* kind;  // the DrawnKind's name
    int which;
    int ratio;  // the pixel ratio, a whole number
    QImage image;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    // The title's text needs the fonts, so an application, but no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The pictures of ratio 1 and the icon side by side, as a start on most
    // screens reads just those.
    std::vector<Picture> pictures;
    for (const int ratio : {1, 2}) {
        pictures.push_back({"Title", 0, ratio, krb::pictures::TitleImage(ratio)});
        for (int code = 1; code <= 5; ++code)
            pictures.push_back({"Ball", code, ratio, krb::pictures::BallImage(code, ratio)});
        if (ratio == 1)
            for (const QSize& size : krb::pictures::WindowIcon().availableSizes())
                pictures.push_back({"Icon", size.width(), 1, krb::pictures::IconImage(size.width())});
        // The lamp of the sound toggle, off and on, at its side at this
        // ratio; it is asked for at its device pixels, so its own ratio is 1.
        // Its stroked outline would otherwise be the only shape a start draws.
        for (const bool on : {false, true})
            pictures.push_back(
                {"Lamp", krb::pictures::LampWhich(on, 16 * ratio), 1, krb::pictures::LampImage(on, 16 * ratio)});
    }

    QString out;
    out += QStringLiteral(
        "// Drawn by krb_make_pictures when the game was built; not to be edited.\n\n"
        "#include \"pictures/drawn_pictures.h\"\n\n#include <cstdint>\n\nnamespace krb::pictures {\n\n"
        "namespace {\n\n");
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QImage& image = pictures[i].image;
        if (image.isNull() || image.depth() != 32) {
            std::fprintf(stderr, "%s: picture %zu was not drawn\n", argv[0], i);
            return 1;
        }
        out += QStringLiteral("const std::uint32_t kPixels%1[] = {").arg(i);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((y * image.width() + x) % 8 == 0) out += QStringLiteral("\n   ");
                out += QStringLiteral(" 0x%1,").arg(line[x], 8, 16, QLatin1Char('0'));
            }
        }
        out += QStringLiteral("\n};\n\n");
    }
    out += QStringLiteral("struct Drawn {\n    DrawnKind kind;\n    int which;\n    int ratio;\n    int width, height;\n"
                          "    QImage::Format format;\n    const std::uint32_t* pixels;\n};\n\n"
                          "const Drawn kDrawn[] = {\n");
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        out += QStringLiteral("    {DrawnKind::%1, %2, %3, %4, %5, QImage::Format(%6), kPixels%7},\n")
                   .arg(QLatin1String(p.kind))
                   .arg(p.which)
                   .arg(p.ratio)
                   .arg(p.image.width())
                   .arg(p.image.height())
                   .arg(static_cast<int>(p.image.format()))
                   .arg(i);
    }
    out += QStringLiteral(
        "};\n\n}  // namespace\n\n"
        "QImage DrawnPicture(DrawnKind kind, int which, qreal devicePixelRatio) {\n"
        "    for (const Drawn& d : kDrawn) {\n"
        "        if (d.kind != kind || d.which != which || devicePixelRatio != d.ratio) continue;\n"
        "        QImage image(reinterpret_cast<const uchar*>(d.pixels), d.width, d.height, d.width * 4, d.format);\n"
        "        image.setDevicePixelRatio(d.ratio);\n"
        "        return image;\n"
        "    }\n"
        "    return QImage();\n"
        "}\n\n}  // namespace krb::pictures\n");

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
