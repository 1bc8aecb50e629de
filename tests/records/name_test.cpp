/*
 * Checks which characters a player's name may hold, first through the character rule alone, then
 * through the name box of a real window. The box tests separate two routes: typed keys are judged
 * one at a time, while inserted text is accepted or refused as a whole.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "tests/support/found.h"
#include "records/name_validator.h"
#include "tests/records/records_support.h"
#include "records/your_name.h"

namespace krb::records {
namespace {

TEST(NameRules, TakeWhatTheFileCarriesBackWhole) {
    struct Case {
        char16_t ch;
        bool taken;
    };
    // Belonging to Windows-1251 is not enough: tab, CR, LF and the double quote are in it and
    // still refused. U+0098 is refused as the one byte value that code page leaves unassigned.
    const Case cases[] = {
        {u'a', true},    {u'Я', true},     {u'ё', true},    {u'Ё', true},     {u' ', true},
        {u',', true},    {u'\'', true},    {u'№', true},    {u'€', true},     {u'\u00a0', true},
        {u'"', false},   {u'\t', false},   {u'\n', false},  {u'\r', false},   {u'\0', false},
        {u'\x7f', false}, {u'\u0098', false}, {u'ü', false}, {u'中', false},   {u'\u2028', false},
        {u'\ufffd', false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(NameCharAllowed(QChar(k.ch)), k.taken) << "U+" << std::hex << unsigned(k.ch);
}

// The keys reach the box as a player types them; refused characters have no
// effect, the rest of the name stands.
TEST(NameBox, RefusesWhatTheFileCannotCarry) {
    struct Case {
        QString typed, shown;
    };
    // Length is capped too: of the 25 letters a to y, the first 20 stay.
    const Case cases[] = {
        {"Вася", "Вася"},
        {"  Вася, Петя ", "  Вася, Петя "},
        {"Ив\"ан", "Иван"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ"},
        {"中文x", "x"},
    };
    // A new window per case starts each from an untouched box.
    for (const Case& k : cases) {
        YourName window;
        auto* box = test::Control<QLineEdit>(&window, "Text1");
        test::Type(box, k.typed);
        EXPECT_EQ(box->text(), k.shown) << k.typed.toStdString();
    }
}

// One bad character rejects the entire insertion and keeps the earlier text, so even the valid
// letters of "Ли" are dropped with their quotes.
TEST(NameBox, RefusesAPasteWithARefusedCharacter) {
    YourName window;
    auto* box = test::Control<QLineEdit>(&window, "Text1");
    box->insert("Оля");
    box->insert("\"Ли\"");
    box->insert("a\tb");
    EXPECT_EQ(box->text(), QString("Оля"));
    box->insert(" Ли");
    EXPECT_EQ(box->text(), QString("Оля Ли"));
}

}  // namespace
}  // namespace krb::records
