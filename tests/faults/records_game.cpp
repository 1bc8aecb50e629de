// The end of one game against a records file, for the tests of two games
// open at once on the same file. It plays the game over through the real
// windows: a full board with the given score, the name typed into the name
// window, the table opened (its load step reads the file), the table's OK
// (which writes it).
//   records_game <directory> <score> <name> [wait]
//       prints "started" once the name window is up, "read" once the table
//       has read the file and "written" after its OK; with "wait" it waits
//       for a line on its input between the two.
//   records_game <directory> hold
//       takes the records file's lock, prints "locked" and holds it until a
//       line comes on its input.
// Any message box the game shows (a failed write) ends it with exit code 3.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "tests/support/found.h"
#include "board/game.h"
#include "tests/support/test_mid_end.h"
#include "records/records_file.h"
#include "records/records_flow.h"

namespace {

class Told : public krb::widgets::Prompts {
public:
    bool any = false;
    void message(const std::string& text, const std::string&, krb::widgets::Icon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
        any = true;
    }
    bool askYesNo(const std::string& text, const std::string& title) override {
        message(text, title, krb::widgets::Icon::None);
        return false;
    }
    std::string input(const std::string& text, const std::string& title) override {
        message(text, title, krb::widgets::Icon::None);
        return {};
    }
};

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void WaitForALine() {
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: records_game <directory> <score> <name> [wait] | <directory> hold\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = QString::fromLocal8Bit(argv[1]);

    if (argc == 3 && std::strcmp(argv[2], "hold") == 0) {
        const krb::records::RecordsLock lock(krb::records::RecordsPath(dir));
        if (!lock.held()) return 3;
        Say("locked");
        WaitForALine();
        return 0;
    }
    if (argc < 4) return 2;
    const bool wait = argc > 4 && std::strcmp(argv[4], "wait") == 0;

    Told prompts;
    krb::test::TestMidEnd session;
    session.mainWindow->show();
    krb::records::RecordsFlow flow(session, prompts, dir, session.mainWindow.get());
    krb::Game& game = session.rules;
    for (int c = 1; c <= krb::kColumns; ++c)
        for (int r = 1; r <= krb::kRows; ++r) game.put(krb::PoleOf(c, r), (c + 2 * r) % 5 + 1);
    game.setScore(argv[2]);
    using krb::test::Control;
    auto nameWindow = [] { return krb::test::ShownWindow("YourName"); };
    auto table = [] { return krb::test::ShownWindow("Record"); };
    if (!game.CanEnd() || nameWindow() == nullptr) return 4;
    Say("started");

    Control<QLineEdit>(nameWindow(), "Text1")->setText(QString::fromLocal8Bit(argv[3]));
    Control<QPushButton>(nameWindow(), "Ok")->click();
    if (table() == nullptr) return 4;
    Say("read");
    if (wait) WaitForALine();
    Control<QPushButton>(table(), "Ok")->click();
    if (table() != nullptr || flow.gameOver()) return 4;
    Say("written");
    return prompts.any ? 3 : 0;
}
