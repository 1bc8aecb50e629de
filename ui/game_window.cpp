#include "ui/game_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/about_pr.h"
#include "ui/qt_blink_timer.h"
#include "ui/board_keys.h"
#include "ui/board_view.h"
#include "widgets/game_dialog.h"
#include "ui/input_hold.h"
#include "ui/layout.h"
#include "widgets/fitting_label.h"
#include "widgets/look.h"
#include "ui/pictures.h"
#include "widgets/twips.h"

namespace krb::ui {

namespace {

// `Picture1`: a sunken box showing the title picture from its top left
// corner, clipped to the box.
class TitleBox : public QFrame {
public:
    explicit TitleBox(QWidget* parent) : QFrame(parent) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect inside = contentsRect();
        p.setClipRect(inside);
        p.drawPixmap(inside.topLeft(), TitlePicture(devicePixelRatioF()));
    }
};

}  // namespace

ScreenInfo PrimaryScreen() {
    ScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.widthPx = screen->geometry().width();
        info.heightPx = screen->geometry().height();
        info.logicalDpi = screen->logicalDotsPerInch();
        info.available = screen->availableGeometry();
        info.framed = true;
    }
    if (!(info.logicalDpi > 0)) info.logicalDpi = 96.0;
    return info;
}

GameWindow::GameWindow(const ProgramDirs& dirs, GameWindowSeams seams, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Game"));
    setWindowTitle(QStringLiteral("Кромбики"));
    // The icon is the application's (main sets it), shared by every window.
    // A fixed single border with a close box and no maximise or minimise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QPalette ground = palette();
    ground.setColor(QPalette::Window, GroundColour());
    setPalette(ground);
    setAutoFillBackground(true);

    // The rules reach the screen, the cues and the game over through the
    // frame player; the records table takes over a full board, the saved
    // games the save and load buttons.
    SoundSwitch& toggle = *this;
    sound_ = std::make_unique<CueSounds>(dirs.sounds, seams.player, toggle);
    blinkTimer_ = std::make_unique<QtBlinkTimer>(this);
    connect(blinkTimer_->timer(), &QTimer::timeout, this, &GameWindow::Timer1Timer);
    recordsFlow_ = std::make_unique<krb::RecordsFlow>(seams.prompts, this, dirs.files);
    FrameScreen& screen = *this;
    krb::GameOverHandler& gameOver = *this;
    player_ = std::make_unique<FramePlayer>(screen, *sound_, gameOver, seams.frameClock);
    inputHold_ = std::make_unique<InputHold>([this] { return player_->playing(); });
    connect(player_.get(), &FramePlayer::finished, inputHold_.get(), &InputHold::release);
    heldKeys_ = std::make_unique<HeldKeysActOnce>();
    game_ = std::make_unique<krb::Game>(krb::GameSeams{player_.get(), player_.get(), player_.get(),
                                                       blinkTimer_.get(), &seams.random, &seams.clock,
                                                       player_.get()});
    recordsFlow_->attach(*game_);
    saveLoad_ = std::make_unique<krb::SaveLoadCommands>(*game_, seams.prompts, this, dirs.files);

    // Start-up. First the fitting to the screen, once...
    const ScreenInfo& info = seams.screen;
    dpi_ = info.logicalDpi > 0 ? info.logicalDpi : 96.0;
    Design layout = GameDesignLayout();
    FitToScreen(layout, ScreenTwipsOf(info.widthPx, info.heightPx, dpi_), scaled_);
    buildControls(layout);

    // ...then the offsets of the giving, the cells, a new game and no selection.
    game_->FillNearOffset();
    Create_pole(PlacementOf(layout, "Pole0").rect);
    keys_ = std::make_unique<BoardKeys>(*board_, commands_);
    NameTheSilentControls(*this);
    game_->NewGameCreate();
    game_->AllNull();
    player_->play();

    // The window's size is the room its controls take; the title bar and the
    // border come around it.
    QSize client = PixelsOf(layout, "Game", dpi_).size();
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) {
            client = client.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
        }
    }
    setFixedSize(client);
    // Centred on the screen when it opens (on the room the desktop leaves),
    // unless the window system places it.
    const QRect area = info.available.isEmpty() ? QRect(0, 0, info.widthPx, info.heightPx) : info.available;
    if (!WindowSystemPlacesWindows()) move(area.center() - QPoint(client.width() / 2, client.height() / 2));
    // On a real screen, by the outer frame the window manager puts around it.
    if (info.framed) CentreOnScreenByFrame(*this);
    // The keyboard comes back from every dialog to the cell or the button it
    // left.
    KeepKeyboardPlace(*this);
}

GameWindow::~GameWindow() = default;

void GameWindow::buildControls(const Design& layout) {
    auto place = [&](QWidget* w, const char* name) { Place(*w, layout, name, dpi_); };
    auto button = [&](QWidget* parent, const char* name, const QString& text) {
        auto* b = new QPushButton(text, parent);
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
        box->hide();
    }

    auto* frame1 = new QFrame(this);
    place(frame1, "Frame1");
    frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    auto* frame2 = new QFrame(frame1);
    place(frame2, "Frame2");
    frame2->setFrameStyle(QFrame::Box | QFrame::Sunken);
    label1_ = new QLabel(QStringLiteral("Очки:"), frame2);
    place(label1_, "Label1");
    score_ = new FittingLabel(QStringLiteral("0"), frame2);
    place(score_, "Score");
    ShowBesideCaption(*label1_, *score_);

    place(new TitleBox(frame1), "Picture1");

    QPushButton* newGame = button(frame1, "NewGame", QStringLiteral("Новая игра"));
    QPushButton* records = button(frame1, "Records", QStringLiteral("Таблица рекордов"));
    QPushButton* saving = button(frame1, "Saving", QStringLiteral("Сохранить игру"));
    QPushButton* loading = button(frame1, "Loading", QStringLiteral("Загрузить игру"));
    soundToggle_ = button(frame1, "Sound", QStringLiteral("Звуки"));
    soundToggle_->setCheckable(true);
    soundToggle_->setChecked(true);
    soundToggle_->setIcon(ToggleIcon());  // a lamp that is lit while the sound is on
    QPushButton* about = button(frame1, "About", QStringLiteral("О программе"));
    QPushButton* exitPr = button(frame1, "ExitPr", QStringLiteral("Выход"));

    // The commands of the main window.
    connect(newGame, &QPushButton::clicked, this, &GameWindow::newGameClick);
    connect(records, &QPushButton::clicked, this, [this] { recordsFlow_->recordsClicked(); });
    connect(saving, &QPushButton::clicked, this, [this] { saveLoad_->savingClicked(); });
    connect(loading, &QPushButton::clicked, this, [this] { saveLoad_->loadingClicked(); });
    connect(about, &QPushButton::clicked, this, &GameWindow::aboutClick);
    connect(exitPr, &QPushButton::clicked, this, &GameWindow::EndProgram);
    commands_ = CommandButtons{newGame, saving, loading, about, exitPr};
}

void GameWindow::Create_pole(const krb::Rect& tmpl) {
    // One widget paints the 100 cells, each at the place the board's rule
    // gives it.
    const auto places = krb::CreatePole(tmpl);
    std::array<QRect, krb::kCells + 1> pixels{};
    for (int k = 1; k <= krb::kCells; ++k) pixels[k] = TwipsToPixels(places[k], dpi_);
    board_ = new BoardView(this);
    board_->setCellPlaces(pixels);
    connect(board_, &BoardView::clicked, this, &GameWindow::poleClick);
    board_->lower();  // under the panel, as the cells come after it
    board_->show();
}

void GameWindow::poleClick(int i) {
    game_->PoleClick(i);
    player_->play();
}

void GameWindow::Timer1Timer() {
    // The turn switches `Timer1` off before its frames play, so no tick
    // comes meanwhile; should one be under way as it does, the blink waits
    // for the frames to end like everything else.
    if (player_->playing()) return;
    blinkFrame_ = true;
    game_->Timer1Tick();
    player_->play();
    blinkFrame_ = false;
}

void GameWindow::newGameClick() {
    game_->NewGameClick();
    player_->play();
}

void GameWindow::aboutClick() {
    // The blink goes on meanwhile, in the hidden window, with its cue.
    (new AboutPr(this))->present();
}

void GameWindow::EndProgram() {
    // At once: no question, nothing saved, and nothing the player did after
    // it runs, however much of it waited for a walk to end.
    if (ending_) return;
    ending_ = true;
    inputHold_->endInput();
    blinkTimer_->setEnabled(false);
    // Every window goes with the main one, so that none stays up alone
    // while the program ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->hide();
    hide();
    QCoreApplication::exit(0);
}

void GameWindow::gameOverStart(const std::string& score) {
    // The close box clicked while the walk that filled the board was shown:
    // the program ends as the walk has been shown, before the game over
    // asks for a name.
    if (inputHold_->holdsClose(windowHandle())) {
        EndProgram();
        return;
    }
    recordsFlow_->gameOverStart(score);
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    if (!keys_->keyPressed(*event, *this)) QWidget::keyPressEvent(event);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    EndProgram();
}

void GameWindow::cellChanged(int cell, int code) {
    if (board_ == nullptr) return;  // the cells are made before the first game
    // What a screen reader hears of the cell follows the frame too.
    if (keys_)
        keys_->cellShown(cell, code, blinkFrame_);
    else
        board_->setCode(cell, code);
    // Only the cell is painted and put on the screen again.
    const QRect r = board_->cellRect(cell);
    if (!r.isEmpty() && board_->isVisible()) unpainted_ += r.translated(board_->pos());
}

void GameWindow::scoreChanged(const std::string& score) {
    score_->setText(QString::fromStdString(score));
    ShowBesideCaption(*label1_, *score_);
    changed(score_);
}

void GameWindow::selectionChanged(int cell, int code) {
    if (keys_) keys_->showSelection(cell, code);
}

void GameWindow::changed(QWidget* w) {
    // Marked for painting, and painted with the rest of its frame.
    w->update();
    if (w->isVisible()) unpainted_ += QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

void GameWindow::paintChanges() {
    if (unpainted_.isEmpty()) return;
    // One repaint, so one flush to the screen, for all of the frame's
    // changes, done before the frame's time begins. A frame comes from its
    // own timer event, so this is the only paint of the moment.
    repaint(std::exchange(unpainted_, QRegion()));
}

bool GameWindow::isOn() const { return soundToggle_ != nullptr && soundToggle_->isChecked(); }

void GameWindow::setOn(bool on) {
    if (soundToggle_ != nullptr) soundToggle_->setChecked(on);
}

}  // namespace krb::ui
