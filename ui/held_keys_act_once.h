#pragma once
// Keys held down, as the whole program sees them.

#include <QObject>
#include <map>

namespace krb::ui {

// A key held down acts once, in every window of the program: the repeats
// of a held Enter (which presses a button or a dialog's default button,
// acts on a cell or opens a list's entry), of a held Space (but in a text
// box) and of the commands' keys are dropped, so that a held key does not
// deal again and again, nor close a window and press the next one's button
// as well. The arrows and the letters repeat.
class HeldKeysActOnce : public QObject {
public:
    // Watches every key of the program.
    explicit HeldKeysActOnce(QObject* parent = nullptr);
    ~HeldKeysActOnce() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::map<int, quint64> releasedAt_;  // key, the time it was last let go
};

}  // namespace krb::ui
