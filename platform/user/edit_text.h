// The text model of the edit control: breaking the text into display lines (at line breaks
// and, when wrapping, at word boundaries within a width), caret positions, and the character
// under a point. Pure functions over the text and the font's character widths.
//
// A line break is "\r\n" (what Enter inserts) or a lone "\n"; the caret never stands inside
// one. Spaces at a wrapped line's end stay on that line (they may stand past the width).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

struct EditMetrics {
  std::array<int, 256> widths{};  // advance of each ANSI character, pixels
  int lineHeight = 1;
};

// One display line: characters [start, end) are shown; `next` is where the following line
// starts (after the line break, or equal to `end` for a wrapped line).
struct EditLine {
  size_t start = 0;
  size_t end = 0;
  size_t next = 0;
};

int EditTextWidth(const EditMetrics& metrics, std::string_view text);

// The display lines of `text`; never empty. Without `multiLine` the whole text is one line.
// With `wrap` (multi-line only) a line is at most `width` pixels wide where it has a space to
// break at, and at least one character long.
std::vector<EditLine> EditLayout(std::string_view text, bool multiLine, bool wrap, int width,
                                 const EditMetrics& metrics);

// The line that shows caret position `index` (a wrapped line's end belongs to the next line).
size_t EditLineOf(const std::vector<EditLine>& lines, size_t index);

// The caret position on `line` nearest to `x` pixels from the line's start.
size_t EditIndexAtX(std::string_view text, const EditLine& line, int x, const EditMetrics& metrics);

// Caret positions one character (a line break counting as one) after and before `index`.
size_t EditNextPosition(std::string_view text, size_t index);
size_t EditPreviousPosition(std::string_view text, size_t index);
// The start of the next word after `index` and of the word before it.
size_t EditNextWord(std::string_view text, size_t index);
size_t EditPreviousWord(std::string_view text, size_t index);
// The word around `index`: [*start, *end).
void EditWordAt(std::string_view text, size_t index, size_t* start, size_t* end);
// `index` moved out of a line break to its start, and clamped to the text.
size_t EditValidPosition(std::string_view text, size_t index);
