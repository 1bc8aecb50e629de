#pragma once
// `SpokenNotice`: a message for the screen reader to say at once, without
// moving the keyboard. Qt 6.4 has no announcement call, and Orca drops the
// name changes of labels and cells, but it says an object of the
// notification role the moment it is shown, and says it without the role's
// own word when it lies in a status bar. So the notice is a status bar of
// no size in the main window, with a few notifications in it, each shown
// with one message; they take turns, so a message the reader has not yet
// read keeps its text while the next one is shown. Nothing is made until a
// screen reader listens.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QWidget;

namespace krb::ui {

class SpokenNotice : public QObject {
public:
    explicit SpokenNotice(QWidget& window);
    ~SpokenNotice() override;

    // Says `text`, if a screen reader listens.
    void say(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPointer<QWidget> bar_;
    std::array<QPointer<QWidget>, 4> notes_;
    size_t next_ = 0;
};

}  // namespace krb::ui
