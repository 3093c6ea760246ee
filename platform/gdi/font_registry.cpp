// The registry of font files and the platform's font folder.
#include "gdi/font_registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "kernel/install_layout.h"

namespace {

// The stand-in face: a hollow box for every character.
constexpr int kFallbackHeight = 16;
constexpr int kFallbackAscent = 13;
constexpr int kFallbackWidth = 8;
constexpr uint8_t kFallbackFirst = 0x20;
constexpr uint8_t kFallbackLast = 0xFF;

struct AddedFile {
  std::string hostPath;  // as made canonical
  int uses = 0;
  std::vector<FontFaceRef> faces;
};

struct Registry {
  std::mutex mutex;
  std::vector<AddedFile> added;
  bool platformLoaded = false;
  std::vector<FontFaceRef> platform;
  uint64_t generation = 1;
};

Registry& State() {
  static Registry* registry = new Registry();  // lives until process exit
  return *registry;
}

std::string Canonical(const std::string& hostPath) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::weakly_canonical(hostPath, error);
  return error ? hostPath : path.string();
}

FontFaceRef FallbackFace() {
  auto face = std::make_shared<FontFace>();
  face->face = "System";
  face->version = 0x300;
  face->points = 10;
  face->vertRes = face->horizRes = 96;
  face->ascent = kFallbackAscent;
  face->internalLeading = 3;
  face->weight = 400;
  face->pixWidth = kFallbackWidth;
  face->pixHeight = kFallbackHeight;
  face->avgWidth = face->maxWidth = kFallbackWidth;
  face->firstChar = kFallbackFirst;
  face->lastChar = kFallbackLast;
  face->defaultChar = face->breakChar = kFallbackFirst;
  // One row byte per glyph row: columns 1-6, rows 3-12 outline a box; the space is blank.
  for (int c = kFallbackFirst; c <= kFallbackLast; ++c) {
    face->glyphs.push_back({kFallbackWidth, static_cast<uint32_t>(face->bits.size())});
    for (int y = 0; y < kFallbackHeight; ++y) {
      uint8_t row = 0;
      if (c != ' ' && y >= 3 && y <= 12) row = (y == 3 || y == 12) ? 0x7E : 0x42;
      face->bits.push_back(row);
    }
  }
  return face;
}

void LoadPlatformFonts(Registry& r) {
  r.platformLoaded = true;
  const std::string folder = FontPlatformDirectory();
  for (const char* name : kFontPlatformFiles) {
    std::vector<FontFace> faces;
    FontFileStatus status = FontFileLoad(folder + "/" + name, faces);
    if (status != FontFileStatus::Ok) {
      std::fprintf(stderr, "brightfell: font %s/%s: %s\n", folder.c_str(), name, FontFileStatusText(status));
      continue;
    }
    for (FontFace& face : faces) r.platform.push_back(std::make_shared<const FontFace>(std::move(face)));
  }
  if (r.platform.empty()) r.platform.push_back(FallbackFace());
}

}  // namespace

std::string FontPlatformDirectory() {
  if (const char* env = std::getenv("BRIGHTFELL_FONTS"); env && *env) return env;
  return InstallLayoutGet().fonts;
}

int FontRegistryAddFile(const std::string& hostPath, FontFileStatus& status) {
  Registry& r = State();
  const std::string path = Canonical(hostPath);
  std::lock_guard<std::mutex> lock(r.mutex);
  for (AddedFile& file : r.added) {
    if (file.hostPath == path) {
      ++file.uses;
      status = FontFileStatus::Ok;
      return static_cast<int>(file.faces.size());
    }
  }
  std::vector<FontFace> faces;
  status = FontFileLoad(path, faces);
  if (status != FontFileStatus::Ok) return 0;
  AddedFile file;
  file.hostPath = path;
  file.uses = 1;
  for (FontFace& face : faces) file.faces.push_back(std::make_shared<const FontFace>(std::move(face)));
  r.added.push_back(std::move(file));
  ++r.generation;
  return static_cast<int>(r.added.back().faces.size());
}

bool FontRegistryRemoveFile(const std::string& hostPath) {
  Registry& r = State();
  const std::string path = Canonical(hostPath);
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto it = r.added.begin(); it != r.added.end(); ++it) {
    if (it->hostPath != path) continue;
    if (--it->uses == 0) {
      r.added.erase(it);
      ++r.generation;
    }
    return true;
  }
  return false;
}

std::vector<FontFaceRef> FontRegistryFaces() {
  Registry& r = State();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (!r.platformLoaded) LoadPlatformFonts(r);
  std::vector<FontFaceRef> faces;
  for (const AddedFile& file : r.added) faces.insert(faces.end(), file.faces.begin(), file.faces.end());
  faces.insert(faces.end(), r.platform.begin(), r.platform.end());
  return faces;
}

uint64_t FontRegistryGeneration() {
  Registry& r = State();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.generation;
}

void FontRegistryReset() {
  Registry& r = State();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.added.clear();
  r.platform.clear();
  r.platformLoaded = false;
  ++r.generation;
}
