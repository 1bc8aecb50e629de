#pragma once
// Helpers of the records tests: answered prompts, files in a temporary
// program directory, tables written down briefly.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "textfiles/fields.h"
#include "widgets/prompts.h"
#include "records/records_file.h"

namespace krb::records {

inline void PrintTo(const RecordRow& row, std::ostream* os) {
    *os << "{\"" << row.name.toStdString() << "\", \"" << row.score.toStdString() << "\"}";
}

}  // namespace krb::records

namespace krb::test {

// Every message box in order; questions and input boxes are not expected here.
class ScriptedPrompts : public widgets::Prompts {
public:
    struct Message {
        std::string text, title;
        widgets::Icon icon;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;

    void message(const std::string& text, const std::string& title, widgets::Icon icon) override {
        messages.push_back({text, title, icon});
    }
    bool askYesNo(const std::string& text, const std::string&) override {
        ADD_FAILURE() << "unexpected question: " << text;
        return false;
    }
    std::string input(const std::string& prompt, const std::string&) override {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return {};
    }
};

// Types a text key by key, as a player would; QTest's own keyClicks knows
// only the keys of a Latin keyboard.
inline void Type(QWidget* widget, const QString& text) {
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

inline QByteArray Cp1251(const QString& text) {
    QByteArray out;
    EXPECT_TRUE(textfiles::ToCp1251(text, out)) << text.toStdString();
    return out;
}

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A table from its first rows as {name, score}; the others stay fresh.
inline records::RecordTable Table(std::initializer_list<std::pair<QString, QString>> rows) {
    records::RecordTable table;
    int i = 0;
    for (const auto& [name, score] : rows) table[i++] = records::RecordRow{name, score};
    return table;
}

// A table of scores 100, 90, ..., 10 under the names A..J.
inline records::RecordTable Tens() {
    records::RecordTable table;
    for (int i = 0; i < 10; ++i) table[i] = records::RecordRow{QString(QChar('A' + i)), QString::number(100 - 10 * i)};
    return table;
}

// The file as the game writes it, but with LF alone at the ends of the
// lines: it reads back the same, and any rewrite turns it into CR LF.
inline QByteArray LfOnly(const records::RecordTable& table) {
    QByteArray bytes = records::RecordsBytes(table);
    bytes.replace("\r\n", "\n");
    return bytes;
}

}  // namespace krb::test
