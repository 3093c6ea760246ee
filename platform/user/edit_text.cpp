// Line layout and caret positions of the edit control's text.
#include "user/edit_text.h"

#include <algorithm>

namespace {

int CharWidth(const EditMetrics& m, char c) { return m.widths[static_cast<unsigned char>(c)]; }

// Length of the line break at `i` (0 when there is none).
size_t BreakAt(std::string_view text, size_t i) {
  if (i >= text.size()) return 0;
  if (text[i] == '\n') return 1;
  if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') return 2;
  return 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsWordChar(char c) { return !IsSpace(c) && c != '\r' && c != '\n'; }

// Wraps the paragraph [start, stop) into `lines`; the last line ends at `stop` and its
// `next` is `after`.
void WrapParagraph(std::string_view text, size_t start, size_t stop, size_t after, bool wrap, int width,
                   const EditMetrics& m, std::vector<EditLine>& lines) {
  size_t pos = start;
  while (true) {
    if (!wrap || width <= 0) {
      lines.push_back(EditLine{pos, stop, after});
      return;
    }
    size_t end = pos;
    int used = 0;
    while (end < stop && used + CharWidth(m, text[end]) <= width) used += CharWidth(m, text[end++]);
    if (end == stop) {
      lines.push_back(EditLine{pos, stop, after});
      return;
    }
    if (IsSpace(text[end])) {
      while (end < stop && IsSpace(text[end])) ++end;  // the spaces hang at the line's end
    } else {
      size_t space = end;
      while (space > pos && !IsSpace(text[space - 1])) --space;
      if (space > pos) {
        end = space;
      } else if (end == pos) {
        end = pos + 1;  // one character wider than the line
      }
    }
    if (end >= stop) {
      lines.push_back(EditLine{pos, stop, after});
      return;
    }
    lines.push_back(EditLine{pos, end, end});
    pos = end;
  }
}

}  // namespace

int EditTextWidth(const EditMetrics& metrics, std::string_view text) {
  int width = 0;
  for (char c : text) width += CharWidth(metrics, c);
  return width;
}

std::vector<EditLine> EditLayout(std::string_view text, bool multiLine, bool wrap, int width,
                                 const EditMetrics& metrics) {
  std::vector<EditLine> lines;
  if (!multiLine) {
    lines.push_back(EditLine{0, text.size(), text.size()});
    return lines;
  }
  size_t start = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t breakLength = BreakAt(text, i);
    if (breakLength == 0) {
      ++i;
      continue;
    }
    WrapParagraph(text, start, i, i + breakLength, wrap, width, metrics, lines);
    i += breakLength;
    start = i;
  }
  WrapParagraph(text, start, text.size(), text.size(), wrap, width, metrics, lines);
  return lines;
}

size_t EditLineOf(const std::vector<EditLine>& lines, size_t index) {
  size_t found = 0;
  for (size_t i = 0; i < lines.size() && lines[i].start <= index; ++i) found = i;
  return found;
}

size_t EditIndexAtX(std::string_view text, const EditLine& line, int x, const EditMetrics& metrics) {
  int used = 0;
  for (size_t i = line.start; i < line.end && i < text.size(); ++i) {
    const int w = CharWidth(metrics, text[i]);
    if (x < used + (w + 1) / 2) return i;
    used += w;
  }
  return line.end;
}

size_t EditNextPosition(std::string_view text, size_t index) {
  if (index >= text.size()) return text.size();
  const size_t breakLength = BreakAt(text, index);
  return index + (breakLength != 0 ? breakLength : 1);
}

size_t EditPreviousPosition(std::string_view text, size_t index) {
  if (index == 0) return 0;
  if (index > text.size()) return text.size();
  if (index >= 2 && text[index - 2] == '\r' && text[index - 1] == '\n') return index - 2;
  return index - 1;
}

size_t EditNextWord(std::string_view text, size_t index) {
  size_t i = index;
  if (i < text.size() && BreakAt(text, i) != 0) return i + BreakAt(text, i);
  while (i < text.size() && IsWordChar(text[i])) ++i;
  while (i < text.size() && IsSpace(text[i])) ++i;
  return i;
}

size_t EditPreviousWord(std::string_view text, size_t index) {
  size_t i = std::min(index, text.size());
  if (i > 0 && (text[i - 1] == '\n')) return EditPreviousPosition(text, i);
  while (i > 0 && IsSpace(text[i - 1])) --i;
  while (i > 0 && IsWordChar(text[i - 1])) --i;
  return i;
}

void EditWordAt(std::string_view text, size_t index, size_t* start, size_t* end) {
  size_t s = std::min(index, text.size());
  size_t e = s;
  if (e < text.size() && IsWordChar(text[e])) {
    while (s > 0 && IsWordChar(text[s - 1])) --s;
    while (e < text.size() && IsWordChar(text[e])) ++e;
  } else if (e < text.size() && IsSpace(text[e])) {
    while (s > 0 && IsSpace(text[s - 1])) --s;
    while (e < text.size() && IsSpace(text[e])) ++e;
  }
  *start = s;
  *end = e;
}

size_t EditValidPosition(std::string_view text, size_t index) {
  if (index > text.size()) return text.size();
  if (index > 0 && index < text.size() && text[index - 1] == '\r' && text[index] == '\n') return index - 1;
  return index;
}
