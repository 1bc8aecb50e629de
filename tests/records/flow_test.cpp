#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <sys/stat.h>

#include <QDir>
#include <cerrno>

#include "tests/support/as_nobody.h"
#include "tests/support/file_faults.h"
#include "tests/support/test_mid_end.h"
#include "tests/support/found.h"
#include "records/records_flow.h"
#include "tests/records/records_support.h"

namespace krb::records {
namespace {

using test::Control;
using test::Cp1251;
using test::ReadAll;
using test::Table;
using test::WriteAll;

// A board with no two equal balls side by side in any direction.
int Pattern(int c, int r) { return (c + 2 * r) % 5 + 1; }

// The main window as a plain widget, a game wired to recorders with the
// records flow as its game-over handler, and a program directory of its own.
class Flow : public ::testing::Test {
protected:
    test::TestMidEnd session;
    test::Recorder& rec = session.rec;
    test::ScriptedRandom& random = session.random;
    Game& game = session.rules;
    QWidget& mainWindow = *session.mainWindow;
    test::ScriptedPrompts prompts;
    QTemporaryDir dir;
    RecordsFlow flow{session, prompts, dir.path(), session.mainWindow.get()};

    Flow() { mainWindow.show(); }
    ~Flow() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString path() const { return RecordsPath(dir.path()); }

    // The pattern board, every cell filled.
    void fullBoard() {
        for (int c = 1; c <= 10; ++c)
            for (int r = 1; r <= 10; ++r) game.put(PoleOf(c, r), Pattern(c, r));
    }

    // The name window and the table on the screen, or nullptr.
    static YourName* nameWindow() { return test::ShownWindow<YourName>("YourName"); }
    static RecordsWindow* table() { return test::ShownWindow<RecordsWindow>("Record"); }
    static QLabel* yourScore() { return Control<QLabel>(nameWindow(), "YourScore"); }

    // Types into the name box and clicks its OK.
    void enterName(const QString& name) {
        ASSERT_NE(nameWindow(), nullptr);
        test::Type(Control<QLineEdit>(nameWindow(), "Text1"), name);
        QTest::mouseClick(Control<QPushButton>(nameWindow(), "Ok"), Qt::LeftButton);
    }
    void closeTable() {
        ASSERT_NE(table(), nullptr);
        QTest::mouseClick(Control<QPushButton>(table(), "Ok"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static RecordTable shown() { return table()->rows(); }

    void expectMainWindowBack() {
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_FALSE(flow.gameOver());
        EXPECT_FALSE(flow.resumeBlink());
        EXPECT_EQ(table(), nullptr);
    }
};

int VisibleWindows(const char* name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible() && w->objectName() == name;
    return n;
}

TEST_F(Flow, AFullBoardAsksForTheNameOnce) {
    fullBoard();
    game.setScore("38");
    EXPECT_TRUE(game.CanEnd());
    EXPECT_TRUE(flow.gameOver());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    YourName* window = nameWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(yourScore()->text(), QString("38"));
    EXPECT_EQ(window->focusWidget(), Control<QLineEdit>(window, "Text1"));
    EXPECT_EQ(table(), nullptr);

    // The board is still full after the turn's last sweep, which scored.
    game.setScore("48");
    EXPECT_TRUE(game.CanEnd());
    EXPECT_EQ(nameWindow(), window);
    EXPECT_EQ(yourScore()->text(), QString("38"));
    EXPECT_EQ(VisibleWindows("YourName"), 1);
    EXPECT_EQ(rec.count(test::Event::Cell), 100) << "the start itself changes no cell";
}

TEST_F(Flow, ABoardOneBallShortStartsNothing) {
    fullBoard();
    game.empty(PoleOf(4, 4));
    EXPECT_FALSE(game.CanEnd());
    EXPECT_FALSE(flow.gameOver());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(nameWindow(), nullptr);
}

TEST_F(Flow, AnEmptyNameIsRefusedEachTime) {
    // The name of the game before stays while a new one is refused.
    fullBoard();
    game.CanEnd();
    enterName("Прежний");
    closeTable();
    game.CanEnd();
    for (int click = 0; click < 2; ++click) {
        auto* ok = Control<QPushButton>(nameWindow(), "Ok");
        ok->setFocus();
        ASSERT_EQ(nameWindow()->focusWidget(), ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(nameWindow()->focusWidget(), Control<QLineEdit>(nameWindow(), "Text1")) << "back in the name box";
    }
    const test::ScriptedPrompts::Message warning{"Введите имя!", "Ввод имени", widgets::Icon::Warning};
    EXPECT_EQ(prompts.messages, (std::vector{warning, warning}));
    ASSERT_NE(nameWindow(), nullptr);
    EXPECT_TRUE(nameWindow()->isVisible());
    EXPECT_EQ(table(), nullptr);
    EXPECT_TRUE(flow.gameOver());
    EXPECT_EQ(flow.playerName(), QString("Прежний"));
}

// A close from the window system (there is no close box, but a key of the
// desktop may still ask) would leave the main window disabled for good.
// It reaches the window as it comes from the desktop: through its native
// window, not through QWidget::close().
bool DesktopClose(QWidget* window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(window->windowHandle(), &event);
    return event.isAccepted();
}

TEST_F(Flow, TheWindowsCloseOnlyThroughTheirOk) {
    fullBoard();
    game.CanEnd();
    EXPECT_FALSE(DesktopClose(nameWindow()));
    ASSERT_NE(nameWindow(), nullptr);
    EXPECT_TRUE(nameWindow()->isVisible());

    enterName("Вася");
    EXPECT_FALSE(DesktopClose(table()));
    ASSERT_NE(table(), nullptr);
    EXPECT_TRUE(table()->isVisible());
    EXPECT_FALSE(mainWindow.isEnabled());
    closeTable();
    expectMainWindowBack();
}

// From the full board to the main window given back, through the name and
// the table, with the file as it was before and after.
TEST_F(Flow, TheScoreEntersTheTableAndTheFile) {
    struct Case {
        const char* what;
        bool file;
        QByteArray before;
        QString score, name;
        RecordTable after;
    };
    RecordTable tensWith10 = test::Tens();
    tensWith10[9] = RecordRow{"Вася", "10"};
    const Case cases[] = {
        {"the first game, no file yet", false, {}, "38", "Вася", Table({{"Вася", "38"}})},
        {"equal to the last row", true, test::LfOnly(test::Tens()), "10", "Вася", tensWith10},
        // The rewrite of an unchanged table shows in its CR LF.
        {"below the last row", true, test::LfOnly(test::Tens()), "8", "Вася", test::Tens()},
        {"the newest of equals above", true, test::LfOnly(Table({{"Оля", "40"}, {"Петя", "40"}})), "40", "Вася",
         Table({{"Вася", "40"}, {"Оля", "40"}, {"Петя", "40"}})},
        {"0 on a fresh table", true, RecordsBytes(RecordTable{}), "0", "Вася", Table({{"Вася", "0"}})},
        {"a name of blanks, as typed", false, {}, "12", "   ", Table({{"   ", "12"}})},
        {"a name with a comma and blanks", false, {}, "12", " Петров, Иван ", Table({{" Петров, Иван ", "12"}})},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(path());
        if (k.file) WriteAll(path(), k.before);
        fullBoard();
        game.setScore(k.score.toStdString());
        game.CanEnd();
        enterName(k.name);

        EXPECT_EQ(flow.playerName(), k.name);
        EXPECT_EQ(nameWindow(), nullptr);
        EXPECT_EQ(VisibleWindows("YourName"), 0);
        ASSERT_NE(table(), nullptr);
        EXPECT_TRUE(table()->isVisible());
        EXPECT_EQ(shown(), k.after);
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(flow.gameOver());
        EXPECT_EQ(ReadAll(path()), k.before) << "nothing written before the OK";

        closeTable();
        expectMainWindowBack();
        EXPECT_EQ(ReadAll(path()), RecordsBytes(k.after));
        EXPECT_EQ(ReadRecords(path()), k.after);
        EXPECT_EQ(game.occupiedCount(), 100) << "the board stays as the game ended";
    }
    EXPECT_EQ(rec.count(test::Event::Timer), 0) << "no ball was blinking";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Flow, TheFirstGameWritesTwentyLines) {
    fullBoard();
    game.setScore("38");
    game.CanEnd();
    enterName("Вася");
    closeTable();
    QByteArray expected = Cp1251("Вася") + "\r\n38\r\n";
    for (int i = 1; i < 10; ++i) expected += "\r\n0\r\n";
    EXPECT_EQ(ReadAll(path()), expected);
}

TEST_F(Flow, AFailedWriteIsReportedAndTheBoardComesBack) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("records"));
    fullBoard();
    game.CanEnd();
    enterName("Вася");
    EXPECT_EQ(shown(), Table({{"Вася", "0"}})) << "a directory reads as no file";
    closeTable();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, widgets::Icon::Critical);
    EXPECT_EQ(prompts.messages[0].text, "Не удалось записать таблицу рекордов!");
    expectMainWindowBack();
}

// A player's records file in a folder the player may not add files to (an
// installed game's folder): no lock can be made beside it and no copy can
// take its place, yet the score enters the file, written in place, and a
// table that cannot be written at all is reported.
TEST_F(Flow, AReadOnlyFolderStillTakesTheScore) {
    if (test::RanAsNobody()) return;
    const QByteArray folder = QFile::encodeName(dir.path());
    for (const bool file : {true, false}) {
        SCOPED_TRACE(file ? "a writable records file" : "no records file");
        prompts.messages.clear();
        QFile::remove(path());
        if (file) WriteAll(path(), RecordsBytes(test::Tens()));
        ASSERT_EQ(chmod(folder.constData(), 0555), 0);
        fullBoard();
        game.setScore("55");
        game.CanEnd();
        enterName("Вася");
        closeTable();
        chmod(folder.constData(), 0755);
        expectMainWindowBack();
        RecordTable expected = test::Tens();
        EnterScore(expected, "55", "Вася");
        if (file) {
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_EQ(ReadRecords(path()), expected);
        } else {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, "Не удалось записать таблицу рекордов!");
            EXPECT_FALSE(QFile::exists(path()));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  file ? QStringList{"records"} : QStringList{});
    }
}

// Opening the table to look, with or without a file: nothing is written and
// the selected ball blinks again.
TEST_F(Flow, LookingNeverWritesAndTheBallBlinksAgain) {
    for (const bool file : {true, false}) {
        SCOPED_TRACE(file ? "with a file" : "without a file");
        QFile::remove(path());
        const QByteArray before = file ? test::LfOnly(test::Tens()) : QByteArray();
        if (file) WriteAll(path(), before);
        for (int k = 1; k <= kCells; ++k) game.empty(k);
        game.AllNull();
        game.put(PoleOf(3, 3), kBlue);
        game.setScore("500");  // would top any table, were it entered
        game.PoleClick(PoleOf(3, 3));
        ASSERT_TRUE(rec.timerOn);
        rec.log.clear();

        flow.recordsClicked();
        EXPECT_FALSE(rec.timerOn);
        EXPECT_TRUE(flow.resumeBlink());
        EXPECT_FALSE(flow.gameOver());
        EXPECT_FALSE(mainWindow.isVisible());
        ASSERT_NE(table(), nullptr);
        EXPECT_TRUE(table()->isVisible());
        EXPECT_EQ(shown(), file ? test::Tens() : RecordTable{});

        closeTable();
        expectMainWindowBack();
        EXPECT_EQ(QFile::exists(path()), file);
        EXPECT_EQ(ReadAll(path()), before);
        EXPECT_EQ(rec.only(test::Event::Timer), (std::vector{test::TimerEv(false), test::TimerEv(true)}));

        game.Timer1Tick();
        EXPECT_EQ(game.colourOf(PoleOf(3, 3)), kEmpty) << "hidden by the blink";
        game.Timer1Tick();
        EXPECT_EQ(game.colourOf(PoleOf(3, 3)), kBlue);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Flow, EachOpeningReadsTheFileAfresh) {
    WriteAll(path(), RecordsBytes(Table({{"Оля", "30"}})));
    flow.recordsClicked();
    EXPECT_EQ(Control<QLabel>(table(), "NameOf0")->text(), QString("Оля"));
    closeTable();

    WriteAll(path(), RecordsBytes(Table({{"Петя", "70"}, {"Оля", "30"}})));
    flow.recordsClicked();
    EXPECT_EQ(shown(), Table({{"Петя", "70"}, {"Оля", "30"}}));
    closeTable();
    expectMainWindowBack();
}

// The last turn of a game: 97 balls, a ball moves one cell down and the
// giving brings the last three balls.
class LastTurn : public Flow {
protected:
    static constexpr int kFrom = PoleOf(5, 4);  // the moved ball, colour 4
    static constexpr int kTo = PoleOf(5, 5);

    // Empties the target and two more cells; the first two given balls take
    // the board's own colours, which differ from what lies around them.
    void play(int second, int third, int thirdColour) {
        game.empty(kTo);
        game.empty(second);
        game.empty(third);
        ASSERT_EQ(game.occupiedCount(), 97);
        game.setScore("64");
        random.cell(kFrom);
        random.colour(Pattern(5, 4));
        random.cell(second);
        random.colour(Pattern(ColumnOf(second), RowOf(second)));
        random.cell(third);
        random.colour(thirdColour);

        game.PoleClick(kFrom);
        game.PoleClick(kTo);
        EXPECT_TRUE(random.script.empty()) << "every scripted draw was taken";
    }
};

TEST_F(LastTurn, TheFullBoardEndsTheGame) {
    fullBoard();
    play(PoleOf(8, 3), PoleOf(2, 8), Pattern(2, 8));
    EXPECT_EQ(game.occupiedCount(), 100);
    EXPECT_TRUE(flow.gameOver());
    EXPECT_FALSE(mainWindow.isEnabled());
    ASSERT_NE(nameWindow(), nullptr);
    EXPECT_EQ(yourScore()->text(), QString("64"));
    EXPECT_EQ(VisibleWindows("YourName"), 1);

    enterName("Вася");
    EXPECT_EQ(shown(), Table({{"Вася", "64"}}));
    closeTable();
    expectMainWindowBack();
    EXPECT_EQ(ReadRecords(path()), Table({{"Вася", "64"}}));
    EXPECT_EQ(game.occupiedCount(), 100);
}

TEST_F(LastTurn, TheLastSweepScoresAfterTheNameWindowOpened) {
    fullBoard();
    // Four red balls at the top of column 1; the third given ball, red too,
    // completes the run below them.
    for (int r = 1; r <= 4; ++r) game.put(PoleOf(1, r), kRed);
    play(PoleOf(8, 3), PoleOf(1, 5), kRed);
    EXPECT_EQ(game.score(), "74") << "five balls of the run";
    EXPECT_EQ(game.occupiedCount(), 95);
    EXPECT_TRUE(flow.gameOver()) << "the game is over all the same";
    ASSERT_NE(nameWindow(), nullptr);
    EXPECT_EQ(yourScore()->text(), QString("64"));

    enterName("Вася");
    EXPECT_EQ(shown(), Table({{"Вася", "74"}}));
    closeTable();
    expectMainWindowBack();
    EXPECT_EQ(ReadRecords(path()), Table({{"Вася", "74"}}));
}

// ------------------------------------------------ The records file on a failing disk

// The table of ten cannot be read again under the lock (an error of the
// disk on its open, its look or its read): the game does not take it for
// no table. Nothing is written, the ten rows stay, and the player hears
// that the table was not written.
TEST_F(Flow, ATableThatCannotBeReadAgainIsNotWrittenOver) {
    using textfiles::Call;
    const QByteArray ten = RecordsBytes(test::Tens());
    const std::string records = QFile::encodeName(path()).toStdString();
    for (const Call call : {Call::Open, Call::Fstat, Call::Read}) {
        SCOPED_TRACE(textfiles::CallName(call));
        prompts.messages.clear();
        WriteAll(path(), ten);
        fullBoard();
        game.setScore("55");
        game.CanEnd();
        enterName("Вася");
        {
            // The load step has read the table; the read under the lock at
            // the OK fails.
            test::FileFaults faults(test::FileFaults::OfExactly(call, records, EIO));
            closeTable();
            EXPECT_TRUE(faults.hit()) << "the table was not read again";
        }
        expectMainWindowBack();
        EXPECT_EQ(ReadAll(path()), ten) << "the ten rows were written over";
        EXPECT_EQ(prompts.messages,
                  (std::vector<test::ScriptedPrompts::Message>{
                      {"Не удалось записать таблицу рекордов!", "Ошибка записи", widgets::Icon::Critical}}));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"records"});
    }
}

// The load step's read fails but the one at the OK reads the table: the
// score enters the table the file holds, not the empty one shown.
TEST_F(Flow, ATableUnreadAtTheLoadStepIsReadAtTheOk) {
    WriteAll(path(), RecordsBytes(test::Tens()));
    fullBoard();
    game.setScore("55");
    game.CanEnd();
    {
        test::FileFaults faults(
            test::FileFaults::OfExactly(textfiles::Call::Read, QFile::encodeName(path()).toStdString()));
        enterName("Вася");
        EXPECT_TRUE(faults.hit());
    }
    EXPECT_EQ(shown(), Table({{"Вася", "55"}})) << "an unread table shows its fresh rows";
    closeTable();
    RecordTable expected = test::Tens();
    EnterScore(expected, "55", "Вася");
    EXPECT_EQ(ReadRecords(path()), expected);
    EXPECT_TRUE(prompts.messages.empty());
}

// The table went into the file, but the disk did not confirm its fsync
// (the folder takes no new file, so it is written in place): the player is
// told just that, not that it failed.
TEST_F(Flow, ATableTheDiskDidNotConfirmIsToldAsWritten) {
    WriteAll(path(), RecordsBytes(test::Tens()));
    fullBoard();
    game.setScore("55");
    game.CanEnd();
    enterName("Вася");
    const std::string records = QFile::encodeName(path()).toStdString();
    struct Faults : textfiles::CallWatch {
        std::string records;
        bool synced = false;
        int before(textfiles::Call call, const char* p) override {
            if (call == textfiles::Call::Open && std::string(p).find("/.krombiki-") != std::string::npos) return EROFS;
            if (call == textfiles::Call::Fsync && p == records) {
                synced = true;
                return EIO;
            }
            return 0;
        }
    } faults;
    faults.records = records;
    textfiles::SetCallWatch(&faults);
    closeTable();
    textfiles::SetCallWatch(nullptr);
    EXPECT_TRUE(faults.synced);
    RecordTable expected = test::Tens();
    EnterScore(expected, "55", "Вася");
    EXPECT_EQ(ReadRecords(path()), expected);
    EXPECT_EQ(prompts.messages,
              (std::vector<test::ScriptedPrompts::Message>{
                  {"Таблица рекордов записана, но система не подтвердила, что она сохранена на диске!", "Ошибка записи",
                   widgets::Icon::Warning}}));
}

}  // namespace
}  // namespace krb::records
