// Every picture each program loads exists in its resources under its name, with the right
// kind and size; the picture files are accepted by an independent reader (ImageMagick's
// identify); the progress picture files and the contact sheets are there.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kernel/resource_group.h"
#include "rc_compile.h"

namespace {

namespace fs = std::filesystem;

constexpr uint16_t kTypeCursor = 1, kTypeBitmap = 2, kTypeIcon = 3, kTypeGroupCursor = 12, kTypeGroupIcon = 14;
constexpr int kAny = 0;  // a size the programs leave to the picture
constexpr int kSystemIcon = 32;
constexpr uint32_t kRle4 = 2;

enum class Kind { Bitmap, Icon, Cursor };

struct Expected {
  std::string name;
  Kind kind;
  int width, height;
  int bits = 0;  // required bits per pixel of a bitmap; 0: any
};

const fs::path kPictures = fs::path(BRIGHTFELL_BINARY_DIR) / "resources";

void AddPairs(std::vector<Expected>& out, const std::vector<std::string>& stems, const char* on, const char* off, int w,
              int h) {
  for (const std::string& s : stems) {
    out.push_back({s + on, Kind::Bitmap, w, h});
    out.push_back({s + off, Kind::Bitmap, w, h});
  }
}

// The names and sizes the shell's modules load.
std::vector<Expected> ShellPictures() {
  std::vector<Expected> e = {
      {"STARTUP", Kind::Bitmap, 638, 400, 4},
      {"FDBSHADOW", Kind::Bitmap, 8, 8, 4},
      {"FDBS1", Kind::Bitmap, 330, 219},
      {"ERPBOn", Kind::Bitmap, 185, 31},
      {"ERPBOff", Kind::Bitmap, 185, 31},
      {"EEO", Kind::Bitmap, 421, 141},
      {"NITDB", Kind::Bitmap, 328, 236},
      {"WIPDB", Kind::Bitmap, 285, 267},
      {"WIPDEFAULTPICTURE", Kind::Bitmap, 250, 175},
      {"GRPDB", Kind::Bitmap, 459, 284},
      {"FDBCHKON", Kind::Bitmap, 23, 23},
      {"FDBCHKOF", Kind::Bitmap, 23, 23},
      {"SPO", Kind::Bitmap, 524, 80},
      {"SPOIW", Kind::Bitmap, 38, 38},
      {"SPOLITON", Kind::Bitmap, kAny, kAny},
      {"SPOLITON2", Kind::Bitmap, kAny, kAny},
      {"SPOLITOFF", Kind::Bitmap, kAny, kAny},
      {"SPOPATHDB", Kind::Bitmap, 500, 37},
      {"PPO", Kind::Bitmap, 523, 81},
      {"CBPO", Kind::Bitmap, 523, 81},
      {"PPOARROW", Kind::Bitmap, 11, 8},
      {"FBPO", Kind::Bitmap, 115, 81},
      {"IPO", Kind::Bitmap, 638, 25},
      {"IPOPBON", Kind::Bitmap, 63, 13},
      {"IPOPBOF", Kind::Bitmap, 63, 13},
      {"ODPO", Kind::Bitmap, 114, 80},
      {"ODPOColon", Kind::Bitmap, 4, 15},
      {"VPOEMPTYFOLDER", Kind::Bitmap, 119, 41},
      {"VPOTOP", Kind::Bitmap, 638, 6},
      {"VPOBOTTOM", Kind::Bitmap, 638, 7},
      {"VPOLEFT", Kind::Bitmap, 6, 201},
      {"VPOMIDDLE", Kind::Bitmap, 6, 201},
      {"VPORIGHT", Kind::Bitmap, 6, 201},
      {"VPOONE", Kind::Bitmap, 1, 201},
      {"VPOFOUR", Kind::Bitmap, 4, 201},
      {"VPONOFOLDER", Kind::Bitmap, 64, 64},
      {"VPOSFOLDTON", Kind::Bitmap, 18, 11},
      {"VPOSFOLDTOF", Kind::Bitmap, 18, 11},
      {"VPOSFOLDQOF", Kind::Bitmap, 18, 11},
      {"SB", Kind::Bitmap, 21, 201},
      {"SBTA", Kind::Bitmap, 17, 163},
      {"FDBFFIND", Kind::Bitmap, 459, 374},
      {"FDBTV", Kind::Bitmap, kAny, kAny},
      {"VUEDB", Kind::Bitmap, 126, 184},
      {"VUEPUDB", Kind::Bitmap, 186, 152},
      {"SRTDB", Kind::Bitmap, 126, 259},
      {"SRTDB2", Kind::Bitmap, 126, 219},
      {"KSDB", Kind::Bitmap, 184, 102},
  };
  AddPairs(e,
           {"EEBUTSTOP", "EEBUTRETRY", "EEBUTYES", "EEBUTNO", "EEBUTALL", "EEBUTOKAY", "EEBUTCANCEL", "EEBUTDONE",
            "EEBUTSTART", "NITBUTSAVE", "NITBUTCANCEL", "NITBUTDELETE", "GRPBUTOPTIONS"},
           "ON", "OFF", 78, 33);
  for (const char* sign : {"EESIGNHAND", "EESIGNLIGHT", "EESIGNQUESTION", "EESIGNSTOP", "EESIGNXCL"})
    e.push_back({sign, Kind::Bitmap, 82, 105});
  for (const char* mark : {"NITATTRARCH", "NITATTRRDONLY", "NITATTRHIDDEN", "NITATTRSYSTEM"})
    e.push_back({mark, Kind::Bitmap, 18, 11});
  AddPairs(e, {"SPOPBLEFT", "SPOPBRIGHT"}, "ON", "OFF", 23, 48);
  AddPairs(e, {"PPOLEFT", "PPORIGHT"}, "ON", "OF", 23, 68);
  AddPairs(e,
           {"CBPOFILEFIND", "CBPOSORTFOLDER", "CBPORENAME", "CBPOVIEWPANEL", "CBPOABOUT", "CBPOLAUNCH", "CBPONOTES",
            "CBPOICON"},
           "ON", "OF", 100, 33);
  AddPairs(e, {"SLPBON", "SLPBOF"}, "1", "2", 50, 33);
  AddPairs(e, {"HEPB", "SAPB", "NFPB"}, "ON", "OF", 50, 33);
  for (int i = 1; i <= 12; ++i) {
    e.push_back({"ODPODay" + std::to_string(i), Kind::Bitmap, 98, 44});
    e.push_back({"ODPONight" + std::to_string(i), Kind::Bitmap, 98, 44});
  }
  for (int d = 0; d <= 9; ++d) e.push_back({"ODPO" + std::to_string(d), Kind::Bitmap, kAny, 15});
  for (const char* m : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
    e.push_back({std::string("ODPO") + m, Kind::Bitmap, kAny, 15});
  AddPairs(e, {"VPOSFOLDEROPEN", "VPOSFOLDERCLOSE"}, "ON", "OFF", 18, 11);
  AddPairs(e,
           {"VPOSASS", "VPOSBAT", "VPOSCOM", "VPOSDATA", "VPOSDOSEXE", "VPOSWINEXE", "VPOSPIF", "VPOSRUN", "VPOSAPPLET",
            "VPOSGROUP", "VPOSQUO", "VPOSFRM", "VPOSFAARC", "VPOSFAHID", "VPOSFARO", "VPOSFASYS", "VPOSFANOTE"},
           "ON", "OF", 18, 11);
  AddPairs(e, {"VPOOL", "VPOOLB"}, "ON", "OF", 9, 13);
  AddPairs(e, {"SBU", "SBD"}, "ON", "OF", 17, 17);
  AddPairs(e, {"SBTT", "SBTB"}, "ON", "OF", 17, 5);
  AddPairs(e, {"SBTM"}, "ON", "OF", 17, 1);
  for (int i = 1; i <= 26; ++i) e.push_back({"FFDBANI" + std::to_string(i), Kind::Bitmap, kAny, kAny});
  for (int i = 1; i <= 4; ++i) e.push_back({"FFDBSTATIC" + std::to_string(i), Kind::Bitmap, kAny, kAny});
  AddPairs(e,
           {"VUEBUTICON", "VUEBUTLISTBOX", "VUEBUTTREE", "SRTBUTDEF", "SRTBUTDATE", "SRTBUTNAME", "SRTBUTSIZE",
            "SRTBUTTYPE"},
           "ON", "OFF", 100, 33);
  for (const char* icon : {"pcsFoundation", "FOLDREGICO", "FOLDANIICO", "GROUPICO", "EXEWINICO", "EXEDOSICO",
                           "DEFDATAICO", "ASSDATAICO", "COMICO", "BATICO", "PIFICO"})
    e.push_back({icon, Kind::Icon, kSystemIcon, kSystemIcon});
  for (const char* drive : {"RMD", "HD", "NET", "RAM", "FIVED", "THREED", "CDROM"}) {
    e.push_back({std::string(drive) + "REGICO", Kind::Icon, kSystemIcon, kSystemIcon});
    e.push_back({std::string(drive) + "ANIICO", Kind::Icon, kSystemIcon, kSystemIcon});
    e.push_back({std::string(drive) + "REGCUR", Kind::Cursor, kSystemIcon, kSystemIcon});
  }
  for (const char* cursor : {"WAITCUR", "NETWAITCUR", "FOLDREGCUR", "GROUPCUR", "EXEWINCUR", "EXEDOSCUR", "DEFDATACUR",
                             "ASSDATACUR", "COMCUR", "BATCUR", "PIFCUR", "VPTDIVCUR"})
    e.push_back({cursor, Kind::Cursor, kSystemIcon, kSystemIcon});
  return e;
}

std::map<std::string, std::vector<Expected>> AllModules() {
  const std::vector<Expected> appletIcons = {{"LPOREG", Kind::Icon, kSystemIcon, kSystemIcon},
                                             {"LPOANI", Kind::Icon, kSystemIcon, kSystemIcon}};
  std::vector<Expected> orderForm = appletIcons;
  orderForm.push_back({"DEVUDURBITMAP", Kind::Bitmap, 310, 380, 4});
  return {{"quilmere", ShellPictures()},
          {"mulcher", appletIcons},
          {"wipeling", appletIcons},
          {"orderly", orderForm},
          {"ondraset", {{"mainICO", Kind::Icon, kSystemIcon, kSystemIcon}}}};
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

// Counts the set bits of an icon or cursor image's AND mask (1 = transparent) and the
// mask's pixels; the image starts with its DIB header.
std::pair<size_t, size_t> MaskBits(const std::vector<uint8_t>& image, size_t start) {
  const uint32_t width = U32(image, start + 4), height = U32(image, start + 8) / 2;
  const uint16_t bits = U16(image, start + 14);
  const uint32_t used = U32(image, start + 32);
  const size_t colours = used ? used : (bits <= 8 ? size_t(1) << bits : 0);
  const size_t xorRow = (size_t(width) * bits + 31) / 32 * 4, andRow = (size_t(width) + 31) / 32 * 4;
  const size_t andStart = start + 40 + 4 * colours + xorRow * height;
  if (image.size() < andStart + andRow * height) return {0, 0};
  size_t set = 0;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) set += (image[andStart + y * andRow + x / 8] >> (7 - x % 8)) & 1;
  return {set, size_t(width) * height};
}

struct Compiled {
  std::map<std::pair<uint16_t, std::string>, const RcResource*> named;
  std::map<std::pair<uint16_t, uint16_t>, const RcResource*> numbered;
  RcResult result;
};

bool Compile(const std::string& module, Compiled& out) {
  RcOptions options;
  options.includeDirs.push_back((kPictures / module).string());
  const fs::path script = fs::path(BRIGHTFELL_SOURCE_DIR) / "resources" / module / (module + ".rc");
  if (!RcCompileFile(script.string(), options, out.result)) return false;
  for (const RcResource& r : out.result.resources) {
    if (!r.name.empty())
      out.named[{r.typeId, r.name}] = &r;
    else
      out.numbered[{r.typeId, r.nameId}] = &r;
  }
  return true;
}

// identify's answer for `file`: one line "WxH bits" per image, or "" when it refuses the file.
std::string Identify(const fs::path& file) {
  const std::string command = "identify -format '%wx%h %z\\n' '" + file.string() + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string text;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) text += buffer.data();
  return pclose(pipe) == 0 ? text : "";
}

TEST(ArtResources, EveryNameExistsWithItsKindAndSize) {
  for (const auto& [module, expected] : AllModules()) {
    Compiled compiled;
    ASSERT_TRUE(Compile(module, compiled)) << module << ": " << compiled.result.error;
    for (const Expected& e : expected) {
      SCOPED_TRACE(module + " " + e.name);
      const std::string key = Upper(e.name);
      if (e.kind == Kind::Bitmap) {
        auto it = compiled.named.find({kTypeBitmap, key});
        ASSERT_NE(it, compiled.named.end()) << "missing bitmap";
        const std::vector<uint8_t>& dib = it->second->data;
        ASSERT_GE(dib.size(), 40u);
        const int width = static_cast<int>(U32(dib, 4)), height = static_cast<int>(U32(dib, 8));
        if (e.width != kAny) {
          EXPECT_EQ(width, e.width);
        }
        if (e.height != kAny) {
          EXPECT_EQ(height, e.height);
        }
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        if (e.bits) {
          EXPECT_EQ(U16(dib, 14), e.bits);
        }
        continue;
      }
      const bool cursor = e.kind == Kind::Cursor;
      auto it = compiled.named.find({cursor ? kTypeGroupCursor : kTypeGroupIcon, key});
      ASSERT_NE(it, compiled.named.end()) << "missing group";
      std::vector<ResourceGroupEntry> entries;
      ASSERT_TRUE(ResourceGroupParse(it->second->data, cursor ? kGroupTypeCursor : kGroupTypeIcon, entries));
      ASSERT_FALSE(entries.empty());
      std::vector<int> depths;
      for (const ResourceGroupEntry& entry : entries) {
        EXPECT_EQ(entry.width, e.width);
        EXPECT_EQ(entry.height, e.height);
        depths.push_back(entry.planes * entry.bitsPerPixel);
        auto image = compiled.numbered.find({cursor ? kTypeCursor : kTypeIcon, entry.imageId});
        ASSERT_NE(image, compiled.numbered.end()) << "image " << entry.imageId;
        // Every icon and cursor shows its shape over what lies beneath.
        const auto [transparent, all] = MaskBits(image->second->data, cursor ? kCursorHotSpotSize : 0);
        EXPECT_GT(transparent, 0u) << "no transparent pixel";
        EXPECT_LT(transparent, all) << "no visible pixel";
        if (cursor) {
          const std::vector<uint8_t>& data = image->second->data;
          ASSERT_GE(data.size(), kCursorHotSpotSize);
          EXPECT_LT(U16(data, 0), e.width) << "hot spot inside the picture";
          EXPECT_LT(U16(data, 2), e.height) << "hot spot inside the picture";
        }
      }
      if (cursor) {
        EXPECT_EQ(depths, std::vector<int>{1}) << "cursors are monochrome";
      } else {
        // A 16-colour image for VGA screens and a 256-colour one for deeper screens.
        EXPECT_NE(std::find(depths.begin(), depths.end(), 4), depths.end());
        EXPECT_NE(std::find(depths.begin(), depths.end(), 8), depths.end());
      }
    }
  }
}

TEST(ArtResources, OrderFormIsRunLengthEncoded) {
  Compiled compiled;
  ASSERT_TRUE(Compile("orderly", compiled)) << compiled.result.error;
  auto it = compiled.named.find({kTypeBitmap, "DEVUDURBITMAP"});
  ASSERT_NE(it, compiled.named.end());
  EXPECT_EQ(U32(it->second->data, 16), kRle4);
}

TEST(ArtResources, ButtonsAtRestAndPressedDiffer) {
  Compiled compiled;
  ASSERT_TRUE(Compile("quilmere", compiled)) << compiled.result.error;
  const std::pair<const char*, const char*> pairs[] = {
      {"EEBUTSTOPON", "EEBUTSTOPOFF"}, {"CBPORENAMEON", "CBPORENAMEOF"}, {"SLPBON1", "SLPBOF1"}, {"SBUON", "SBUOF"},
      {"SPOLITON", "SPOLITOFF"},       {"VPOSDATAON", "VPOSDATAOF"},
  };
  for (const auto& [on, off] : pairs) {
    const RcResource* a = compiled.named.at({kTypeBitmap, on});
    const RcResource* b = compiled.named.at({kTypeBitmap, off});
    EXPECT_NE(a->data, b->data) << on << " and " << off << " look the same";
  }
}

TEST(ArtResources, IndependentReaderAcceptsEveryFile) {
  ASSERT_TRUE(fs::is_directory(kPictures)) << kPictures;
  size_t checked = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kPictures)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".bmp" && ext != ".ico" && ext != ".cur" && ext != ".png") continue;
    const std::string answer = Identify(entry.path());
    EXPECT_FALSE(answer.empty()) << entry.path() << " is refused";
    if (ext == ".ico" || ext == ".cur") {
      EXPECT_EQ(answer.substr(0, 6), "32x32 ") << entry.path();
    }
    ++checked;
  }
  EXPECT_GT(checked, 300u);
}

TEST(ArtResources, ProgressPictureFilesForBothDepths) {
  for (const auto& [folder, bits] : {std::pair{"bmp16", "4"}, std::pair{"bmp256", "8"}}) {
    const fs::path dir = kPictures / "quilmere" / "wip" / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      int w = 0, h = 0, depth = 0;
      ASSERT_EQ(std::sscanf(Identify(entry.path()).c_str(), "%dx%d %d", &w, &h, &depth), 3) << entry.path();
      EXPECT_GE(w, 250) << entry.path();
      EXPECT_GE(h, 175) << entry.path();
      EXPECT_EQ(std::to_string(depth), bits) << entry.path();
      ++count;
    }
    EXPECT_GE(count, 2u) << "several pictures to choose from in " << folder;
  }
}

TEST(ArtResources, ContactSheetPerProgram) {
  for (const auto& [module, expected] : AllModules())
    EXPECT_FALSE(Identify(kPictures / "sheets" / (module + ".png")).empty()) << module;
}

}  // namespace
