// Stock icons and cursors. Cursors are drawn from character pictures:
//   '.' transparent, '#' black, 'o' white, '~' inverts what is beneath;
// the sign icons are a filled disc with a symbol, the application icon a plain window.
#include "gdi/icon_stock.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string_view>

#include "gdi/gdi_screen.h"
#include "gdi/icon_object.h"
#include "win_gdi.h"
#include "win_icon.h"

namespace {

constexpr uint32_t kNavy = RGB(0, 0, 128);
constexpr uint32_t kRed = RGB(255, 0, 0);
constexpr uint32_t kYellow = RGB(255, 255, 0);
constexpr uint32_t kBlue = RGB(0, 0, 255);

// ---- Cursor pictures (top-left of the cursor; the rest is transparent) ----------------
constexpr std::string_view kArrow[] = {
    "#...........", "##..........", "#o#.........", "#oo#........", "#ooo#.......", "#oooo#......", "#ooooo#.....",
    "#oooooo#....", "#ooooooo#...", "#oooooooo#..", "#ooooo#####.", "#oo#oo#.....", "#o#.#oo#....", "##..#oo#....",
    "#....#oo#...", ".....#oo#...", "......#oo#..", "......#oo#..", ".......##...",
};
constexpr std::string_view kIBeam[] = {
    "~~~.~~~", "...~...", "...~...", "...~...", "...~...", "...~...", "...~...", "...~...",
    "...~...", "...~...", "...~...", "...~...", "...~...", "...~...", "...~...", "~~~.~~~",
};
constexpr std::string_view kWait[] = {
    "###############", "#ooooooooooooo#", "###############", ".#ooooooooooo#.", ".#ooooooooooo#.", ".#o#########o#.",
    "..#o#######o#..", "...#o#####o#...", "....#o###o#....", ".....#o#o#.....", "......#o#......", ".....#ooo#.....",
    "....#oo#oo#....", "...#ooo#ooo#...", "..#ooo###ooo#..", ".#ooo#####ooo#.", ".#oo#######oo#.", ".#o#########o#.",
    "###############", "#ooooooooooooo#", "###############",
};
constexpr std::string_view kCross[] = {
    "........~........", "........~........", "........~........", "........~........", "........~........",
    "........~........", "........~........", "........~........", "~~~~~~~~.~~~~~~~~", "........~........",
    "........~........", "........~........", "........~........", "........~........", "........~........",
    "........~........", "........~........",
};
constexpr std::string_view kUpArrow[] = {
    "....#....", "...#o#...", "..#ooo#..", ".#ooooo#.", "#ooooooo#", "###ooo###", "..#ooo#..",
    "..#ooo#..", "..#ooo#..", "..#ooo#..", "..#ooo#..", "..#ooo#..", "..#ooo#..", "..#####..",
};
// A double arrow from left to right; the other sizing cursors are this one turned.
constexpr std::string_view kSizeWe[] = {
    "....#...........#....", "...##...........##...", "..#o#...........#o#..",
    ".#oo#############oo#.", "#ooooooooooooooooooo#", ".#oo#############oo#.",
    "..#o#...........#o#..", "...##...........##...", "....#...........#....",
};
constexpr std::string_view kSizeNwse[] = {
    "#######.......", "#ooooo#.......", "#oooo#........", "#ooo#.........", "#oo#o#........",
    "#o#.#o#.......", "##...#o#......", "......#o#...##", ".......#o#.#o#", "........#o#oo#",
    ".........#ooo#", "........#oooo#", ".......#ooooo#", ".......#######",
};
constexpr std::string_view kIconFrame[] = {
    "################", "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#",
    "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#",
    "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#",
    "#oooooooooooooo#", "#oooooooooooooo#", "#oooooooooooooo#", "################",
};

// ---- Symbols of the sign icons: 5 x 10, drawn twice as large -------------------------
constexpr std::string_view kSymbolQuestion[] = {".###.", "#...#", "....#", "...#.", "..#..",
                                                "..#..", "..#..", ".....", "..#..", "..#.."};
constexpr std::string_view kSymbolExclamation[] = {"..#..", "..#..", "..#..", "..#..", "..#..",
                                                   "..#..", "..#..", ".....", "..#..", "..#.."};
constexpr std::string_view kSymbolInformation[] = {"..#..", ".....", ".##..", "..#..", "..#..",
                                                   "..#..", "..#..", "..#..", "..#..", ".###."};
constexpr std::string_view kSymbolHand[] = {".#.#.", "##.##", "#####", "#####", "#####",
                                            "#####", "#####", ".###.", ".###.", ".###."};
constexpr int kSymbolScale = 2;

// A cursor or icon canvas: everything transparent to begin with.
struct Canvas {
  GdiIcon icon;
  bool Init(int width, int height, bool cursor) {
    icon.width = width;
    icon.height = height;
    icon.cursor = cursor;
    icon.shared = true;
    const bool mono = cursor || GdiScreenGetInfo().mode == GdiScreenMode::Mono;
    if (!GdiSurfaceInit(icon.mask, GdiFormat::Mono1, width, height) ||
        !GdiSurfaceInit(icon.image, mono ? GdiFormat::Mono1 : GdiFormat::Rgb32, width, height))
      return false;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) GdiSurfacePut(icon.mask, x, y, 1);
    return true;
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < icon.width && y < icon.height; }
  // An opaque pixel of `rgb`.
  void Paint(int x, int y, uint32_t rgb) {
    if (!Inside(x, y)) return;
    GdiSurfacePut(icon.mask, x, y, 0);
    if (icon.image.format == GdiFormat::Mono1)
      GdiSurfacePut(icon.image, x, y, GdiColorToMono(rgb) & 1);
    else
      GdiSurfacePut(icon.image, x, y, IconScreenColor(rgb));
  }
  void Invert(int x, int y) {
    if (!Inside(x, y)) return;
    GdiSurfacePut(icon.mask, x, y, 1);
    GdiSurfacePut(icon.image, x, y, icon.image.format == GdiFormat::Mono1 ? 1 : kGdiWhite);
  }
  // A character picture with its top-left at (left, top), each cell scale x scale pixels;
  // '#' takes `ink` and 'o' `paper`.
  template <size_t N>
  void Draw(const std::string_view (&rows)[N], int left, int top, uint32_t ink = kGdiBlack, uint32_t paper = kGdiWhite,
            int scale = 1) {
    for (size_t r = 0; r < N; ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        for (int sy = 0; sy < scale; ++sy)
          for (int sx = 0; sx < scale; ++sx) {
            const int x = left + static_cast<int>(c) * scale + sx, y = top + static_cast<int>(r) * scale + sy;
            switch (rows[r][c]) {
              case '#':
                Paint(x, y, ink);
                break;
              case 'o':
                Paint(x, y, paper);
                break;
              case '~':
                Invert(x, y);
                break;
              default:
                break;
            }
          }
  }
};

// The pixels of `from` turned: swap x and y (a quarter turn mirrored) or mirror x.
GdiIcon Turn(const GdiIcon& from, bool transpose, bool mirrorX) {
  GdiIcon to = from;
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < from.width; ++x) {
      const int sx = transpose ? y : (mirrorX ? from.width - 1 - x : x), sy = transpose ? x : y;
      GdiSurfacePut(to.mask, x, y, GdiSurfaceGet(from.mask, sx, sy) & 1);
      GdiSurfacePut(to.image, x, y, GdiSurfaceGet(from.image, sx, sy) & 1);
    }
  return to;
}

// Lays the opaque and inverting pixels of `top` over `under`.
void Overlay(GdiIcon& under, const GdiIcon& top) {
  for (int y = 0; y < under.height; ++y)
    for (int x = 0; x < under.width; ++x) {
      const bool opaque = !(GdiSurfaceGet(top.mask, x, y) & 1);
      const bool inverts = !opaque && (GdiSurfaceGet(top.image, x, y) & 1);
      if (opaque || inverts) {
        GdiSurfacePut(under.mask, x, y, opaque ? 0 : 1);
        GdiSurfacePut(under.image, x, y, GdiSurfaceGet(top.image, x, y) & 1);
      }
    }
}

template <size_t N>
int WidthOf(const std::string_view (&rows)[N]) {
  size_t w = 0;
  for (const auto& r : rows) w = std::max(w, r.size());
  return static_cast<int>(w);
}

// A picture centred on the canvas, with the hot spot at its centre.
template <size_t N>
void DrawCentred(Canvas& canvas, const std::string_view (&rows)[N]) {
  const int left = (canvas.icon.width - WidthOf(rows)) / 2, top = (canvas.icon.height - static_cast<int>(N)) / 2;
  canvas.Draw(rows, left, top);
  canvas.icon.hotSpot = POINT{left + WidthOf(rows) / 2, top + static_cast<int>(N) / 2};
}

bool MakeCursor(LPCSTR id, Canvas& canvas) {
  const int w = GetSystemMetrics(SM_CXCURSOR), h = GetSystemMetrics(SM_CYCURSOR);
  if (!canvas.Init(w, h, true)) return false;
  if (id == IDC_ARROW) {
    canvas.Draw(kArrow, 0, 0);
    canvas.icon.hotSpot = POINT{0, 0};
  } else if (id == IDC_IBEAM) {
    DrawCentred(canvas, kIBeam);
  } else if (id == IDC_WAIT) {
    DrawCentred(canvas, kWait);
  } else if (id == IDC_CROSS) {
    DrawCentred(canvas, kCross);
  } else if (id == IDC_UPARROW) {
    const int left = (w - WidthOf(kUpArrow)) / 2;
    canvas.Draw(kUpArrow, left, 0);
    canvas.icon.hotSpot = POINT{left + WidthOf(kUpArrow) / 2, 0};
  } else if (id == IDC_ICON) {
    DrawCentred(canvas, kIconFrame);
  } else if (id == IDC_SIZEWE) {
    DrawCentred(canvas, kSizeWe);
  } else if (id == IDC_SIZENS && w == h) {
    DrawCentred(canvas, kSizeWe);
    canvas.icon = Turn(canvas.icon, true, false);
    std::swap(canvas.icon.hotSpot.x, canvas.icon.hotSpot.y);
  } else if (id == IDC_SIZENWSE) {
    DrawCentred(canvas, kSizeNwse);
  } else if (id == IDC_SIZENESW) {
    DrawCentred(canvas, kSizeNwse);
    canvas.icon = Turn(canvas.icon, false, true);
    canvas.icon.hotSpot.x = w - 1 - canvas.icon.hotSpot.x;
  } else if (id == IDC_SIZE && w == h) {
    DrawCentred(canvas, kSizeWe);
    const GdiIcon across = canvas.icon;
    canvas.icon = Turn(canvas.icon, true, false);
    Overlay(canvas.icon, across);
    canvas.icon.hotSpot = across.hotSpot;
  } else {
    return false;
  }
  return true;
}

// A disc filling the icon, outlined in black, with a symbol in its middle.
template <size_t N>
void DrawSign(Canvas& canvas, uint32_t fill, const std::string_view (&symbol)[N], uint32_t ink) {
  const double cx = (canvas.icon.width - 1) / 2.0, cy = (canvas.icon.height - 1) / 2.0;
  const double radius = std::min(canvas.icon.width, canvas.icon.height) / 2.0 - 0.5;
  for (int y = 0; y < canvas.icon.height; ++y)
    for (int x = 0; x < canvas.icon.width; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= radius - 1.5)
        canvas.Paint(x, y, fill);
      else if (d <= radius)
        canvas.Paint(x, y, kGdiBlack);
    }
  const int w = WidthOf(symbol) * kSymbolScale, h = static_cast<int>(N) * kSymbolScale;
  canvas.Draw(symbol, (canvas.icon.width - w) / 2, (canvas.icon.height - h) / 2, ink, ink, kSymbolScale);
}

bool MakeIcon(LPCSTR id, Canvas& canvas) {
  const int w = GetSystemMetrics(SM_CXICON), h = GetSystemMetrics(SM_CYICON);
  if (!canvas.Init(w, h, false)) return false;
  if (id == IDI_APPLICATION) {
    // A window: black frame, navy caption, white client area.
    constexpr int kCaptionRows = 5;
    const int top = h / 10, bottom = h - h / 10;
    for (int y = top; y < bottom; ++y)
      for (int x = 1; x < w - 1; ++x) {
        const bool frame = y == top || y == bottom - 1 || x == 1 || x == w - 2;
        canvas.Paint(x, y, frame ? kGdiBlack : (y < top + kCaptionRows ? kNavy : kGdiWhite));
      }
  } else if (id == IDI_HAND) {
    DrawSign(canvas, kRed, kSymbolHand, kGdiWhite);
  } else if (id == IDI_QUESTION) {
    DrawSign(canvas, kGdiWhite, kSymbolQuestion, kBlue);
  } else if (id == IDI_EXCLAMATION) {
    DrawSign(canvas, kYellow, kSymbolExclamation, kGdiBlack);
  } else if (id == IDI_ASTERISK) {
    DrawSign(canvas, kGdiWhite, kSymbolInformation, kBlue);
  } else {
    return false;
  }
  return true;
}

struct StockEntry {
  LPCSTR id;
  bool cursor;
  HANDLE handle;
};

}  // namespace

HANDLE IconStockGet(LPCSTR id, bool cursor) {
  if (!IS_INTRESOURCE(id)) return 0;
  static std::vector<StockEntry> made;
  for (const StockEntry& e : made)
    if (e.id == id && e.cursor == cursor && IconObjectGet(e.handle)) return e.handle;
  Canvas canvas;
  if (!(cursor ? MakeCursor(id, canvas) : MakeIcon(id, canvas))) return 0;
  const HANDLE handle = IconObjectAdd(std::move(canvas.icon));
  if (handle) made.push_back(StockEntry{id, cursor, handle});
  return handle;
}
