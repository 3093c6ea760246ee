// The find-file search: every ticked drive from its root, directory by directory depth
// first, each directory's matches added to the results under its heading as they are found,
// with the animation ticking and the Stop button watched between entries. The results and
// the pending folders grow as the drive needs, up to the rows the list can show.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "skin/dlg_skin.h"
#include "dialogs/ff_state.h"
#include "filesystem/file_layer.h"
#include "services/bmp_draw.h"
#include "services/fpo_exports.h"
#include "services/path_text.h"
#include "notes/ndb_database.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "view/sbo_scrollbar.h"
#include "win_dos.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitSearch = 352;
constexpr WORD kFnDepth = 3502;

constexpr WORD kDirectoryListing = DOS_ATTR_DIRECTORY;
constexpr WORD kUnsearchedFolders = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM;
constexpr char kSeparatorPath[] = "\\";
constexpr size_t kRootLength = 3;  // "C:\"
constexpr WORD kAccessDenied = 5;  // a link leads the folder outside its drive

// The results and the pending subdirectories of the last search. Deques keep every item
// where it was made while they grow, so the list links items by address; nothing is held
// locked, so no drive holds too many hits or folders for them.
struct FfStore {
  std::deque<FfHeading> headings;
  std::deque<FfFile> files;
  std::vector<FfPending> pending;
};

FfStore& Store() {
  static FfStore store;
  return store;
}

// Whether the list can take one more row; when it cannot, the search ends there.
bool Room() {
  FfOpening& opening = FfOpeningState();
  if (opening.count < FF_MAX_ITEMS) return true;
  opening.full = TRUE;
  return false;
}

void Append(FfItem* item) {
  FfOpening& opening = FfOpeningState();
  item->previous = opening.last;
  item->next = nullptr;
  if (opening.last != nullptr)
    opening.last->next = item;
  else
    opening.first = item;
  opening.last = item;
  FfShowAdded(item);
}

void AddHeading(LPCSTR path) {
  if (!Room()) return;
  FfHeading& heading = Store().headings.emplace_back();
  heading.item.kind = FF_ITEM_HEADING;
  lstrcpyn(heading.path, path, sizeof heading.path);
  Append(&heading.item);
}

void AddFile(const FileFindRecord& found, BOOL noted) {
  if (!Room()) return;
  FfFile& file = Store().files.emplace_back();
  file.item.kind = FF_ITEM_FILE;
  file.date = found.date;
  file.time = found.time;
  file.size = found.size;
  lstrcpyn(file.name, found.name, sizeof file.name);
  if (file.name[0] != '\0') AnsiLower(file.name + 1);
  file.attribute = found.attribute;
  file.noted = noted ? 1 : 0;
  Append(&file.item);
}

void Push(LPCSTR name, WORD depth) {
  FfPending record{};
  lstrcpyn(record.name, name, sizeof record.name);
  record.depth = depth;
  Store().pending.push_back(record);
}

void Pop(LPSTR name) {
  std::vector<FfPending>& pending = Store().pending;
  lstrcpyn(name, pending.back().name, FF_NAME_SIZE);
  pending.pop_back();
}

// The depth of the pending stack's top, 0 when it is empty (every depth is 1 or more).
WORD PendingDepth() {
  const std::vector<FfPending>& pending = Store().pending;
  return pending.empty() ? 0 : pending.back().depth;
}

// The search goes on: neither Stop nor a full list ended it.
bool Going() {
  const FfOpening& opening = FfOpeningState();
  return !opening.stopRequested && !opening.full;
}

void Tick() {
  FfOpening& opening = FfOpeningState();
  if (++opening.ticks < FF_TICKS_PER_PICTURE) return;
  opening.ticks = 0;
  opening.animationIndex = opening.animationIndex >= FF_ANIMATION_LAST ? 0 : opening.animationIndex + 1;
  FfDrawAnimation();
}

// Looks at the Start/Stop button's waiting mouse messages without taking them: a press
// shows the pressed Stop, a release after it asks the search to stop.
BOOL StopCheck() {
  FfOpening& opening = FfOpeningState();
  MSG msg;
  if (!opening.stopPressSeen &&
      PeekMessage(&msg, opening.start, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE | PM_NOYIELD)) {
    opening.stopPressSeen = TRUE;
    FfDrawButtons();
  }
  if (opening.stopPressSeen && PeekMessage(&msg, opening.start, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE | PM_NOYIELD))
    opening.stopRequested = TRUE;
  return opening.stopRequested;
}

// The directory's noted names as "\NAME\NAME\" in upper case, "" when it has none.
std::string NotedNames(LPCSTR directory) {
  char path[FF_PATH_SIZE];
  lstrcpyn(path, directory, sizeof path);
  const size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = '\0';  // "C:\" is "C:"
  LPSTR notes = nullptr;
  if (LPONDBGETDIRNOTESSTRING(path, &notes) != 0 || notes == nullptr) return std::string();
  std::string upper(notes);
  AnsiUpperBuff(upper.data(), static_cast<UINT>(upper.size()));
  return upper;
}

bool IsNoted(const std::string& notes, LPCSTR name) {
  if (notes.empty()) return false;
  std::string key = "\\";
  key += name;
  key += "\\";
  AnsiUpperBuff(key.data(), static_cast<UINT>(key.size()));
  return notes.find(key) != std::string::npos;
}

// The folders the search is inside, outermost first, and the first folder it left out
// ("" when none).
struct Ancestor {
  bool known;  // its identity could be had
  DosFileIdentity identity;
};
struct Descent {
  std::vector<Ancestor> ancestors;
  std::string leftOut;
};

Descent& SearchDescent() {
  static Descent descent;
  return descent;
}

// TRUE when the folder `directory` (with its trailing backslash) may be searched: a link
// leads it neither outside its drive nor back into a folder the search is inside. Entered,
// it joins the ancestors.
bool Enter(LPCSTR directory) {
  Descent& descent = SearchDescent();
  std::string folder = directory;
  if (folder.size() > kRootLength) folder.pop_back();
  DosFileIdentity identity{};
  const WORD code = FileGetIdentity(folder.c_str(), &identity);
  bool out = code == kAccessDenied;
  for (const Ancestor& above : descent.ancestors)
    if (code == 0 && above.known && FileSameIdentity(above.identity, identity)) out = true;
  if (out) {
    if (descent.leftOut.empty()) descent.leftOut = folder;
    return false;
  }
  descent.ancestors.push_back({code == 0, identity});
  return true;
}

BOOL PushSubfolder(LPCSTR name, LPARAM depth) {
  if (name[0] != '.') Push(name, static_cast<WORD>(depth));
  Tick();
  return StopCheck() ? FALSE : TRUE;
}

// One folder's search as its entries come: the subfolders to search next and the hits.
struct FolderHits {
  LPCSTR directory;  // with its trailing backslash
  bool first = true;
  std::string notes;
};

BOOL TakeFound(const FileFindRecord* found, LPARAM data) {
  FolderHits& hits = *reinterpret_cast<FolderHits*>(data);
  FfOpening& opening = FfOpeningState();
  if (found->attribute & DOS_ATTR_DIRECTORY) {
    if ((found->attribute & kUnsearchedFolders) != 0) return TRUE;
    return PushSubfolder(found->name, opening.depth);
  }
  if (found->attribute & DOS_ATTR_VOLUME) return TRUE;
  if (hits.first) {
    if (opening.count != 0) AddHeading(kSeparatorPath);
    AddHeading(hits.directory);
    hits.notes = NotedNames(hits.directory);
    hits.first = false;
  }
  AddFile(*found, IsNoted(hits.notes, found->name));
  Tick();
  return StopCheck() || !Going() ? FALSE : TRUE;
}

void SearchDirectory(LPCSTR directory, LPCSTR pattern) {
  FfOpening& opening = FfOpeningState();
  if (!Enter(directory)) return;
  ++opening.depth;
  PathText<FILE_PATH_SIZE> path;

  // One read of the folder gives its subfolders and the files that match the pattern; only
  // those are looked at.
  LPOFILESETQUIET();
  if (path.Set(directory) == PATH_OK && path.Append(pattern) == PATH_OK) {
    FolderHits hits;
    hits.directory = directory;
    FileSearchFolder(path, TakeFound, reinterpret_cast<LPARAM>(&hits));
  } else {
    // No file of the folder can be named with the pattern; its subfolders still can.
    std::string folder = directory;
    if (folder.size() > kRootLength) folder.pop_back();
    FileEnumSubdirectories(folder.c_str(), kDirectoryListing, PushSubfolder, opening.depth);
  }

  while (Going() && PendingDepth() == opening.depth) {
    char name[FF_NAME_SIZE];
    Pop(name);
    char child[FF_PATH_SIZE + FF_NAME_SIZE + 1];
    std::strcpy(child, directory);
    std::strcat(child, name);
    std::strcat(child, "\\");
    // A directory deeper than a path can name cannot be listed; it is passed over.
    if (std::strlen(child) < FF_PATH_SIZE) SearchDirectory(child, pattern);
  }
  --opening.depth;
  SearchDescent().ancestors.pop_back();
  if (Going() && PendingDepth() > opening.depth) ErReport(kUnitSearch, kFnDepth, 1, PendingDepth());
}

// Asks the drive for its free space until it answers or the user gives it up.
bool DriveReady(char letter) {
  FfOpening& opening = FfOpeningState();
  for (;;) {
    DWORD freeBytes = 0;
    WORD writable = 0;
    LPOFILESETQUIET();
    if (LPOFILEGETFREEDISKSPACE(letter, &freeBytes, &writable) == 0) return true;
    // The user answers with the mouse: the confinement to Start and the capture pause.
    ClipCursor(nullptr);
    ReleaseCapture();
    LPOFPOSETWINDOWSTATE(opening.dialog, FALSE);
    const char argument[2] = {letter, '\0'};
    const WORD answer = FfShowMessage(IDS_FF_NOT_READY_TITLE, IDS_FF_NOT_READY, argument);
    LPOFPOSETWINDOWSTATE(opening.dialog, TRUE);
    RECT rect;
    GetWindowRect(opening.start, &rect);
    ClipCursor(&rect);
    SetCapture(opening.start);
    if (answer != EE_RETRY) return false;
  }
}

void ClearList() {
  FfOpening& opening = FfOpeningState();
  opening.first = opening.last = opening.topItem = opening.highlighted = nullptr;
  opening.count = 0;
  opening.top = 0;
  opening.listBehind = FALSE;
  opening.lastDrawn = 0;
  if (opening.listBar) LPOSBOCHANGEITEMTOTAL(opening.list, 1, 0);
  FfRepaintList();
}

}  // namespace

void FfNormalisePattern(LPSTR pattern) {
  AnsiLower(pattern);
  if (pattern[0] != '\0') {
    char first[2] = {pattern[0], '\0'};
    AnsiUpper(first);
    pattern[0] = first[0];
  }
}

void FfDrawAnimation(void) {
  const FfOpening& opening = FfOpeningState();
  const HBITMAP picture = FfModuleState().animation[opening.animationIndex % FF_ANIMATION_COUNT];
  if (opening.dialog == 0 || picture == 0) return;
  const HDC dc = GetDC(opening.dialog);
  LPOBMPDRAWBITMAP(dc, picture, FF_ANIMATION_X, FF_ANIMATION_Y, SRCCOPY);
  ReleaseDC(opening.dialog, dc);
}

void FfFreeResults(void) {
  FfOpening& opening = FfOpeningState();
  opening.first = opening.last = opening.topItem = opening.highlighted = nullptr;
  opening.count = 0;
  opening.top = 0;
  opening.full = FALSE;
  // Swapped with empty ones, so that the memory goes back now.
  FfStore().headings.swap(Store().headings);
  FfStore().files.swap(Store().files);
  std::vector<FfPending>().swap(Store().pending);
}

void FfSearch(void) {
  FfModule& module = FfModuleState();
  FfOpening& opening = FfOpeningState();
  if (opening.searching || opening.ending) return;
  opening.searching = TRUE;
  RECT rect;
  GetWindowRect(opening.start, &rect);
  ClipCursor(&rect);
  SetCapture(opening.start);
  char pattern[FF_PATTERN_READ] = {};
  GetWindowText(opening.edit, pattern, sizeof pattern);
  FfNormalisePattern(pattern);
  lstrcpyn(module.pattern, pattern, sizeof module.pattern);
  opening.stopRequested = FALSE;
  opening.stopPressSeen = FALSE;
  FfDrawButtons();

  FfFreeResults();
  ClearList();
  opening.animationIndex = 0;
  opening.ticks = 0;
  opening.depth = 0;
  SearchDescent() = Descent();
  FfDrawAnimation();

  for (int drive = 0; drive < FF_DRIVE_COUNT && Going(); ++drive) {
    if (!module.drives[drive].exists || !module.drives[drive].ticked) continue;
    const char letter = static_cast<char>('A' + drive);
    if (!DriveReady(letter)) continue;
    const char root[4] = {letter, ':', '\\', '\0'};
    SearchDirectory(root, module.pattern);
  }

  FfCatchUpList();
  opening.animationIndex = FF_ANIMATION_LAST;
  FfDrawAnimation();
  opening.searched = TRUE;
  if (opening.listBar) {
    LPOSBOCHANGEITEMTOTAL(opening.list, opening.count != 0 ? opening.count : 1, opening.top);
    if (opening.count > FF_ROWS) {
      const HDC dc = GetDC(opening.dialog);
      LPOSBOPAINT(opening.list, dc);
      ReleaseDC(opening.dialog, dc);
    }
  }
  opening.searching = FALSE;
  FfDrawButtons();
  DlgDiscardMouse(opening.start);
  ClipCursor(nullptr);
  ReleaseCapture();

  if (!SearchDescent().leftOut.empty()) {
    LPOFPOSETWINDOWSTATE(opening.dialog, FALSE);
    FfShowMessage(IDS_FF_TITLE, IDS_FF_LEFT_OUT, SearchDescent().leftOut.c_str());
    LPOFPOSETWINDOWSTATE(opening.dialog, TRUE);
  }
  if (opening.count == 0 && !opening.stopRequested) {
    LPOFPOSETWINDOWSTATE(opening.dialog, FALSE);
    FfShowMessage(IDS_FF_TITLE, IDS_FF_NONE_FOUND, module.pattern);
    LPOFPOSETWINDOWSTATE(opening.dialog, TRUE);
  }
  if (opening.full) {
    char rows[8];
    wsprintf(rows, "%u", static_cast<unsigned>(FF_MAX_ITEMS));
    LPOFPOSETWINDOWSTATE(opening.dialog, FALSE);
    FfShowMessage(IDS_FF_TITLE, IDS_FF_LIST_FULL, rows);
    LPOFPOSETWINDOWSTATE(opening.dialog, TRUE);
  }
  if (opening.edit != 0) SetFocus(opening.edit);
}
