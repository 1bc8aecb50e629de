#pragma once
// A sound player that plays nothing: it keeps the paths it was asked to play
// and answers every play with `result`, so a test can fail one at will, at
// once or later (failLater, as a player that does not wait tells it).

#include <QString>
#include <QStringList>

#include "sound/sound_player.h"

namespace krb::test {

class FakePlayer : public sound::SoundPlayer {
public:
    bool result = true;
    QStringList played;
    bool play(const QString& path) override {
        played << path;
        return result;
    }
    void failLater() { reportFailure(); }
};

}  // namespace krb::test
