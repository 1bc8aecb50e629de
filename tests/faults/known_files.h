#pragma once
// The two positions and the two records tables that the writer puts on disk
// by turns, and their bytes, so the test knows every whole file it may find.

#include <QByteArray>
#include <QString>

#include "board/game.h"
#include "tests/support/test_mid_end.h"
#include "records/records_file.h"

namespace krb::faults {

// The writer only saves, it never plays.
using test::TestMidEnd;

// Position 0 is a young game, position 1 a crowded one with a long score, so
// the two files differ in length as well as in content.
inline void SetPosition(Game& game, int which) {
    for (int k = 1; k <= kCells; ++k) {
        const bool ball = which == 0 ? k % 9 == 0 : k % 4 != 0;
        if (ball) {
            game.put(k, 1 + (k * (which + 2)) % kColours);
        } else {
            game.empty(k);
        }
    }
    game.setScore(which == 0 ? "38" : "123456");
}

inline records::RecordTable KnownTable(int which) {
    records::RecordTable table;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const int points = (which == 0 ? 200 : 9000) - 10 * i;
        table[i].name = which == 0 ? QString("Игрок %1").arg(i + 1) : QString("Мастер, номер %1 ").arg(i + 1);
        table[i].score = QString::number(points);
    }
    return table;
}

}  // namespace krb::faults
