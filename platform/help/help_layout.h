// Laying out one help topic for the viewer: its paragraphs wrapped to a width in the font
// of a device context, as runs of text at pixel positions, with the places of its links.
#pragma once

#include <string>
#include <vector>

#include "help/help_file.h"
#include "win_types.h"

// A piece of one line drawn in one go: text of one span (or a list item's bullet).
struct HelpRun {
  int x = 0;  // pixels from the left of the text area
  int y = 0;  // top of its line, pixels from the top of the topic
  std::string text;
  HelpParagraphStyle style = HelpParagraphStyle::Body;
  int link = -1;  // index into HelpLayout::links, -1 for plain text
  int width = 0;
};

// One link of the topic: where it jumps and the pieces of it on the lines it covers.
struct HelpLink {
  uint16_t target = 0;
  std::vector<RECT> boxes;  // in topic coordinates, one a line
};

struct HelpLayout {
  std::vector<HelpRun> runs;
  std::vector<HelpLink> links;  // in reading order (the order Tab visits them)
  int lineHeight = 1;
  int height = 0;  // pixels from the topic's top to below its last line
};

// Wraps `topic` to `width` pixels (at least one character is placed a line, so a narrow
// window still shows everything) in the font selected into `dc`. Words break at blanks; a
// word wider than the line breaks where it must.
HelpLayout HelpLayoutTopic(HDC dc, const HelpTopic& topic, int width);

// The link at (x, y) of the topic, or -1.
int HelpLayoutLinkAt(const HelpLayout& layout, int x, int y);
