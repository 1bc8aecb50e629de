#include "ui/board_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "pictures/pictures.h"

namespace krb::ui {

namespace {

// The cursor, in whole device pixels so it is crisp at any scale: a dark
// line round the cell's edge and thick dark corners. The ball is round and
// sits inside the edge, so the corners and the edge are ground whatever
// colour the ball is, and the cursor never covers it.
// A cell in whole device pixels: each edge rounded on its own, so the cells
// tile the board with no gap and no overlap at any pixel ratio, and a ratio
// of 1.25 or 1.5 gives every line of the grid the same thickness.
QRect DeviceRect(const QRect& cell, qreal dpr) {
    auto px = [dpr](int logical) { return static_cast<int>(std::lround(logical * dpr)); };
    return QRect(QPoint(px(cell.left()), px(cell.top())), QPoint(px(cell.right() + 1) - 1, px(cell.bottom() + 1) - 1));
}

void DrawCursor(QPainter& p, const QRect& cell, qreal dpr) {
    const QRect device = DeviceRect(cell, dpr);
    const int w = device.width();
    const int h = device.height();
    const int line = std::max(1, static_cast<int>(std::lround(dpr)));
    const int thick = std::max(3, static_cast<int>(std::lround(3 * dpr)));
    const int arm = std::max(thick + 2, std::min(w, h) / 4);
    const QColor ink(16, 16, 16);
    p.save();
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);  // device pixels from here
    p.translate(device.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    // The edge.
    p.fillRect(0, 0, w, line, ink);
    p.fillRect(0, h - line, w, line, ink);
    p.fillRect(0, 0, line, h, ink);
    p.fillRect(w - line, 0, line, h, ink);
    // The corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - arm, 0), QPoint(0, h - thick), QPoint(w - arm, h - thick)})
        p.fillRect(QRect(corner, QSize(arm, thick)), ink);
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - thick, 0), QPoint(0, h - arm), QPoint(w - thick, h - arm)})
        p.fillRect(QRect(corner, QSize(thick, arm)), ink);
    p.restore();
}

// One cell as a screen reader sees it: a cell of the board, named for its
// place and ball, which can take the keyboard and be selected, tells whether
// its ball is, and can be pressed as a click presses it.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardView* board, int cell) : board_(board), cell_(cell) {}

    bool isValid() const override { return board_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return board_ != nullptr && board_->window() != nullptr ? board_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && board_ != nullptr ? board_->spokenName(cell_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (board_ == nullptr) return QRect();
        const QRect r = board_->cellRect(cell_);
        return QRect(board_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (board_ == nullptr) {
            s.invalid = true;
            return s;
        }
        s.invisible = !board_->isVisible();
        s.disabled = !board_->isEnabled();
        s.focusable = true;
        s.focused = board_->hasFocus() && board_->cursor() == cell_;
        s.selectable = true;
        s.selected = board_->isSelected(cell_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // Its place in the board as a table: row and column from 0.
    bool isSelected() const override { return board_ != nullptr && board_->isSelected(cell_); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return ColumnOf(cell_) - 1; }
    int rowIndex() const override { return RowOf(cell_) - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override {
        if (board_ == nullptr || !board_->isEnabled()) return;
        if (name == pressAction()) {
            board_->clickCell(cell_);
        } else if (name == setFocusAction()) {
            board_->setCursor(cell_);
            board_->setFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<BoardView> board_;
    int cell_;
};

// The board as a screen reader sees it: a table named "Поле" of 10 rows and
// 10 columns whose children are its 100 cells, in cell order, so that the
// reader's table keys go by row and column. The board itself never reads as
// having the keyboard: the cell of the cursor does.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::Table) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // QAccessibleTableInterface, rows and columns from 0.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return nullptr;
        return child(PoleOf(column + 1, row + 1) - 1);
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int k = 1; k <= kCells; ++k)
            if (board()->isSelected(k)) cells.append(child(k - 1));
        return cells;
    }
    int columnCount() const override { return kColumns; }
    int rowCount() const override { return kRows; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}
    ~BoardAccessible() override {
        for (QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Поле");
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focused = false;
        return s;
    }
    int childCount() const override { return kCells; }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= kCells) return nullptr;
        QAccessible::Id& id = ids_[static_cast<size_t>(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new CellAccessible(board(), index + 1));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int k = 0; k < kCells; ++k)
            if (ids_[static_cast<size_t>(k)] != 0 && QAccessible::accessibleInterface(ids_[static_cast<size_t>(k)]) == child)
                return k;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int cell = board()->cellAt(board()->mapFromGlobal(QPoint(x, y)));
        return cell != 0 ? child(cell - 1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return board()->hasFocus() ? child(board()->cursor() - 1) : nullptr;
    }

private:
    BoardView* board() const { return static_cast<BoardView*>(widget()); }
    mutable std::array<QAccessible::Id, kCells> ids_{};
};

QAccessibleInterface* BoardAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(BoardView::staticMetaObject.className()) && object->isWidgetType())
        return new BoardAccessible(static_cast<BoardView*>(object));
    return nullptr;
}

}  // namespace

BoardView::BoardView(QWidget* parent) : QWidget(parent) {
    static const bool factory = [] {
        QAccessible::installFactory(BoardAccessibleFactory);
        return true;
    }();
    (void)factory;
    setObjectName(QStringLiteral("Pole"));
    // The cells tile the board without a gap, each painted whole.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the board once, at its cursor. A click gives it the
    // keyboard too, once the cursor is on the clicked cell (mousePressEvent),
    // so a screen reader hears the clicked cell take it.
    setFocusPolicy(Qt::TabFocus);
}

BoardView::~BoardView() = default;

void BoardView::setCellPlaces(const std::array<QRect, kCells + 1>& places) {
    QRect all;
    for (int k = 1; k <= kCells; ++k) all |= places[k];
    for (int k = 1; k <= kCells; ++k) cells_[k] = places[k].translated(-all.topLeft());
    setGeometry(all);
    update();
}

QRect BoardView::cellRect(int cell) const { return IsCell(cell) ? cells_[cell] : QRect(); }

int BoardView::cellAt(QPoint at) const {
    for (int k = 1; k <= kCells; ++k)
        if (cells_[k].contains(at)) return k;
    return 0;
}

int BoardView::code(int cell) const { return IsCell(cell) ? codes_[cell] : 0; }

int BoardView::selectedBall(int cell) const { return IsCell(cell) ? selected_[cell] : 0; }

void BoardView::setCode(int cell, int code) {
    if (IsCell(cell)) setCodeAndSelection(cell, code, selected_[cell]);
}

void BoardView::setSelectedBall(int cell, int code) {
    if (IsCell(cell)) setCodeAndSelection(cell, codes_[cell], code);
}

void BoardView::setCodeAndSelection(int cell, int code, int selectedBall) {
    if (!IsCell(cell)) return;
    // What a screen reader hears of the cell, when one listens.
    const QString before = QAccessible::isActive() ? spokenName(cell) : QString();
    if (codes_[cell] != code) {
        if (paintedByOwner_)
            unpainted_ += cells_[cell];
        else
            update(cells_[cell]);
    }
    codes_[cell] = code;
    const bool selectionChanged = (selected_[cell] != 0) != (selectedBall != 0);
    selected_[cell] = selectedBall;
    announceName(cell, before);
    if (!selectionChanged || !QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(cell - 1);
    QAccessible::updateAccessibility(&event);
}

void BoardView::setCursor(int cell) {
    if (!IsCell(cell) || cell == cursor_) return;
    if (hasFocus()) {
        update(cells_[cursor_]);
        update(cells_[cell]);
    }
    cursor_ = cell;
    if (hasFocus()) announceFocus();
}

QString BoardView::spokenName(int cell) const {
    if (!IsCell(cell)) return QString();
    const int shown = codes_[cell] != 0 ? codes_[cell] : selected_[cell];  // hidden by the blink: still its ball
    QString name = QStringLiteral("Клетка %1, %2: ").arg(ColumnOf(cell)).arg(RowOf(cell));
    name += shown != 0 ? pictures::BallName(shown) + QStringLiteral(" шар") : QStringLiteral("пусто");
    if (selected_[cell] != 0) name += QStringLiteral(", выбран");
    return name;
}

void BoardView::announceName(int cell, const QString& before) {
    // A new name is announced to a screen reader; the blink, which only
    // hides and shows the selected ball, changes nothing it hears.
    if (!QAccessible::isActive() || spokenName(cell) == before) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    event.setChild(cell - 1);
    QAccessible::updateAccessibility(&event);
}

void BoardView::announceFocus() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(cursor_ - 1);
    QAccessible::updateAccessibility(&event);
}

void BoardView::clickCell(int cell) {
    if (IsCell(cell)) emit clicked(cell);
}

const QPixmap& BoardView::pictureOf(int code, QSize size, QSize pixels, qreal dpr) {
    if (dpr != picturesDpr_) {
        pictures_.clear();
        picturesDpr_ = dpr;
    }
    auto it = std::find_if(pictures_.begin(), pictures_.end(), [&](const Picture& q) {
        return q.code == code && q.size == size && q.pixels == pixels;
    });
    if (it == pictures_.end())
        it = pictures_.insert(pictures_.end(),
                              {code, size, pixels, pictures::CellPictureInPixels(code, pixels, size, dpr)});
    return it->pixmap;
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    paintCells(p, event->region(), devicePixelRatioF());
}

void BoardView::paintCells(QPainter& p, const QRegion& region, qreal dpr) {
    p.save();
    p.resetTransform();
    p.scale(1.0 / dpr, 1.0 / dpr);  // device pixels from here
    for (int k = 1; k <= kCells; ++k) {
        const QRect& r = cells_[k];
        if (!region.intersects(r)) continue;
        const QRect device = DeviceRect(r, dpr);
        p.drawPixmap(device.topLeft(), pictureOf(codes_[k], r.size(), device.size(), dpr));
    }
    p.restore();
    if (hasFocus() && region.intersects(cells_[cursor_])) DrawCursor(p, cells_[cursor_], dpr);
}

// A click is a press and a release of the left button on the same cell. A
// press of any button puts the cursor on its cell, as the keyboard comes
// with it.
void BoardView::mousePressEvent(QMouseEvent* event) {
    const int cell = cellAt(event->position().toPoint());
    if (cell != 0) setCursor(cell);
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) pressedCell_ = cell;
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int pressed = std::exchange(pressedCell_, 0);
    if (pressed != 0 && cellAt(event->position().toPoint()) == pressed) emit clicked(pressed);
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        event->ignore();  // Ctrl+N and the like are the main window's
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left: emit stepped(cursor_, -1, 0); break;
        case Qt::Key_Right: emit stepped(cursor_, 1, 0); break;
        case Qt::Key_Up: emit stepped(cursor_, 0, -1); break;
        case Qt::Key_Down: emit stepped(cursor_, 0, 1); break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit clicked(cursor_);
            break;
        default: event->ignore(); return;
    }
    event->accept();
}

void BoardView::focusInEvent(QFocusEvent*) {
    update(cells_[cursor_]);
    // Qt tells a screen reader of the board's own focus after this handler:
    // the cursor's cell is told after it, so that the reader ends on the cell.
    if (QAccessible::isActive())
        QMetaObject::invokeMethod(
            this, [this] {
                if (hasFocus()) announceFocus();
            },
            Qt::QueuedConnection);
}

void BoardView::focusOutEvent(QFocusEvent*) { update(cells_[cursor_]); }

}  // namespace krb::ui
