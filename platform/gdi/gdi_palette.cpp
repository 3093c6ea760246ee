// Palettes: the system palette, logical palettes, selection into DCs and realisation.
#include "gdi/gdi_palette.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "gdi/gdi_dc.h"
#include "gdi/gdi_object.h"
#include "gdi/gdi_screen.h"

const std::array<uint32_t, kGdiVgaColors> kGdiVgaPalette = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),  RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),    RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};

namespace {

constexpr int kLogPaletteVersion = 0x300;
constexpr int kMaxLogPaletteEntries = 1024;
constexpr int kStaticLow = kGdiStaticColors / 2;                           // entries 0-9
constexpr int kStaticHigh = kGdiSystemPaletteSize - kGdiStaticColors / 2;  // entries 246-255

}  // namespace

const std::array<uint32_t, kGdiStaticColors> kGdiStaticPalette = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),   RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128),   RGB(192, 192, 192), RGB(192, 220, 192), RGB(166, 202, 240),  // money green, sky blue
    RGB(255, 251, 240), RGB(160, 160, 164),                                          // cream, medium grey
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),   RGB(0, 0, 255), RGB(255, 0, 255),
    RGB(0, 255, 255),   RGB(255, 255, 255)};

namespace {

GdiSystemPalette& State() {
  static GdiSystemPalette* palette = new GdiSystemPalette();  // lives until process exit
  return *palette;
}

bool g_initialised = false;

uint32_t Distance(uint32_t a, uint32_t b) {
  const int dr = int(a & 0xFF) - int(b & 0xFF);
  const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  const int db = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  return uint32_t(dr * dr + dg * dg + db * db);
}

bool PaletteMode() { return GdiScreenGetInfo().mode == GdiScreenMode::Colors256; }

uint32_t EntryColor(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

// Frees the non-static entries (a new foreground palette takes them over).
void ClearDynamic(GdiSystemPalette& sp) {
  for (int i = kStaticLow; i < kStaticHigh; ++i) {
    sp.colors[i] = 0;
    sp.inUse[i] = false;
  }
}

}  // namespace

void GdiSystemPaletteReset(bool paletteMode) {
  GdiSystemPalette& sp = State();
  sp.colors.fill(0);
  sp.inUse.fill(false);
  for (int i = 0; i < kStaticLow; ++i) {
    sp.colors[i] = kGdiStaticPalette[i];
    sp.colors[kStaticHigh + i] = kGdiStaticPalette[kStaticLow + i];
    sp.inUse[i] = sp.inUse[kStaticHigh + i] = true;
  }
  if (!paletteMode) {
    // A fixed table for 8-bit DIBs and device bits: a 6 x 6 x 6 cube and 20 greys.
    int index = kStaticLow;
    constexpr int kCubeSteps = 6, kCubeStep = 51, kGreys = 20, kGreyStep = 12;
    for (int r = 0; r < kCubeSteps; ++r)
      for (int g = 0; g < kCubeSteps; ++g)
        for (int b = 0; b < kCubeSteps; ++b) sp.colors[index++] = RGB(r * kCubeStep, g * kCubeStep, b * kCubeStep);
    for (int i = 0; i < kGreys; ++i) sp.colors[index++] = RGB(8 + i * kGreyStep, 8 + i * kGreyStep, 8 + i * kGreyStep);
    for (int i = kStaticLow; i < kStaticHigh; ++i) sp.inUse[i] = true;
  }
  sp.foreground = 0;
  ++sp.generation;
  g_initialised = true;
}

GdiSystemPalette& GdiSystemPaletteGet() {
  if (!g_initialised) GdiSystemPaletteReset(PaletteMode());
  return State();
}

int GdiNearestIndex(const uint32_t* colors, int count, uint32_t rgb) {
  int best = 0;
  uint32_t bestDistance = UINT32_MAX;
  for (int i = 0; i < count; ++i) {
    const uint32_t d = Distance(colors[i], rgb);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

int GdiSystemPaletteNearest(uint32_t rgb) {
  GdiSystemPalette& sp = GdiSystemPaletteGet();
  int best = 0;
  uint32_t bestDistance = UINT32_MAX;
  for (int i = 0; i < kGdiSystemPaletteSize; ++i) {
    if (!sp.inUse[i]) continue;
    const uint32_t d = Distance(sp.colors[i], rgb);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return best;
}

int GdiVgaNearest(uint32_t rgb) { return GdiNearestIndex(kGdiVgaPalette.data(), kGdiVgaColors, rgb); }

// ---- API ----------------------------------------------------------------------------------

extern "C" {

HPALETTE WINAPI CreatePalette(const LOGPALETTE* log) {
  if (!log || log->palVersion != kLogPaletteVersion || log->palNumEntries == 0 ||
      log->palNumEntries > kMaxLogPaletteEntries)
    return 0;
  auto* palette = new (std::nothrow) GdiPalette();
  if (!palette) return 0;
  palette->entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
  const HPALETTE handle = HandleAllocate(HandleKind::Palette, palette);
  if (!handle) delete palette;
  return handle;
}

UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT start, UINT count, PALETTEENTRY* entries) {
  GdiPalette* palette = GdiPaletteGet(hpal);
  if (!palette) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, n, entries);
  return n;
}

UINT WINAPI SetPaletteEntries(HPALETTE hpal, UINT start, UINT count, const PALETTEENTRY* entries) {
  GdiPalette* palette = GdiPaletteGet(hpal);
  if (!palette || palette->stock || !entries) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (start >= size) return 0;
  const UINT n = std::min(count, size - start);
  std::copy_n(entries, n, palette->entries.begin() + start);
  return n;
}

UINT WINAPI GetNearestPaletteIndex(HPALETTE hpal, COLORREF color) {
  GdiPalette* palette = GdiPaletteGet(hpal);
  if (!palette || palette->entries.empty()) return CLR_INVALID;
  std::vector<uint32_t> colors;
  colors.reserve(palette->entries.size());
  for (const PALETTEENTRY& e : palette->entries) colors.push_back(EntryColor(e));
  return static_cast<UINT>(GdiNearestIndex(colors.data(), static_cast<int>(colors.size()), color & kGdiRgbMask));
}

HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hpal, BOOL forceBackground) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc || !GdiPaletteGet(hpal)) return 0;
  const HPALETTE previous = dc->state.palette;
  dc->state.palette = hpal;
  dc->paletteForeground = !forceBackground;
  return previous;
}

UINT WINAPI RealizePalette(HDC hdc) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return 0;
  GdiPalette* palette = GdiPaletteGet(dc->state.palette);
  if (!palette || palette->stock || !PaletteMode()) return 0;
  GdiSystemPalette& sp = GdiSystemPaletteGet();
  if (dc->paletteForeground && sp.foreground != dc->state.palette) {
    ClearDynamic(sp);
    sp.foreground = dc->state.palette;
  }
  UINT added = 0;
  // The colours in use, looked up once an entry rather than by a pass over the system
  // palette: a palette is realized at every repaint of a window that selects one.
  std::unordered_set<uint32_t> inUse;
  for (int i = 0; i < kGdiSystemPaletteSize; ++i)
    if (sp.inUse[i]) inUse.insert(sp.colors[i]);
  int free = kStaticLow;
  for (const PALETTEENTRY& e : palette->entries) {
    const uint32_t color = EntryColor(e);
    const bool mayShare = !(e.peFlags & (PC_RESERVED | PC_NOCOLLAPSE));
    if (mayShare && inUse.count(color) != 0) continue;
    while (free < kStaticHigh && sp.inUse[free]) ++free;
    if (free < kStaticHigh) {
      sp.colors[free] = color;
      sp.inUse[free] = true;
      inUse.insert(color);
      ++added;
    }
    // With no free entry left the colour is matched to the nearest one in use.
  }
  if (added) ++sp.generation;
  return added;
}

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!GdiDcGet(hdc) || !PaletteMode()) return 0;
  if (!entries) return kGdiSystemPaletteSize;
  if (start >= kGdiSystemPaletteSize) return 0;
  const GdiSystemPalette& sp = GdiSystemPaletteGet();
  const UINT n = std::min<UINT>(count, kGdiSystemPaletteSize - start);
  for (UINT i = 0; i < n; ++i) {
    const uint32_t c = sp.colors[start + i];
    entries[i] = PALETTEENTRY{BYTE(c & 0xFF), BYTE((c >> 8) & 0xFF), BYTE((c >> 16) & 0xFF), 0};
  }
  return n;
}

COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color) {
  GdiDc* dc = GdiDcGet(hdc);
  if (!dc) return CLR_INVALID;
  const uint32_t rgb = GdiDcResolveColor(*dc, color);
  GdiSurface* surface = GdiDcSurface(*dc);
  if (surface && surface->format == GdiFormat::Mono1) return rgb;
  return GdiScreenNearestColor(rgb);
}

int WINAPI UpdateColors(HDC hdc) { return GdiDcGet(hdc) ? TRUE : FALSE; }

}  // extern "C"
