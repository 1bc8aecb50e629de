#include "saves/game_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <array>
#include <charconv>
#include <string>

#include "textfiles/fields.h"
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

QByteArray SavedGameBytes(const Game& game) {
    QByteArray out = ScoreLine(game.score());
    for (int k = 1; k <= kCells; ++k) out += NumberLine(game.colourOf(k));
    return out;
}

void Save(Game& game, const QString& path, Prompts& prompts) {
    if (path.isEmpty()) return;

    // A path without its folder (no data folder could be named for the
    // player) is never written: it would land wherever the game was started.
    if (QFileInfo::exists(path) && QDir::isAbsolutePath(path)) {
        game.AllNull();
        game.stopBlink();
        if (!prompts.askYesNo(kReplaceQuestion, kSaveTitle)) return;
    }

    // The new file takes the old one's place only when complete, so a failed
    // save never leaves half a game behind (a folder that takes no new file
    // has the file written in place). A score the reader would not take back
    // whole is never written: such a game would load as damaged.
    const QByteArray bytes = SavedGameBytes(game);
    const bool written = FitsOneLine(ScoreLine(game.score())) && ReplaceFile(path, bytes);
    if (written) {
        prompts.message(kSavedText, kSavedTitle, Icon::Information);
    } else {
        prompts.message(kSaveFailedText, kSaveFailedTitle, Icon::Critical);
    }
}

void LoadS(Game& game, const QString& path, bool& loadRequest, Prompts& prompts) {
    // The board is emptied whatever comes of the file; then it takes what
    // was read, as far as the file could be read.
    std::string score = game.score();
    std::array<int, kCells + 1> codes{};
    game.loadPosition(score, codes);

    if (!loadRequest) return;

    // From here the board is the file's. A game that went between the list
    // and the OK leaves the board empty with no message, and the selection
    // forgotten too: its ball is no longer on the board to travel.
    game.stopBlink();
    game.AllNull();
    if (path.isEmpty() || !QFileInfo::exists(path)) return;

    // Only a plain file is opened: a directory cannot be read as a game, and
    // opening a named pipe would wait for a writer that never comes.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        loadRequest = false;
        prompts.message(kUnreadableText, kErrorTitle, Icon::Critical);
        return;
    }

    // The reader takes 101 values of bounded length and no more, so a huge
    // file costs no more than a good one. A value past the bound counts as
    // damage, like a file that ends early.
    FieldReader reader(file);
    QByteArray value;
    for (int n = 0; n < kScoreAndCells; ++n) {
        if (reader.next(value) != FieldReader::Status::Value) {
            file.close();
            game.loadPosition(score, codes);
            loadRequest = false;
            prompts.message(kDamagedText, kErrorTitle, Icon::Critical);
            return;
        }
        if (n == 0) {
            score = FromCp1251(value).toStdString();
        } else {
            codes[n] = CodeOf(value);
        }
    }
    game.loadPosition(score, codes);
}

}  // namespace krb
