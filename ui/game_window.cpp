#include "game_window.h"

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

#include "about_dialog.h"
#include "blink_timer.h"
#include "board_keys.h"
#include "cell_widget.h"
#include "game_dialog.h"
#include "layout.h"
#include "look.h"
#include "pauser.h"
#include "pictures.h"
#include "qt_prompts.h"
#include "random.h"
#include "twips.h"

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

ScreenInfo PrimaryScreen() {
    ScreenInfo info;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.widthPx = screen->geometry().width();
        info.heightPx = screen->geometry().height();
        info.logicalDpi = screen->logicalDotsPerInch();
    }
    if (!(info.logicalDpi > 0)) info.logicalDpi = 96.0;
    return info;
}

}  // namespace

GameWindow::GameWindow(ProgramDirs dirs, GameWindowSeams seams, QWidget* parent)
    : QWidget(parent), dirs_(std::move(dirs)) {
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

    // The seams of the rules: injected ones, or the real ones.
    if (seams.pauser == nullptr) {
        ownPauser_ = std::make_unique<SleepPauser>();
        seams.pauser = ownPauser_.get();
    }
    pauser_ = std::make_unique<ShowThenPause>(*seams.pauser, [this] { showChanges(); });
    if (seams.sound == nullptr) {
        if (seams.player == nullptr) {
            ownPlayer_ = std::make_unique<CanberraPlayer>();
            seams.player = ownPlayer_.get();
        }
        SoundSwitch& toggle = *this;
        ownSound_ = std::make_unique<CueSounds>(dirs_.sounds, *seams.player, toggle);
        seams.sound = ownSound_.get();
    }
    if (seams.random == nullptr) {
        ownRandom_ = std::make_unique<krb::StdRandom>();
        seams.random = ownRandom_.get();
    }
    if (seams.clock == nullptr) {
        ownClock_ = std::make_unique<krb::SystemClock>();
        seams.clock = ownClock_.get();
    }
    blinkTimer_ = std::make_unique<QtBlinkTimer>(this);
    connect(blinkTimer_->timer(), &QTimer::timeout, this, &GameWindow::Timer1Timer);
    prompts_ = seams.prompts;
    if (prompts_ == nullptr) {
        ownPrompts_ = std::make_unique<QtPrompts>(this);
        prompts_ = ownPrompts_.get();
    }
    // The records table takes over a full board; the saved games take the
    // save and load buttons.
    recordsFlow_ = std::make_unique<krb::RecordsFlow>(*prompts_, this, dirs_.files);
    gameOver_.target = recordsFlow_.get();
    game_ = std::make_unique<krb::Game>(krb::GameSeams{this, pauser_.get(), seams.sound, blinkTimer_.get(),
                                                       seams.random, seams.clock, &gameOver_});
    recordsFlow_->attach(*game_);
    saveLoad_ = std::make_unique<krb::SaveLoadCommands>(*game_, *prompts_, this, dirs_.files);

    // Start-up. First the fitting to the screen, once...
    const ScreenInfo screen = seams.screen.value_or(PrimaryScreen());
    dpi_ = screen.logicalDpi > 0 ? screen.logicalDpi : 96.0;
    Design layout = GameDesignLayout();
    FitToScreen(layout, ScreenTwipsOf(screen.widthPx, screen.heightPx, dpi_), scaled_);
    buildControls(layout);

    // ...then the offsets of the giving, the cells, a new game and no selection.
    game_->FillNearOffset();
    Create_pole(PlacementOf(layout, "Pole0").rect);
    keys_ = std::make_unique<BoardKeys>(pole_, CommandButtons{newGame_, saving_, loading_, about_, exitPr_});
    NameTheSilentControls(*this);
    game_->NewGameCreate();
    game_->AllNull();

    // The window's size is the room its controls take; the title bar and the
    // border come around it.
    QSize client = PixelsOf(layout, "Game", dpi_).size();
    for (QObject* child : children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w != nullptr && !w->isWindow()) {
            client = client.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
        }
    }
    setFixedSize(client);
    // Centred on the screen when it opens (on the room the desktop leaves).
    QRect area(0, 0, screen.widthPx, screen.heightPx);
    if (!seams.screen && QGuiApplication::primaryScreen() != nullptr)
        area = QGuiApplication::primaryScreen()->availableGeometry();
    move(area.center() - QPoint(client.width() / 2, client.height() / 2));
    // On a real screen, by the outer frame the window manager puts around it.
    if (!seams.screen) CentreOnScreenByFrame(*this);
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
    // holder of the selected ball's picture.
    pole_[0] = new CellWidget(0, this);
    place(pole_[0], "Pole0");
    pole_[0]->hide();
    for (const auto& [name, code] : {std::pair{"Red", 1}, {"Blue", 3}, {"Green", 2}, {"Ser", 5}, {"Brown", 4}}) {
        auto* box = new QLabel(this);
        place(box, name);
        box->setPixmap(BallPicture(code, devicePixelRatioF()));
        box->hide();
    }
    colorOfShar_ = new QLabel(this);
    place(colorOfShar_, "ColorOfShar");
    colorOfShar_->hide();

    frame1_ = new QFrame(this);
    place(frame1_, "Frame1");
    frame1_->setFrameStyle(QFrame::Box | QFrame::Sunken);

    frame2_ = new QFrame(frame1_);
    place(frame2_, "Frame2");
    frame2_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    label1_ = new QLabel(QStringLiteral("Очки:"), frame2_);
    place(label1_, "Label1");
    score_ = new FittingLabel(QStringLiteral("0"), frame2_);
    place(score_, "Score");
    ShowBesideCaption(*label1_, *score_);

    picture1_ = new TitleBox(frame1_);
    place(picture1_, "Picture1");

    newGame_ = button(frame1_, "NewGame", QStringLiteral("Новая игра"));
    records_ = button(frame1_, "Records", QStringLiteral("Таблица рекордов"));
    saving_ = button(frame1_, "Saving", QStringLiteral("Сохранить игру"));
    loading_ = button(frame1_, "Loading", QStringLiteral("Загрузить игру"));
    sound_ = button(frame1_, "Sound", QStringLiteral("Звуки"));
    sound_->setCheckable(true);
    sound_->setChecked(true);
    sound_->setIcon(ToggleIcon());  // a lamp that is lit while the sound is on
    about_ = button(frame1_, "About", QStringLiteral("О программе"));
    exitPr_ = button(frame1_, "ExitPr", QStringLiteral("Выход"));

    // The commands of the main window.
    connect(newGame_, &QPushButton::clicked, this, &GameWindow::newGameClick);
    connect(records_, &QPushButton::clicked, this, [this] { recordsFlow_->recordsClicked(); });
    connect(saving_, &QPushButton::clicked, this, [this] { saveLoad_->savingClicked(); });
    connect(loading_, &QPushButton::clicked, this, [this] { saveLoad_->loadingClicked(); });
    connect(about_, &QPushButton::clicked, this, &GameWindow::aboutClick);
    connect(exitPr_, &QPushButton::clicked, this, &GameWindow::EndProgram);
}

void GameWindow::Create_pole(const krb::Rect& tmpl) {
    const auto places = krb::CreatePole(tmpl);
    for (int k = 1; k <= krb::kCells; ++k) {
        auto* cell = new CellWidget(k, this);
        cell->setGeometry(TwipsToPixels(places[k], dpi_));
        connect(cell, &CellWidget::clicked, this, &GameWindow::poleClick);
        cell->lower();  // under the panel, as the cells come after it
        cell->show();
        pole_[k] = cell;
    }
}

CellWidget* GameWindow::cell(int index) const {
    return index >= 0 && index <= krb::kCells ? pole_[index] : nullptr;
}

QTimer* GameWindow::timer1() const { return blinkTimer_->timer(); }

void GameWindow::poleClick(int i) {
    // A walk that starts now waits its full first pause, however recently
    // the last one ended.
    if (ownPauser_ != nullptr) ownPauser_->restart();
    game_->PoleClick(i);
    showChanges();
}

void GameWindow::Timer1Timer() {
    game_->Timer1Tick();
    showChanges();
}

void GameWindow::newGameClick() {
    game_->NewGameClick();
    showChanges();
}

void GameWindow::aboutClick() {
    // The blink goes on meanwhile, in the hidden window, with its cue.
    aboutDialog_ = new AboutPr(this);
    aboutDialog_->present();
}

void GameWindow::EndProgram() {
    // At once: no question, nothing saved.
    QCoreApplication::exit(0);
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    if (!keys_->keyPressed(*event, *this)) QWidget::keyPressEvent(event);
}

void GameWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    EndProgram();
}

void GameWindow::cellChanged(int cell, int code) {
    CellWidget* w = this->cell(cell);
    if (w == nullptr) return;  // the cells are made before the first game
    w->setCode(code);
    changed(w);
}

void GameWindow::scoreChanged(const std::string& score) {
    score_->setText(QString::fromStdString(score));
    ShowBesideCaption(*label1_, *score_);
    changed(score_);
}

void GameWindow::changed(QWidget* w) {
    // The event loop paints it in any case, should a change come from
    // elsewhere than this window's own handlers (a loaded game); the next
    // pause or the end of the handler paints it at once.
    w->update();
    if (w->isVisible()) unpainted_ += QRect(w->mapTo(this, QPoint(0, 0)), w->size());
}

void GameWindow::showChanges() {
    if (unpainted_.isEmpty()) return;
    // One repaint, so one flush to the screen, for all the changed cells.
    repaint(std::exchange(unpainted_, QRegion()));
}

bool GameWindow::isOn() const { return sound_ != nullptr && sound_->isChecked(); }

void GameWindow::setOn(bool on) {
    if (sound_ != nullptr) sound_->setChecked(on);
}

void GameWindow::selectionChanged(int cell, int code) {
    if (keys_) keys_->showSelection(cell, code);
    // `ColorOfShar` is hidden; it holds the selected ball's picture.
    colorOfShar_->setPixmap(BallPicture(code, devicePixelRatioF()));
}

}  // namespace krb::ui
