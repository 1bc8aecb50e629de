// Feeds arbitrary bytes to the saved-game reader as a file on disk. Whatever
// the file holds, the reading must give codes 0..5 and a score of bounded
// length, and tell damage exactly when it gives up; put on the board as the
// load puts it, it leaves no selection and a stopped blink. The position it
// leaves, written and read again, must come back unchanged: a game the
// player continues from a strange file must still save and load like any
// other.

#include <cmath>
#include <cstdint>

#include "textfiles/fields.h"
#include "board/game.h"
#include "board/score.h"
#include "saves/game_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {


// One value of the file decodes to at most this many bytes of UTF-8.
constexpr std::size_t kScoreBound = 3 * krb::textfiles::FieldReader::kDefaultLimit;

struct Position {
    std::string score;
    int cells[krb::kCells + 1] = {};
    bool operator==(const Position&) const = default;
};

Position PositionOf(const krb::Game& game) {
    Position p;
    p.score = game.score();
    for (int k = 1; k <= krb::kCells; ++k) p.cells[k] = game.colourOf(k);
    return p;
}

// A load as the game in progress makes it (the blink stopped, the selection
// forgotten, the position put on the board, the score kept when the file
// gave none); true when the file was read whole. A plain file always opens,
// so it is whole or it ends early.
bool Load(krb::Game& game, const QString& path) {
    const krb::saves::SavedGame read = krb::saves::ReadSavedGame(path);
    KRB_FUZZ_CHECK(read.damage == krb::saves::SavedGame::Damage::None ||
                   read.damage == krb::saves::SavedGame::Damage::EndsEarly);
    KRB_FUZZ_CHECK(read.scoreRead || read.damage == krb::saves::SavedGame::Damage::EndsEarly);
    krb::Position position = read.position;
    if (!read.scoreRead) position.score = game.score();
    game.stopBlink();
    game.AllNull();
    game.loadPosition(position);
    return read.damage == krb::saves::SavedGame::Damage::None;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QTemporaryDir& dir = krb::fuzz::ScratchDir();
    const QString input = dir.filePath("input.krb");
    const QString again = dir.filePath("again.krb");
    krb::fuzz::WriteBytes(input, reinterpret_cast<const char*>(data), size);

    // A game in progress with a ball selected and blinking, as the load
    // command finds it.
    krb::Game rules;
    rules.setScore("41");
    for (int k = 1; k <= krb::kCells; k += 7) rules.put(k, 1 + k % 5);
    rules.PoleClick(8);
    KRB_FUZZ_CHECK(rules.startPole() == 8 && rules.blinking());

    Load(rules, input);

    for (int k = 1; k <= krb::kCells; ++k) {
        const int code = rules.colourOf(k);
        KRB_FUZZ_CHECK(code >= krb::kEmpty && code <= krb::kSer);
    }
    KRB_FUZZ_CHECK(rules.score().size() <= kScoreBound);
    KRB_FUZZ_CHECK(rules.startPole() == 0 && rules.colorOfShar() == krb::kEmpty);
    KRB_FUZZ_CHECK(!rules.blinking());
    // A file that gives up before the score keeps the game's own.
    if (size == 0) KRB_FUZZ_CHECK(rules.score() == "41");

    const Position loaded = PositionOf(rules);

    // Points added to whatever score the file gave are a plain decimal
    // number: a minus sign only before a number other than 0, whole digits
    // without leading zeros, a fraction without trailing zeros, and never an
    // exponent; exact, so the sum reads back as the score's value plus them.
    // A sum too long for the game's files is not taken, and the score
    // stays; every sum taken fits them.
    const std::string sum = krb::AddPoints(loaded.score, 10);
    const bool taken = sum != loaded.score;
    if (taken) KRB_FUZZ_CHECK(sum.size() <= krb::kLongestScore);
    std::size_t at = sum.size() > 0 && sum[0] == '-' ? 1 : 0;
    const std::size_t whole = at;
    while (at < sum.size() && sum[at] >= '0' && sum[at] <= '9') ++at;
    if (taken) {
        KRB_FUZZ_CHECK(at > whole);
        KRB_FUZZ_CHECK(sum[whole] != '0' || at == whole + 1);
        if (at < sum.size()) {
            KRB_FUZZ_CHECK(sum[at] == '.');
            const std::size_t fraction = ++at;
            while (at < sum.size() && sum[at] >= '0' && sum[at] <= '9') ++at;
            KRB_FUZZ_CHECK(at == sum.size() && at > fraction && sum.back() != '0');
        }
        KRB_FUZZ_CHECK(sum != "-0");
        KRB_FUZZ_CHECK(krb::CompareScores(sum, loaded.score) > 0);
        const double before = krb::ScoreValue(loaded.score);
        if (std::fabs(before) < 1e12) KRB_FUZZ_CHECK(std::fabs(krb::ScoreValue(sum) - (before + 10)) < 1e-3);
    }

    // Save what the load left, then load it into a fresh game.
    KRB_FUZZ_CHECK(krb::saves::WriteSavedGame(again, rules.position()) == krb::textfiles::WriteResult::Done);
    KRB_FUZZ_CHECK(krb::fuzz::ReadBytes(again) == krb::saves::SavedGameBytes(rules.position()));

    krb::Game fresh;
    KRB_FUZZ_CHECK(Load(fresh, again));
    KRB_FUZZ_CHECK(PositionOf(fresh) == loaded);

    // The game played on from there, its points added: saved, it still
    // loads back as it was.
    rules.setScore(sum);
    KRB_FUZZ_CHECK(krb::saves::WriteSavedGame(again, rules.position()) == krb::textfiles::WriteResult::Done);
    krb::Game later;
    KRB_FUZZ_CHECK(Load(later, again));
    KRB_FUZZ_CHECK(later.score() == sum);
    return 0;
}
