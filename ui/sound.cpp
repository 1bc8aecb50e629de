#include "ui/sound.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <canberra.h>

namespace krb::ui {

QString FindCueFile(const QString& dir, const QString& name) {
    const QDir d(dir);
    const QFileInfo exact(d.filePath(name));
    if (exact.isFile()) return exact.absoluteFilePath();
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.absoluteFilePath(entry);
    }
    return QString();
}

CueSounds::CueSounds(QString soundDir, SoundPlayer& player, SoundSwitch& toggle)
    : soundDir_(std::move(soundDir)), player_(player), toggle_(toggle) {}

void CueSounds::cue(krb::Cue cue) {
    if (!toggle_.isOn()) return;
    const QString path = FindCueFile(soundDir_, QString::fromLatin1(krb::CueFileName(cue)));
    if (path.isEmpty()) return;
    toggle_.setOn(player_.play(path));
}

namespace {

// The name of a file's sound in the server's sample cache. The cache is
// shared by every program and by every game running at once, and it keeps a
// sound until the server ends: the name tells one file from another, and a
// file changed on disk from what it was.
QByteArray CacheName(const QFileInfo& file) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(file.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(file.size()));
    hash.addData(QByteArray::number(file.lastModified().toMSecsSinceEpoch()));
    return "krombiki-" + hash.result().toHex();
}

}  // namespace

CanberraPlayer::~CanberraPlayer() { disconnect(); }

bool CanberraPlayer::connect() {
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return false;
    }
    // Only the sound server: it keeps the samples and mixes them. (Without
    // one, libcanberra would open the sound card itself, a stream per
    // sound.)
    if (ca_context_set_driver(context_, "pulse") != CA_SUCCESS ||
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Кромбики", CA_PROP_APPLICATION_ID, "krombiki",
                                nullptr) != CA_SUCCESS ||
        ca_context_open(context_) != CA_SUCCESS) {
        disconnect();
        return false;
    }
    return true;
}

void CanberraPlayer::disconnect() {
    if (context_ != nullptr) ca_context_destroy(context_);
    context_ = nullptr;
}

bool CanberraPlayer::play(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) return false;
    if (context_ == nullptr && !connect()) return false;
    const QByteArray local = QFile::encodeName(file.absoluteFilePath());
    const QByteArray name = CacheName(file);
    // Kept in the cache ("permanent"): libcanberra uploads a sound only for
    // that, and would otherwise read the file and open a stream for every
    // tick.
    const int result = ca_context_play(context_, 0, CA_PROP_EVENT_ID, name.constData(), CA_PROP_MEDIA_FILENAME,
                                       local.constData(), CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
    if (result == CA_SUCCESS) return true;
    disconnect();
    return false;
}

}  // namespace krb::ui
