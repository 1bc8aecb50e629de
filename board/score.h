#pragma once
// The score is text, as the score label holds it. A saved game may put any
// text there, so reading it as a number never fails.
//
// The number of a text is read the same way everywhere (the sweep's points,
// the records table's order): blanks, tabs and line feeds anywhere in the
// text are dropped, then the number at its start is taken, however many
// digits it has, up to the first character that cannot continue it: a sign,
// digits with at most one decimal point among them, and an exponent ("e" or
// "d", either case, with its own sign and digits). A text that does not begin
// with a number is worth 0. An exponent beyond ±4096 is more than any score
// could need and more digits than a score text should grow to: a text that
// asks for one is worth 0 as well.

#include <string>
#include <string_view>

namespace krb {

// The value of a score text as a double: the text's number through
// std::from_chars. A number beyond the range of a double is infinite (of its
// sign), one too small for it is 0.
double ScoreValue(std::string_view text);

// The score text after `points` are added to the text's number, computed
// exactly on decimal digits, however long, and written in plain decimal: an
// optional minus sign, the whole digits without leading zeros, and a
// decimal point with the fraction's digits only when there is a fraction
// (without trailing zeros). Never an exponent: "1e3" plus 10 is "1010", a
// 40-digit score plus 10 is its 40 or 41 digits. A text that is not a number
// counts as 0, so "abc" plus 10 is "10".
std::string AddPoints(const std::string& score, int points);

}  // namespace krb
