// Wrapping a help topic into lines of runs (see help_layout.h).
#include "help/help_layout.h"

#include <algorithm>
#include <array>

#include "win_font.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

// Both the first line of an item and its wrapped lines start here, because HelpLayoutTopic makes
// it the Placer's left edge.
constexpr int kItemIndent = 20;  // pixels: a list item's text stands behind its bullet
constexpr int kBulletIndent = 6;
constexpr char kBullet[] = "\x95";       // the code page's bullet
constexpr int kParagraphGapDivisor = 2;  // half a line between paragraphs

// Widths of the font's characters, summed: a bitmap font has no kerning, so this is what
// TextOut will take, at a cost linear in the text.
struct Widths {
  // Indexed by the byte value 0 to 255. Lookups cast to unsigned char first, since a code page
  // character from 80h up may be negative as a plain char.
  std::array<int, 256> of{};
  int Of(const std::string& text, size_t from, size_t count) const {
    int sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += of[static_cast<unsigned char>(text[i])];
    return sum;
  }
};

// A stretch of text without blanks from one span. A span boundary also ends a word, so that plain
// text and link text never share one; spaceBefore tells whether a blank stood between it and the
// word before.
struct Word {
  size_t span = 0;
  std::string text;
  bool spaceBefore = false;
};

// Splits the paragraph at blanks. The flag `space` outlives a span, so a blank at the end of one
// span counts for the first word of the next: "see " and "Topics" give {0, "see", false} and {1,
// "Topics", true}. Several blanks in a row count as one, and blanks after the last word are
// dropped.
std::vector<Word> WordsOf(const HelpParagraph& paragraph) {
  std::vector<Word> words;
  bool space = false;
  for (size_t s = 0; s < paragraph.spans.size(); ++s) {
    const std::string& text = paragraph.spans[s].text;
    size_t at = 0;
    while (at < text.size()) {
      if (text[at] == ' ') {
        space = true;
        ++at;
        continue;
      }
      // Without a further blank find returns npos, which the minimum turns into the end of the
      // text.
      const size_t end = std::min(text.find(' ', at), text.size());
      words.push_back({s, text.substr(at, end - at), space});
      space = false;
      at = end;
    }
  }
  return words;
}

// The cursor that places one paragraph's words into the layout. HelpLayoutTopic makes one per
// paragraph and must set left, right, x, y and lineFirstRun before the first PlaceWord; y
// afterwards is the top of the paragraph's last line.
struct Placer {
  HelpLayout& layout;
  const Widths& widths;
  HelpParagraphStyle style;
  int left = 0;
  int right = 0;
  int x = 0;
  int y = 0;
  bool lineEmpty = true;
  // Index of the first run of the current line. Put joins text to a run only from here on, so
  // words of a new line are not added to the line above.
  size_t lineFirstRun = 0;

  void NewLine() {
    y += layout.lineHeight;
    x = left;
    lineEmpty = true;
    lineFirstRun = layout.runs.size();
  }

  // Puts `text` (of link `link`, -1 for plain text) at the cursor, after a blank when asked.
  void Put(int link, const std::string& text, bool blank) {
    // A blank at the start of a line takes no room and is dropped.
    const int blankWidth = blank && !lineEmpty ? widths.of[' '] : 0;
    const int width = widths.Of(text, 0, text.size());
    HelpRun* last = layout.runs.size() > lineFirstRun ? &layout.runs.back() : nullptr;
    // Text that continues the last run with the same link joins it, which keeps a line to few
    // TextOut calls. With characters 8 pixels wide, "Go" (x 0, width 16) followed by a blank and
    // "to" becomes "Go to" with width 40.
    if (last != nullptr && last->link == link && last->x + last->width == x) {
      last->text += (blankWidth > 0 ? " " : "") + text;
      last->width += blankWidth + width;
    } else {
      layout.runs.push_back({x + blankWidth, y, text, style, link, width});
    }
    if (link >= 0) {
      // A link has one box a line: further words on the same line stretch the last box over the
      // blank between them, and a word on a new line opens another box.
      std::vector<RECT>& boxes = layout.links[static_cast<size_t>(link)].boxes;
      if (!boxes.empty() && boxes.back().top == y)
        boxes.back().right = x + blankWidth + width;
      else
        boxes.push_back({x + blankWidth, y, x + blankWidth + width, y + layout.lineHeight});
    }
    x += blankWidth + width;
    lineEmpty = false;
  }

  // Breaks the line before the word when it does not fit. blankWidth must be worked out as in Put,
  // or the test would judge another width than the one placed.
  void PlaceWord(int link, const Word& word) {
    const int blankWidth = word.spaceBefore && !lineEmpty ? widths.of[' '] : 0;
    const int width = widths.Of(word.text, 0, word.text.size());
    if (!lineEmpty && x + blankWidth + width > right) NewLine();
    // On a line already begun, the test above has shown that the word fits. On an empty line the
    // word alone has to fit, as its blank is dropped.
    if (x + width <= right || !lineEmpty) {
      Put(link, word.text, word.spaceBefore);
      return;
    }
    // Wider than a whole line: as many characters a line as fit, at least one.
    size_t at = 0;
    // The first character is taken whatever its width, so the loop moves on even when the line is
    // narrower than one character. With 8-pixel characters and a 20-pixel line, "abcde" becomes
    // "ab", "cd", "e".
    while (at < word.text.size()) {
      size_t count = 0;
      int used = 0;
      while (at + count < word.text.size()) {
        const int next = widths.of[static_cast<unsigned char>(word.text[at + count])];
        if (count > 0 && x + used + next > right) break;
        used += next;
        ++count;
      }
      Put(link, word.text.substr(at, count), false);
      at += count;
      // No new line after the last piece: the next word may follow it on the same line.
      if (at < word.text.size()) NewLine();
    }
  }
};

}  // namespace

HelpLayout HelpLayoutTopic(HDC dc, const HelpTopic& topic, int width) {
  HelpLayout layout;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // At least 1, because the viewer scrolls by this height.
  layout.lineHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  Widths widths;
  if (!GetCharWidth(dc, 0, 255, widths.of.data()))
    widths.of.fill(std::max(1, static_cast<int>(metrics.tmAveCharWidth)));
  const int gap = layout.lineHeight / kParagraphGapDivisor;
  int y = 0;
  for (const HelpParagraph& paragraph : topic.paragraphs) {
    // A heading that is not at the top gets a second gap. With lines of 16 pixels, a one-line
    // paragraph ends at 16, its gap leads to 24 and the heading starts at 32.
    if (paragraph.style == HelpParagraphStyle::Heading && y > 0) y += gap;
    Placer placer{layout, widths, paragraph.style};
    placer.left = paragraph.style == HelpParagraphStyle::Item ? kItemIndent : 0;
    // Keeps the line at least one pixel wide when the window is narrower than the indent.
    placer.right = std::max(placer.left + 1, width);
    placer.x = placer.left;
    placer.y = y;
    placer.lineFirstRun = layout.runs.size();
    if (paragraph.style == HelpParagraphStyle::Item)
      layout.runs.push_back({kBulletIndent, y, kBullet, paragraph.style, -1, widths.of[0x95]});
    // Each link span of the paragraph becomes one link of the topic.
    std::vector<int> linkOfSpan(paragraph.spans.size(), -1);
    // The links are entered before any word is placed, because Put adds boxes to them by index. A
    // link span of nothing but blanks keeps its entry without boxes, which PickLink in the viewer
    // has to skip.
    for (size_t s = 0; s < paragraph.spans.size(); ++s) {
      if (paragraph.spans[s].kind != HelpSpanKind::Link) continue;
      linkOfSpan[s] = static_cast<int>(layout.links.size());
      layout.links.push_back({paragraph.spans[s].target, {}});
    }
    const std::vector<Word> words = WordsOf(paragraph);
    for (const Word& word : words) placer.PlaceWord(linkOfSpan[word.span], word);
    // placer.y is the top of the last line, so its height is added. A paragraph without words
    // takes no line, except a list item, whose bullet stands on one.
    y = placer.y + (words.empty() && paragraph.style != HelpParagraphStyle::Item ? 0 : layout.lineHeight);
    y += gap;
  }
  // Takes off the gap after the last paragraph; a topic without paragraphs has height 0.
  layout.height = std::max(0, y - gap);
  return layout;
}

// Takes topic coordinates, with margins and scrolling already removed by the caller. The right and
// bottom edges of a box do not belong to it, as PtInRect has it.
int HelpLayoutLinkAt(const HelpLayout& layout, int x, int y) {
  const POINT p{x, y};
  for (size_t i = 0; i < layout.links.size(); ++i)
    for (const RECT& box : layout.links[i].boxes)
      if (PtInRect(&box, p)) return static_cast<int>(i);
  return -1;
}
