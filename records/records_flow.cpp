#include "records/records_flow.h"

#include <QLineEdit>

#include <utility>


namespace krb::records {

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

RecordsFlow::RecordsFlow(session::MidEnd& game, widgets::Prompts& prompts, QString programDir, QWidget* owner,
                         QObject* parent)
    : QObject(parent), game_(game), prompts_(prompts), programDir_(std::move(programDir)), owner_(owner) {
    connect(&game_, &session::MidEnd::gameOver, this, &RecordsFlow::gameOverStart);
}

RecordsFlow::~RecordsFlow() {
    delete yourName_.data();
    delete record_.data();
}

QString RecordsFlow::scoreText() const { return QString::fromStdString(game_.game().score()); }

void RecordsFlow::gameOverStart(const QString& score) {
    gameOver_ = true;
    // The main window stays in sight, disabled; the turn has stopped the blink.
    game_.suspend(session::Away::Disabled, session::Blink::Untouched);
    // The board may still be full after the last sweep of the turn; the
    // window already up keeps the score it showed first.
    if (yourName_ || record_) return;
    yourName_ = new YourName(owner_);
    yourName_->load(score);
    connect(yourName_, &YourName::okClicked, this, &RecordsFlow::yourNameOk);
    yourName_->show();
    yourName_->activateWindow();  // the name is typed at once, without a click first
}

void RecordsFlow::yourNameOk() {
    if (!yourName_) return;
    QLineEdit* text = yourName_->text1();
    if (text->text().isEmpty()) {
        prompts_.message("Введите имя!", "Ввод имени", widgets::Icon::Warning);
        text->setFocus();
        return;
    }
    playerName_ = text->text();
    Unload(yourName_);
    openRecord();  // the load step enters the score now
    gameOver_ = true;
    record_->show();
    record_->activateWindow();
}

void RecordsFlow::recordsClicked() {
    // The button is out of reach while a table or the name window is up.
    if (record_ || yourName_) return;
    game_.suspend(session::Away::Hidden);
    resumeBlink_ = true;
    openRecord();
    record_->show();
    record_->activateWindow();
}

void RecordsFlow::openRecord() {
    record_ = new RecordsWindow(owner_);
    connect(record_, &RecordsWindow::okClicked, this, &RecordsFlow::recordOk);
    // The load step: the rows as the file holds them, read under the lock
    // another game may hold; at the end of a game the score enters them
    // under the player's name.
    {
        const RecordsLock lock(RecordsPath(programDir_));
        read_ = ReadRecordsFile(RecordsPath(programDir_));
    }
    RecordTable table = read_.table;
    enteredScore_ = scoreText();
    const int own = gameOver_ ? EnterScore(table, enteredScore_, playerName_) : -1;
    record_->setRows(table, own, gameOver_);
}

void RecordsFlow::recordOk() {
    if (!record_) return;
    // Another game may have written the file since the load step read it;
    // the write then enters the score into that game's table.
    if (gameOver_) {
        switch (WriteAfterGame(RecordsPath(programDir_), read_, record_->rows(), enteredScore_, playerName_)) {
            case textfiles::WriteResult::Done: break;
            case textfiles::WriteResult::Failed:
                // A failed replace leaves the old file as it was, and so does
                // a table that could not be read again; only a write in place,
                // where no copy could be made beside it, may leave it short.
                prompts_.message("Не удалось записать таблицу рекордов!", "Ошибка записи", widgets::Icon::Critical);
                break;
            case textfiles::WriteResult::Unconfirmed:
                // The new table is in the file; the disk has not said it keeps it.
                prompts_.message("Таблица рекордов записана, но система не подтвердила, что она сохранена на диске!",
                                 "Ошибка записи", widgets::Icon::Warning);
                break;
        }
    }
    Unload(record_);
    game_.resume(std::exchange(resumeBlink_, false));
    gameOver_ = false;
}

}  // namespace krb::records
