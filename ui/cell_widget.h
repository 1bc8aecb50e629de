#pragma once
// One cell of the board `Pole`: shows the picture of its colour code at its
// top left corner, unscaled and clipped to the cell, and reports a click with
// its cell number.

#include <QWidget>

namespace krb::ui {

class CellWidget : public QWidget {
    Q_OBJECT
public:
    CellWidget(int index, QWidget* parent = nullptr);

    int index() const { return index_; }
    int code() const { return code_; }
    // The code the cell showed the last time it was painted; -1 before the
    // first paint. Lets a test see that a change reached the screen.
    int paintedCode() const { return paintedCode_; }

    void setCode(int code);

signals:
    void clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
    int code_ = 0;
    int paintedCode_ = -1;
    bool pressed_ = false;
};

}  // namespace krb::ui
