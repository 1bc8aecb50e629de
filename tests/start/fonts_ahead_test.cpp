// The fonts read on a thread of their own while the session bus answers.

#include "start/fonts_ahead.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

#include <cstdlib>

namespace {

// In a process of its own, so that the font database is empty before: the
// reading ends (the font thread never waits on the main one), and the main
// thread then finds the system's fonts and measures a caption with them.
TEST(FontsAhead, TheFontsAreThereForTheFirstCaption) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            krb::start::ReadFontsWhileTheBusConnects();
            const bool found = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"));
            const int width = QFontMetrics(QFont(QStringLiteral("DejaVu Sans"), 8)).horizontalAdvance("Новая игра");
            std::exit(found && width > 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
