// DrawText: text formatted in a rectangle: lines broken at line ends and, with
// DT_WORDBREAK, between words; aligned left, centred or right, and for a single line also
// vertically; "&x" marks x with an underline unless DT_NOPREFIX.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/font_object.h"
#include "gdi/gdi_dc.h"
#include "gdi/text_layout.h"

namespace {

constexpr int kDefaultTabChars = 8;
constexpr UINT kTabCharsShift = 8;
constexpr UINT kTabCharsMask = 0xFF;
// With DT_TABSTOP the high byte is the tab size, not these flags.
constexpr UINT kFlagsInTabByte = DT_NOCLIP | DT_EXTERNALLEADING | DT_CALCRECT | DT_NOPREFIX | DT_INTERNAL;
constexpr char kPrefix = '&';

struct Line {
  std::string text;
  std::vector<bool> marked;  // per character: underlined as a mnemonic
  int width = 0;
};

struct Layout {
  const FontRealized& font;
  int extra = 0;     // pixels after each character
  int tabWidth = 0;  // 0: a tab is an ordinary character

  int Advance(unsigned char c, int x) const {
    if (c == '\t' && tabWidth > 0) return (x / tabWidth + 1) * tabWidth - x;
    return TextCharAdvance(font, c) + extra;
  }
  int Width(const std::string& text, size_t from, size_t to) const {
    int x = 0;
    for (size_t i = from; i < to; ++i) x += Advance(static_cast<unsigned char>(text[i]), x);
    return x;
  }
};

// The text as shown (prefix characters taken out) and which characters they mark.
Line StripPrefixes(std::string_view text, bool prefixes) {
  Line shown;
  for (size_t i = 0; i < text.size(); ++i) {
    bool mark = false;
    if (prefixes && text[i] == kPrefix) {
      if (i + 1 == text.size()) break;  // a lone prefix at the end shows nothing
      ++i;
      mark = text[i] != kPrefix;  // "&&" shows one '&'
    }
    shown.text.push_back(text[i]);
    shown.marked.push_back(mark);
  }
  return shown;
}

Line Slice(const Line& from, size_t begin, size_t end) {
  Line line;
  line.text = from.text.substr(begin, end - begin);
  line.marked.assign(from.marked.begin() + static_cast<ptrdiff_t>(begin),
                     from.marked.begin() + static_cast<ptrdiff_t>(end));
  return line;
}

// Breaks `paragraph` into lines no wider than `maxWidth` between words; a word wider than
// that stands alone on its line. Spaces at a break belong to neither line.
void WrapWords(const Line& paragraph, const Layout& layout, int maxWidth, std::vector<Line>& lines) {
  const std::string& t = paragraph.text;
  size_t start = 0;
  while (true) {
    size_t end = start, fitEnd = start;  // fitEnd: end of the last word that fits
    bool any = false;
    while (end < t.size()) {
      size_t wordEnd = end;
      while (wordEnd < t.size() && t[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < t.size() && t[wordEnd] != ' ') ++wordEnd;
      if (any && layout.Width(t, start, wordEnd) > maxWidth) break;
      fitEnd = end = wordEnd;
      any = true;
    }
    lines.push_back(Slice(paragraph, start, fitEnd));
    start = fitEnd;
    while (start < t.size() && t[start] == ' ') ++start;
    if (start >= t.size()) break;
  }
}

std::vector<Line> BreakLines(const Line& shown, const Layout& layout, UINT format, int maxWidth) {
  std::vector<Line> paragraphs;
  if (format & DT_SINGLELINE) {
    paragraphs.push_back(shown);
  } else {
    size_t start = 0;
    const std::string& t = shown.text;
    for (size_t i = 0; i <= t.size(); ++i) {
      if (i < t.size() && t[i] != '\r' && t[i] != '\n') continue;
      paragraphs.push_back(Slice(shown, start, i));
      if (i + 1 < t.size() && t[i] == '\r' && t[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  std::vector<Line> lines;
  for (const Line& paragraph : paragraphs) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      WrapWords(paragraph, layout, maxWidth, lines);
    } else {
      lines.push_back(paragraph);
    }
  }
  for (Line& line : lines) {
    size_t end = line.text.size();
    if (format & DT_WORDBREAK) {
      while (end > 0 && line.text[end - 1] == ' ') --end;  // trailing spaces take no room
    }
    line.width = layout.Width(line.text, 0, end);
  }
  return lines;
}

// Draws one laid-out line with its left edge at x; tabs move the pen without ink.
void DrawLine(GdiDc& dc, const Layout& layout, const Line& line, int x, int y, const RECT* clip) {
  const FontFace& face = *layout.font.face;
  int pen = 0;
  size_t runStart = 0;
  auto flush = [&](size_t end) {
    if (end > runStart) {
      std::string_view run(line.text.data() + runStart, end - runStart);
      pen = TextDrawRun(dc, layout.font, x + pen, y, run, nullptr, layout.extra, clip) - x;
    }
  };
  for (size_t i = 0; i < line.text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line.text[i]);
    if (c == '\t' && layout.tabWidth > 0) {
      flush(i);
      pen += layout.Advance(c, pen);
      runStart = i + 1;
    }
  }
  flush(line.text.size());
  for (size_t i = 0; i < line.text.size(); ++i) {
    if (!line.marked[i]) continue;
    const int left = layout.Width(line.text, 0, i);
    const int width = TextCharAdvance(layout.font, static_cast<unsigned char>(line.text[i]));
    TextDrawLine(dc, x + left, y + face.ascent + 1, width, clip);
  }
}

}  // namespace

extern "C" {

int WINAPI DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !rect || !text) return 0;
  const std::string_view source =
      count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));

  int tabChars = kDefaultTabChars;
  if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> kTabCharsShift) & kTabCharsMask);
    format &= ~kFlagsInTabByte;
  }
  const FontRealized& font = FontOfDc(*dc);
  Layout layout{font, dc->state.textCharacterExtra, 0};
  if (format & DT_EXPANDTABS) layout.tabWidth = std::max(1, tabChars) * font.face->avgWidth;

  const int lineHeight = TextLineHeight(font, (format & DT_EXTERNALLEADING) != 0);
  const Line shown = StripPrefixes(source, !(format & DT_NOPREFIX));
  std::vector<Line> lines;
  if (!source.empty()) lines = BreakLines(shown, layout, format, rect->right - rect->left);
  const int textHeight = static_cast<int>(lines.size()) * lineHeight;

  int top = rect->top;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
    top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  } else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) {
    top = rect->bottom - lineHeight;
  }
  const int result = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) && !lines.empty()
                         ? top - rect->top + lineHeight
                         : textHeight;

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return result;
  }

  const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
  int y = top;
  for (const Line& line : lines) {
    int x = rect->left;
    if (format & DT_CENTER) {
      x = rect->left + (rect->right - rect->left - line.width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect->right - line.width;
    }
    if (dc->state.bkMode == OPAQUE && line.width > 0) {
      GdiDcFillBackground(*dc, RECT{x, y, x + line.width, y + lineHeight}, clip);
    }
    DrawLine(*dc, layout, line, x, y, clip);
    y += lineHeight;
  }
  return result;
}

}  // extern "C"
