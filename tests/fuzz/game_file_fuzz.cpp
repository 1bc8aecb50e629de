// Feeds arbitrary bytes to the saved-game reader as a file on disk. Whatever
// the file holds, the load must leave a board of codes 0..5, a score of
// bounded length, no selection and a stopped blink, and must report damage
// exactly when it gives up. The position it leaves, saved and loaded again,
// must come back unchanged: a game the player continues from a strange file
// must still save and load like any other.

#include <cmath>
#include <cstdint>

#include "textfiles/fields.h"
#include "tests/fuzz/fuzz_support.h"
#include "saves/game_file.h"
#include "board/score.h"

namespace {

using krb::fuzz::QuietGame;
using krb::fuzz::YesPrompts;

const std::string kDamaged = "Файл сохраненной игры испорчен!";
const std::string kSaved = "Игра удачно сохранена!";

// One value of the file decodes to at most this many bytes of UTF-8.
constexpr std::size_t kScoreBound = 3 * krb::FieldReader::kDefaultLimit;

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

// A load as the dialog's OK starts it; true when the file was read whole.
bool Load(QuietGame& rig, const QString& path, YesPrompts& prompts) {
    const bool whole = krb::ReadSavedGame(path).damage == krb::SavedGame::Damage::None;
    krb::LoadS(rig, path, prompts);
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QTemporaryDir& dir = krb::fuzz::ScratchDir();
    const QString input = dir.filePath("input.krb");
    const QString again = dir.filePath("again.krb");
    krb::fuzz::WriteBytes(input, reinterpret_cast<const char*>(data), size);

    // A game in progress with a ball selected and blinking, as the load
    // command finds it.
    QuietGame rig;
    rig.rules.setScore("41");
    for (int k = 1; k <= krb::kCells; k += 7) rig.rules.put(k, 1 + k % 5);
    rig.rules.PoleClick(8);
    KRB_FUZZ_CHECK(rig.rules.startPole() == 8 && rig.rules.blinking());

    YesPrompts prompts;
    const bool readWhole = Load(rig, input, prompts);

    for (int k = 1; k <= krb::kCells; ++k) {
        const int code = rig.rules.colourOf(k);
        KRB_FUZZ_CHECK(code >= krb::kEmpty && code <= krb::kSer);
    }
    KRB_FUZZ_CHECK(rig.rules.score().size() <= kScoreBound);
    KRB_FUZZ_CHECK(rig.rules.startPole() == 0 && rig.rules.colorOfShar() == krb::kEmpty);
    KRB_FUZZ_CHECK(!rig.rules.blinking());
    KRB_FUZZ_CHECK(prompts.questions == 0);
    // A plain file always opens, so the only message is the one of damage,
    // and it comes exactly when the load gives up.
    KRB_FUZZ_CHECK(prompts.messages.size() <= 1);
    const bool damaged = !prompts.messages.empty();
    if (damaged) {
        KRB_FUZZ_CHECK(prompts.messages[0].text == kDamaged);
        KRB_FUZZ_CHECK(prompts.messages[0].icon == krb::Icon::Critical);
    }
    KRB_FUZZ_CHECK(readWhole == !damaged);
    // A file that gives up before the score keeps the game's own.
    if (size == 0) KRB_FUZZ_CHECK(rig.rules.score() == "41");

    const Position loaded = PositionOf(rig.rules);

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
    YesPrompts savePrompts;
    krb::Save(rig, again, savePrompts);
    KRB_FUZZ_CHECK(savePrompts.messages.size() == 1 && savePrompts.messages[0].text == kSaved);
    KRB_FUZZ_CHECK(krb::fuzz::ReadBytes(again) == krb::SavedGameBytes(rig.rules.position()));

    QuietGame fresh;
    YesPrompts loadPrompts;
    KRB_FUZZ_CHECK(Load(fresh, again, loadPrompts));
    KRB_FUZZ_CHECK(loadPrompts.messages.empty());
    KRB_FUZZ_CHECK(PositionOf(fresh.rules) == loaded);

    // The game played on from there, its points added: saved, it still
    // loads back as it was.
    rig.rules.setScore(sum);
    YesPrompts onPrompts;
    krb::Save(rig, again, onPrompts);
    KRB_FUZZ_CHECK(!onPrompts.messages.empty() && onPrompts.messages.back().text == kSaved);
    QuietGame later;
    YesPrompts laterPrompts;
    KRB_FUZZ_CHECK(Load(later, again, laterPrompts));
    KRB_FUZZ_CHECK(later.rules.score() == sum);
    return 0;
}
