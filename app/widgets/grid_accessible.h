#pragma once
// What assistive technology reads of a StringGrid: a table whose children are
// its non-fixed cells, row by row, each named by its row and column
// ("Строка 2, столбец 1", counted from 1) with the cell's text as its value.

namespace vexilo::ui {

// Installs the accessibility factory for every StringGrid; more calls do nothing.
void InstallGridAccessibility();

}  // namespace vexilo::ui
