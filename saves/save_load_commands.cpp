#include "saves/save_load_commands.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <unistd.h>

#include "saves/game_file.h"
#include "textfiles/file_calls.h"

namespace krb::saves {

using widgets::Icon;

namespace {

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

const char* const kNamePrompt = "Введите имя файла";
const char* const kNameTitle = "Сохранение игры";
const char* const kBadNameText =
    "Недопустимое имя файла! Все игры сохраняются в одну папку, поэтому имя не может "
    "содержать знак / и символ NUL.";

// A name typed for a save keeps the game in the program's directory unless
// it holds a slash, and the system ends a name at a NUL and would write some
// other file. Every other name, "." and ".." and a backslash included, is
// an ordinary file name once ".krb" follows it.
bool SaveNameAllowed(const QString& name) {
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The longest file name the folder takes, in bytes: the system's own limit
// for that folder, most often 255.
qint64 LongestFileName(const QString& dir) {
    const long longest = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

// "до 251 знака", "до 125 знаков".
QString UpToSigns(qint64 n) {
    const char* word = n % 10 == 1 && n % 100 != 11 ? "знака" : "знаков";
    return QStringLiteral("до %1 %2").arg(n).arg(QString::fromUtf8(word));
}

// What a name too long for the folder is told: how long it may be, in the
// letters a player types. The system counts bytes: a Latin letter or a digit
// takes one, a Russian letter two.
std::string TooLongText(qint64 longestName) {
    const qint64 room = longestName - static_cast<qint64>(sizeof(".krb") - 1);
    return QStringLiteral("Слишком длинное имя файла! Имя игры может быть %1 латиницей и цифрами или %2 "
                          "кириллицей.")
        .arg(UpToSigns(room), UpToSigns(room / 2))
        .toStdString();
}

}  // namespace

void Save(session::MidEnd& game, const QString& path, widgets::Prompts& prompts) {
    if (path.isEmpty()) return;

    // A path without its folder (no data folder could be named for the
    // player) is never written: it would land wherever the game was started.
    const QByteArray name = QFile::encodeName(path);
    if (QDir::isAbsolutePath(path)) {
        if (textfiles::Access(name.constData(), F_OK) == 0) {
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
        case textfiles::WriteResult::Done: prompts.message(kSavedText, kSavedTitle, Icon::Information); break;
        case textfiles::WriteResult::Failed: prompts.message(kSaveFailedText, kSaveFailedTitle, Icon::Critical); break;
        case textfiles::WriteResult::Unconfirmed: prompts.message(kUnconfirmedText, kSaveTitle, Icon::Warning); break;
    }
}

void LoadS(session::MidEnd& game, const QString& path, widgets::Prompts& prompts) {
    const SavedGame read = ReadSavedGame(path);

    // The board is the file's, as far as the file could be read, whatever
    // came of it. A game that went between the list and the OK leaves the
    // board empty, and the selection forgotten too: its ball is no longer
    // on the board to travel.
    Position position = read.position;
    if (!read.scoreRead) position.score = game.game().score();
    game.loadPosition(position);

    switch (read.damage) {
        case SavedGame::Damage::None:
        case SavedGame::Damage::Missing: break;
        case SavedGame::Damage::Unreadable: prompts.message(kUnreadableText, kErrorTitle, Icon::Critical); break;
        case SavedGame::Damage::EndsEarly: prompts.message(kDamagedText, kErrorTitle, Icon::Critical); break;
    }
}

SaveLoadCommands::SaveLoadCommands(session::MidEnd& game, widgets::Prompts& prompts, QString programDir, QWidget* owner)
    : game_(game), prompts_(prompts), programDir_(std::move(programDir)), owner_(owner) {}

SaveLoadCommands::~SaveLoadCommands() { delete dialog_.data(); }

void SaveLoadCommands::savingClicked() {
    if (dialog_ != nullptr) return;  // the load dialog is up; the main window is disabled anyway
    game_.suspend(session::Away::Disabled);
    // The name goes unchanged before ".krb": neither trimmed nor tested,
    // but for what would take the game out of the program's directory.
    const std::string answer = prompts_.input(kNamePrompt, kNameTitle);
    const QString name = QString::fromStdString(answer);
    const qint64 longest = LongestFileName(programDir_);
    const bool tooLong = QFile::encodeName(name + ".krb").size() > longest;
    if (!answer.empty() && SaveNameAllowed(name) && !tooLong) {
        Save(game_, QDir(programDir_).filePath(name + ".krb"), prompts_);
        game_.resume();
        return;
    }
    // Nothing saved: the selected ball, if any, blinks again.
    if (!answer.empty() && !SaveNameAllowed(name))
        prompts_.message(kBadNameText, kNameTitle, Icon::Warning);
    else if (!answer.empty())
        prompts_.message(TooLongText(longest), kNameTitle, Icon::Warning);
    game_.resume(true);
}

void SaveLoadCommands::loadingClicked() {
    if (dialog_ != nullptr) {
        dialog_->raise();
        return;
    }
    game_.suspend(session::Away::Disabled);
    dialog_ = new Files(prompts_, owner_, programDir_);
    // The dialog has gone by then (it deletes itself once back in the event
    // loop); the save and load buttons work again at once.
    QObject::connect(dialog_, &Files::chosen, dialog_, [this](const QString& path) {
        dialog_ = nullptr;
        game_.resume();
        LoadS(game_, path, prompts_);
    });
    QObject::connect(dialog_, &Files::cancelled, dialog_, [this] {
        dialog_ = nullptr;
        game_.resume();
    });
    dialog_->show();
}

}  // namespace krb::saves
