// GDI objects: stock objects, brushes and pens, and the selection and deletion rules that
// every kind shares (a selected object is not deleted; stock objects never are).
#include "gdi/gdi_object.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_palette.h"
#include "gdi/gdi_region.h"

namespace {

constexpr int kStockCount = SYSTEM_FIXED_FONT + 1;
constexpr int kMaxPenWidth = 1024;

struct Objects {
  std::array<HGDIOBJ, kStockCount> stock{};
  bool stockMade = false;
  HBITMAP stockBitmap = 0;
  GdiFontOps fontOps;
};

Objects& State() {
  static Objects* objects = new Objects();  // lives until process exit
  return *objects;
}

template <typename T>
HANDLE Register(HandleKind kind, T* object) {
  const HANDLE handle = HandleAllocate(kind, object);
  if (!handle) delete object;
  return handle;
}

HBRUSH MakeBrush(const GdiBrush& init) {
  auto* brush = new (std::nothrow) GdiBrush(init);
  return brush ? Register(HandleKind::Brush, brush) : 0;
}

HPEN MakePen(const GdiPen& init) {
  auto* pen = new (std::nothrow) GdiPen(init);
  return pen ? Register(HandleKind::Pen, pen) : 0;
}

void MakeStock(Objects& o) {
  o.stockMade = true;
  const std::array<std::pair<int, COLORREF>, 5> brushes = {{{WHITE_BRUSH, RGB(255, 255, 255)},
                                                            {LTGRAY_BRUSH, RGB(192, 192, 192)},
                                                            {GRAY_BRUSH, RGB(128, 128, 128)},
                                                            {DKGRAY_BRUSH, RGB(64, 64, 64)},
                                                            {BLACK_BRUSH, RGB(0, 0, 0)}}};
  for (const auto& [index, color] : brushes) {
    GdiBrush b;
    b.color = color;
    b.stock = true;
    o.stock[index] = MakeBrush(b);
  }
  GdiBrush hollow;
  hollow.style = BS_NULL;
  hollow.stock = true;
  o.stock[NULL_BRUSH] = MakeBrush(hollow);
  GdiPen white{PS_SOLID, 1, RGB(255, 255, 255), true};
  GdiPen black{PS_SOLID, 1, RGB(0, 0, 0), true};
  GdiPen none{PS_NULL, 1, 0, true};
  o.stock[WHITE_PEN] = MakePen(white);
  o.stock[BLACK_PEN] = MakePen(black);
  o.stock[NULL_PEN] = MakePen(none);
  auto* palette = new (std::nothrow) GdiPalette();
  if (palette) {
    palette->stock = true;
    // The default palette: the 20 static colours as a logical palette.
    for (uint32_t c : kGdiStaticPalette)
      palette->entries.push_back(PALETTEENTRY{BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE((c >> 16) & 0xFF), 0});
    o.stock[DEFAULT_PALETTE] = Register(HandleKind::Palette, palette);
  }
}

bool IsStock(HGDIOBJ object) {
  Objects& o = State();
  if (object && object == o.stockBitmap) return true;
  for (HGDIOBJ h : o.stock)
    if (h && h == object) return true;
  if (HandleKindOf(object) == HandleKind::Font && o.fontOps.isStock) return o.fontOps.isStock(object);
  return false;
}

bool StateSelects(const GdiDcState& s, HGDIOBJ object) {
  return s.brush == object || s.pen == object || s.font == object || s.bitmap == object || s.palette == object;
}

// The pattern of `bitmap` tiled into 8 x 8.
bool PatternFromBitmap(HBITMAP bitmap, GdiBrush& brush) {
  GdiBitmap* source = GdiBitmapGet(bitmap);
  if (!source) return false;
  const GdiSurface& s = source->surface;
  brush.monoPattern = s.format == GdiFormat::Mono1;
  for (int y = 0; y < kGdiPatternSize; ++y)
    for (int x = 0; x < kGdiPatternSize; ++x)
      brush.pattern[y * kGdiPatternSize + x] = GdiSurfaceGet(s, x % s.width, y % s.height);
  return true;
}

// The hatch lines of each hatch style, as 8 rows of 8 bits (bit 7 leftmost).
constexpr std::array<std::array<uint8_t, 8>, 6> kHatchRows = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
}};

}  // namespace

void GdiSetFontOps(const GdiFontOps& ops) { State().fontOps = ops; }

GdiBitmap* GdiBitmapGet(HBITMAP h) { return HandleGet<GdiBitmap>(h, HandleKind::Bitmap); }
GdiBrush* GdiBrushGet(HBRUSH h) { return HandleGet<GdiBrush>(h, HandleKind::Brush); }
GdiPen* GdiPenGet(HPEN h) { return HandleGet<GdiPen>(h, HandleKind::Pen); }
GdiPalette* GdiPaletteGet(HPALETTE h) { return HandleGet<GdiPalette>(h, HandleKind::Palette); }

HandleKind GdiObjectKind(HGDIOBJ object) {
  const HandleKind kind = HandleKindOf(object);
  switch (kind) {
    case HandleKind::Bitmap:
    case HandleKind::Brush:
    case HandleKind::Pen:
    case HandleKind::Font:
    case HandleKind::Region:
    case HandleKind::Palette:
      return kind;
    default:
      return HandleKind::Free;
  }
}

bool GdiObjectIsSelected(HGDIOBJ object) {
  if (!object) return false;
  for (GdiDc* dc : GdiDcAll()) {
    if (StateSelects(dc->state, object)) return true;
    for (const GdiDcState& s : dc->saved)
      if (StateSelects(s, object)) return true;
  }
  return false;
}

HBITMAP GdiBitmapCreate(GdiFormat format, int width, int height, int planes, int bitsPerPixel) {
  auto* bitmap = new (std::nothrow) GdiBitmap();
  if (!bitmap) return 0;
  if (!GdiSurfaceInit(bitmap->surface, format, width, height)) {
    delete bitmap;
    return 0;
  }
  bitmap->planes = planes;
  bitmap->bitsPerPixel = bitsPerPixel;
  return Register(HandleKind::Bitmap, bitmap);
}

HBITMAP GdiStockBitmap() {
  Objects& o = State();
  if (!o.stockBitmap) {
    o.stockBitmap = GdiBitmapCreate(GdiFormat::Mono1, 1, 1, 1, 1);
    if (GdiBitmap* b = GdiBitmapGet(o.stockBitmap)) b->stock = true;
  }
  return o.stockBitmap;
}

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
  if (index < 0 || index >= kStockCount) return 0;
  Objects& o = State();
  if (!o.stockMade) MakeStock(o);
  switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
      return o.fontOps.stockFont ? o.fontOps.stockFont(index) : 0;
    default:
      return o.stock[index];
  }
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  GdiBrush b;
  b.color = color;
  return MakeBrush(b);
}

HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
  GdiBrush b;
  b.style = BS_HATCHED;
  b.color = color;
  b.hatch = hatch;
  for (int y = 0; y < kGdiPatternSize; ++y)
    for (int x = 0; x < kGdiPatternSize; ++x)
      b.pattern[y * kGdiPatternSize + x] = (kHatchRows[hatch][y] >> (7 - x)) & 1;
  return MakeBrush(b);
}

HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap) {
  GdiBrush b;
  b.style = BS_PATTERN;
  if (!PatternFromBitmap(bitmap, b)) return 0;
  return MakeBrush(b);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* log) {
  if (!log) return 0;
  switch (log->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(log->lbColor);
    case BS_HATCHED:
      return CreateHatchBrush(static_cast<int>(log->lbHatch), log->lbColor);
    case BS_PATTERN:
      return CreatePatternBrush(static_cast<HBITMAP>(log->lbHatch));
    case BS_NULL: {
      GdiBrush b;
      b.style = BS_NULL;
      return MakeBrush(b);
    }
    default:
      return 0;
  }
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0 || width > kMaxPenWidth) return 0;
  return MakePen(GdiPen{static_cast<UINT>(style), std::max(width, 1), color, false});
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* log) {
  if (!log) return 0;
  return CreatePen(static_cast<int>(log->lopnStyle), log->lopnWidth.x, log->lopnColor);
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  GdiDcState& s = dc->state;
  switch (GdiObjectKind(object)) {
    case HandleKind::Brush:
      std::swap(s.brush, object);
      return object;
    case HandleKind::Pen:
      std::swap(s.pen, object);
      return object;
    case HandleKind::Font:
      std::swap(s.font, object);
      return object;
    case HandleKind::Region:
      return static_cast<HGDIOBJ>(SelectClipRgn(hdc, object));
    case HandleKind::Bitmap: {
      GdiBitmap* bitmap = GdiBitmapGet(object);
      if (dc->kind != GdiDcKind::Memory) return 0;
      if (object == s.bitmap) return object;
      // The stock bitmap may sit in every new memory DC; any other in one DC at a time.
      if (!bitmap->stock && bitmap->selectedInto) return 0;
      if (GdiBitmap* previous = GdiBitmapGet(s.bitmap); previous && !previous->stock) previous->selectedInto = 0;
      if (!bitmap->stock) bitmap->selectedInto = hdc;
      std::swap(s.bitmap, object);
      GdiDcInvalidateClip(*dc);
      return object;
    }
    default:
      return 0;  // palettes go in with SelectPalette
  }
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
  const HandleKind kind = GdiObjectKind(object);
  if (kind == HandleKind::Free) return FALSE;
  if (IsStock(object)) return TRUE;
  if (GdiObjectIsSelected(object)) return FALSE;
  switch (kind) {
    case HandleKind::Bitmap: {
      GdiBitmap* b = GdiBitmapGet(object);
      if (b->selectedInto) return FALSE;
      HandleRelease(object, kind);
      delete b;
      return TRUE;
    }
    case HandleKind::Brush: {
      GdiBrush* b = GdiBrushGet(object);
      HandleRelease(object, kind);
      delete b;
      return TRUE;
    }
    case HandleKind::Pen: {
      GdiPen* p = GdiPenGet(object);
      HandleRelease(object, kind);
      delete p;
      return TRUE;
    }
    case HandleKind::Region: {
      GdiRegion* r = HandleGet<GdiRegion>(object, kind);
      HandleRelease(object, kind);
      delete r;
      return TRUE;
    }
    case HandleKind::Palette: {
      GdiPalette* p = GdiPaletteGet(object);
      HandleRelease(object, kind);
      delete p;
      return TRUE;
    }
    case HandleKind::Font: {
      Objects& o = State();
      return o.fontOps.destroy && o.fontOps.destroy(object) ? TRUE : FALSE;
    }
    default:
      return FALSE;
  }
}

int WINAPI GetObject(HGDIOBJ object, int size, void* buffer) {
  if (size < 0) return 0;
  auto copyOut = [&](const void* data, int bytes) {
    if (!buffer) return bytes;
    const int n = std::min(size, bytes);
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
  };
  switch (GdiObjectKind(object)) {
    case HandleKind::Bitmap: {
      const GdiBitmap* b = GdiBitmapGet(object);
      BITMAP bm{};
      bm.bmWidth = b->surface.width;
      bm.bmHeight = b->surface.height;
      bm.bmPlanes = static_cast<BYTE>(b->planes);
      bm.bmBitsPixel = static_cast<BYTE>(b->bitsPerPixel);
      bm.bmWidthBytes = ((b->surface.width * b->bitsPerPixel + 15) / 16) * 2;
      return copyOut(&bm, sizeof bm);
    }
    case HandleKind::Brush: {
      const GdiBrush* b = GdiBrushGet(object);
      LOGBRUSH lb{b->style, b->color, b->style == BS_HATCHED ? b->hatch : 0};
      return copyOut(&lb, sizeof lb);
    }
    case HandleKind::Pen: {
      const GdiPen* p = GdiPenGet(object);
      LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
      return copyOut(&lp, sizeof lp);
    }
    case HandleKind::Palette: {
      const WORD count = static_cast<WORD>(GdiPaletteGet(object)->entries.size());
      return copyOut(&count, sizeof count);
    }
    case HandleKind::Font: {
      Objects& o = State();
      return o.fontOps.getObject ? o.fontOps.getObject(object, size, buffer) : 0;
    }
    default:
      return 0;
  }
}

BOOL WINAPI UnrealizeObject(HGDIOBJ object) {
  // Brushes are realised afresh at every use, at the DC's current brush origin.
  const HandleKind kind = GdiObjectKind(object);
  return kind == HandleKind::Brush || kind == HandleKind::Palette ? TRUE : FALSE;
}

}  // extern "C"
