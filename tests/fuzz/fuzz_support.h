#pragma once
// What the file fuzzers share: a scratch folder for the files each input
// becomes, and a check that stops the run loudly. They link the file formats
// and Qt Core, nothing more.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace krb::fuzz {

// A broken promise ends the run with a message; libFuzzer keeps the input.
#define KRB_FUZZ_CHECK(cond)                                                              \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

// A folder for the files of the run. Every input writes a file or two, so the
// folder lies in memory where the system has such a place: a saved file's
// flush to disk would otherwise cost more than the reading it serves.
inline const QTemporaryDir& ScratchDir() {
    static const QTemporaryDir dir([] {
        const QFileInfo shm("/dev/shm");
        const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        return base + "/krb-fuzz-XXXXXX";
    }());
    KRB_FUZZ_CHECK(dir.isValid());
    return dir;
}

inline void WriteBytes(const QString& path, const char* data, std::size_t size) {
    QFile file(path);
    KRB_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    KRB_FUZZ_CHECK(file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size));
}

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    KRB_FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

}  // namespace krb::fuzz
