#include "ui/game_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "ui/about_pr.h"
#include "ui/heard_board.h"
#include "ui/board_keys.h"
#include "ui/held_keys_act_once.h"
#include "ui/board_view.h"
#include "ui/commands.h"
#include "widgets/game_dialog.h"
#include "ui/layout.h"
#include "widgets/accessible_role.h"
#include "widgets/fitting_label.h"
#include "widgets/look.h"
#include "pictures/pictures.h"
#include "ui/spoken_notice.h"
#include "ui/turn_announcer.h"
#include "widgets/twips.h"
#include "widgets/window_follows_game.h"

namespace krb::ui {

namespace {

// `Picture1`: a sunken box showing the title picture from its top left
// corner, clipped to the box; in a box smaller than the design's, drawn
// smaller with it.
class TitleBox : public QFrame {
public:
    explicit TitleBox(QWidget* parent) : QFrame(parent) {
        widgets::SetAccessibleRole(*this, QAccessible::Graphic);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect inside = contentsRect();
        p.setClipRect(inside);
        p.drawPixmap(inside.topLeft(), pictures::TitlePictureFor(inside.size(), devicePixelRatioF()));
    }
};

}  // namespace

ScreenInfo ScreenInfoOf(const QScreen* screen) {
    ScreenInfo info;
    if (screen != nullptr) {
        info.widthPx = screen->geometry().width();
        info.heightPx = screen->geometry().height();
        info.logicalDpi = screen->logicalDotsPerInch();
        info.available = screen->availableGeometry();
        info.framed = true;
    }
    if (!(info.logicalDpi > 0)) info.logicalDpi = 96.0;
    return info;
}

ScreenInfo PrimaryScreen() { return ScreenInfoOf(QGuiApplication::primaryScreen()); }

GameWindow::GameWindow(session::GameSession& session, krb::widgets::Prompts& prompts, const QString& filesDir,
                       const ScreenInfo& screen, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("Game"));
    setWindowTitle(QStringLiteral("Кромбики"));
    // The icon is the application's (main sets it), shared by every window.
    // A fixed single border with a close box and no maximise or minimise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(widgets::WindowFont());
    setAutoFillBackground(true);  // the game's ground, from the program's palette

    // A screen reader hears that the game is over before the name window
    // that follows asks for the name.
    connect(&session_, &krb::session::MidEnd::gameOver, this, [this](const QString& score) {
        if (TurnAnnouncer* a = announcer()) a->gameOver(score);
    });
    // The records table takes over a full board, the saved games the save
    // and load buttons; both talk to the game in progress.
    recordsFlow_ = std::make_unique<krb::records::RecordsFlow>(session_, prompts, filesDir, this);
    saveLoad_ = std::make_unique<krb::saves::SaveLoadCommands>(session_, prompts, filesDir, this);
    heldKeys_ = std::make_unique<HeldKeysActOnce>();

    // Start-up. First the fitting to the screen...
    const ScreenInfo& info = screen;
    screen_ = info;
    const widgets::Design layout = fittedLayout(info);
    buildControls(layout);

    // ...then the cells, showing the game the session dealt, and from now on
    // every frame of it.
    Create_pole(widgets::PlacementOf(layout, "Pole0").rect);
    keys_ = std::make_unique<BoardKeys>(*board_, commands_.all());
    // The keyboard starts on the board's cursor cell, and is put back there
    // by every new game: a button takes Enter and Space only once the player
    // has moved the keyboard to it, so an Enter pressed twice to close a
    // message never deals a new game.
    board_->setFocus(Qt::OtherFocusReason);
    connect(commands_.newGame, &QAction::triggered, board_, [board = board_] { board->setFocus(Qt::OtherFocusReason); });
    heard_ = std::make_unique<HeardBoard>(*board_);
    connect(&session_, &session::GameSession::finished, this, [this] {
        if (TurnAnnouncer* a = announcer()) a->finished();
    });
    connect(&session_, &krb::session::MidEnd::positionLoading, this, [this] {
        if (TurnAnnouncer* a = announcer()) a->positionLoaded();
    });
    NameTheSilentControls(*this);
    const krb::Game& game = session_.game();
    for (int k = 1; k <= krb::kCells; ++k) cellChanged(k, game.colourOf(k));
    scoreChanged(game.score());
    selectionChanged(game.startPole(), game.colorOfShar());
    session::FrameScreen& view = *this;
    session_.attach(view);
    // The window goes away while another window of the game is up, and the
    // program ends with the game.
    widgets::WindowFollowsGame(*this, session_);
    connect(&session_, &session::GameSession::ended, this, &GameWindow::endProgram);

    const QSize client = sizeToControls(layout);
    // Centred on the screen when it opens (on the room the desktop leaves),
    // unless the window system places it.
    const QRect area = info.available.isEmpty() ? QRect(0, 0, info.widthPx, info.heightPx) : info.available;
    if (!widgets::WindowSystemPlacesWindows()) move(area.center() - QPoint(client.width() / 2, client.height() / 2));
    // On a real screen, by the outer frame the window manager puts around it.
    if (info.framed) widgets::CentreOnScreenByFrame(*this);
    // The keyboard comes back from every dialog to the cell or the button it
    // left.
    widgets::KeepKeyboardPlace(*this);
}

GameWindow::~GameWindow() { session_.detach(); }

widgets::Design GameWindow::fittedLayout(const ScreenInfo& info) {
    dpi_ = info.logicalDpi > 0 ? info.logicalDpi : 96.0;
    widgets::Design layout = GameDesignLayout();
    FitToScreen(layout, ScreenTwipsOf(info.widthPx, info.heightPx, dpi_));
    return layout;
}

QSize GameWindow::sizeToControls(const widgets::Design& layout) {
    // Every caption whole in its control, in a smaller font where the
    // screen made the control too small for it.
    widgets::FitCaptions(*this);
    // The score no larger than its caption, "Очки:".
    static_cast<widgets::FittingLabel*>(score_)->setFullFont(label1_->font());
    widgets::ShowBesideCaption(*label1_, *score_);
    // The window's size is the room its controls take; the title bar and the
    // border come around it.
    QSize client = widgets::PixelsOf(layout, "Game", dpi_).size();
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) {
            client = client.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
        }
    }
    setFixedSize(client);
    // The window system may have given the window another size in logical
    // pixels as it went to a screen of another scale: its size in the
    // screen's pixels stayed, and the fixed size alone would not be asked
    // again.
    if (size() != client) resize(client);
    return client;
}

void GameWindow::fitTo(const ScreenInfo& screen) {
    screen_ = screen;
    const widgets::Design layout = fittedLayout(screen);
    // Every control to its place on this screen, by the same fitting from
    // the design as at the start.
    for (const widgets::Placement& p : layout) {
        if (p.parent == nullptr) continue;
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(p.name)))
            w->setGeometry(widgets::PixelsOf(layout, p.name, dpi_));
    }
    board_->setCellPlaces(CellPixels(widgets::PlacementOf(layout, "Pole0").rect));
    sizeToControls(layout);
    // Once the window system has told where the move put the window and
    // taken its new size.
    QTimer::singleShot(0, this, &GameWindow::keepOnScreen);
    update();
}

void GameWindow::keepOnScreen() {
    // The window grown or shrunk for its new screen stays on it whole, title
    // bar included, where it can: a window the player has put somewhere
    // stays there otherwise.
    if (widgets::WindowSystemPlacesWindows() || !screen_.framed) return;
    const QRect area =
        screen_.available.isEmpty() ? QRect(0, 0, screen_.widthPx, screen_.heightPx) : screen_.available;
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QRect outer = geometry().marginsAdded(frame);
    QPoint at = outer.topLeft();
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height())));
    if (at != outer.topLeft()) move(at);  // a window's place is its frame's
}

void GameWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (watchingScreen_ || windowHandle() == nullptr || !screen_.framed) return;
    watchingScreen_ = true;
    // Moved to a screen of another size or scale, or its screen changed
    // under it, the window is fitted again for the screen it is on.
    connect(windowHandle(), &QWindow::screenChanged, this, &GameWindow::screenMoved);
    // Opened on the screen it was fitted to, nothing is done again.
    if (QScreen* now = windowHandle()->screen()) ratio_ = now->devicePixelRatio();
    screenMoved(windowHandle()->screen());
}

void GameWindow::screenMoved(QScreen* screen) {
    if (screen == nullptr) return;
    if (watched_ != screen) {
        if (watched_ != nullptr) disconnect(watched_, nullptr, this, nullptr);
        watched_ = screen;
        connect(screen, &QScreen::geometryChanged, this, [this] { screenMoved(watched_); });
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, [this] { screenMoved(watched_); });
    }
    const ScreenInfo now = ScreenInfoOf(screen);
    const bool sameFit = now.widthPx == screen_.widthPx && now.heightPx == screen_.heightPx &&
                         now.logicalDpi == screen_.logicalDpi && now.available == screen_.available;
    const qreal ratio = screen->devicePixelRatio();
    if (sameFit && ratio == ratio_) return;
    ratio_ = ratio;
    fitTo(now);
}

void GameWindow::buildControls(const widgets::Design& layout) {
    auto place = [&](QWidget* w, const char* name) { widgets::Place(*w, layout, name, dpi_); };
    // Each button shows its command's action.
    auto button = [&](QWidget* parent, const char* name, QAction* action) {
        auto* b = new QPushButton(parent);
        ShowAction(*b, *action);
        place(b, name);
        return b;
    };

    // The hidden boxes: the template cell, the five template balls and the
    // holder of the selected ball's picture. They keep the design's places;
    // no one sees them, so they hold no picture: the board draws the balls
    // it shows.
    for (const char* name : {"Pole0", "Red", "Blue", "Green", "Ser", "Brown", "ColorOfShar"}) {
        auto* box = new QWidget(this);
        place(box, name);
        widgets::SetAccessibleRole(*box, QAccessible::Graphic);
        box->hide();
    }

    // The panel and the score box only group what they hold: a screen
    // reader hears the controls inside, not the boxes.
    auto* frame1 = new QFrame(this);
    place(frame1, "Frame1");
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    widgets::SetAccessibleRole(*frame1, QAccessible::Grouping);

    auto* frame2 = new QFrame(frame1);
    place(frame2, "Frame2");
    frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    widgets::SetAccessibleRole(*frame2, QAccessible::Grouping);
    label1_ = new QLabel(QStringLiteral("Очки:"), frame2);
    place(label1_, "Label1");
    score_ = new widgets::FittingLabel(QStringLiteral("0"), frame2);
    place(score_, "Score");
    widgets::ShowBesideCaption(*label1_, *score_);

    place(new TitleBox(frame1), "Picture1");

    // The commands of the main window. Each acts while the window takes
    // clicks (shown and enabled), whether its button or its key comes.
    commands_ = MakeCommands(*this, session_.soundSwitch());
    auto when = [this](QAction* action, auto run) {
        connect(action, &QAction::triggered, this, [this, run] {
            if (isEnabled() && isVisible()) run();
        });
    };
    when(commands_.newGame, [this] {
        if (TurnAnnouncer* a = announcer()) a->newGameAsked();
        session_.newGame();
    });
    when(commands_.records, [this] { recordsFlow_->recordsClicked(); });
    when(commands_.saving, [this] { saveLoad_->savingClicked(); });
    when(commands_.loading, [this] { saveLoad_->loadingClicked(); });
    when(commands_.about, [this] { aboutClick(); });
    when(commands_.exitPr, [this] { session_.end(); });

    button(frame1, "NewGame", commands_.newGame);
    button(frame1, "Records", commands_.records);
    button(frame1, "Saving", commands_.saving);
    button(frame1, "Loading", commands_.loading);
    // A lamp that is lit while the sound is on.
    button(frame1, "Sound", commands_.sound)->setIcon(pictures::ToggleIcon());
    button(frame1, "About", commands_.about);
    button(frame1, "ExitPr", commands_.exitPr);
}

std::array<QRect, krb::kCells + 1> GameWindow::CellPixels(const krb::Rect& tmpl) const {
    // Each cell at the place the board's rule gives it.
    const auto places = krb::CreatePole(tmpl);
    std::array<QRect, krb::kCells + 1> pixels{};
    for (int k = 1; k <= krb::kCells; ++k) pixels[k] = widgets::TwipsToPixels(places[k], dpi_);
    return pixels;
}

void GameWindow::Create_pole(const krb::Rect& tmpl) {
    // One widget paints the 100 cells.
    board_ = new BoardView(this);
    board_->setCellPlaces(CellPixels(tmpl));
    board_->setPaintedByOwner(true);  // paintChanges() puts each frame on the screen
    connect(board_, &BoardView::clicked, this, [this](int cell) {
        if (TurnAnnouncer* a = announcer()) a->clicked(cell);
    });
    connect(board_, &BoardView::clicked, &session_, &session::GameSession::click);
    board_->lower();  // under the panel, as the cells come after it
    board_->show();
}

void GameWindow::aboutClick() {
    // The blink goes on meanwhile, in the hidden window, with its cue.
    (new AboutPr(session_, this))->present();
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    if (!keys_->keyPressed(*event, *this)) QWidget::keyPressEvent(event);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    session_.end();
}

void GameWindow::endProgram() {
    // Every window goes with the main one, so that none stays up alone
    // while the program ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->hide();
    hide();
    QCoreApplication::exit(0);
}

const QWindow* GameWindow::shownIn() const { return windowHandle(); }

void GameWindow::cellChanged(int cell, int code) {
    // The board shows the cell, and what a screen reader hears of it follows
    // the frame too.
    heard_->cellShown(cell, code, session_.showingBlink());
    if (TurnAnnouncer* a = announcer()) a->cellShown(cell, code, session_.showingBlink());
}

void GameWindow::scoreChanged(const std::string& score) {
    score_->setText(QString::fromStdString(score));
    widgets::ShowBesideCaption(*label1_, *score_);
    changed(score_);
    if (TurnAnnouncer* a = announcer()) a->scoreShown(score_->text());
}

void GameWindow::selectionChanged(int cell, int code) {
    heard_->showSelection(cell, code);
    if (TurnAnnouncer* a = announcer()) a->selectionShown(cell, code);
}

void GameWindow::changed(QWidget* w) {
    // Marked for painting, and painted with the rest of its frame.
    w->update();
    if (w->isVisible()) unpainted_ += QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

void GameWindow::paintChanges() {
    // One repaint, so one flush to the screen, for all of the frame's
    // changes, done before the frame's time begins. A frame comes from its
    // own timer event, so this is the only paint of the moment. Only the
    // cells whose picture changed are painted and put on the screen again.
    const QRegion cells = board_->takeUnpainted();
    if (unpainted_.isEmpty()) {
        if (!cells.isEmpty()) board_->repaint(cells);
    } else {
        if (!cells.isEmpty()) board_->update(cells);
        repaint(std::exchange(unpainted_, QRegion()) + cells.translated(board_->pos()));
    }
    // The frame is on the screen: a screen reader hears what it shows.
    if (TurnAnnouncer* a = announcer()) a->frameShown();
}

TurnAnnouncer* GameWindow::announcer() {
    if (announcer_ == nullptr && board_ != nullptr && heard_ != nullptr && QAccessible::isActive()) {
        // What happens on the board is said to a screen reader with its
        // frame, from the board as it is shown when one first listens.
        notice_ = std::make_unique<SpokenNotice>(*this);
        announcer_ = std::make_unique<TurnAnnouncer>(
            [this](const QString& text) { notice_->say(text); },
            [this] { return board_->hasFocus() ? board_->spokenName(board_->cursor()) : QString(); });
        std::array<int, krb::kCells + 1> shown{};
        int selected = 0;
        for (int k = 1; k <= krb::kCells; ++k) {
            shown[k] = board_->code(k);
            if (board_->selectedBall(k) != 0) selected = k;
        }
        announcer_->lay(shown, selected, board_->selectedBall(selected));
    }
    return announcer_.get();
}

}  // namespace krb::ui
