#pragma once
// A sound back end measured beside the game's: libcanberra on its pulse
// driver.

#include <QByteArray>
#include <QHash>
#include <canberra.h>
#include <cstdio>

#include "sound.h"

namespace krb::bench {

// libcanberra on the pulse driver: the file goes into the server's sample
// cache once, later plays are a request to the server.
class CanberraPlayer : public ui::SoundPlayer {
public:
    ~CanberraPlayer() override {
        if (context_ != nullptr) ca_context_destroy(context_);
    }
    bool play(const QString& path) override {
        if (context_ == nullptr) {
            if (ca_context_create(&context_) != CA_SUCCESS) return false;
            ca_context_set_driver(context_, "pulse");
            ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "krb_sound_bench", nullptr);
            if (ca_context_open(context_) != CA_SUCCESS) {
                ca_context_destroy(context_);
                context_ = nullptr;
                return false;
            }
        }
        const QByteArray file = path.toLocal8Bit();
        const QByteArray id = "krb_sound_bench-" + QByteArray::number(qHash(path), 16);
        const int rc = ca_context_play(context_, 0, CA_PROP_EVENT_ID, id.constData(), CA_PROP_MEDIA_FILENAME,
                                       file.constData(), CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
        if (rc != CA_SUCCESS) std::fprintf(stderr, "canberra: %s\n", ca_strerror(rc));
        return rc == CA_SUCCESS;
    }

private:
    ca_context* context_ = nullptr;
};

}  // namespace krb::bench
