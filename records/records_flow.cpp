#include "records_flow.h"

#include <QLineEdit>
#include <QWidget>

#include <utility>

#include "game_dialog.h"

namespace krb {

namespace {

// Unloads a window from inside the click of its own button: it goes off the
// screen now and is deleted once the click is over.
template <class W>
void Unload(QPointer<W>& window) {
    if (!window) return;
    window->hide();
    window->deleteLater();
    window = nullptr;
}

}  // namespace

RecordsFlow::RecordsFlow(SharedState& shared, Prompts& prompts, QWidget* gameWindow, QString programDir,
                         QObject* parent)
    : QObject(parent), shared_(shared), prompts_(prompts), gameWindow_(gameWindow),
      programDir_(std::move(programDir)) {}

RecordsFlow::~RecordsFlow() {
    delete yourName_.data();
    delete record_.data();
}

void RecordsFlow::attach(Game& game) { game_ = &game; }

QString RecordsFlow::scoreText() const {
    return game_ ? QString::fromStdString(game_->score()) : QStringLiteral("0");
}

void RecordsFlow::gameOverStart(const std::string& score) {
    shared_.GameOver = true;
    if (gameWindow_) gameWindow_->setEnabled(false);
    // The board may still be full after the last sweep of the turn; the
    // window already up keeps the score it showed first.
    if (yourName_ || record_) return;
    yourName_ = new YourName(gameWindow_);
    yourName_->load(QString::fromStdString(score));
    connect(yourName_, &YourName::okClicked, this, &RecordsFlow::yourNameOk);
    yourName_->show();
    yourName_->activateWindow();  // the name is typed at once, without a click first
}

void RecordsFlow::yourNameOk() {
    if (!yourName_) return;
    QLineEdit* text = yourName_->text1();
    if (text->text().isEmpty()) {
        prompts_.message("Введите имя!", "Ввод имени", Icon::Warning);
        text->setFocus();
        return;
    }
    shared_.PlayerName = text->text().toStdString();
    Unload(yourName_);
    openRecord();  // the load step enters the score now
    shared_.GameOver = true;
    record_->show();
    record_->activateWindow();
}

void RecordsFlow::recordsClicked() {
    // The button is out of reach while a table or the name window is up.
    if (record_ || yourName_) return;
    if (game_) game_->stopBlink();
    shared_.ResumeBlink = true;
    if (gameWindow_) gameWindow_->hide();
    openRecord();
    record_->show();
    record_->activateWindow();
}

void RecordsFlow::openRecord() {
    record_ = new Record(gameWindow_);
    connect(record_, &Record::okClicked, this, &RecordsFlow::recordOk);
    record_->load(RecordsPath(programDir_), shared_, scoreText());
}

void RecordsFlow::recordOk() {
    if (!record_) return;
    if (shared_.GameOver && !WriteRecords(RecordsPath(programDir_), record_->rows())) {
        // The old file, if any, is still whole: the new one replaces it only once complete.
        prompts_.message("Не удалось записать таблицу рекордов!", "Ошибка записи", Icon::Critical);
    }
    Unload(record_);
    ui::GiveBackGameWindow(gameWindow_);
    if (shared_.ResumeBlink) {
        shared_.ResumeBlink = false;
        if (game_) game_->resumeBlink();
    }
    shared_.GameOver = false;
}

}  // namespace krb
