#pragma once
// The table of the ten best scores and its file "records" in the program's
// directory: 20 lines, the name and the score text of each row from the best
// down, Windows-1251, CR LF, read back by the field rule of the game's files.

#include <QString>

#include <array>

namespace krb {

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
// table. Values are taken one after another, name then score, row by row;
// the reading ends at the end of the file or at a value too long for the
// field reader, and every row from there on keeps its fresh texts (a row
// whose name was read but not its score keeps the score "0").
RecordTable ReadRecords(const QString& path);

// The 20 lines of the file. A value the field rule would not give back whole
// (a comma in it, blanks at its ends, a line break, a leading double quote)
// is written between double quotes; every other value stands as it is.
QByteArray RecordsBytes(const RecordTable& table);

// Replaces the file in one step: the old table stays on disk until the new
// one is complete. False when the file could not be written.
bool WriteRecords(const QString& path, const RecordTable& table);

// Enters a score at the end of a game: it takes the first row whose score is
// not above it, the rows below move down one and the last row drops out.
// Scores compare as numbers (`ScoreValue`), so the newest of equal scores
// stands above the older ones. Returns the row taken, or -1 when the score is
// below the last row's and the table stays as it is.
int EnterScore(RecordTable& table, const QString& score, const QString& name);

}  // namespace krb
