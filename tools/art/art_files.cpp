// BMP, ICO and CUR writers (layouts as documented for the Windows 3.x file formats).
#include "art_files.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

const uint32_t kArtVga[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kCursorType = 2;
constexpr int kRleMaxRun = 255;
constexpr size_t kPaletteSize = 256;

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutQuad(Bytes& b, uint32_t rgb) {
  b.push_back(rgb & 0xFF);
  b.push_back((rgb >> 8) & 0xFF);
  b.push_back((rgb >> 16) & 0xFF);
  b.push_back(0);
}

size_t RowBytes(int width, int bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

int Distance(uint32_t a, uint32_t b) {
  const int dr = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
  const int dg = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
  const int db = int(a & 0xFF) - int(b & 0xFF);
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

int Nearest(const std::vector<uint32_t>& palette, uint32_t rgb) {
  int best = 0, bestDistance = Distance(palette[0], rgb);
  for (size_t i = 1; i < palette.size() && bestDistance; ++i) {
    const int d = Distance(palette[i], rgb);
    if (d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

void InfoHeader(Bytes& b, int width, int height, int bits, uint32_t compression, uint32_t imageSize, uint32_t colours) {
  Put32(b, kInfoHeaderSize);
  Put32(b, static_cast<uint32_t>(width));
  Put32(b, static_cast<uint32_t>(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  Put32(b, imageSize);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, colours);
  Put32(b, 0);
}

// Packs indices (rows top-down) into bottom-up rows of `bits` per pixel.
Bytes PackRows(const std::vector<uint8_t>& indices, int width, int height, int bits) {
  const size_t rowBytes = RowBytes(width, bits);
  Bytes out(rowBytes * height, 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &out[(height - 1 - y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      const uint8_t v = indices[static_cast<size_t>(y) * width + x];
      if (bits == 8)
        row[x] = v;
      else if (bits == 4)
        row[x / 2] |= (x & 1) ? (v & 0x0F) : uint8_t(v << 4);
      else if (v)
        row[x / 8] |= uint8_t(0x80 >> (x & 7));
    }
  }
  return out;
}

// A palette of at most 256 colours for `pixels`: their own colours when they are few
// enough, else the most frequent colours of a 5-bit-per-channel reduction.
std::vector<uint32_t> RichPalette(const std::vector<uint32_t>& pixels) {
  std::map<uint32_t, size_t> counts;
  for (uint32_t p : pixels) ++counts[p];
  std::vector<uint32_t> palette;
  if (counts.size() <= kPaletteSize) {
    for (const auto& [colour, n] : counts) palette.push_back(colour);
    return palette;
  }
  std::map<uint32_t, size_t> reduced;
  for (const auto& [colour, n] : counts) reduced[colour & 0xF8F8F8] += n;
  std::vector<std::pair<size_t, uint32_t>> byCount;
  for (const auto& [colour, n] : reduced) byCount.emplace_back(n, colour);
  std::sort(byCount.rbegin(), byCount.rend());
  for (size_t i = 0; i < byCount.size() && palette.size() < kPaletteSize; ++i)
    palette.push_back(byCount[i].second | 0x040404);
  return palette;
}

std::vector<uint8_t> MapTo(const std::vector<uint32_t>& palette, const std::vector<uint32_t>& pixels) {
  std::unordered_map<uint32_t, uint8_t> cache;
  std::vector<uint8_t> indices(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    auto it = cache.find(pixels[i]);
    if (it == cache.end()) it = cache.emplace(pixels[i], static_cast<uint8_t>(Nearest(palette, pixels[i]))).first;
    indices[i] = it->second;
  }
  return indices;
}

std::vector<uint32_t> VgaPalette() { return std::vector<uint32_t>(kArtVga, kArtVga + 16); }

// The RLE4 picture: each row as runs of one index (encoded mode), then end of line; end of
// bitmap after the last (bottom-up) row.
Bytes EncodeRle4(const std::vector<uint8_t>& indices, int width, int height) {
  Bytes out;
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = &indices[static_cast<size_t>(y) * width];
    for (int x = 0; x < width;) {
      int run = 1;
      while (x + run < width && run < kRleMaxRun && row[x + run] == row[x]) ++run;
      out.push_back(static_cast<uint8_t>(run));
      out.push_back(static_cast<uint8_t>(row[x] << 4 | row[x]));
      x += run;
    }
    out.push_back(0);
    out.push_back(y == 0 ? 1 : 0);
  }
  return out;
}

Bytes BitmapFile(const ArtPicture& p) {
  std::vector<uint32_t> palette = p.kind == ArtKind::Bitmap256 ? RichPalette(p.pixels) : VgaPalette();
  const std::vector<uint8_t> indices = MapTo(palette, p.pixels);
  const int bits = p.kind == ArtKind::Bitmap256 ? 8 : 4;
  if (bits == 8) palette.resize(kPaletteSize, 0);
  const Bytes image = p.kind == ArtKind::BitmapRle4 ? EncodeRle4(indices, p.width, p.height)
                                                    : PackRows(indices, p.width, p.height, bits);
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + 4 * static_cast<uint32_t>(palette.size());
  Bytes b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, offset + static_cast<uint32_t>(image.size()));
  Put32(b, 0);
  Put32(b, offset);
  InfoHeader(b, p.width, p.height, bits, p.kind == ArtKind::BitmapRle4 ? BI_RLE4 : BI_RGB,
             static_cast<uint32_t>(image.size()), static_cast<uint32_t>(palette.size()));
  for (uint32_t colour : palette) PutQuad(b, colour);
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

// One image of an icon or cursor file: header of double height, palette, XOR and AND bits.
Bytes IconImage(const std::vector<uint32_t>& pixels, int width, int height, int bits,
                const std::vector<uint32_t>& palette) {
  std::vector<uint32_t> opaque = pixels;
  std::vector<uint8_t> mask(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) {
    mask[i] = pixels[i] == kArtClearPixel;
    if (mask[i]) opaque[i] = 0;  // black under a set mask bit keeps the screen unchanged
  }
  const Bytes xorBits = PackRows(MapTo(palette, opaque), width, height, bits);
  const Bytes andBits = PackRows(mask, width, height, 1);
  Bytes b;
  InfoHeader(b, width, height * 2, bits, BI_RGB, static_cast<uint32_t>(xorBits.size() + andBits.size()),
             static_cast<uint32_t>(palette.size()));
  for (uint32_t colour : palette) PutQuad(b, colour);
  b.insert(b.end(), xorBits.begin(), xorBits.end());
  b.insert(b.end(), andBits.begin(), andBits.end());
  return b;
}

Bytes IconFile(const ArtPicture& p) {
  std::vector<Bytes> images;
  std::vector<int> depths;
  if (p.kind == ArtKind::Cursor) {
    images.push_back(IconImage(p.pixels, p.width, p.height, 1, {0x000000, 0xFFFFFF}));
    depths.push_back(1);
  } else {
    images.push_back(IconImage(p.pixels, p.width, p.height, 4, VgaPalette()));
    depths.push_back(4);
    std::vector<uint32_t> rich = RichPalette(p.rich);
    rich.resize(kPaletteSize, 0);
    images.push_back(IconImage(p.rich, p.width, p.height, 8, rich));
    depths.push_back(8);
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, p.kind == ArtKind::Cursor ? kCursorType : kIconType);
  Put16(b, static_cast<uint32_t>(images.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    b.push_back(static_cast<uint8_t>(p.width));
    b.push_back(static_cast<uint8_t>(p.height));
    b.push_back(depths[i] == 4 ? 16 : depths[i] == 1 ? 2 : 0);
    b.push_back(0);
    if (p.kind == ArtKind::Cursor) {
      Put16(b, static_cast<uint32_t>(p.hotX));
      Put16(b, static_cast<uint32_t>(p.hotY));
    } else {
      Put16(b, 1);
      Put16(b, static_cast<uint32_t>(depths[i]));
    }
    Put32(b, static_cast<uint32_t>(images[i].size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

}  // namespace

int ArtNearestVga(uint32_t rgb) {
  static const std::vector<uint32_t> vga = VgaPalette();
  return Nearest(vga, rgb);
}

bool ArtWriteFile(const ArtPicture& picture, const std::string& path) {
  const Bytes bytes =
      picture.kind == ArtKind::Icon || picture.kind == ArtKind::Cursor ? IconFile(picture) : BitmapFile(picture);
  // An unchanged picture keeps its file (and its time stamp), so that what is compiled
  // from it is not made again.
  if (std::FILE* old = std::fopen(path.c_str(), "rb")) {
    Bytes existing(bytes.size() + 1);
    const size_t read = std::fread(existing.data(), 1, existing.size(), old);
    std::fclose(old);
    if (read == bytes.size() && std::equal(bytes.begin(), bytes.end(), existing.begin())) return true;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::vector<uint32_t> ArtShownPixels(const ArtPicture& picture, uint32_t background) {
  std::vector<uint32_t> shown(picture.pixels.size());
  std::vector<uint32_t> palette = picture.kind == ArtKind::Bitmap256 ? RichPalette(picture.pixels) : VgaPalette();
  if (picture.kind == ArtKind::Cursor) palette = {0x000000, 0xFFFFFF};
  const std::vector<uint8_t> indices = MapTo(palette, picture.pixels);
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool clear =
        (picture.kind == ArtKind::Icon || picture.kind == ArtKind::Cursor) && picture.pixels[i] == kArtClearPixel;
    shown[i] = clear ? background : palette[indices[i]];
  }
  return shown;
}
