// The directory instances' process-wide state, start-up and shut-down, the default sort
// type, and the checks and helpers the fdb modules share.
#include <cstring>

#include "filesystem/fdb_internal.h"
#include "services/path_text.h"
#include "win_kernel.h"
#include "win_profile.h"

namespace {

constexpr char kSection[] = "ViewPanel";
constexpr char kDefaultSortKey[] = "DefaultSortType";

}  // namespace

// The state is built on the first call, so it can be used whatever order the modules start in.
// Every caller gets a reference to the same object, and a change made through it is seen by all of
// them.
FdbState& FdbGetState(void) {
  static FdbState state;
  return state;
}

// Null becomes an empty name, which turns persistence off: FdbInitialize then reads nothing and
// FdbSetDefaultSortType writes nothing. Call this before FdbInitialize, or the stored sort type is
// not picked up.
void FdbSetSettingsFile(LPCSTR settingsFile) { FdbGetState().settingsFile = settingsFile ? settingsFile : ""; }

BOOL FdbInitialize(void) {
  FdbState& state = FdbGetState();
  state.scratch = FdbScratch{};
  state.sortOnCreate = true;
  state.sizingOn = false;
  state.wildcard = FdbWildcard{};
  // This must follow the reset of the wildcard above, which would wipe it. Both parts of "*.*"
  // begin with a star, so both "any" flags are set and matching accepts every name at once.
  LPOFDBREGISTERWILDCARD("*.*");
  state.defaultSortType = FDB_SORT_NAME;
  if (!state.settingsFile.empty()) {
    int type = GetPrivateProfileInt(kSection, kDefaultSortKey, FDB_SORT_NAME, state.settingsFile.c_str());
    // The range is tested on the int, before narrowing: a stored 300 would otherwise become 44 as
    // a BYTE.
    state.defaultSortType = type >= 0 && type <= FDB_SORT_LAST ? static_cast<BYTE>(type) : FDB_SORT_NAME;
  }
  return TRUE;
}

void FdbTerminate(void) {
  FdbState& state = FdbGetState();
  state.scratch = FdbScratch{};
  FdbForgetMemories();
}

BYTE FdbGetDefaultSortType(void) { return FdbGetState().defaultSortType; }

// Returns 1 only when the type really changed; 0 covers both an out-of-range type and the one
// already set.
int FdbSetDefaultSortType(BYTE sortType) {
  FdbState& state = FdbGetState();
  if (sortType > FDB_SORT_LAST || sortType == state.defaultSortType) return 0;
  state.defaultSortType = sortType;
  if (!state.settingsFile.empty()) {
    // A single character is enough only while FDB_SORT_LAST is at most 9; type 2 is stored as "2".
    char digit[2] = {static_cast<char>('0' + sortType), 0};
    WritePrivateProfileString(kSection, kDefaultSortKey, digit, state.settingsFile.c_str());
  }
  return 1;
}

void FdbSetSortOnCreate(BOOL on) { FdbGetState().sortOnCreate = on != 0; }

// A zero sector size keeps the earlier divisor, because Walk divides by it. With 512, a file of
// 1000 bytes counts as (1000 + 511) / 512 = 2 sectors. Switching the mode does not clear the
// figures; FdbClearSizingSectors does.
void FdbSetSizingMode(BOOL on, WORD bytesPerSector) {
  FdbState& state = FdbGetState();
  state.sizingOn = on != 0;
  if (bytesPerSector) state.sizingDivisor = bytesPerSector;
}
// Kind 0 covers all entries, kind 1 folders only. NoteLength never replaces a SIZE_MAX mark, so a
// new sizing run needs this reset first.
void FdbClearSizingSectors(void) {
  FdbState& state = FdbGetState();
  state.sizingSectors = 0;
  for (int kind = 0; kind < 2; ++kind) {
    state.sizingLongest[kind] = 0;
    state.sizingLongestPath[kind].clear();
  }
}
// The result is a length below the walked folder, while the path is the full one, so the two do
// not agree. SIZE_MAX means that something lay too deep to be reached. A non-null path must have
// room for FDB_PATH_SIZE bytes.
size_t FdbGetSizingLongest(BOOL folders, LPSTR path) {
  const FdbState& state = FdbGetState();
  const int kind = folders ? 1 : 0;
  if (path) lstrcpyn(path, state.sizingLongestPath[kind].c_str(), FDB_PATH_SIZE);
  return state.sizingLongest[kind];
}
uint64_t FdbGetSizingSectors(void) { return FdbGetState().sizingSectors; }

void FdbNormaliseEntryName(char* name) {
  if (name[0]) AnsiLowerBuff(name + 1, static_cast<UINT>(std::strlen(name + 1)));
}

// Takes the first dot, so "Readme.txt" gives 6 and "a.b.c" gives 1; -1 means there is none.
SHORT FdbDotPosition(const char* name) {
  const char* dot = std::strchr(name, '.');
  return dot ? static_cast<SHORT>(dot - name) : static_cast<SHORT>(-1);
}

void FdbCheckInstance(LPFDBINSTANCE instance, WORD unit, WORD function, WORD nullCheckpoint, WORD tagCheckpoint) {
  if (!instance) FsAbnormality(unit, function, nullCheckpoint);
  if (instance->tag != FDB_TAG) FsAbnormality(unit, function, tagCheckpoint);
}

FdbEntry& FdbEntryAt(LPFDBINSTANCE instance, WORD position, WORD unit, WORD function, WORD checkpoint) {
  // Positions follow the sorted view, and `order` turns them into indexes of `entries`. An empty
  // instance holds a marker instead of a last position, so it needs its own test.
  if (instance->lastPosition == FDB_NO_POSITION || position > instance->lastPosition)
    FsAbnormality(unit, function, checkpoint, position);
  return instance->entries[instance->order[position]];
}

bool FdbJoinPath(const char* directory, const char* name, char* out) {
  PathText<FDB_PATH_SIZE> path;
  return path.SetBelow(directory, name) == PATH_OK && path.CopyTo(out, FDB_PATH_SIZE) == PATH_OK;
}

// Header, entries and order table share one block, which is returned still locked. `entries` and
// `order` are raw pointers into it, so it must stay locked while they are used. Counts and
// positions are WORDs, which limits directories and files together.
LPFDBINSTANCE FdbBuildInstance(const FdbInstance& header, const std::vector<FdbEntry>& directories,
                               const std::vector<FdbEntry>& files) {
  size_t count = directories.size() + files.size();
  // Rounds the header up so that the entries start aligned: 50 bytes with an alignment of 4 become
  // 53 / 4 * 4 = 52.
  size_t headerSize = (sizeof(FdbInstance) + alignof(FdbEntry) - 1) / alignof(FdbEntry) * alignof(FdbEntry);
  size_t bytes = headerSize + count * sizeof(FdbEntry) + count * sizeof(WORD);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes));
  if (!memory) return nullptr;
  auto* base = static_cast<BYTE*>(GlobalLock(memory));
  if (!base) {
    GlobalFree(memory);
    return nullptr;
  }
  auto* instance = reinterpret_cast<LPFDBINSTANCE>(base);
  *instance = header;
  // These fields must be set after the header copy, which overwrites the whole structure.
  instance->tag = FDB_TAG;
  instance->memory = memory;
  instance->references = 1;
  instance->entries = reinterpret_cast<FdbEntry*>(base + headerSize);
  instance->order = reinterpret_cast<WORD*>(base + headerSize + count * sizeof(FdbEntry));
  // Directories go before files; LPOFDBGETNUMBERDIRSSELECTED relies on them filling the first
  // positions.
  if (!directories.empty()) std::memcpy(instance->entries, directories.data(), directories.size() * sizeof(FdbEntry));
  if (!files.empty())
    std::memcpy(instance->entries + directories.size(), files.data(), files.size() * sizeof(FdbEntry));
  instance->directoryCount = static_cast<WORD>(directories.size());
  instance->fileCount = static_cast<WORD>(files.size());
  // Five entries give 4; with none, count - 1 would wrap round.
  instance->lastPosition = count ? static_cast<WORD>(count - 1) : FDB_NO_POSITION;
  for (size_t i = 0; i < count; ++i) instance->order[i] = static_cast<WORD>(i);
  return instance;
}
