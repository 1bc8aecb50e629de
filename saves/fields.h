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

namespace krb {

class FieldReader {
public:
    enum class Status {
        Value,    // a value was read
        End,      // the input ended before a value began
        TooLong,  // the value ran past the bound; the rest of the input is not read
    };

    static constexpr int kDefaultLimit = 1024;

    explicit FieldReader(QIODevice& in, int limit = kDefaultLimit);

    // Reads the next value as raw bytes in the file's code page.
    Status next(QByteArray& value);

private:
    int get();   // next byte, or -1 at the end or on a read error
    int peek();

    QIODevice& in_;
    int limit_;
};

// Writing: a text value as it stands, a number with a blank before and after,
// every line ended by CR LF.
QByteArray TextLine(const QByteArray& value);
// A text value that the field rule would not give back whole (a comma in
// it, blanks at its ends, a line break, a leading double quote) goes between
// double quotes; any other stands as it is. A double quote cannot stand
// inside quotes, so such a value loses its quotes.
QByteArray QuotedIfNeeded(const QByteArray& value);
QByteArray NumberLine(long long number);

// Puts `bytes` in the file at `path` in one piece: written beside it and put
// in its place only when every byte is on disk. Where the folder takes no
// new file but the file itself may be written, the file is truncated and
// written in place instead (a crash then may leave it short). False when
// neither worked; after a failed replace an older file is as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// Windows-1251 through Qt's converters.
QString FromCp1251(const QByteArray& bytes);
// False when the text holds a character the code page cannot carry.
bool ToCp1251(const QString& text, QByteArray& out);

}  // namespace krb
