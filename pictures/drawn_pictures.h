#pragma once
// The pictures the game shows at its start, drawn once when the game is
// built (pictures/tools/make_pictures.cpp, with the drawing of pictures.cpp) for
// the pixel ratios of nearly every screen, 1 and 2: the title picture, the
// five balls, the window icon's small sizes and the lamp of the sound
// toggle. A start then copies them instead of drawing them, and needs
// neither the title's bold font, nor the drawing threads Qt starts for large
// shaded fills, nor the stroking of the lamp's outline and its mathematics. Any other ratio or size
// is drawn when it is first shown, as before.

#include <QImage>

namespace krb::pictures {

enum class DrawnKind { Title, Ball, Icon, Lamp };

// The picture of `kind` drawn at build time: `which` is the ball's code
// (1..5), the icon's side in pixels, LampWhich for the lamp, 0 for the title. A null image when it
// was not drawn at build time for that ratio (or at all, in the tool that
// draws them). The image reads the program's own copy of the pixels.
QImage DrawnPicture(DrawnKind kind, int which, qreal devicePixelRatio);

}  // namespace krb::pictures
