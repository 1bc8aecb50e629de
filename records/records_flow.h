#pragma once
// The end of a game and the records table, from the main window's side: the
// full board starts the name entry, the name opens the table, the table's OK
// writes the file and gives the main window back. The records button opens
// the same table just to look.

#include <QObject>
#include <QPointer>
#include <QString>

#include "session/mid_end.h"
#include "widgets/prompts.h"
#include "records/records_window.h"
#include "records/your_name.h"

namespace krb::records {

class RecordsFlow : public QObject {
    Q_OBJECT
public:
    // `game` is the game whose score enters the table, which the table
    // suspends and resumes and whose game over starts the name entry;
    // `programDir` holds the records file; `owner` (the main window) owns
    // the name window and the table.
    RecordsFlow(session::MidEnd& game, widgets::Prompts& prompts, QString programDir, QWidget* owner,
                QObject* parent = nullptr);
    ~RecordsFlow() override;

    // The board is full: `GameOver`, the main window disabled, the name asked
    // for with `score`, the score of that moment. Again in the same turn it
    // changes nothing.
    void gameOverStart(const QString& score);

    // The "Таблица рекордов" button: the table opened to look.
    void recordsClicked();

    // `GameOver`: from the full board until the table is closed; the score
    // enters the table and the file is rewritten only meanwhile.
    bool gameOver() const { return gameOver_; }
    // `PlayerName`: the name as typed at the last game over.
    const QString& playerName() const { return playerName_; }
    // `ResumeBlink`: the table was opened to look, and the blink goes on
    // when it closes.
    bool resumeBlink() const { return resumeBlink_; }

private:
    void yourNameOk();
    void recordOk();
    QString scoreText() const;
    void openRecord();

    session::MidEnd& game_;
    widgets::Prompts& prompts_;
    QString programDir_;
    QPointer<QWidget> owner_;
    QPointer<YourName> yourName_;
    QPointer<RecordsWindow> record_;
    bool gameOver_ = false;
    QString playerName_;
    bool resumeBlink_ = false;
    RecordsRead read_;      // what the load step read
    QString enteredScore_;  // the score the load step entered
};

}  // namespace krb::records
