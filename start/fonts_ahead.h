#pragma once
// The fonts read while the desktop's session bus answers.
//
// Before the game can measure a single caption, Qt fills its font database:
// fontconfig reads the system's configuration and caches, and Qt lists every
// font. That is a third of the work from main() to the first frame. And the
// first control that could speak to a screen reader makes Qt connect to the
// desktop's session bus for the accessibility bridge, and wait for the
// bus's answer (where no bus runs yet, for one to be started). Neither needs
// the other, so the game does the two side by side: the font database is
// filled on a thread of its own (Qt's font database may be used from any
// thread) while the main thread makes that connection.

namespace krb::start {

// Returns when both are done. Call once the application object is made,
// before the first window.
void ReadFontsWhileTheBusConnects();

}  // namespace krb::start
