#pragma once
// Message boxes and the input box, behind an interface: the windows answer
// them with real dialogs, tests answer them from a script.

#include <string>

namespace krb::widgets {

enum class Icon { None, Critical, Warning, Information };

class Prompts {
public:
    virtual ~Prompts() = default;
    // A modal message box with an OK button.
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    // A modal question with Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& title) = 0;
    // A modal input box with no preset text; cancelling gives "".
    virtual std::string input(const std::string& prompt, const std::string& title) = 0;
};

}  // namespace krb::widgets
