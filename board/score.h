#pragma once
// The score is text, as the score label holds it. A saved game may put any
// text there, so reading it as a number never fails.

#include <string>
#include <string_view>

namespace krb {

// The number at the start of the text, read up to the first character that
// cannot continue it; blanks, tabs and line feeds anywhere are ignored.
// A text that does not begin with a number is worth 0.
double ScoreValue(std::string_view text);

// The score text after `points` are added: the text's value plus the points,
// written in decimal. A text that is not a number counts as 0.
std::string AddPoints(const std::string& score, int points);

}  // namespace krb
