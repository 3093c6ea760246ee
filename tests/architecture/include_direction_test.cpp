// The direction of the includes: every quoted #include of platform/, programs/ and tools/
// is resolved the way the build resolves it and held against the layers. Quilmere's
// subsystems stand in one order, lowest first, and a folder includes only its own files and
// those of the folders below it; the programs reach the platform through its API headers
// (platform/include) alone; the platform and the tools never include a program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Quilmere's subsystems (programs/quilmere/<folder>/), lowest first: the one statement of the
// layers. A folder may include its own headers and those of the folders before it.
const std::vector<std::string> kQuilmereLayers = {
    "services",    // Lakes, reports, the message engine, the values and helpers all borrow
    "filesystem",  // the DOS file layer, directory instances, change tracking
    "icons",       // the icon database, associations and launching
    "notes",       // the notes database and the note dialog
    "skin",        // the skinned widgets the dialogs are drawn with
    "view",        // the view panel, its views and the scroll bar
    "operations",  // copy, move, rename, new folder, progress
    "shell",       // group files, the group dialog, the shell role
    "panels",      // the frame's panels
    "dialogs",     // find file, views, sort, keyboard selection
    "foundation",  // start-up, the frame, the service table: links everything together
};

// A program may include another program's files only here: every program what lies below
// them all (programs/shared/), Quilmere the applet interface, the applets the declarations
// of the services Quilmere lends them. What lies below includes no program.
bool ProgramMayInclude(const std::string& from, const std::string& to) {
  if (from != "shared" && to.rfind("programs/shared/", 0) == 0) return true;
  if (from == "quilmere") return to == "programs/applets/applet_interface.h";
  if (from == "applets") return to.rfind("programs/quilmere/", 0) == 0;
  return false;
}

struct Include {
  std::string from;  // the including file, relative to the source tree
  int line;
  std::string to;  // the included file, relative to the source tree
};

std::string Relative(const fs::path& path, const fs::path& root) {
  return path.lexically_normal().lexically_relative(root).generic_string();
}

// The folders a quoted include is looked up in, as the build's include roots give them:
// the including file's folder first.
std::vector<fs::path> SearchRoots(const fs::path& root) {
  return {root / "programs/quilmere", root / "programs", root / "platform/include", root / "platform", root};
}

std::vector<Include> ReadIncludes(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  const std::vector<fs::path> roots = SearchRoots(root);
  for (const char* top : {"platform", "programs", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (!std::regex_search(text, match, kInclude)) continue;
        std::vector<fs::path> candidates = {entry.path().parent_path() / match[1].str()};
        for (const fs::path& r : roots) candidates.push_back(r / match[1].str());
        for (const fs::path& candidate : candidates) {
          if (fs::is_regular_file(candidate)) {
            includes.push_back({Relative(entry.path(), root), line, Relative(candidate, root)});
            break;
          }
        }
        // Not found in the tree: a header the build generates (resource numbers).
      }
    }
  }
  std::sort(includes.begin(), includes.end(),
            [](const Include& a, const Include& b) { return std::tie(a.from, a.line) < std::tie(b.from, b.line); });
  return includes;
}

const std::vector<Include>& Includes() {
  static const std::vector<Include> includes = ReadIncludes(BRIGHTFELL_SOURCE_DIR);
  return includes;
}

// "programs/quilmere/view/vpo_panel.h" -> "view"; "" outside Quilmere's subsystems.
std::string SubsystemOf(const std::string& path) {
  const std::string prefix = "programs/quilmere/";
  if (path.rfind(prefix, 0) != 0) return "";
  const size_t slash = path.find('/', prefix.size());
  return slash == std::string::npos ? "" : path.substr(prefix.size(), slash - prefix.size());
}

// "programs/progman/pm_icon.cpp" -> "progman".
std::string ProgramOf(const std::string& path) {
  if (path.rfind("programs/", 0) != 0) return "";
  const size_t slash = path.find('/', 9);
  return slash == std::string::npos ? "" : path.substr(9, slash - 9);
}

int RankOf(const std::string& subsystem) {
  const auto it = std::find(kQuilmereLayers.begin(), kQuilmereLayers.end(), subsystem);
  return it == kQuilmereLayers.end() ? -1 : static_cast<int>(it - kQuilmereLayers.begin());
}

std::string Where(const Include& include) {
  return include.from + ":" + std::to_string(include.line) + " includes " + include.to;
}

TEST(IncludeDirection, TheTreeIsRead) {
  // A reader that found nothing would pass every rule below.
  const auto& includes = Includes();
  const auto count = std::count_if(includes.begin(), includes.end(), [](const Include& i) {
    return !SubsystemOf(i.from).empty() && !SubsystemOf(i.to).empty() && SubsystemOf(i.from) != SubsystemOf(i.to);
  });
  EXPECT_GT(count, 100);
}

TEST(IncludeDirection, EveryQuilmereFolderHasItsLayer) {
  for (const auto& entry : fs::directory_iterator(fs::path(BRIGHTFELL_SOURCE_DIR) / "programs/quilmere")) {
    if (!entry.is_directory()) continue;
    EXPECT_NE(RankOf(entry.path().filename().string()), -1)
        << "programs/quilmere/" << entry.path().filename().string() << " stands in no layer";
  }
}

TEST(IncludeDirection, ASubsystemIncludesOnlyItselfAndTheLayersBelow) {
  for (const Include& include : Includes()) {
    const std::string from = SubsystemOf(include.from);
    const std::string to = SubsystemOf(include.to);
    if (from.empty() || to.empty() || from == to) continue;
    EXPECT_LT(RankOf(to), RankOf(from)) << Where(include) << ": " << from << " stands below " << to;
  }
}

TEST(IncludeDirection, TheSubsystemsFormNoCycle) {
  std::map<std::string, std::map<std::string, std::string>> edges;  // from -> to -> an example
  for (const Include& include : Includes()) {
    const std::string from = SubsystemOf(include.from);
    const std::string to = SubsystemOf(include.to);
    if (!from.empty() && !to.empty() && from != to) edges[from].emplace(to, Where(include));
  }
  // Depth first from every folder; a folder met again on the current path closes a cycle.
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycles;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    for (const auto& [next, example] : edges[node]) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
        cycles.push_back(cycle + next + " (closed by " + example + ")");
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, targets] : edges)
    if (state[node] == 0) visit(node);
  for (const std::string& cycle : cycles) ADD_FAILURE() << "cycle: " << cycle;
}

TEST(IncludeDirection, ProgramsUseThePlatformThroughItsApiHeadersOnly) {
  for (const Include& include : Includes()) {
    if (include.from.rfind("programs/", 0) != 0 || include.to.rfind("platform/", 0) != 0) continue;
    if (include.to.rfind("platform/include/", 0) == 0) continue;
    ADD_FAILURE() << Where(include) << ": a platform internal";
  }
}

TEST(IncludeDirection, ProgramsStayApart) {
  for (const Include& include : Includes()) {
    const std::string from = ProgramOf(include.from);
    const std::string to = ProgramOf(include.to);
    if (from.empty() || include.to.rfind("programs/", 0) != 0 || from == to) continue;
    EXPECT_TRUE(ProgramMayInclude(from, include.to)) << Where(include);
  }
}

TEST(IncludeDirection, ThePlatformAndTheToolsIncludeNoProgram) {
  for (const Include& include : Includes()) {
    if (include.from.rfind("programs/", 0) == 0) continue;
    EXPECT_NE(include.to.rfind("programs/", 0), 0u) << Where(include);
    if (include.from.rfind("platform/", 0) == 0) {
      EXPECT_NE(include.to.rfind("tools/", 0), 0u) << Where(include);
    }
  }
}

}  // namespace
