// The desktop framebuffer: opening it in the machine's display mode, palette mapping of what
// is written to it, change notification and PNG screenshots.
#include "gdi/gdi_screen.h"

#include <png.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <array>
#include <cstdio>
#include <vector>

#include "gdi/gdi_palette.h"
#include "gdi/gdi_region.h"

namespace {

constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 4096;
constexpr int kNearestCacheSize = 4096;  // direct-mapped cache of nearest-colour answers

struct NearestCacheEntry {
  uint32_t rgb = 0;
  uint32_t mapped = 0;
  bool valid = false;
};

struct Screen {
  bool open = false;
  GdiScreenInfo info;
  GdiSurface surface;
  std::mutex lock;
  GdiScreenChangedHook hook;
  std::array<NearestCacheEntry, kNearestCacheSize> cache{};
  uint32_t cacheGeneration = 0;
};

Screen& TheScreen() {
  static Screen* screen = new Screen();  // lives until process exit: the backend thread uses it
  return *screen;
}

GdiScreenInfo InfoFrom(const DosDisplaySettings& display) {
  GdiScreenInfo info;
  info.width = std::clamp(display.width, kMinScreenSide, kMaxScreenSide);
  info.height = std::clamp(display.height, kMinScreenSide, kMaxScreenSide);
  info.planes = display.planes;
  info.bitsPerPixel = display.bitsPerPixel;
  info.mouse = display.mouse;
  const int depth = display.planes * display.bitsPerPixel;
  const bool knownLayout = display.planes == 1 || (display.planes == 4 && display.bitsPerPixel == 1);
  if (knownLayout && depth == 1) {
    info.mode = GdiScreenMode::Mono;
  } else if (knownLayout && depth == 4) {
    info.mode = GdiScreenMode::Colors16;
  } else if (display.planes == 1 && (depth == 16 || depth == 24 || depth == 32)) {
    info.mode = GdiScreenMode::TrueColor;
  } else {
    info.mode = GdiScreenMode::Colors256;
    info.planes = 1;
    info.bitsPerPixel = 8;
  }
  return info;
}

Screen& OpenScreen() {
  Screen& screen = TheScreen();
  if (!screen.open) GdiScreenOpen(DosMachineGet().display);
  return screen;
}

uint32_t NearestUncached(GdiScreenMode mode, uint32_t rgb) {
  switch (mode) {
    case GdiScreenMode::Mono:
      return GdiColorToMono(rgb);
    case GdiScreenMode::Colors16:
      return kGdiVgaPalette[GdiVgaNearest(rgb)];
    case GdiScreenMode::Colors256:
      return GdiSystemPaletteGet().colors[GdiSystemPaletteNearest(rgb)];
    case GdiScreenMode::TrueColor:
      break;
  }
  return rgb;
}

}  // namespace

void GdiScreenOpen(const DosDisplaySettings& display) {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.info = InfoFrom(display);
  GdiSurfaceInit(screen.surface, GdiFormat::Rgb32, screen.info.width, screen.info.height);
  screen.surface.isScreen = true;
  screen.open = true;
  screen.cache.fill(NearestCacheEntry{});
  GdiSystemPaletteReset(screen.info.mode == GdiScreenMode::Colors256);
  // The screen belongs to the machine open now; the next machine opens its own.
  DosMachineSetClosingHook(GdiScreenClose);
}

void GdiScreenClose() {
  Screen& screen = TheScreen();
  std::lock_guard<std::mutex> guard(screen.lock);
  screen.open = false;
  screen.surface.bits.clear();
  screen.surface.bits.shrink_to_fit();
}

const GdiScreenInfo& GdiScreenGetInfo() { return OpenScreen().info; }
GdiSurface& GdiScreenSurface() { return OpenScreen().surface; }
std::mutex& GdiScreenMutex() { return TheScreen().lock; }

void GdiScreenSetChangedHook(GdiScreenChangedHook hook) { TheScreen().hook = std::move(hook); }

void GdiScreenNotify(const RECT& rect) {
  Screen& screen = TheScreen();
  if (screen.hook) screen.hook(rect);
}

namespace {

// The cache made current for the system palette's generation.
void RefreshNearestCache(Screen& screen) {
  const uint32_t generation = GdiSystemPaletteGet().generation;
  if (generation != screen.cacheGeneration) {
    screen.cache.fill(NearestCacheEntry{});
    screen.cacheGeneration = generation;
  }
}

// Fills a cache entry: the search itself, kept out of the callers' loops.
__attribute__((noinline)) uint32_t NearestMiss(Screen& screen, NearestCacheEntry& entry, uint32_t rgb) {
  entry = NearestCacheEntry{rgb, NearestUncached(screen.info.mode, rgb), true};
  return entry.mapped;
}

// The nearest screen colour of `rgb` (masked) through the refreshed cache.
inline uint32_t NearestCached(Screen& screen, uint32_t rgb) {
  // Fibonacci hashing of the colour into the cache.
  NearestCacheEntry& entry = screen.cache[(rgb * 2654435761u) >> 20];
  if (entry.valid && entry.rgb == rgb) return entry.mapped;
  return NearestMiss(screen, entry, rgb);
}

// Four pixels compared at once (the compiler's vector extension: SSE2, NEON or plain
// integers, whatever the target has).
typedef uint32_t PixelLanes __attribute__((vector_size(16)));

// The end of the run of `colour` that starts at `x`, no further than `right`; eight
// pixels at a time while the run lasts.
int RunEnd(const uint32_t* row, int x, int right, uint32_t colour) {
  constexpr int kBlock = 8;
  const PixelLanes wanted = {colour, colour, colour, colour};
  while (x + kBlock <= right) {
    PixelLanes low, high;
    std::memcpy(&low, row + x, sizeof low);
    std::memcpy(&high, row + x + 4, sizeof high);
    const PixelLanes differ = (low ^ wanted) | (high ^ wanted);
    uint64_t words[2];
    std::memcpy(words, &differ, sizeof words);
    if ((words[0] | words[1]) != 0) break;
    x += kBlock;
  }
  while (x < right && row[x] == colour) ++x;
  return x;
}

// The two colours a copy met last and the screen colours they map to: a background and the
// text on it, the two shades of a frame. Both entries start as black.
struct RecentColours {
  uint32_t in[2];
  uint32_t out[2];
};

uint32_t MapRecent(Screen& screen, RecentColours& recent, uint32_t pixel) {
  if (pixel == recent.in[0]) return recent.out[0];
  if (pixel == recent.in[1]) return recent.out[1];
  recent.in[1] = recent.in[0];
  recent.out[1] = recent.out[0];
  recent.in[0] = pixel;
  recent.out[0] = NearestCached(screen, pixel & kGdiRgbMask);
  return recent.out[0];
}

inline PixelLanes Lanes(uint32_t v) { return PixelLanes{v, v, v, v}; }
// All ones where `a` equals `b`.
inline PixelLanes Equal(PixelLanes a, PixelLanes b) { return reinterpret_cast<PixelLanes>(a == b); }

// From pixel `x` on, blocks of eight pixels made only of the two recent colours are mapped
// with vector compares and selects, without a branch per run. Returns the first pixel of
// the block that holds another colour, or of the last part block.
int CopyRecentBlocks(uint32_t* out, const uint32_t* in, int x, int count, const RecentColours& recent) {
  const PixelLanes in0 = Lanes(recent.in[0]), in1 = Lanes(recent.in[1]);
  const PixelLanes out0 = Lanes(recent.out[0]), out1 = Lanes(recent.out[1]);
  for (; x + 8 <= count; x += 8) {
    PixelLanes low, high;
    std::memcpy(&low, in + x, sizeof low);
    std::memcpy(&high, in + x + 4, sizeof high);
    const PixelLanes low0 = Equal(low, in0), low1 = Equal(low, in1);
    const PixelLanes high0 = Equal(high, in0), high1 = Equal(high, in1);
    const PixelLanes covered = (low0 | low1) & (high0 | high1);
    uint64_t words[2];
    std::memcpy(words, &covered, sizeof words);
    if ((words[0] & words[1]) != ~uint64_t{0}) break;
    // Where both entries are one colour they map to one colour: the selects agree.
    const PixelLanes putLow = (low0 & out0) | (low1 & out1), putHigh = (high0 & out0) | (high1 & out1);
    std::memcpy(out + x, &putLow, sizeof putLow);
    std::memcpy(out + x + 4, &putHigh, sizeof putHigh);
  }
  return x;
}

#if defined(__x86_64__) && defined(__GNUC__)
// CopyRecentBlocks with a block in one 256-bit register, for processors that have AVX2.
__attribute__((target("avx2"))) int CopyRecentBlocksAvx2(uint32_t* out, const uint32_t* in, int x, int count,
                                                         const RecentColours& recent) {
  const __m256i in0 = _mm256_set1_epi32(static_cast<int>(recent.in[0]));
  const __m256i in1 = _mm256_set1_epi32(static_cast<int>(recent.in[1]));
  const __m256i out0 = _mm256_set1_epi32(static_cast<int>(recent.out[0]));
  const __m256i out1 = _mm256_set1_epi32(static_cast<int>(recent.out[1]));
  for (; x + 8 <= count; x += 8) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i is0 = _mm256_cmpeq_epi32(block, in0), is1 = _mm256_cmpeq_epi32(block, in1);
    if (_mm256_movemask_epi8(_mm256_or_si256(is0, is1)) != -1) break;
    const __m256i put = _mm256_or_si256(_mm256_and_si256(is0, out0), _mm256_and_si256(is1, out1));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), put);
  }
  return x;
}
#endif

using CopyRecentBlocksFunction = int (*)(uint32_t*, const uint32_t*, int, int, const RecentColours&);

// The build of CopyRecentBlocks for this processor.
CopyRecentBlocksFunction ChooseCopyRecentBlocks() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();  // may run before the library's constructors
  if (__builtin_cpu_supports("avx2")) return CopyRecentBlocksAvx2;
#endif
  return CopyRecentBlocks;
}

CopyRecentBlocksFunction g_copyRecentBlocks = ChooseCopyRecentBlocks();

// One row of GdiScreenCopyMapped: blocks of the recent colours at vector speed; any other
// block goes pixel by pixel through the cache and changes the recent colours.
void CopyMappedRow(Screen& screen, RecentColours& recent, uint32_t* out, const uint32_t* in, int count) {
  constexpr int kBlock = 8;
  int x = 0;
  while ((x = g_copyRecentBlocks(out, in, x, count, recent)) + kBlock <= count)
    for (const int end = x + kBlock; x < end; ++x) out[x] = MapRecent(screen, recent, in[x]);
  for (; x < count; ++x) out[x] = MapRecent(screen, recent, in[x]);
}

}  // namespace

uint32_t GdiScreenNearestColor(uint32_t rgb) {
  Screen& screen = OpenScreen();
  rgb &= kGdiRgbMask;
  if (screen.info.mode == GdiScreenMode::TrueColor) return rgb;
  RefreshNearestCache(screen);
  return NearestCached(screen, rgb);
}

void GdiScreenMapRect(const RECT& rect) {
  Screen& screen = TheScreen();
  if (screen.info.mode == GdiScreenMode::TrueColor) return;
  const RECT r = GdiRectIntersect(rect, RECT{0, 0, screen.surface.width, screen.surface.height});
  // Pictures come in runs of one colour, most of them screen colours already: a run is
  // looked up once and written only when its colour changes.
  RefreshNearestCache(screen);
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = GdiSurfaceRow32(screen.surface, y);
    for (int x = r.left; x < r.right;) {
      const uint32_t in = row[x];
      const int end = RunEnd(row, x + 1, r.right, in);
      const uint32_t out = NearestCached(screen, in & kGdiRgbMask);
      if (out != in) std::fill(row + x, row + end, out);
      x = end;
    }
  }
}

void GdiScreenUseGenericCopy(bool generic) {
  g_copyRecentBlocks = generic ? CopyRecentBlocks : ChooseCopyRecentBlocks();
}

void GdiScreenCopyMapped(const RECT& rect, const GdiSurface& source, int left, int top) {
  Screen& screen = TheScreen();
  const RECT r = GdiRectIntersect(rect, RECT{0, 0, screen.surface.width, screen.surface.height});
  if (GdiRectEmpty(r)) return;
  const int count = r.right - r.left;
  const size_t bytes = static_cast<size_t>(count) * 4;
  const int dx = left - rect.left, dy = top - rect.top;
  if (screen.info.mode == GdiScreenMode::TrueColor) {
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(GdiSurfaceRow32(screen.surface, y) + r.left, GdiSurfaceRow32(source, y + dy) + r.left + dx, bytes);
    return;
  }
  RefreshNearestCache(screen);
  const uint32_t black = NearestCached(screen, 0);
  RecentColours recent{{0, 0}, {black, black}};
  const uint32_t* inAbove = nullptr;
  const uint32_t* outAbove = nullptr;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* out = GdiSurfaceRow32(screen.surface, y) + r.left;
    const uint32_t* in = GdiSurfaceRow32(source, y + dy) + r.left + dx;
    // Pictures repeat rows (backgrounds, frames, the space between lines of text): a row
    // like the one above maps as that one did.
    if (inAbove && std::memcmp(in, inAbove, bytes) == 0) {
      std::memcpy(out, outAbove, bytes);
    } else {
      CopyMappedRow(screen, recent, out, in, count);
    }
    inAbove = in;
    outAbove = out;
  }
}

bool GdiScreenshot(const std::string& hostPath, const RECT* rect) {
  Screen& screen = OpenScreen();
  std::vector<uint8_t> rgb;
  RECT r{};
  {
    std::lock_guard<std::mutex> guard(screen.lock);
    const RECT whole{0, 0, screen.surface.width, screen.surface.height};
    r = rect ? GdiRectIntersect(GdiRectNormalize(*rect), whole) : whole;
    if (GdiRectEmpty(r)) return false;
    const int w = r.right - r.left;
    rgb.resize(static_cast<size_t>(w) * (r.bottom - r.top) * 3);
    uint8_t* out = rgb.data();
    for (int y = r.top; y < r.bottom; ++y) {
      const uint32_t* row = GdiSurfaceRow32(screen.surface, y);
      for (int x = r.left; x < r.right; ++x) {
        *out++ = uint8_t(row[x] & 0xFF);
        *out++ = uint8_t((row[x] >> 8) & 0xFF);
        *out++ = uint8_t((row[x] >> 16) & 0xFF);
      }
    }
  }
  const int width = r.right - r.left, height = r.bottom - r.top;
  FILE* file = std::fopen(hostPath.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool ok = false;  // survives the long jump of a libpng error
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) std::remove(hostPath.c_str());
  return ok;
}
