#pragma once
// The table of the ten best scores and its file "records" in the program's
// directory: 20 lines, the name and the score text of each row from the best
// down, Windows-1251, CR LF, read back by the field rule of the game's files.

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <array>

#include "textfiles/fields.h"

namespace krb::records {

struct RecordRow {
    QString name;
    QString score = "0";
    bool operator==(const RecordRow&) const = default;
};

// Row 0 is the best. A fresh table has empty names and scores "0".
using RecordTable = std::array<RecordRow, 10>;

// The records file of a program directory.
QString RecordsPath(const QString& programDir);

// Reads the table; never fails. A missing or unreadable file gives the fresh
// table (`ReadRecordsFile` tells the two apart). Values are taken one after another, name then score, row by row;
// the reading ends at the end of the file, and every row from there on keeps
// its fresh texts (a row whose name was read but not its score keeps the
// score "0"). A value too long for the field reader costs its own row, which
// shows the fresh texts, and the rows after it are read on.
RecordTable ReadRecords(const QString& path);

// A reading of the file and what it was read from: the file's size (-1 for
// no file) and its bytes, as far as the table reaches into it (the whole of
// any file a game writes). Two readings that agree in both saw the same
// table; one of the same size with other bytes is another game's. A file
// that may be there but could not be read (an error of the disk, no
// permission, no plain file) is `unreadable`: it gives the fresh table and
// no size, and is never written over.
struct RecordsRead {
    RecordTable table;
    qint64 size = -1;
    QByteArray bytes;
    bool unreadable = false;
    bool sameFileAs(const RecordsRead& other) const { return size == other.size && bytes == other.bytes; }
};
RecordsRead ReadRecordsFile(const QString& path);

// The lock of the records file, "records.lock" beside it, held while it
// lives: two games open at once read, enter and write the table one at a
// time. A lock left by a game that was killed is taken over at once. When
// the lock cannot be had (a folder that takes no new file, or a game that
// holds it for seconds), the table is read and written all the same. A lock
// file that names no game (one killed while it made the lock) is taken over
// at once too.
class RecordsLock {
public:
    explicit RecordsLock(const QString& recordsPath);
    bool held() const { return lock_.isLocked(); }

private:
    QLockFile lock_;
};

// The 20 lines of the file. A value the field rule would not give back whole
// (a comma in it, blanks at its ends, a line break, a leading double quote)
// is written between double quotes; every other value stands as it is.
QByteArray RecordsBytes(const RecordTable& table);

// Replaces the file in one step: the old table stays on disk until the new
// one is complete; where the folder takes no new file, a writable file is
// written in place. False when the file could not be written, and for a
// table with a value the reader would not take back whole (never written).
bool WriteRecords(const QString& path, const RecordTable& table);

// Enters a score at the end of a game: it takes the first row whose score is
// not above it, the rows below move down one and the last row drops out.
// Scores compare by their exact numbers (`CompareScores`, the reading of the
// score itself), so the newest of equal scores stands above the older ones. Returns the row taken, or -1 when the score is
// below the last row's and the table stays as it is.
int EnterScore(RecordTable& table, const QString& score, const QString& name);

// The write at the end of a game, with the lock held: the file is read
// again, and when another game has written it since `before` was read, the
// score enters that game's table by the same rule as at the load; otherwise
// `shown`, the table as the load step entered it, is written. Gives what was
// written in `written`. Failed when the file could not be written, and when
// it is there but cannot be read again: then nothing is written, and its
// rows stay.
textfiles::WriteResult WriteAfterGame(const QString& path, const RecordsRead& before, const RecordTable& shown,
                                      const QString& score, const QString& name, RecordTable* written = nullptr);

}  // namespace krb::records
