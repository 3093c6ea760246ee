// Finding, loading and ending the applets. An applet is counted only when it exports every
// entry point, answers a version of this interface and accepts LPOInitialize, so the slate
// and shut-down can call each entry of a counted applet without checking it. Loading a
// library runs its code in the program: a file, or the folder it lies in, that users other
// than its owner can change is never loaded, and the user is told once.
#include "foundation/svc_applets.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "foundation/svc_table.h"
#include "services/ee_message.h"
#include "win_dos.h"
#include "win_dosfile.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

// A missing "Applets" directory: no applets, nothing to tell.
constexpr WORD kNotThere = FILE_ERROR_NOTHING_FOUND;
constexpr WORD kPathNotThere = FILE_ERROR_PATH_NOT_FOUND;
constexpr WORD kAppletFileAttributes = 0;      // normal files only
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

// Whether others than its owner can change the file or folder at `path`; a path the host
// cannot tell about counts as changeable.
bool WritableByOthers(LPCSTR path) {
  BOOL writable = TRUE;
  return DosIsWritableByOthers(path, &writable) != 0 || writable;
}

// The one message of a start-up about applets that were not loaded for that reason.
void TellRefused(LPCSTR path) { EEShowMessage(IDS_SVC_TITLE, IDS_SVC_WRITABLE_BY_OTHERS, path); }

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
  const bool started = complete &&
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
  // Looked up, not made: a program directory that cannot be written (a write-protected
  // drive) without the folder simply has no applets.
  WORD attributes = 0;
  const WORD code = DosGetAttributes(directory, &attributes);
  if (code == kNotThere || code == kPathNotThere) return 0;
  if (code != 0) return code;
  if ((attributes & DOS_ATTR_DIRECTORY) == 0) return 0;
  if (WritableByOthers(directory)) {
    TellRefused(directory);
    return 0;
  }

  const WORD found = FindAppletFiles(directory);
  auto* first = gApplets.names.data();
  std::sort(first, first + found, [](const auto& a, const auto& b) { return lstrcmp(a.data(), b.data()) < 0; });
  const char* refused = nullptr;
  for (WORD i = 0; i < found; ++i) {
    const char* path = gApplets.names[i].data();
    if (WritableByOthers(path)) {
      if (refused == nullptr) refused = path;
      continue;
    }
    if (LoadApplet(path, gApplets.applets[gApplets.count])) ++gApplets.count;
  }
  if (refused != nullptr) TellRefused(refused);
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
