#pragma once
// The field rule of the game's text files, shared by saved games and the
// records table. Files hold one value per line, in Windows-1251, CR LF.
//
// Reading takes one value at a time: blanks and tabs before it are skipped,
// a comma or the end of a line ends it, blanks at its end are dropped, and a
// value that begins with a double quote runs to the next double quote.
// Lines ended by LF (or CR) alone are accepted too.
//
// The reader never takes more than it needs: each value, with the blanks
// around it, is bounded, so a hostile file of one endless line costs no more
// than a few hundred bytes of reading.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace krb::textfiles {

class FieldReader {
public:
    enum class Status {
        Value,    // a value was read
        End,      // the input ended before a value began
        TooLong,  // the value ran past the bound; the rest of the input is not read
    };

    // The bound of a value with its blanks, quotes and line end; the longest
    // value a file may hold and still be read back is one byte shorter.

    static constexpr int kDefaultLimit = 1024;

    explicit FieldReader(QIODevice& in, int limit = kDefaultLimit);

    // Reads the next value as raw bytes in the file's code page.
    Status next(QByteArray& value);

    // After TooLong: passes over the rest of that value, to the end of its
    // field as the rule reads it, without a bound, so that the next value can
    // be read. Only for input that is bounded already (the records table
    // reads its file into memory up to a reach of its own).
    void skipRest();

private:
    // Where a value ran past the bound: in the blanks before it, inside its
    // quotes, or in the rest of its field.
    enum class Stop { None, Blanks, Quoted, Field };

    int get();   // next byte, or -1 at the end or on a read error
    int peek();

    QIODevice& in_;
    int limit_;
    Stop stop_ = Stop::None;
};

// The longest value line (without its line end) the reader takes back whole.
constexpr int kLongestValueLine = FieldReader::kDefaultLimit - 1;

// True when a line as the writers make it (a value, quoted or not, and CR
// LF) is read back by the field reader as one value, the whole line: what
// would not be is never written.
bool FitsOneLine(const QByteArray& line);

// Writing: a text value as it stands, a number with a blank before and after,
// every line ended by CR LF.
QByteArray TextLine(const QByteArray& value);
// A text value that the field rule would not give back whole (a comma in
// it, blanks at its ends, a line break, a leading double quote) goes between
// double quotes; any other stands as it is. A double quote cannot stand
// inside quotes, so such a value loses its quotes.
QByteArray QuotedIfNeeded(const QByteArray& value);
QByteArray NumberLine(long long number);

// What a write of one of the game's files came to.
enum class WriteResult {
    Done,         // the new bytes are in the file, and on disk
    Failed,       // not written: the old file, if any, is as it was (but
                  // for a write in place that failed in its middle)
    Unconfirmed,  // the new bytes are in the file, but the system did not
                  // confirm that they are on disk
};

// Puts `bytes` in the file at `path` in one piece: written to a new file
// beside it (a short name of its own, so that any name that can be saved can
// be saved over) and put in its place only when every byte is on disk, the
// folder synced after. Where the folder takes no new file but the file
// itself may be written, the file is written in place instead: the space
// for the new bytes is made sure of first, so a full disk leaves the old
// content as it was (a crash in the middle of the write may still leave it
// mixed). Failed when neither worked, when the file's name cannot be looked
// up, and for a path that is not absolute (no folder to write into). Each
// write also takes away the copies that writes killed long ago left in the
// folder.
WriteResult ReplaceFileTold(const QString& path, const QByteArray& bytes);
// The same; true only for Done.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// Windows-1251 through Qt's converters.
QString FromCp1251(const QByteArray& bytes);
// False when the text holds a character the code page cannot carry.
bool ToCp1251(const QString& text, QByteArray& out);

}  // namespace krb::textfiles
