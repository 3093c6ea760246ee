// Finding, loading and ending the applets. An applet is counted only when it exports every
// entry point, answers a version of this interface and accepts LPOInitialize, so the slate
// and shut-down can call each entry of a counted applet without checking it.
#include "foundation/svc_applets.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "filesystem/file_layer.h"
#include "foundation/fpo_program.h"
#include "foundation/svc_table.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

// Results of the "Applets" directory's creation that the loader tells apart.
constexpr WORD kMadeDirectory = 0;
constexpr WORD kDirectoryExists = 5;  // access denied: the name is taken
constexpr WORD kAppletFileAttributes = 0;  // normal files only
constexpr HINSTANCE kFirstLibraryHandle = 32;  // LoadLibrary's results below are errors

struct SvcAppletState {
  std::array<std::array<char, SVC_APPLET_PATH_SIZE>, SVC_MAX_APPLETS> names{};
  std::array<SvcApplet, SVC_MAX_APPLETS> applets{};
  WORD count = 0;
};

SvcAppletState gApplets;

// The names found in `directory`, at most SVC_MAX_APPLETS, each as directory\name; a name
// that would not fit a path is passed over. Result: the number taken.
WORD FindAppletFiles(LPCSTR directory) {
  char pattern[FILE_PATH_SIZE];
  if (std::snprintf(pattern, sizeof pattern, "%s\\%s", directory, SVC_APPLET_PATTERN) >=
      static_cast<int>(sizeof pattern))
    return 0;
  WORD taken = 0;
  FileFindRecord found{};
  for (WORD code = FileFindFirst(pattern, kAppletFileAttributes, &found); code == 0 && taken < SVC_MAX_APPLETS;
       code = FileFindNext(&found)) {
    auto& name = gApplets.names[taken];
    const int length = std::snprintf(name.data(), name.size(), "%s\\%s", directory, found.name);
    if (length < 0 || length >= static_cast<int>(name.size())) continue;
    ++taken;
  }
  return taken;
}

template <typename Proc>
Proc EntryOf(HINSTANCE library, LPCSTR name) {
  return reinterpret_cast<Proc>(GetProcAddress(library, name));
}

// Loads one applet file into `applet`; FALSE (and the library freed) when it is no library,
// lacks an entry point, answers an unknown version or refuses to start.
BOOL LoadApplet(LPCSTR path, SvcApplet& applet) {
  applet = SvcApplet{};
  const HINSTANCE library = LoadLibrary(path);
  if (library < kFirstLibraryHandle) return FALSE;
  applet.library = library;
  applet.version = EntryOf<LPOVERSIONPROC>(library, LPO_ENTRY_VERSION);
  applet.initialize = EntryOf<LPOINITIALIZEPROC>(library, LPO_ENTRY_INITIALIZE);
  applet.terminate = EntryOf<LPOTERMINATEPROC>(library, LPO_ENTRY_TERMINATE);
  applet.getInfo = EntryOf<LPOGETINFOPROC>(library, LPO_ENTRY_GET_INFO);
  applet.invokeWinhelp = EntryOf<LPOINVOKEWINHELPPROC>(library, LPO_ENTRY_INVOKE_WINHELP);
  applet.doubleClick = EntryOf<LPOLDOUBLECLICKPROC>(library, LPO_ENTRY_DOUBLE_CLICK);
  applet.buttonUp = EntryOf<LPOLBUTTONUPPROC>(library, LPO_ENTRY_BUTTON_UP);
  const bool complete = applet.version && applet.initialize && applet.terminate && applet.getInfo &&
                        applet.invokeWinhelp && applet.doubleClick && applet.buttonUp;
  const bool started =
      complete &&
      LPO_APPLET_VERSION_GENERATION(applet.version(LPO_HOST_VERSION)) ==
          LPO_APPLET_VERSION_GENERATION(LPO_APPLET_VERSION) &&
      applet.initialize(SvcServiceTable(), SvcSharedRecord(), library) == 0;
  if (started) return TRUE;
  FreeLibrary(library);
  applet = SvcApplet{};
  return FALSE;
}

}  // namespace

WORD SvcAppletCount(void) { return gApplets.count; }

const SvcApplet* SvcAppletAt(WORD index) { return index < gApplets.count ? &gApplets.applets[index] : nullptr; }

WORD SvcLoadApplets(LPCSTR directory) {
  SvcUnloadApplets();
  gApplets = SvcAppletState{};
  LPOFILESETQUIET();
  const WORD made = LPOFILECREATEDIRECTORY(directory);
  if (made == kMadeDirectory) {
    // There was none: nothing to load, and the program directory stays as it was.
    LPOFILESETQUIET();
    LPOFILEDELETEDIRECTORY(directory);
    return 0;
  }
  if (made != kDirectoryExists) return made;

  const WORD found = FindAppletFiles(directory);
  auto* first = gApplets.names.data();
  std::sort(first, first + found, [](const auto& a, const auto& b) { return lstrcmp(a.data(), b.data()) < 0; });
  for (WORD i = 0; i < found; ++i) {
    if (LoadApplet(gApplets.names[i].data(), gApplets.applets[gApplets.count])) ++gApplets.count;
  }
  return 0;
}

void SvcUnloadApplets(void) {
  for (WORD i = 0; i < gApplets.count; ++i) gApplets.applets[i].terminate();
  for (WORD i = 0; i < gApplets.count; ++i) FreeLibrary(gApplets.applets[i].library);
  gApplets.applets = {};
  gApplets.count = 0;
}

BOOL SvcInitialize(void) {
  SvcBuildTable();
  char directory[FILE_PATH_SIZE];
  // The program directory ends in its backslash.
  if (std::snprintf(directory, sizeof directory, "%s%s", Fpo().programDirectory, SVC_APPLETS_DIRECTORY) >=
      static_cast<int>(sizeof directory))
    return FALSE;
  return SvcLoadApplets(directory) == 0;
}

void SvcTerminate(void) {
  SvcUnloadApplets();
  SvcClearTable();
}
