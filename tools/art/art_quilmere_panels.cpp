// The frame's panels: storage slate, pad and command pad, function buttons, information
// line and the clock's frame, with their own small buttons and lights.
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";

enum class Arrow { Left, Right, Up, Down };

void DrawArrow(ArtCanvas& c, int cx, int cy, int size, Arrow a, COLORREF colour) {
  switch (a) {
    case Arrow::Left:
      ArtPolygon(c, {cx - size, cy, cx + size / 2 + 1, cy - size, cx + size / 2 + 1, cy + size + 1}, colour);
      break;
    case Arrow::Right:
      ArtPolygon(c, {cx + size + 1, cy, cx - size / 2, cy - size, cx - size / 2, cy + size + 1}, colour);
      break;
    case Arrow::Up:
      ArtPolygon(c, {cx, cy - size, cx - size, cy + size / 2 + 1, cx + size + 1, cy + size / 2 + 1}, colour);
      break;
    case Arrow::Down:
      ArtPolygon(c, {cx, cy + size + 1, cx - size, cy - size / 2, cx + size + 1, cy - size / 2}, colour);
      break;
  }
}

void ArrowButton(ArtCanvas& c, Arrow a, bool pressed) {
  const int s = ArtButtonFace(c, 0, 0, c.width, c.height, pressed);
  const int cx = c.width / 2 + s, cy = c.height / 2 + s;
  if (!pressed) DrawArrow(c, cx + 1, cy + 1, 5, a, kBlack);
  DrawArrow(c, cx, cy, 5, a, pressed ? kGrey : kWhite);
}

void Slate(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtWell(c, 6, 6, 457, 68);
  for (int i = 0; i < 5; ++i) ArtFill(c, 13 + 91 * i - 1, 12, 40, 40, kBlack);  // behind each item frame
  ArtWell(c, 467, 4, 52, 20, kBlack);
}

void ItemFrame(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtBevel(c, 0, 0, c.width, c.height, kLightGrey, kBlack, 1);
  ArtBevel(c, 1, 1, c.width - 2, c.height - 2, kBlack, kBlue, 1);
  ArtFill(c, 2, 2, c.width - 4, c.height - 4, kNavy);
}

// The slate's drop light: green when a drop is welcome, red over the removal zone.
void DropLight(ArtCanvas& c, COLORREF lamp, COLORREF glow) {
  ArtFill(c, 0, 0, c.width, c.height, kBlack);
  ArtFrame(c, 0, 0, c.width, c.height, kGrey);
  ArtFill(c, 3, 3, c.width - 6, c.height - 6, glow);
  ArtEllipse(c, c.width / 2 - 6, 2, 12, c.height - 4, lamp);
  ArtFill(c, c.width / 2 - 3, 4, 3, 2, kWhite);
}

void Pad(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtWell(c, 6, 6, 458, 69);
  ArtWell(c, 468, 6, 49, 69, kBlack);
}

void PadArrow(ArtCanvas& c) {
  ArtFill(c, 0, 0, c.width, c.height, kNavy);
  ArtPolygon(c, {0, 2, 6, 2, 6, 0, 11, 4, 6, 8, 6, 6, 0, 6}, kYellow);
}

struct PadCommand {
  const char* label;
  int x, y;
};
const PadCommand kPadCommands[] = {
    {"About", 9, 6},         {"Launch", 111, 6},     {"Notes", 213, 6},   {"Icon", 315, 6},
    {"Sort Folder", 417, 6}, {"File Find", 111, 41}, {"Rename", 315, 41}, {"View Panel", 417, 41},
};
constexpr int kPadButtonW = 100, kPadButtonH = 33;

void CommandPad(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  for (const PadCommand& p : kPadCommands) {
    ArtButtonFace(c, p.x, p.y, kPadButtonW, kPadButtonH, false);
    ArtLabel(c, p.x + 1, p.y + 1, kPadButtonW, kPadButtonH, p.label, kBlack, true);
    ArtLabel(c, p.x, p.y, kPadButtonW, kPadButtonH, p.label, kWhite, true);
  }
  // The two free places carry the product's name.
  ArtWell(c, 9, 41, 100, 33, kNavy);
  ArtTextCentred(c, 9, 41, 100, 33, "Brightfell", kYellow, true);
  ArtWell(c, 213, 41, 100, 33, kNavy);
  ArtTextCentred(c, 213, 41, 100, 33, "Commands", kLightGrey, false);
}

void FunctionPanel(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtWell(c, 5, 4, 106, 72, kBlack);
}

// The slider: a lever in a slot; 1 pulls the command pad down, 2 pushes it back up.
void Slider(ArtCanvas& c, bool down, bool pressed) {
  const int s = ArtButtonFace(c, 0, 0, c.width, c.height, pressed);
  ArtFill(c, 8 + s, 6 + s, 4, 21, kBlack);
  const int knobY = (down ? 7 : 19) + s;
  ArtFill(c, 5 + s, knobY, 10, 7, pressed ? kGrey : kLightGrey);
  ArtFrame(c, 5 + s, knobY, 10, 7, kBlack);
  DrawArrow(c, 33 + s, 16 + s, 6, down ? Arrow::Down : Arrow::Up, pressed ? kGrey : kYellow);
}

void InfoLine(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtWell(c, 3, 3, c.width - 6, c.height - 6);
}

void SizeButton(ArtCanvas& c, bool pressed) {
  ArtFill(c, 0, 0, c.width, c.height, pressed ? kNavy : kBlue);
  if (pressed)
    ArtBevel(c, 0, 0, c.width, c.height, kBlack, kBlue, 1);
  else
    ArtBevel(c, 0, 0, c.width, c.height, kWhite, kBlack, 1);
  ArtTextCentred(c, pressed, pressed, c.width, c.height, "Details", pressed ? kLightGrey : kWhite, false);
}

void ClockFrame(ArtCanvas& c) {
  ArtPanel(c, 0, 0, c.width, c.height);
  ArtFill(c, 6, 6, 102, 67, kBlack);
  ArtBevel(c, 6, 6, 102, 67, kBlack, kBlue, 1);
  ArtFill(c, 8, 8, 98, 63, kBlack);
}

}  // namespace

bool ArtMakeQuilmerePanels(ArtCatalogue& catalogue) {
  auto add = [&](const std::string& name, int w, int h, const std::function<void(ArtCanvas&)>& draw) {
    return ArtAdd(catalogue, kModule, name, ArtKind::Bitmap16, w, h, [&](ArtCanvas& c, bool) { draw(c); });
  };
  bool ok = add("SPO", 524, 80, Slate) && add("SPOIW", 38, 38, ItemFrame) &&
            add("SPOLITON", 34, 16, [](ArtCanvas& c) { DropLight(c, kLime, kGreen); }) &&
            add("SPOLITON2", 34, 16, [](ArtCanvas& c) { DropLight(c, kRed, kMaroon); }) &&
            add("SPOLITOFF", 34, 16, [](ArtCanvas& c) { DropLight(c, kGrey, kBlack); }) && add("PPO", 523, 81, Pad) &&
            add("CBPO", 523, 81, CommandPad) && add("PPOARROW", 11, 8, PadArrow) &&
            add("FBPO", 115, 81, FunctionPanel) && add("IPO", 638, 25, InfoLine) &&
            add("IPOPBON", 63, 13, [](ArtCanvas& c) { SizeButton(c, false); }) &&
            add("IPOPBOF", 63, 13, [](ArtCanvas& c) { SizeButton(c, true); }) && add("ODPO", 114, 80, ClockFrame);
  if (!ok) return false;
  struct ArrowPictures {
    const char* on;
    const char* off;
    int w, h;
    Arrow arrow;
  };
  const ArrowPictures arrows[] = {
      {"SPOPBLEFTON", "SPOPBLEFTOFF", 23, 48, Arrow::Left},
      {"SPOPBRIGHTON", "SPOPBRIGHTOFF", 23, 48, Arrow::Right},
      {"PPOLEFTON", "PPOLEFTOF", 23, 68, Arrow::Left},
      {"PPORIGHTON", "PPORIGHTOF", 23, 68, Arrow::Right},
  };
  for (const ArrowPictures& a : arrows)
    if (!add(a.on, a.w, a.h, [&](ArtCanvas& c) { ArrowButton(c, a.arrow, false); }) ||
        !add(a.off, a.w, a.h, [&](ArtCanvas& c) { ArrowButton(c, a.arrow, true); }))
      return false;
  return add("SLPBON1", 50, 33, [](ArtCanvas& c) { Slider(c, true, false); }) &&
         add("SLPBOF1", 50, 33, [](ArtCanvas& c) { Slider(c, true, true); }) &&
         add("SLPBON2", 50, 33, [](ArtCanvas& c) { Slider(c, false, false); }) &&
         add("SLPBOF2", 50, 33, [](ArtCanvas& c) { Slider(c, false, true); });
}
