// "Сохранить игру" and "Загрузить игру" with the files dialog, on the
// offscreen platform; every box is answered through the scripted prompts.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <unistd.h>
#include <string>

#include "saves/save_load_commands.h"
#include "saves/dir_list.h"
#include "tests/support/test_mid_end.h"
#include "tests/support/found.h"
#include "saves/files.h"
#include "saves/game_file.h"
#include "tests/saves/scripted_prompts.h"

namespace {

using krb::widgets::Icon;
using krb::test::InputBox;
using krb::test::MessageBox;
using krb::test::Question;

// The expected texts are compared whole with what the prompts recorded, so a changed letter or
// space in the program fails the tests that use them.
const std::string kNamePrompt = "Введите имя файла";
const std::string kNameTitle = "Сохранение игры";
const std::string kSaved = "Игра удачно сохранена!";
const std::string kSavedTitle = "Игра сохранена!";
const std::string kBadName =
    "Недопустимое имя файла! Все игры сохраняются в одну папку, поэтому имя не может "
    "содержать знак / и символ NUL.";

// Counts every time a window named "Files" is put on the screen.
class ShowWatcher : public QObject {
public:
    int shows = 0;
    // A filter on the application object sees the events of the widgets before they do, so even a
    // dialog that appears briefly is counted. It needs the QApplication to exist before the
    // fixture is built.
    ShowWatcher() { qApp->installEventFilter(this); }
    ~ShowWatcher() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->objectName() == "Files") ++shows;
        // False lets the event go on to its receiver; watching must not change what happens.
        return false;
    }
};

// Reads through the model, which serves both the file view and the directory list, and returns the
// texts in row order, so comparisons check the sorting too.
QStringList Texts(const QAbstractItemView* list) {
    QStringList out;
    const QAbstractItemModel* rows = list->model();
    for (int i = 0; i < rows->rowCount(); ++i) out << rows->index(i, 0).data().toString();
    return out;
}

// The row of `list` that shows `text`.
QModelIndex RowOf(const QAbstractItemView* list, const QString& text) {
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, text, -1, Qt::MatchExactly);
    // The -1 asks match() for all hits. No hit and several hits both give an invalid index, so a
    // test cannot act on an ambiguous row.
    return found.size() == 1 ? found.front() : QModelIndex();
}

// Each test gets a new temporary directory, game and main window. The order of the members
// matters: programDir is computed from root, game and gameWindow refer into rig, and commands
// comes last so that it is destroyed before the rig and the prompts it works with.
class CommandsTest : public ::testing::Test {
protected:
    QTemporaryDir root;  // holds the program's directory and its neighbours
    QString programDir = root.filePath("prog");
    krb::test::TestMidEnd rig;
    krb::Game& game = rig.rules;
    krb::test::ScriptedPrompts prompts;
    QWidget& gameWindow = *rig.mainWindow;
    ShowWatcher watcher;
    std::unique_ptr<krb::saves::SaveLoadCommands> commands;

    // The program's directory has to exist before a command uses it. A failed assertion here keeps
    // the test body from running.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(programDir));
        commands = std::make_unique<krb::saves::SaveLoadCommands>(rig, prompts, programDir, rig.mainWindow.get());
        gameWindow.show();
    }

    // QDir::filePath() only joins text: it does not require the file to exist, and it returns an
    // absolute name unchanged.
    QString inProgram(const QString& name) const { return QDir(programDir).filePath(name); }
    // Creates the parent directories first, so "sub/in.krb" needs no separate mkdir. A failed open
    // ends this helper but not the test.
    void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // the same here.
    QByteArray readFile(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden entries are included; otherwise a game saved as ".hidden.krb", or a stray file with a
    // leading dot, would go unnoticed.
    QStringList programEntries() const {
        return QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // One level above the program's directory, where a name beginning with "../" would land.
    QStringList rootEntries() const {
        return QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Puts balls straight on the board by cell number, counted from 1, without playing a move.
    void place(const std::map<int, int>& balls) {
        for (const auto& [cell, code] : balls) game.put(cell, code);
    }
    // A selected ball the blink has just hidden: its cell shows nothing.
    void selectHidden(int cell) {
        // The click selects the ball and starts the timer, and one tick then hides it. The
        // assertions confirm that state, because the tests that follow depend on the ball being
        // selected yet invisible.
        game.PoleClick(cell);
        game.Timer1Tick();
        ASSERT_EQ(game.startPole(), cell);
        ASSERT_TRUE(game.isEmpty(cell));
        ASSERT_TRUE(rig.rec.timerOn);
    }

    // The files dialog on the screen until its OK or Cancel has closed it,
    // or nullptr: a save never opens it.
    static krb::saves::Files* dialog() { return krb::test::ShownWindow<krb::saves::Files>("Files"); }
    // The dialog is looked up again on each call, so no pointer to an already closed one is kept.
    // The check is an EXPECT because a function that returns a value cannot use ASSERT.
    template <class T>
    T* control(const char* name) const {
        EXPECT_NE(dialog(), nullptr);
        return dialog() == nullptr ? nullptr : dialog()->findChild<T*>(name);
    }
    QListView* file1() const { return control<QListView>("File1"); }
    krb::saves::DirList* dir1() const { return control<krb::saves::DirList>("Dir1"); }

    void openDirEntry(const QString& text) {
        krb::saves::DirList* list = dir1();
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        // The list holds the chain of parents above the subdirectories, so a name can occur twice.
        // The last match is the deepest one, which is the entry the tests mean.
        list->setCurrentItem(found.back());
        QTest::keyClick(list, Qt::Key_Return);
    }
    void chooseFile(const QString& name) {
        QListView* list = file1();
        const QModelIndex found = RowOf(list, name);
        ASSERT_TRUE(found.isValid()) << name.toStdString();
        // An item view receives its mouse events on the viewport, and visualRect() is in viewport
        // coordinates. The assertion afterwards makes sure the click really selected the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(found).center());
        ASSERT_TRUE(list->selectionModel()->isSelected(found));
    }
    // Ctrl and a click on the chosen game let it go: no game is chosen.
    void chooseNoFile() {
        // The dialog can open with a game already chosen, so a test that needs none has to undo
        // that. selectedIndexes() returns a separate list, so the clicks do not disturb the loop.
        QListView* list = file1();
        for (const QModelIndex& chosen : list->selectionModel()->selectedIndexes())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualRect(chosen).center());
        ASSERT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
    }
    // Command1 is OK and Command2 is Cancel.
    void click(const char* button) { control<QPushButton>(button)->click(); }
};

// ---------------------------------------------------------------- saving

struct NameCase {
    // UTF-8, the form in which the input box returns its answer.
    std::string typed;
    QString file;
};
// GoogleTest calls this to name the parameter in a failure message.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// The body of the test runs once for each NameCase, each time with a new fixture and so with an
// empty directory.
class SaveNames : public CommandsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SaveNames, TheNameAsTypedWithKrbInTheProgramsDirectory) {
    const NameCase& c = GetParam();
    game.setScore("24");
    place({{1, krb::kBlue}});
    prompts.inputs = {c.typed};
    commands->savingClicked();

    // Comparing the whole listing also shows that no temporary or second file was left beside the
    // game.
    EXPECT_EQ(programEntries(), QStringList{c.file});
    EXPECT_EQ(readFile(inProgram(c.file)), krb::saves::SavedGameBytes(game.position()));
    EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle),
                                          MessageBox(kSaved, kSavedTitle, Icon::Information)}));
    EXPECT_EQ(watcher.shows, 0);  // the dialog itself never appears
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_TRUE(gameWindow.isVisible());
    // After a successful save the timer stays off, unlike after an empty or refused name.
    EXPECT_FALSE(rig.rec.timerOn);
}

// ".krb" is appended whatever was typed, so "abc.krb" becomes "abc.krb.krb" and "." becomes
// "..krb". The tests are named by index because GoogleTest allows only letters, digits and
// underscores in a test name.
INSTANTIATE_TEST_SUITE_P(Typed, SaveNames,
                         ::testing::Values(NameCase{"abc", "abc.krb"}, NameCase{"abc.krb", "abc.krb.krb"},
                                           NameCase{" spaced ", " spaced .krb"},  // neither trimmed nor tested
                                           NameCase{"Игра", "Игра.krb"},
                                           // Names of dots and backslashes are ordinary names here.
                                           NameCase{".", "..krb"}, NameCase{"..", "...krb"},
                                           NameCase{".hidden", ".hidden.krb"},
                                           NameCase{"..\\escape", "..\\escape.krb"},
                                           NameCase{"a\\b", "a\\b.krb"}),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

// The state is sampled inside the callback, while the input box is up; after the command returns
// it would be too late. In the file a one-digit score line takes 3 bytes and each cell 5, so cell
// 7 begins at byte 3 + 6 * 5 = 33.
TEST_F(CommandsTest, SavingAsksWithTheMainWindowDisabledAndTheSelectedBallShown) {
    place({{7, krb::kGreen}});
    selectHidden(7);
    bool disabled = false, shown = false, stopped = false;
    prompts.whileShown = [&](const krb::test::Shown& s) {
        // The message about the finished save calls this too; without the return it would
        // overwrite what was seen during the question.
        if (s.kind != krb::test::Shown::Input) return;
        disabled = !gameWindow.isEnabled();
        shown = game.colourOf(7) == krb::kGreen;
        stopped = !rig.rec.timerOn;
    };
    prompts.inputs = {"abc"};
    commands->savingClicked();
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(stopped);
    // The hidden ball is in the file, stays selected and visible, and does not blink.
    EXPECT_EQ(readFile(inProgram("abc.krb")).mid(3 + 6 * 5, 5), " 2 \r\n");
    EXPECT_EQ(game.startPole(), 7);
    EXPECT_EQ(game.colourOf(7), krb::kGreen);
    EXPECT_FALSE(rig.rec.timerOn);
}

// Giving no name counts as calling the save off: the selection is kept, the ball is visible and
// the timer runs again.
TEST_F(CommandsTest, AnEmptyAnswerSavesNothingAndTheBallBlinksAgain) {
    place({{7, krb::kGreen}});
    selectHidden(7);
    prompts.inputs = {""};
    commands->savingClicked();
    EXPECT_TRUE(programEntries().isEmpty());
    EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle)}));
    EXPECT_TRUE(rig.rec.timerOn);
    EXPECT_EQ(game.startPole(), 7);
    EXPECT_EQ(game.colourOf(7), krb::kGreen);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(watcher.shows, 0);
}

// The timer is started again even though no ball is selected, so a tick has to do nothing in that
// state.
TEST_F(CommandsTest, AnEmptyAnswerWithoutASelectionTicksOnEmptyHanded) {
    place({{7, krb::kGreen}});
    prompts.inputs = {""};
    commands->savingClicked();
    EXPECT_TRUE(rig.rec.timerOn);
    // Clears what the save recorded, so that the log holds nothing but the effects of the tick.
    rig.rec.log.clear();
    game.Timer1Tick();
    EXPECT_TRUE(rig.rec.log.empty());
}

class RefusedNames : public CommandsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(RefusedNames, AreWarnedAboutAndNothingIsWrittenAnywhere) {
    // Taken before the command, so that a file written one level up would show as a difference.
    const QStringList rootBefore = rootEntries();
    place({{7, krb::kGreen}});
    selectHidden(7);
    prompts.inputs = {GetParam()};
    commands->savingClicked();
    EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle),
                                          MessageBox(kBadName, kNameTitle, Icon::Warning)}));
    EXPECT_TRUE(programEntries().isEmpty());
    EXPECT_EQ(rootEntries(), rootBefore);
    // The absolute name "/tmp/escape" would end up here, outside both directories that are listed.
    EXPECT_FALSE(QFileInfo::exists("/tmp/escape.krb"));
    // Nothing was saved, so it is as if no name was given.
    EXPECT_TRUE(rig.rec.timerOn);
    EXPECT_EQ(game.startPole(), 7);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_EQ(dialog(), nullptr);
}

// Names that contain NUL are built with an explicit length, since a plain literal would end at the
// first NUL: the first of them would become "escape", which is an acceptable name. Its 12 bytes
// are "escape", the NUL and "/../x".
INSTANTIATE_TEST_SUITE_P(Typed, RefusedNames,
                         ::testing::Values("../escape", "sub/escape", "/tmp/escape", "/", "a/", "./x",
                                           std::string("escape\0/../x", 12), std::string("a\0b", 3),
                                           std::string("\0", 1)),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

// A name the folder cannot hold (with ".krb", more than its 255 bytes: a
// Latin letter takes one, a Russian letter two) is told as too long, with how
// long it may be; the longest that fits is saved.
TEST_F(CommandsTest, ANameTooLongForTheFolderIsToldHowLongItMayBe) {
    // The limits below are worked out from 255 bytes, so on a file system with another limit the
    // test stops here.
    ASSERT_EQ(::pathconf(QFile::encodeName(programDir).constData(), _PC_NAME_MAX), 255)
        << "the test's folder takes names of another length";
    const std::string tooLong =
        "Слишком длинное имя файла! Имя игры может быть до 251 знака латиницей и цифрами или до 125 знаков "
        "кириллицей.";
    // Appends the letter's UTF-8 bytes n times, so "я" gives 2n bytes.
    auto repeated = [](const char* letter, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += letter;
        return s;
    };
    // The cases sit on both sides of the limit. With the 4 bytes of ".krb", 251 Latin letters make
    // exactly 255 and 252 make 256; 125 Russian letters make 254 and 126 make 256.
    const struct {
        std::string typed;
        bool saved;
    } cases[] = {
        {repeated("a", 251), true},  {repeated("a", 252), false}, {repeated("я", 125), true},
        {repeated("я", 126), false}, {repeated("a", 1000), false},
    };
    place({{7, krb::kGreen}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.size()) + " bytes");
        // The cases share one fixture, so the game saved by the previous pass is removed before
        // the listing is compared again.
        for (const QString& f : programEntries()) QFile::remove(inProgram(f));
        prompts.shown.clear();
        // Set to false by hand, so that a running timer after the command can come only from this
        // pass.
        rig.rec.timerOn = false;
        prompts.inputs = {c.typed};
        commands->savingClicked();
        if (c.saved) {
            EXPECT_EQ(programEntries(), QStringList{QString::fromStdString(c.typed) + ".krb"});
            EXPECT_EQ(prompts.shown.back(), MessageBox(kSaved, kSavedTitle, Icon::Information));
            continue;
        }
        EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle),
                                              MessageBox(tooLong, kNameTitle, Icon::Warning)}));
        EXPECT_TRUE(programEntries().isEmpty());
        // Nothing else changes: as with no name, the blink goes on.
        EXPECT_TRUE(rig.rec.timerOn);
        EXPECT_TRUE(gameWindow.isEnabled());
    }
}

// Refusing to replace the file is not the same as giving no name: here the selection is dropped
// and the timer stays off, although the ball remains on the board.
TEST_F(CommandsTest, SavingOverAnExistingGameAnsweredNoForgetsTheSelection) {
    const QByteArray old = "old game";
    writeFile(inProgram("abc.krb"), old);
    place({{7, krb::kGreen}});
    selectHidden(7);
    prompts.inputs = {"abc"};
    // The scripted reply to the yes or no question; false is "no".
    prompts.answers = {false};
    commands->savingClicked();
    EXPECT_EQ(readFile(inProgram("abc.krb")), old);
    EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle),
                                          Question("Такой файл существует, заменить?", "Сохранение")}));
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_EQ(game.colourOf(7), krb::kGreen);
    EXPECT_FALSE(rig.rec.timerOn);
    EXPECT_TRUE(gameWindow.isEnabled());
}

TEST_F(CommandsTest, ASaveGoesToTheProgramsDirectoryWhereverTheLoadDialogWasLast) {
    writeFile(inProgram("sub/inner.krb"), "x");
    commands->loadingClicked();
    openDirEntry("sub");
    // Confirms that the dialog really moved to the subdirectory; otherwise the save below would
    // prove nothing.
    ASSERT_EQ(dir1()->path(), inProgram("sub"));
    click("Command2");
    prompts.inputs = {"abc"};
    commands->savingClicked();
    EXPECT_TRUE(QFileInfo::exists(inProgram("abc.krb")));
    EXPECT_FALSE(QFileInfo::exists(inProgram("sub/abc.krb")));
}

// ---------------------------------------------------------------- loading

TEST_F(CommandsTest, LoadingShowsTheDialogAtTheProgramsDirectoryWithTheMainWindowDisabled) {
    place({{7, krb::kGreen}});
    selectHidden(7);
    commands->loadingClicked();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_TRUE(dialog()->isEnabled());  // usable although the main window is not
    EXPECT_EQ(dialog()->objectName(), "Files");
    EXPECT_EQ(dialog()->windowTitle(), "Загрузить игру");
    EXPECT_FALSE(gameWindow.isEnabled());
    // While the dialog is open the blink is stopped, and the ball it had hidden is visible again.
    EXPECT_FALSE(rig.rec.timerOn);
    EXPECT_EQ(game.colourOf(7), krb::kGreen);
    EXPECT_EQ(dir1()->path(), programDir);
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "ОК");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "Отмена");
    EXPECT_NE(control<QComboBox>("Drive1"), nullptr);
    EXPECT_TRUE(prompts.shown.empty());
}

// The extension is matched without regard to case, so "B.KRB" is listed, and it has to end the
// name, so "c.krb.bak" and "x.krbx" are not. "a.krb" stands before "B.KRB", which a comparison by
// character code would reverse.
TEST_F(CommandsTest, TheFileListShowsOnlyKrbFiles) {
    for (const char* name : {"a.krb", "B.KRB", "notes.txt", "c.krb.bak", "x.krbx", "krb", ".krb.txt", ".hidden.krb",
                             "..krb", "...krb"})
        writeFile(inProgram(name), "x");
    QDir(programDir).mkdir("d.krb");  // a directory is not a game
    commands->loadingClicked();
    EXPECT_EQ(Texts(file1()), (QStringList{"...krb", "..krb", ".hidden.krb", "a.krb", "B.KRB"}));
}

// Whatever name a save takes, the load dialog lists the game and loads it.
TEST_F(CommandsTest, EveryGameSavedIsListedAndLoadsBack) {
    const QStringList typed{".", "..", ".hidden", "..\\x", "plain"};
    game.setScore("24");
    place({{1, krb::kBlue}, {100, krb::kSer}});
    for (const QString& name : typed) {
        prompts.inputs = {name.toStdString()};
        commands->savingClicked();
    }
    commands->loadingClicked();
    // The second name sorts between the two names made of dots because a backslash comes after a
    // dot and before the letter k.
    EXPECT_EQ(Texts(file1()), (QStringList{"...krb", "..\\x.krb", "..krb", ".hidden.krb", "plain.krb"}));
    click("Command2");
    for (const QString& name : typed) {
        SCOPED_TRACE(name.toStdString());
        // The score and cell 1 are changed before each load, so the values checked below must have
        // come from the file.
        game.setScore("0");
        game.empty(1);
        commands->loadingClicked();
        chooseFile(name + ".krb");
        click("Command1");
        EXPECT_EQ(game.score(), "24");
        EXPECT_EQ(game.colourOf(1), krb::kBlue);
        EXPECT_EQ(game.colourOf(100), krb::kSer);
    }
}

TEST_F(CommandsTest, TheDialogHasItsSizeAndPlacesInTwipsAtTheScreensDpi) {
    commands->loadingClicked();
    const double dpi = dialog()->screen()->logicalDotsPerInch();
    // At 96 dots per inch a pixel is 1440 / 96 = 15 twips, which gives 6255 / 15 = 417 and 4320 /
    // 15 = 288. The rectangles below hold for that density alone.
    ASSERT_EQ(dpi, 96.0) << "the offscreen screen's default";
    EXPECT_EQ(dialog()->size(), QSize(417, 288));  // 6255 × 4320 twips
    EXPECT_EQ(dialog()->minimumSize(), dialog()->maximumSize());
    const std::map<const char*, QRect> places{
        {"Drive1", QRect(8, 8, 193, 19)},      {"Dir1", QRect(8, 40, 193, 206)},
        {"File1", QRect(216, 40, 193, 201)},   {"Command1", QRect(8, 256, 193, 25)},
        {"Command2", QRect(216, 256, 193, 25)}};
    for (const auto& [name, rect] : places) EXPECT_EQ(control<QWidget>(name)->geometry(), rect) << name;
    const Qt::WindowFlags flags = dialog()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // The frame is measured, not the client area, and up to two pixels are allowed for rounding.
    const QPoint off = dialog()->frameGeometry().center() - dialog()->screen()->geometry().center();
    EXPECT_LE(off.manhattanLength(), 2);
}

TEST_F(CommandsTest, OkWithNoFileChosenWarnsAndKeepsTheDialog) {
    writeFile(inProgram("a.krb"), "24\r\n" + QByteArray(" 0 \r\n").repeated(100));
    // The first pass closes the dialog by loading a game and the second by cancelling, since what
    // was chosen then may still be chosen when the dialog opens again.
    for (const bool loaded : {true, false}) {
        // After a game loaded and after a dialog cancelled alike.
        commands->loadingClicked();
        if (loaded) chooseFile("a.krb");
        click(loaded ? "Command1" : "Command2");
        // Drops whatever the first dialog reported, so that the comparison below sees one warning
        // alone.
        prompts.shown.clear();
        commands->loadingClicked();
        chooseNoFile();
        click("Command1");
        EXPECT_EQ(prompts.shown, (std::vector{MessageBox("Не указан файл!", "Ошибка!", Icon::Warning)}));
        ASSERT_NE(dialog(), nullptr);
        EXPECT_TRUE(dialog()->isVisible());
        EXPECT_FALSE(gameWindow.isEnabled());
        // Closes the dialog that stayed open, so that the next pass can open it again.
        click("Command2");
    }
}

TEST_F(CommandsTest, OkLoadsTheChosenGameAndGivesTheMainWindowBack) {
    // The score, then cell 1 with code 3, 98 empty cells and cell 100 with code 5: 1 + 98 + 1 =
    // 100 cells. Checking the first and the last cell would reveal a reading shifted by a line.
    const QByteArray saved = "24\r\n 3 \r\n" + QByteArray(" 0 \r\n").repeated(98) + " 5 \r\n";
    writeFile(inProgram("a.krb"), saved);
    // A second game with another score, so that loading the wrong row would show.
    writeFile(inProgram("b.krb"), "99\r\n");
    // A ball in a cell that is empty in the file: it has to disappear, so loading replaces the
    // board and does not add to it.
    place({{50, krb::kRed}});
    commands->loadingClicked();
    chooseFile("a.krb");
    click("Command1");
    EXPECT_EQ(game.score(), "24");
    EXPECT_EQ(game.colourOf(1), krb::kBlue);
    EXPECT_EQ(game.colourOf(100), krb::kSer);
    EXPECT_EQ(game.colourOf(50), krb::kEmpty);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_TRUE(gameWindow.isVisible());
}

// A game that goes between the list and OK: the board is emptied, nothing
// is said, and the selected ball goes with the board, so the next click on
// a free cell sends no ball from nowhere.
TEST_F(CommandsTest, AGameGoneBeforeOkLeavesAnEmptyBoardAndNoSelection) {
    writeFile(inProgram("a.krb"), "24\r\n" + QByteArray(" 1 \r\n").repeated(100));
    game.setScore("17");
    place({{7, krb::kGreen}, {8, krb::kRed}});
    selectHidden(7);
    commands->loadingClicked();
    chooseFile("a.krb");
    // Removed after it was chosen, so the dialog still offers a name that can no longer be opened.
    ASSERT_TRUE(QFile::remove(inProgram("a.krb")));
    click("Command1");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(prompts.shown.empty());
    // The score survives although the board is cleared.
    EXPECT_EQ(game.score(), "17");
    EXPECT_EQ(game.startPole(), 0);
    EXPECT_FALSE(rig.rec.timerOn);
    // With a selection left over, this click would be a move of ball 7 to cell 55. The loop then
    // goes over the whole board to show that no ball appeared.
    game.PoleClick(55);
    for (int k = 1; k <= krb::kCells; ++k) EXPECT_EQ(game.colourOf(k), krb::kEmpty) << "cell " << k;
}

// Enter or a double-click on a chosen game does what OK does; Enter in the
// list with no game chosen says so, as OK does, and the dialog stays.
TEST_F(CommandsTest, EnterOrADoubleClickOnAGameLoadsIt) {
    const QByteArray saved = "24\r\n 3 \r\n" + QByteArray(" 0 \r\n").repeated(99);
    writeFile(inProgram("a.krb"), saved);
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "double-click");
        // Resets what the previous pass loaded, so that each way of opening has to load the game
        // itself.
        game.setScore("0");
        game.empty(1);
        commands->loadingClicked();
        QListView* list = file1();
        chooseNoFile();
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_NE(dialog(), nullptr) << "nothing chosen";
        EXPECT_EQ(prompts.shown, (std::vector{MessageBox("Не указан файл!", "Ошибка!", Icon::Warning)}));
        // Cleared after the expected warning, so that the last check of the pass proves the load
        // itself said nothing.
        prompts.shown.clear();
        // Row 0 is a.krb, the one game in the directory.
        const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
        if (enter) {
            chooseFile("a.krb");
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // A double-click is a press and a release, then the second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(game.score(), "24");
        EXPECT_EQ(game.colourOf(1), krb::kBlue);
        EXPECT_TRUE(gameWindow.isEnabled());
        EXPECT_TRUE(prompts.shown.empty());
    }
}

TEST_F(CommandsTest, ADamagedGameIsReportedOverTheRestoredMainWindow) {
    // The file ends after the first of its hundred cells.
    writeFile(inProgram("short.krb"), "24\r\n 1 \r\n");
    commands->loadingClicked();
    chooseFile("short.krb");
    bool enabledWhileShown = false;
    // Samples the window at the moment the box is up: it has to be enabled before the error is
    // shown, not after it is dismissed.
    prompts.whileShown = [&](const krb::test::Shown&) { enabledWhileShown = gameWindow.isEnabled(); };
    click("Command1");
    EXPECT_EQ(prompts.shown,
              (std::vector{MessageBox("Файл сохраненной игры испорчен!", "Ошибка", Icon::Critical)}));
    EXPECT_TRUE(enabledWhileShown);
    // Cells read before the file ended stay on the board; the load is not rolled back.
    EXPECT_EQ(game.colourOf(1), krb::kRed);
    EXPECT_EQ(dialog(), nullptr);
}

// The values serve as indexes into the names in LeaveName, so the order must be the same in both.
enum class Leave { CancelButton, EscapeKey, CloseFromOutside };
void PrintTo(Leave l, std::ostream* os) { *os << static_cast<int>(l); }

class LeavingTheDialog : public CommandsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingTheDialog, LeavesTheBoardAndTheSelectionAsTheyWere) {
    // A game loaded before.
    writeFile(inProgram("a.krb"), "24\r\n" + QByteArray(" 0 \r\n").repeated(100));
    // One complete load comes first, so that the dialog left below is not the first one opened.
    commands->loadingClicked();
    chooseFile("a.krb");
    click("Command1");
    game.setScore("17");
    place({{7, krb::kGreen}, {8, krb::kRed}});
    selectHidden(7);
    commands->loadingClicked();
    chooseFile("a.krb");
    // Cleared once a game is chosen but not confirmed, so whatever the log holds afterwards was
    // caused by leaving the dialog.
    rig.rec.log.clear();
    switch (GetParam()) {
    case Leave::CancelButton: click("Command2"); break;
    case Leave::EscapeKey: QTest::keyClick(dialog(), Qt::Key_Escape); break;
    case Leave::CloseFromOutside: dialog()->close(); break;
    }
    EXPECT_TRUE(rig.rec.log.empty());  // not a cell touched
    EXPECT_EQ(game.score(), "17");
    EXPECT_EQ(game.startPole(), 7);
    EXPECT_EQ(game.colourOf(7), krb::kGreen);
    // The ball stays selected and visible but does not start blinking again, unlike after a save
    // without a name.
    EXPECT_FALSE(rig.rec.timerOn);
    EXPECT_TRUE(gameWindow.isEnabled());
    EXPECT_TRUE(gameWindow.isVisible());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(prompts.shown.empty());
}

// GoogleTest builds the test names from these strings, so they must be unique and free of spaces.
std::string LeaveName(const ::testing::TestParamInfo<Leave>& info) {
    static const char* const names[] = {"CancelButton", "EscapeKey", "CloseFromOutside"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingTheDialog,
                         ::testing::Values(Leave::CancelButton, Leave::EscapeKey, Leave::CloseFromOutside),
                         LeaveName);

TEST_F(CommandsTest, TheDirectoryListShowsTheChainOfParentsAndTheSubdirectories) {
    QDir(programDir).mkdir("beta");
    QDir(programDir).mkdir("Alpha");
    writeFile(inProgram("alpha.krb"), "x");  // a file is not listed as a directory
    commands->loadingClicked();
    // The root has its own row, and splitting with SkipEmptyParts drops the empty piece before the
    // leading slash. For "/tmp/x/prog" the chain is "/", "tmp", "x", "prog".
    QStringList expected{"/"};
    expected << QDir::cleanPath(programDir).split('/', Qt::SkipEmptyParts);
    // Taken before the subdirectories are added, so it is the row of the open directory. In the
    // example above it is 3, and both subdirectories have depth 4.
    const int openDepth = static_cast<int>(expected.size()) - 1;
    expected << "Alpha" << "beta";
    EXPECT_EQ(Texts(dir1()), expected);
    EXPECT_EQ(dir1()->item(openDepth)->data(krb::saves::DirList::kDepthRole).toInt(), openDepth);
    EXPECT_EQ(dir1()->item(openDepth + 1)->data(krb::saves::DirList::kDepthRole).toInt(), openDepth + 1);
    EXPECT_EQ(dir1()->currentRow(), openDepth);
}

TEST_F(CommandsTest, OpeningADirectoryListsItsGamesAndOkLoadsFromThere) {
    writeFile(inProgram("top.krb"), "x");
    // One cell with code 4 and 99 empty ones make up the hundred.
    writeFile(inProgram("sub/in.krb"), "31\r\n 4 \r\n" + QByteArray(" 0 \r\n").repeated(99));
    commands->loadingClicked();
    ASSERT_EQ(Texts(file1()), QStringList{"top.krb"});

    openDirEntry("sub");
    EXPECT_EQ(dir1()->path(), inProgram("sub"));
    EXPECT_EQ(Texts(file1()), QStringList{"in.krb"});
    EXPECT_TRUE(prompts.shown.empty());  // Enter opened the directory, it did not press OK

    openDirEntry(QDir(programDir).dirName());  // back up the chain
    EXPECT_EQ(dir1()->path(), programDir);
    EXPECT_EQ(Texts(file1()), QStringList{"top.krb"});

    openDirEntry("sub");
    chooseFile("in.krb");
    click("Command1");
    EXPECT_EQ(game.score(), "31");
    EXPECT_EQ(game.colourOf(1), krb::kBrown);
}

TEST_F(CommandsTest, TheDriveListStartsAtTheDriveOfTheProgramsDirectory) {
    commands->loadingClicked();
    auto* drive1 = control<QComboBox>("Drive1");
    ASSERT_GT(drive1->count(), 0);
    // The item's data holds the path of the mount point, whatever label the list shows for it.
    EXPECT_EQ(drive1->currentData().toString(), QStorageInfo(programDir).rootPath());
}

TEST_F(CommandsTest, ChoosingADriveOpensItsRootOrWarnsWhenItIsUnavailable) {
    const QString other = root.filePath("other");
    writeFile(other + "/o.krb", "x");
    writeFile(inProgram("p.krb"), "x");
    commands->loadingClicked();
    // Replaces the machine's real drives with known ones, each a label and a path. The folder
    // behind "gone" is never created.
    dialog()->setDrives({{"prog", programDir}, {"other", other}, {"gone", root.filePath("gone")}});
    auto* drive1 = control<QComboBox>("Drive1");
    // QComboBox reports a change only when the index differs, so the test has to start from a
    // drive it does not choose next.
    ASSERT_EQ(drive1->currentIndex(), 0);

    drive1->setCurrentIndex(2);
    EXPECT_EQ(prompts.shown, (std::vector{MessageBox("Этот диск недоступен!", "Ошибка", Icon::Warning)}));
    EXPECT_EQ(dir1()->path(), programDir);
    EXPECT_EQ(Texts(file1()), QStringList{"p.krb"});
    // The list keeps showing the unavailable drive, while the directory and the files stay where
    // they were.
    EXPECT_EQ(drive1->currentIndex(), 2);

    prompts.shown.clear();
    drive1->setCurrentIndex(1);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(dir1()->path(), other);
    EXPECT_EQ(Texts(file1()), QStringList{"o.krb"});
}

TEST_F(CommandsTest, AnOpenDialogDoesNotKeepTheProgramAliveAfterTheMainWindow) {
    commands->loadingClicked();
    ASSERT_TRUE(dialog()->isVisible());
    // The program ends when its last window closes, which only an event loop sees.
    bool stillRunning = false;
    // Runs as soon as exec() starts the loop. Loading has disabled the main window, so it is
    // enabled before it is closed.
    QTimer::singleShot(0, qApp, [&] {
        gameWindow.setEnabled(true);
        gameWindow.close();
    });
    // The fallback: if the open dialog kept the program running, this ends the loop after two
    // seconds, so the test fails instead of hanging.
    QTimer::singleShot(2000, qApp, [&] {
        stillRunning = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_FALSE(stillRunning);
}

// An installed game for which no data folder could be named (no HOME): the
// game goes on, a save fails with its message and nothing is written in the
// folder the game was started in; the load dialog still opens.
TEST_F(CommandsTest, WithoutAFolderASaveFailsWithItsMessage) {
    const QString here = QDir::currentPath();
    // With an empty folder name a relative path would resolve against the current directory, so
    // that is moved to root, where rootEntries() would show a stray file.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    krb::saves::SaveLoadCommands nowhere(rig, prompts, QString(), rig.mainWindow.get());
    prompts.inputs = {"abc"};
    nowhere.savingClicked();
    nowhere.loadingClicked();
    // Kept in a variable and checked at the end, because an assertion here could leave the test
    // before the current directory is restored for the tests that follow.
    const bool opened = dialog() != nullptr;
    if (opened) click("Command2");
    QDir::setCurrent(here);
    EXPECT_EQ(prompts.shown, (std::vector{InputBox(kNamePrompt, kNameTitle),
                                          MessageBox("Не удалось записать файл игры!", "Игра не сохранена!",
                                                     Icon::Critical)}));
    // "prog" was made by SetUp; nothing else may have appeared beside it.
    EXPECT_EQ(rootEntries(), QStringList{"prog"});
    EXPECT_TRUE(opened);
    EXPECT_TRUE(gameWindow.isEnabled());
}

// While the dialog is open, a second load must neither replace it nor open another, and a save
// must not even ask for a name, which the empty list of prompts confirms.
TEST_F(CommandsTest, OneCommandAtATime) {
    commands->loadingClicked();
    krb::saves::Files* first = dialog();
    commands->loadingClicked();
    EXPECT_EQ(dialog(), first);
    commands->savingClicked();  // the main window is disabled; nothing happens
    EXPECT_EQ(dialog(), first);
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
