#include "saves/game_file.h"

#include <sys/stat.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <array>
#include <charconv>
#include <string>

#include "textfiles/fields.h"
#include "textfiles/file_calls.h"
#include "board/score.h"

namespace krb::saves {

namespace {

constexpr int kScoreAndCells = 1 + kCells;
// Every score a turn can make is a value the reader takes back.
static_assert(kLongestScore == static_cast<std::size_t>(textfiles::kLongestValueLine));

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
    textfiles::ToCp1251(QString::fromStdString(score), bytes);
    return textfiles::TextLine(textfiles::QuotedIfNeeded(bytes));
}

}  // namespace

QByteArray SavedGameBytes(const Position& position) {
    QByteArray out = ScoreLine(position.score);
    for (int k = 1; k <= kCells; ++k) out += textfiles::NumberLine(position.codes[k]);
    return out;
}

textfiles::WriteResult WriteSavedGame(const QString& path, const Position& position) {
    // The new file takes the old one's place only when complete, so a failed
    // save never leaves half a game behind (a folder that takes no new file
    // has the file written in place). A score the reader would not take back
    // whole is never written: such a game would load as damaged.
    if (!textfiles::FitsOneLine(ScoreLine(position.score))) return textfiles::WriteResult::Failed;
    return textfiles::ReplaceFileTold(path, SavedGameBytes(position));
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
    if (textfiles::Stat(QFile::encodeName(path).constData(), &st) != 0) {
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
    textfiles::FieldReader reader(file);
    QByteArray value;
    for (int n = 0; n < kScoreAndCells; ++n) {
        if (reader.next(value) != textfiles::FieldReader::Status::Value) {
            // A read the disk refused is no end of the file.
            read.damage = file.error() == QFileDevice::ReadError ? SavedGame::Damage::Unreadable
                                                                 : SavedGame::Damage::EndsEarly;
            return read;
        }
        if (n == 0) {
            read.position.score = textfiles::FromCp1251(value).toStdString();
            read.scoreRead = true;
        } else {
            read.position.codes[n] = CodeOf(value);
        }
    }
    return read;
}

}  // namespace krb::saves
