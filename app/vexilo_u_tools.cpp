// SPDX-FileCopyrightText: 2026 Vexilo developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line shifts of the 36 tabs and the two fill commands.

#include "app/vexilo_u.h"
#include "solve/search.h"
#include "tools/fill.h"
#include "tools/shift.h"

using vexilo_u::unit;

void TForm1::ShiftLine(int column, int row, int direction) { vexilo::ShiftLine(unit.Board, column, row, direction); }

void TForm1::FillEmptyRandomly() { vexilo::FillEmptyRandomly(unit.Board, *random_); }

void TForm1::TabClick(int line, char side)
{
    switch (side) {
    case 'r': ShiftLine(-1, line, -1); break;  // p<n>: row n one place right
    case 'l': ShiftLine(-1, line, +1); break;  // p<n>l: row n one place left
    case 'u': ShiftLine(line, -1, +1); break;  // p<n>u: column n one place up
    case 'd': ShiftLine(line, -1, -1); break;  // p<n>d: column n one place down
    default: return;
    }
    ShowBoard(unit.Board);
    RefreshStatus();
}

void TForm1::Button1Click(QObject *)
{
    vexilo::FillBoard(unit, *random_, false);
    ShowBoard(unit.Board);
    RefreshStatus();
}

void TForm1::Button3Click(QObject *)
{
    FillEmptyRandomly();
    ShowBoard(unit.Board);
    RefreshStatus();
}
