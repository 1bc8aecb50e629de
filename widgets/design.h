#pragma once
// A window's design as a table: every control's name, the window or frame it
// lies in, and its place and size in twips. Every window of the game is built
// from such a table, and a name the table does not hold is a mistake in the
// window's code, caught the first time the window is built.

#include <QWidget>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/cells.h"
#include "widgets/twips.h"

namespace krb::widgets {

// One control of a window's design: where it lies, in twips, relative to the
// window or frame that holds it.
struct Placement {
    const char* name = "";          // the control's name (its objectName)
    const char* parent = nullptr;   // the window or frame it lies in; none for the window itself
    krb::Rect rect;
    bool sizedToPicture = false;    // a picture box sized to its picture: only its place moves
};

using Design = std::vector<Placement>;

// The placement of a named control. Throws std::out_of_range for a name the
// design does not hold.
inline const Placement& PlacementOf(const Design& design, std::string_view name) {
    const auto it = std::find_if(design.begin(), design.end(), [&](const Placement& p) { return name == p.name; });
    if (it == design.end()) throw std::out_of_range("no control named " + std::string(name) + " in the design");
    return *it;
}

// The named control's rectangle in pixels at the given logical DPI.
inline QRect PixelsOf(const Design& design, std::string_view name, double dpi) {
    return TwipsToPixels(PlacementOf(design, name).rect, dpi);
}

// Names a control after its row of the design and puts it in its place.
inline void Place(QWidget& control, const Design& design, const char* name, double dpi) {
    control.setObjectName(QString::fromLatin1(name));
    control.setGeometry(PixelsOf(design, name, dpi));
}

}  // namespace krb::widgets
