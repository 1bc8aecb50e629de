#include "ui/turn_announcer.h"

#include <cstdlib>
#include <utility>

#include <QStringList>

#include "pictures/pictures.h"

namespace krb::ui {

namespace {

bool IsCell(int cell) { return cell >= 1 && cell <= kCells; }

// Two cells side by side or one above the other: one step of a walk.
bool Adjacent(int a, int b) {
    const int dc = std::abs(ColumnOf(a) - ColumnOf(b)), dr = std::abs(RowOf(a) - RowOf(b));
    return dc + dr == 1;
}

QString Place(int cell) { return QStringLiteral("клетка %1, %2").arg(ColumnOf(cell)).arg(RowOf(cell)); }
QString InPlace(int cell) { return QStringLiteral("в клетке %1, %2").arg(ColumnOf(cell)).arg(RowOf(cell)); }

QString Capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

// The colour's adjective for two balls and more: "синих", "красных".
QString ColourOfMany(int code) {
    static const char* const kMany[] = {"красных", "зелёных", "синих", "коричневых", "сиреневых"};
    return code >= 1 && code <= 5 ? QString::fromUtf8(kMany[code - 1]) : QString();
}

}  // namespace

QString BallsSpoken(int count, int code) {
    if (count == 1) return pictures::BallName(code) + QStringLiteral(" шар");
    const int tens = count % 100, ones = count % 10;
    const char* noun = "шаров";
    if (tens < 11 || tens > 14) {
        if (ones == 1) noun = "шар";
        else if (ones >= 2 && ones <= 4) noun = "шара";
    }
    return QStringLiteral("%1 %2 %3").arg(count).arg(ColourOfMany(code), QString::fromUtf8(noun));
}

TurnAnnouncer::TurnAnnouncer(std::function<void(const QString&)> say, std::function<QString()> cursorName)
    : say_(std::move(say)), cursorName_(std::move(cursorName)) {}

void TurnAnnouncer::lay(const std::array<int, kCells + 1>& codes, int selectedCell, int selectedCode) {
    codes_ = codes;
    const bool selected = IsCell(selectedCell) && selectedCode != 0;
    selected_ = selected ? selectedCell : 0;
    selectedCode_ = selected ? selectedCode : 0;
    ballAt_ = selected_;
}

void TurnAnnouncer::clicked(int cell) {
    cause_ = Cause::Click;
    gameOverSaid_ = false;
    target_ = cell;
    targetFree_ = IsCell(cell) && codes_[cell] == 0;
    walked_ = false;
    startCell_ = selected_;
    ballAt_ = selected_;
}

void TurnAnnouncer::newGameAsked() {
    cause_ = Cause::NewGame;
    gameOverSaid_ = false;
}

void TurnAnnouncer::positionLoaded() {
    cause_ = Cause::Load;
    gameOverSaid_ = false;
}

void TurnAnnouncer::finished() {
    cause_ = Cause::None;
    target_ = 0;
}

void TurnAnnouncer::cellShown(int cell, int code, bool blink) {
    if (!IsCell(cell)) return;
    const int before = std::exchange(codes_[cell], code);
    // The blink only hides and shows the selected ball; a new game and a
    // load are told whole once their board is shown.
    if (blink || before == code || cause_ != Cause::Click) return;
    const bool travelling = ballAt_ != 0 && ballAt_ != target_;
    if (code == 0) {
        // The travelling ball leaves each cell of its walk; any other ball
        // that goes, the ball that arrived among them, vanished in a run.
        if (travelling && cell == ballAt_) return;
        ++removedCount_;
        removedCode_ = before;
        return;
    }
    // The selected ball shown again where it lies, the blink having hidden
    // it: it did not go.
    if (ballAt_ != 0 && cell == ballAt_ && code == selectedCode_) return;
    if (travelling && code == selectedCode_ && codes_[ballAt_] == 0 && Adjacent(cell, ballAt_)) {
        // A step: the ball left its cell (or the blink had hidden it there)
        // and stands in the next one.
        ballAt_ = cell;
        walked_ = true;
        arrived_ = cell == target_;
        return;
    }
    given_.push_back({cell, code});
}

void TurnAnnouncer::scoreShown(const QString& score) {
    score_ = score;
    scoreShown_ = true;
}

void TurnAnnouncer::selectionShown(int cell, int code) {
    if (code != 0 && IsCell(cell)) {
        selected_ = cell;
        selectedCode_ = code;
        ballAt_ = cell;
        selectionSet_ = true;
        return;
    }
    if (selectedCode_ != 0) {
        selectionCleared_ = true;
        clearedCode_ = selectedCode_;
    }
    selected_ = 0;
    selectedCode_ = 0;
    // The ball that arrived stays known where it stands, for the sweep.
    if (!walked_) ballAt_ = 0;
}

void TurnAnnouncer::frameShown() {
    if (cause_ == Cause::NewGame) {
        QStringList balls;
        for (int k = 1; k <= kCells; ++k)
            if (codes_[k] != 0) balls << pictures::BallName(codes_[k]) + QStringLiteral(", ") + Place(k);
        QString text = QStringLiteral("Новая игра. Шары: ") + balls.join(QStringLiteral("; ")) + '.';
        if (cursorName_) {
            const QString cursor = cursorName_();
            if (!cursor.isEmpty()) text += ' ' + cursor + '.';
        }
        said(text);
        cause_ = Cause::None;
    } else if (cause_ == Cause::Load) {
        int balls = 0;
        for (int k = 1; k <= kCells; ++k) balls += codes_[k] != 0;
        said(QStringLiteral("Игра загружена. Очки: %1. Шаров на поле: %2.").arg(score_).arg(balls));
        cause_ = Cause::None;
    } else if (cause_ == Cause::Click) {
        if (selectionSet_) {
            said(QStringLiteral("Выбран ") + BallsSpoken(1, selectedCode_) + '.');
        } else if (selectionCleared_ && !walked_) {
            said(targetFree_ && target_ != startCell_ ? QStringLiteral("Нет пути.") : QStringLiteral("Выбор снят."));
        }
        if (arrived_) said(Capitalised(BallsSpoken(1, codes_[target_])) + ' ' + InPlace(target_) + '.');
        if (scoreShown_ && removedCount_ > 0) sayRemoved(score_);
        if (!given_.empty()) {
            QStringList balls;
            for (const Ball& b : given_) balls << pictures::BallName(b.code) + QStringLiteral(", ") + Place(b.cell);
            said((given_.size() == 1 ? QStringLiteral("Новый шар: ") : QStringLiteral("Новые шары: ")) +
                 balls.join(QStringLiteral("; ")) + '.');
        }
    }
    arrived_ = false;
    selectionSet_ = selectionCleared_ = false;
    clearedCode_ = 0;
    scoreShown_ = false;
    given_.clear();
    if (cause_ != Cause::Click) removedCount_ = 0;
}

void TurnAnnouncer::sayRemoved(const QString& score) {
    said(QStringLiteral("Убрано: %1, плюс %2. Очки: %3.")
             .arg(BallsSpoken(removedCount_, removedCode_))
             .arg(2 * removedCount_)
             .arg(score));
    removedCount_ = 0;
}

void TurnAnnouncer::gameOver(const QString& score) {
    // A board still full after the turn's last sweep starts the game over
    // a second time in the same turn: it is said once, until the player
    // acts again.
    if (std::exchange(gameOverSaid_, true)) return;
    said(QStringLiteral("Игра окончена: поле заполнено. Очки: %1.").arg(score));
}

void TurnAnnouncer::said(const QString& text) {
    if (say_) say_(text);
}

}  // namespace krb::ui
