// Drawing surface and shapes of the picture generator.
#include "art_canvas.h"

#include <algorithm>
#include <cmath>

#include "gdi/font_registry.h"

namespace {

constexpr int kFontHeight = 13;
constexpr const char* kFontFace = "Ziziviruzo";

HFONT g_fonts[2] = {0, 0};
std::string g_fontFile;

}  // namespace

bool ArtCanvasOpen(ArtCanvas& canvas, int width, int height) {
  canvas = ArtCanvas{};
  canvas.width = width;
  canvas.height = height;
  canvas.dc = CreateCompatibleDC(0);
  if (!canvas.dc) return false;
  canvas.bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  if (!canvas.bitmap) {
    DeleteDC(canvas.dc);
    canvas.dc = 0;
    return false;
  }
  canvas.previous = static_cast<HBITMAP>(SelectObject(canvas.dc, canvas.bitmap));
  PatBlt(canvas.dc, 0, 0, width, height, BLACKNESS);
  SetBkMode(canvas.dc, TRANSPARENT);
  return true;
}

void ArtCanvasClose(ArtCanvas& canvas) {
  if (canvas.dc) {
    SelectObject(canvas.dc, canvas.previous);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteDC(canvas.dc);
  }
  if (canvas.bitmap) DeleteObject(canvas.bitmap);
  canvas = ArtCanvas{};
}

std::vector<uint32_t> ArtCanvasPixels(const ArtCanvas& canvas) {
  std::vector<uint32_t> pixels(static_cast<size_t>(canvas.width) * canvas.height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = canvas.width;
  info.bmiHeader.biHeight = -canvas.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // The bitmap may not be selected while its bits are read.
  SelectObject(canvas.dc, canvas.previous);
  GetDIBits(canvas.dc, canvas.bitmap, 0, canvas.height, pixels.data(), &info, DIB_RGB_COLORS);
  SelectObject(canvas.dc, canvas.bitmap);
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

bool ArtFontsLoad(const std::string& fontFile) {
  FontFileStatus status{};
  if (FontRegistryAddFile(fontFile, status) <= 0) return false;
  g_fontFile = fontFile;
  for (int bold = 0; bold < 2; ++bold) {
    g_fonts[bold] =
        CreateFont(kFontHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
    if (!g_fonts[bold]) return false;
  }
  return true;
}

void ArtFontsFree() {
  for (HFONT& font : g_fonts) {
    if (font) DeleteObject(font);
    font = 0;
  }
  if (!g_fontFile.empty()) FontRegistryRemoveFile(g_fontFile);
  g_fontFile.clear();
}

HFONT ArtFont(bool bold) { return g_fonts[bold ? 1 : 0]; }

COLORREF ArtMix(COLORREF a, COLORREF b, int numerator, int denominator) {
  if (denominator <= 0) return a;
  auto channel = [&](int shift) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    return static_cast<COLORREF>((ca + (cb - ca) * numerator / denominator) & 0xFF) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

void ArtFill(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour) {
  if (w <= 0 || h <= 0) return;
  RECT r{x, y, x + w, y + h};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(c.dc, &r, brush);
  DeleteObject(brush);
}

void ArtFrame(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour) {
  ArtFill(c, x, y, w, 1, colour);
  ArtFill(c, x, y + h - 1, w, 1, colour);
  ArtFill(c, x, y, 1, h, colour);
  ArtFill(c, x + w - 1, y, 1, h, colour);
}

void ArtBevel(ArtCanvas& c, int x, int y, int w, int h, COLORREF light, COLORREF dark, int thickness) {
  for (int i = 0; i < thickness; ++i) {
    const int bx = x + i, by = y + i, bw = w - 2 * i, bh = h - 2 * i;
    if (bw <= 0 || bh <= 0) return;
    ArtFill(c, bx, by, bw - 1, 1, light);
    ArtFill(c, bx, by, 1, bh - 1, light);
    ArtFill(c, bx, by + bh - 1, bw, 1, dark);
    ArtFill(c, bx + bw - 1, by, 1, bh, dark);
  }
}

void ArtPixel(ArtCanvas& c, int x, int y, COLORREF colour) { SetPixel(c.dc, x, y, colour); }

void ArtLine(ArtCanvas& c, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(c.dc, pen);
  MoveTo(c.dc, x0, y0);
  LineTo(c.dc, x1, y1);
  SelectObject(c.dc, old);
  DeleteObject(pen);
  SetPixel(c.dc, x1, y1, colour);
}

void ArtEllipse(ArtCanvas& c, int x, int y, int w, int h, COLORREF colour) {
  if (w <= 0 || h <= 0) return;
  const double rx = w / 2.0, ry = h / 2.0, cx = x + rx, cy = y + ry;
  for (int row = 0; row < h; ++row) {
    const double dy = (y + row + 0.5 - cy) / ry;
    const double span = 1.0 - dy * dy;
    if (span < 0) continue;
    const double half = rx * std::sqrt(span);
    const int left = static_cast<int>(std::lround(cx - half));
    const int right = static_cast<int>(std::lround(cx + half));
    ArtFill(c, left, y + row, right - left, 1, colour);
  }
}

void ArtPolygon(ArtCanvas& c, const std::vector<int>& points, COLORREF colour) {
  const size_t n = points.size() / 2;
  if (n < 3) return;
  int top = points[1], bottom = points[1];
  for (size_t i = 0; i < n; ++i) {
    top = std::min(top, points[2 * i + 1]);
    bottom = std::max(bottom, points[2 * i + 1]);
  }
  std::vector<double> crossings;
  for (int y = top; y < bottom; ++y) {
    const double sy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < n; ++i) {
      const double x0 = points[2 * i], y0 = points[2 * i + 1];
      const double x1 = points[2 * ((i + 1) % n)], y1 = points[2 * ((i + 1) % n) + 1];
      if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) crossings.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const int left = static_cast<int>(std::lround(crossings[i]));
      const int right = static_cast<int>(std::lround(crossings[i + 1]));
      ArtFill(c, left, y, right - left, 1, colour);
    }
  }
}

void ArtGradient(ArtCanvas& c, int x, int y, int w, int h, COLORREF top, COLORREF bottom) {
  for (int row = 0; row < h; ++row) ArtFill(c, x, y + row, w, 1, ArtMix(top, bottom, row, std::max(h - 1, 1)));
}

void ArtDither(ArtCanvas& c, int x, int y, int w, int h, COLORREF a, COLORREF b, int level) {
  // Bayer order of the 2 x 2 cell: which pixels take `b` first.
  static constexpr int kOrder[2][2] = {{0, 2}, {3, 1}};
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      SetPixel(c.dc, x + col, y + row, kOrder[(y + row) & 1][(x + col) & 1] < level ? b : a);
}

void ArtText(ArtCanvas& c, int x, int y, const std::string& text, COLORREF colour, bool bold) {
  SelectObject(c.dc, ArtFont(bold));
  SetTextColor(c.dc, colour);
  SetBkMode(c.dc, TRANSPARENT);
  TextOut(c.dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

int ArtTextWidth(ArtCanvas& c, const std::string& text, bool bold) {
  SelectObject(c.dc, ArtFont(bold));
  return LOWORD(GetTextExtent(c.dc, text.c_str(), static_cast<int>(text.size())));
}

int ArtTextHeight(ArtCanvas& c, bool bold) {
  SelectObject(c.dc, ArtFont(bold));
  TEXTMETRIC tm{};
  GetTextMetrics(c.dc, &tm);
  return tm.tmHeight;
}

void ArtTextCentred(ArtCanvas& c, int x, int y, int w, int h, const std::string& text, COLORREF colour, bool bold) {
  const int tw = ArtTextWidth(c, text, bold), th = ArtTextHeight(c, bold);
  ArtText(c, x + (w - tw) / 2, y + (h - th) / 2, text, colour, bold);
}
