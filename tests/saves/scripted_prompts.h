#pragma once
// Message boxes and the input box answered from a script. Every box that
// comes up is recorded with its text, title and icon; a box nobody scripted
// an answer for fails the test.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "widgets/prompts.h"

namespace krb::test {

struct Shown {
    enum Kind { Message, Question, Input } kind;
    std::string text;
    std::string title;
    widgets::Icon icon = widgets::Icon::None;
    bool operator==(const Shown&) const = default;
};

inline Shown MessageBox(const std::string& text, const std::string& title, widgets::Icon icon) {
    return {Shown::Message, text, title, icon};
}
inline Shown Question(const std::string& text, const std::string& title) {
    return {Shown::Question, text, title, widgets::Icon::None};
}
inline Shown InputBox(const std::string& prompt, const std::string& title) {
    return {Shown::Input, prompt, title, widgets::Icon::None};
}

inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
    static const char* const kinds[] = {"message", "question", "input"};
    return os << kinds[s.kind] << " \"" << s.text << "\" / \"" << s.title << "\" icon "
              << static_cast<int>(s.icon);
}

class ScriptedPrompts : public widgets::Prompts {
public:
    std::deque<bool> answers;        // Yes (true) or No, in order
    std::deque<std::string> inputs;  // what the input box gets typed, in order
    std::vector<Shown> shown;
    // Called while each box is up, to look at the world at that moment.
    std::function<void(const Shown&)> whileShown;

    void message(const std::string& text, const std::string& title, widgets::Icon icon) override {
        show(MessageBox(text, title, icon));
    }
    bool askYesNo(const std::string& text, const std::string& title) override {
        show(Question(text, title));
        if (answers.empty()) {
            ADD_FAILURE() << "unscripted question: " << text;
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    std::string input(const std::string& prompt, const std::string& title) override {
        show(InputBox(prompt, title));
        if (inputs.empty()) {
            ADD_FAILURE() << "unscripted input box: " << prompt;
            return {};
        }
        std::string typed = inputs.front();
        inputs.pop_front();
        return typed;
    }

private:
    void show(const Shown& s) {
        shown.push_back(s);
        if (whileShown) whileShown(s);
    }
};

}  // namespace krb::test
