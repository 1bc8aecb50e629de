#pragma once
// How cells are numbered and placed. Use these instead of computing
// positions by hand: cells run down each column, 1 top left, 10 bottom left,
// 11 top of the second column, 100 bottom right.

#include <array>

namespace krb {

constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kCells = 100;

// Colour codes, also the codes of a saved game.
enum Colour : int { kEmpty = 0, kRed = 1, kGreen = 2, kBlue = 3, kBrown = 4, kSer = 5 };
constexpr int kColours = 5;

// `PoleOf`: cell number of column c and row r, both 1..10.
constexpr int PoleOf(int c, int r) { return (c - 1) * 10 + r; }
constexpr int ColumnOf(int cell) { return (cell - 1) / 10 + 1; }
constexpr int RowOf(int cell) { return (cell - 1) % 10 + 1; }

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// `Create_pole`: the places of cells 1..100 (index 0 is the template, left
// as given), a gapless grid whose top left cell covers the template.
std::array<Rect, kCells + 1> CreatePole(const Rect& tmpl);

}  // namespace krb
