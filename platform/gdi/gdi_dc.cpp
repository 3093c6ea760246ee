// Device contexts: creation for the screen, windows and memory, the drawing state with save
// and restore, colour resolution and the effective clip.
#include "gdi/gdi_dc.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

#include "gdi/gdi_object.h"
#include "gdi/gdi_screen.h"
#include "kernel/handle_table.h"

namespace {

constexpr char kDisplayDriver[] = "DISPLAY";
// High byte of a PALETTEINDEX colour; PALETTERGB colours (0x02) are taken as plain RGB.
constexpr int kPaletteIndexFlag = 0x01;

std::vector<GdiDc*>& Registry() {
  static auto* registry = new std::vector<GdiDc*>();  // lives until process exit
  return *registry;
}

GdiDcState InitialState(GdiDcKind kind) {
  GdiDcState s;
  s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  s.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  if (kind == GdiDcKind::Memory) s.bitmap = GdiStockBitmap();
  return s;
}

HDC NewDc(GdiDcKind kind) {
  auto* dc = new (std::nothrow) GdiDc();
  if (!dc) return 0;
  dc->kind = kind;
  dc->state = InitialState(kind);
  dc->handle = HandleAllocate(HandleKind::DC, dc);
  if (!dc->handle) {
    delete dc;
    return 0;
  }
  Registry().push_back(dc);
  return dc->handle;
}

// Makes `bitmap` the DC's bitmap after a restore or reset, keeping the one-DC rule.
void AdoptBitmap(GdiDc& dc, HBITMAP wanted, HBITMAP current) {
  GdiBitmap* next = GdiBitmapGet(wanted);
  if (!next || (!next->stock && next->selectedInto && next->selectedInto != dc.handle)) {
    dc.state.bitmap = current;  // gone or taken by another DC meanwhile: keep the current one
    return;
  }
  if (GdiBitmap* old = GdiBitmapGet(current); old && !old->stock && wanted != current) old->selectedInto = 0;
  if (!next->stock) next->selectedInto = dc.handle;
  dc.state.bitmap = wanted;
}

// The logical rectangle that stands for "everything" when a clip region is first narrowed.
constexpr RECT kEverything{-32768, -32768, 32767, 32767};

}  // namespace

GdiDc* GdiDcGet(HDC hdc) { return HandleGet<GdiDc>(hdc, HandleKind::DC); }
const std::vector<GdiDc*>& GdiDcAll() { return Registry(); }

GdiSurface* GdiDcSurface(GdiDc& dc) {
  if (dc.kind != GdiDcKind::Memory) return &GdiScreenSurface();
  GdiBitmap* bitmap = GdiBitmapGet(dc.state.bitmap);
  return bitmap ? &bitmap->surface : nullptr;
}

void GdiDcInvalidateClip(GdiDc& dc) { dc.clipValid = false; }

const GdiRegion& GdiDcClip(GdiDc& dc) {
  if (dc.clipValid) return dc.effectiveClip;
  GdiSurface* surface = GdiDcSurface(dc);
  GdiRegionSetRect(dc.effectiveClip, surface ? RECT{0, 0, surface->width, surface->height} : RECT{});
  if (dc.hasVisible) GdiRegionCombine(dc.effectiveClip, dc.effectiveClip, dc.visible, GdiRegionOp::And);
  if (dc.state.hasClip) {
    GdiRegion clip = dc.state.clip;
    GdiRegionOffset(clip, dc.origin.x, dc.origin.y);
    GdiRegionCombine(dc.effectiveClip, dc.effectiveClip, clip, GdiRegionOp::And);
  }
  dc.clipValid = true;
  return dc.effectiveClip;
}

HDC GdiDcCreateScreen() { return NewDc(GdiDcKind::Screen); }

HDC GdiDcCreateWindow(HWND window, POINT origin, const GdiRegion& visible) {
  const HDC hdc = NewDc(GdiDcKind::Window);
  if (GdiDc* dc = GdiDcGet(hdc)) {
    dc->window = window;
    dc->origin = origin;
    dc->hasVisible = true;
    dc->visible = visible;
  }
  return hdc;
}

void GdiDcSetOrigin(HDC hdc, POINT origin) {
  if (GdiDc* dc = GdiDcGet(hdc)) {
    dc->origin = origin;
    GdiDcInvalidateClip(*dc);
  }
}

void GdiDcSetVisible(HDC hdc, const GdiRegion& visible) {
  if (GdiDc* dc = GdiDcGet(hdc)) {
    dc->hasVisible = true;
    dc->visible = visible;
    GdiDcInvalidateClip(*dc);
  }
}

void GdiDcReset(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return;
  const HBITMAP current = dc->state.bitmap;
  dc->saved.clear();
  dc->state = InitialState(dc->kind);
  if (dc->kind == GdiDcKind::Memory) AdoptBitmap(*dc, dc->state.bitmap, current);
  dc->paletteForeground = true;
  GdiDcInvalidateClip(*dc);
}

bool GdiDcFree(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return false;
  if (GdiBitmap* bitmap = GdiBitmapGet(dc->state.bitmap); bitmap && !bitmap->stock) bitmap->selectedInto = 0;
  HandleRelease(hdc, HandleKind::DC);
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), dc), registry.end());
  delete dc;
  return true;
}

uint32_t GdiDcResolveColor(GdiDc& dc, COLORREF color) {
  uint32_t rgb = color & kGdiRgbMask;
  if ((color >> 24) == kPaletteIndexFlag) {
    const GdiPalette* palette = GdiPaletteGet(dc.state.palette);
    const unsigned index = color & 0xFFFF;
    rgb = 0;
    if (palette && index < palette->entries.size()) {
      const PALETTEENTRY& e = palette->entries[index];
      rgb = RGB(e.peRed, e.peGreen, e.peBlue);
    }
  }
  const GdiSurface* surface = GdiDcSurface(dc);
  if (surface && surface->format == GdiFormat::Mono1) return GdiColorToMono(rgb);
  return rgb;
}

extern "C" {

HDC WINAPI CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
  if (!driver || strcasecmp(driver, kDisplayDriver) != 0) return 0;
  return GdiDcCreateScreen();
}

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  if (hdc && !GdiDcGet(hdc)) return 0;
  return NewDc(GdiDcKind::Memory);
}

BOOL WINAPI DeleteDC(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || dc->kind == GdiDcKind::Window) return FALSE;
  return GdiDcFree(hdc) ? TRUE : FALSE;
}

int WINAPI SaveDC(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int savedDc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  const int count = static_cast<int>(dc->saved.size());
  const int level = savedDc < 0 ? count + 1 + savedDc : savedDc;
  if (level < 1 || level > count) return FALSE;
  const HBITMAP current = dc->state.bitmap;
  dc->state = dc->saved[static_cast<size_t>(level - 1)];
  dc->saved.resize(static_cast<size_t>(level - 1));
  if (dc->kind == GdiDcKind::Memory) AdoptBitmap(*dc, dc->state.bitmap, current);
  GdiDcInvalidateClip(*dc);
  return TRUE;
}

#define GDI_DC_ATTRIBUTE(Type, Get, Set, field, fail)         \
  Type WINAPI Get(HDC hdc) {                                  \
    GdiDc* dc = GdiDcGet(hdc);                                \
    return dc ? static_cast<Type>(dc->state.field) : (fail);  \
  }                                                           \
  Type WINAPI Set(HDC hdc, Type value) {                      \
    GdiDc* dc = GdiDcGet(hdc);                                \
    if (!dc) return (fail);                                   \
    const Type previous = static_cast<Type>(dc->state.field); \
    dc->state.field = value;                                  \
    return previous;                                          \
  }

GDI_DC_ATTRIBUTE(COLORREF, GetTextColor, SetTextColor, textColor, CLR_INVALID)
GDI_DC_ATTRIBUTE(COLORREF, GetBkColor, SetBkColor, bkColor, CLR_INVALID)
GDI_DC_ATTRIBUTE(UINT, GetTextAlign, SetTextAlign, textAlign, 0)
#undef GDI_DC_ATTRIBUTE

int WINAPI SetBkMode(HDC hdc, int mode) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  std::swap(dc->state.bkMode, mode);
  return mode;
}

int WINAPI GetBkMode(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? dc->state.bkMode : 0;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  std::swap(dc->state.stretchMode, mode);
  return mode;
}

int WINAPI GetStretchBltMode(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? dc->state.stretchMode : 0;
}

int WINAPI SetROP2(HDC hdc, int rop2) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  std::swap(dc->state.rop2, rop2);
  return rop2;
}

int WINAPI GetROP2(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? dc->state.rop2 : 0;
}

DWORD WINAPI SetBrushOrg(HDC hdc, int x, int y) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  const POINT previous = dc->state.brushOrigin;
  dc->state.brushOrigin = POINT{x, y};
  return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

DWORD WINAPI GetBrushOrg(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? static_cast<DWORD>(MAKELONG(dc->state.brushOrigin.x, dc->state.brushOrigin.y)) : 0;
}

BOOL WINAPI MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

DWORD WINAPI MoveTo(HDC hdc, int x, int y) {
  POINT previous{};
  if (!MoveToEx(hdc, x, y, &previous)) return 0;
  return static_cast<DWORD>(MAKELONG(previous.x, previous.y));
}

DWORD WINAPI GetCurrentPosition(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc ? static_cast<DWORD>(MAKELONG(dc->state.position.x, dc->state.position.y)) : 0;
}

// ---- Clipping ---------------------------------------------------------------------------------

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return ERROR;
  if (hrgn) {
    GdiRegion* region = HandleGet<GdiRegion>(hrgn, HandleKind::Region);
    if (!region) return ERROR;
    dc->state.clip = *region;
    dc->state.hasClip = true;
  } else {
    dc->state.hasClip = false;
    GdiRegionSetEmpty(dc->state.clip);
  }
  GdiDcInvalidateClip(*dc);
  return GdiRegionKind(GdiDcClip(*dc));
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return ERROR;
  const RECT r = GdiRectNormalize(RECT{left, top, right, bottom});
  if (!dc->state.hasClip) GdiRegionSetRect(dc->state.clip, kEverything);
  dc->state.hasClip = true;
  GdiRegionIntersectRect(dc->state.clip, r);
  GdiDcInvalidateClip(*dc);
  return GdiRegionKind(GdiDcClip(*dc));
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return ERROR;
  GdiRegion cut;
  GdiRegionSetRect(cut, GdiRectNormalize(RECT{left, top, right, bottom}));
  if (!dc->state.hasClip) GdiRegionSetRect(dc->state.clip, kEverything);
  dc->state.hasClip = true;
  GdiRegionCombine(dc->state.clip, dc->state.clip, cut, GdiRegionOp::Diff);
  GdiDcInvalidateClip(*dc);
  return GdiRegionKind(GdiDcClip(*dc));
}

int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return ERROR;
  if (dc->state.hasClip) GdiRegionOffset(dc->state.clip, dx, dy);
  GdiDcInvalidateClip(*dc);
  return GdiRegionKind(GdiDcClip(*dc));
}

int WINAPI GetClipBox(HDC hdc, RECT* box) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !box) return ERROR;
  const GdiRegion& clip = GdiDcClip(*dc);
  RECT r = GdiRegionBox(clip);
  if (!GdiRectEmpty(r)) {
    r.left -= dc->origin.x;
    r.right -= dc->origin.x;
    r.top -= dc->origin.y;
    r.bottom -= dc->origin.y;
  }
  *box = r;
  return GdiRegionKind(clip);
}

BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
  GdiDc* dc = GdiDcGet(hdc);
  return dc && GdiRegionContains(GdiDcClip(*dc), x + dc->origin.x, y + dc->origin.y) ? TRUE : FALSE;
}

BOOL WINAPI RectVisible(HDC hdc, const RECT* rect) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = GdiRectNormalize(*rect);
  r.left += dc->origin.x;
  r.right += dc->origin.x;
  r.top += dc->origin.y;
  r.bottom += dc->origin.y;
  return GdiRegionTouchesRect(GdiDcClip(*dc), r) ? TRUE : FALSE;
}

}  // extern "C"
