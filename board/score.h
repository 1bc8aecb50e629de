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
// asks for one is worth 0 as well. This one reading serves the sweep's
// points and the records table's order alike: "1e4096" is a 1 with 4096
// zeros, exactly, and "1e4097" is 0.

#include <cstddef>
#include <string>
#include <string_view>

namespace krb {

// The longest score text the game's files carry: a value of their field
// rule, with its line end, takes at most 1,024 bytes. The points added to a
// score never make it longer, so every score the game shows can be saved and
// read back as it stands.
constexpr std::size_t kLongestScore = 1023;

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
// counts as 0, so "abc" plus 10 is "10". A sum whose text would be longer
// than kLongestScore is not taken: the score stays as it was (only a
// hand-made score of some thousand digits, "1e1100", gets there), since the
// game could neither save nor read back such a score.
std::string AddPoints(const std::string& score, int points);

// The order of two score texts by their exact numbers, read as above: less
// than 0 when `a` is below `b`, 0 when they are equal ("-0" and "0.0" are 0,
// "1e3" is 1000), above 0 when `a` is above `b`. However many digits they
// have, no two different numbers compare equal.
int CompareScores(std::string_view a, std::string_view b);

}  // namespace krb
