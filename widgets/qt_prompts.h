#pragma once
// The message boxes and the input box of the game, as real modal dialogs.
// Texts and titles come in UTF-8; the buttons read in Russian.

#include <QPointer>
#include <QWidget>

#include "widgets/prompts.h"

namespace krb::widgets {

class QtPrompts : public Prompts {
public:
    // `parent` is the window the dialogs belong to; it may be hidden.
    explicit QtPrompts(QWidget* parent = nullptr);
    // For a window made after its prompts.
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, const std::string& title, Icon icon) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    std::string input(const std::string& prompt, const std::string& title) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace krb::widgets
