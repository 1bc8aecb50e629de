#include "saves/game_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <array>
#include <charconv>
#include <string>

#include "textfiles/fields.h"
#include "textfiles/file_calls.h"
#include "board/score.h"

namespace krb {

namespace {

constexpr int kScoreAndCells = 1 + kCells;
// Every score a turn can make is a value the reader takes back.
static_assert(kLongestScore == static_cast<std::size_t>(kLongestValueLine));

const char* const kReplaceQuestion = "Такой файл существует, заменить?";
const char* const kSaveTitle = "Сохранение";
const char* const kSavedText = "Игра удачно сохранена!";
const char* const kSavedTitle = "Игра сохранена!";
const char* const kSaveFailedText = "Не удалось записать файл игры!";
const char* const kSaveFailedTitle = "Игра не сохранена!";
const char* const kUnconfirmedText = "Игра записана в файл, но система не подтвердила, что она сохранена на диске!";
const char* const kDamagedText = "Файл сохраненной игры испорчен!";
const char* const kUnreadableText = "Не удалось открыть файл сохраненной игры!";
const char* const kErrorTitle = "Ошибка";

// A code line holds a number; 1..5 stand for the five balls, and anything
// else, a number or not, leaves the cell empty. "3", " 3 ", "03", "+3" and
// "3.0" are all the number 3; blanks kept by quotes do not matter either.
int CodeOf(const QByteArray& line) {
    const QByteArray value = line.trimmed();
    const char* first = value.constData();
    const char* last = first + value.size();
    if (first != last && *first == '+') ++first;
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || first == last) return kEmpty;
    for (int code = kRed; code <= kSer; ++code)
        if (number == code) return code;
    return kEmpty;
}

// The score line. A score of digits stands as it is. A score that came from a
// damaged file may hold what the field rule would cut or split on reading;
// written plainly it would push every code one line down and scramble the
// board on the next load, so such a text goes between quotes.
QByteArray ScoreLine(const std::string& score) {
    QByteArray bytes;
    // From a file the score was read in the code page, and the game writes
    // digits, so every character fits; anything that would not is written
    // as the converter's stand-in rather than losing the save.
    ToCp1251(QString::fromStdString(score), bytes);
    return TextLine(QuotedIfNeeded(bytes));
}

}  // namespace

QByteArray SavedGameBytes(const Position& position) {
    QByteArray out = ScoreLine(position.score);
    for (int k = 1; k <= kCells; ++k) out += NumberLine(position.codes[k]);
    return out;
}

WriteResult WriteSavedGame(const QString& path, const Position& position) {
    // The new file takes the old one's place only when complete, so a failed
    // save never leaves half a game behind (a folder that takes no new file
    // has the file written in place). A score the reader would not take back
    // whole is never written: such a game would load as damaged.
    if (!FitsOneLine(ScoreLine(position.score))) return WriteResult::Failed;
    return ReplaceFileTold(path, SavedGameBytes(position));
}

void Save(MidEnd& game, const QString& path, Prompts& prompts) {
    if (path.isEmpty()) return;

    // A path without its folder (no data folder could be named for the
    // player) is never written: it would land wherever the game was started.
    const QByteArray name = QFile::encodeName(path);
    if (QDir::isAbsolutePath(path)) {
        if (files::Access(name.constData(), F_OK) == 0) {
            game.forgetSelection();
            if (!prompts.askYesNo(kReplaceQuestion, kSaveTitle)) return;
        } else if (errno != ENOENT) {
            // A look that cannot tell whether a game is there does not count
            // as none: a save is never replaced without the question.
            prompts.message(kSaveFailedText, kSaveFailedTitle, Icon::Critical);
            return;
        }
    }

    switch (WriteSavedGame(path, game.position())) {
        case WriteResult::Done: prompts.message(kSavedText, kSavedTitle, Icon::Information); break;
        case WriteResult::Failed: prompts.message(kSaveFailedText, kSaveFailedTitle, Icon::Critical); break;
        case WriteResult::Unconfirmed: prompts.message(kUnconfirmedText, kSaveTitle, Icon::Warning); break;
    }
}

SavedGame ReadSavedGame(const QString& path) {
    SavedGame read;
    if (path.isEmpty()) {
        read.damage = SavedGame::Damage::Missing;
        return read;
    }
    // Only a name that is not there is a missing game: a look that fails
    // otherwise may hide one, and the player hears of it.
    struct stat st {};
    if (files::Stat(QFile::encodeName(path).constData(), &st) != 0) {
        const bool gone = errno == ENOENT || errno == ENOTDIR;
        read.damage = gone ? SavedGame::Damage::Missing : SavedGame::Damage::Unreadable;
        return read;
    }
    // Only a plain file is opened: a directory cannot be read as a game, and
    // opening a named pipe would wait for a writer that never comes.
    QFile file(path);
    if (!S_ISREG(st.st_mode) || !file.open(QIODevice::ReadOnly)) {
        read.damage = SavedGame::Damage::Unreadable;
        return read;
    }

    // The reader takes 101 values of bounded length and no more, so a huge
    // file costs no more than a good one. A value past the bound counts as
    // damage, like a file that ends early.
    FieldReader reader(file);
    QByteArray value;
    for (int n = 0; n < kScoreAndCells; ++n) {
        if (reader.next(value) != FieldReader::Status::Value) {
            // A read the disk refused is no end of the file.
            read.damage = file.error() == QFileDevice::ReadError ? SavedGame::Damage::Unreadable
                                                                 : SavedGame::Damage::EndsEarly;
            return read;
        }
        if (n == 0) {
            read.score = FromCp1251(value).toStdString();
        } else {
            read.codes[n] = CodeOf(value);
        }
    }
    return read;
}

void LoadS(MidEnd& game, const QString& path, Prompts& prompts) {
    const SavedGame read = ReadSavedGame(path);

    // The board is the file's, as far as the file could be read, whatever
    // came of it. A game that went between the list and the OK leaves the
    // board empty, and the selection forgotten too: its ball is no longer
    // on the board to travel.
    game.loadPosition(Position{read.score.value_or(game.game().score()), read.codes});

    switch (read.damage) {
        case SavedGame::Damage::None:
        case SavedGame::Damage::Missing: break;
        case SavedGame::Damage::Unreadable: prompts.message(kUnreadableText, kErrorTitle, Icon::Critical); break;
        case SavedGame::Damage::EndsEarly: prompts.message(kDamagedText, kErrorTitle, Icon::Critical); break;
    }
}

}  // namespace krb
