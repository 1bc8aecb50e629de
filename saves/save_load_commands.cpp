#include "saves/save_load_commands.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

#include "saves/game_file.h"

namespace krb {

namespace {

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

SaveLoadCommands::SaveLoadCommands(MidEnd& game, Prompts& prompts, QString programDir)
    : game_(game), prompts_(prompts), programDir_(std::move(programDir)) {}

SaveLoadCommands::~SaveLoadCommands() { delete dialog_.data(); }

void SaveLoadCommands::savingClicked() {
    if (dialog_ != nullptr) return;  // the load dialog is up; the main window is disabled anyway
    game_.suspend(Away::Disabled);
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
    game_.suspend(Away::Disabled);
    dialog_ = new Files(prompts_, game_.window(), programDir_);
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

}  // namespace krb
