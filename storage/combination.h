#pragma once
// The text form of a board, a combination: nine lines, one per row, top row
// first. Text is UTF-8 in std::string; nothing here knows about the window.

#include "board/board.h"

#include <array>
#include <string>
#include <string_view>

namespace vexilo {

// The nine lines of a combination without line breaks. Line r holds row r,
// columns 1..9: "-" for 0, otherwise the decimal text of the value (a minus
// sign and several digits for values outside 1..9), and three spaces after
// cells 3, 6 and 9. A board of digits and empty cells gives 18 ASCII
// characters per line.
std::array<std::string, 9> CombinationLines(const TJapanBoard &board);

// The nine lines of CombinationLines joined by CR LF, with no line break after
// the ninth: 178 bytes for a board of digits and empty cells.
std::string BoardToCombination(const TJapanBoard &board);

// The text with every line break (CR LF, a lone CR, a lone LF) written as CR LF.
std::string NormalizeLineBreaks(std::string_view text);

// Reads a combination into a board that the caller has cleared. Line breaks
// are CR LF, a lone CR or a lone LF; line i fills row i, only lines 1..9 are
// used and an empty line still counts. In a line every space (byte 32) is
// dropped; the remaining characters are the cells of columns 1, 2, ... and
// only the first nine are looked at, the rest of the line is ignored. '-' and
// '0' are empty cells and are not written; '1'..'9' is written to
// board(column, row) at once. Any other cell character throws ConvertError
// naming that one character (a whole UTF-8 code point; a byte that does not
// start a valid sequence is named alone); the cells written before it stay.
// Never writes outside the board, and reads the text only as far as the end
// of its ninth line.
void ReadCombination(std::string_view text, TJapanBoard &board);

// The editor's line count: the lines of the text, not counting an empty last
// line after a final line break (any of CR LF, CR, LF). "" gives 0, "\r\n" 1.
int CombinationLineCount(std::string_view text);

}  // namespace vexilo
