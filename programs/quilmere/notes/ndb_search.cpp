// Questions about many notes at once: which entries of a directory have notes (the notes
// string of every directory read), searching note texts of a directory or a drive, and
// freeing what a search holds.
#include <cstring>

#include "filesystem/file_layer.h"
#include "notes/ndb_internal.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

constexpr char kSeparator = '\\';
constexpr char kMarkedLakeName[] = "Marked Dirs";
constexpr WORD kLakeFlags = 66;
constexpr WORD kLakeBlockSize = 16352;
constexpr WORD kDriveTypeNetwork = 4;
constexpr WORD kDriveTypeCdrom = 20;

// Created at the first need. A handle other than 0 also tells ndb_store.cpp that results are held,
// which stops it checking loaded data against the disk. After a failure the handle stays 0, so the
// next call tries again.
HLAKE MarkedLake() {
  NdbState& state = Ndb();
  if (state.markedLake == 0) {
    state.markedLake = LPOMEMCREATELAKE(kMarkedLakeName, kLakeFlags, kLakeFlags, kLakeBlockSize);
    if (state.markedLake == 0) ErReport(NDB_UNIT_SEARCH, NDB_FN_SEARCH, 11, 0);
  }
  return state.markedLake;
}

// Marks the directory's notes whose text holds `text` and lists them in `result`.
WORD SearchDirectory(NdbDrive& drive, NdbDirectory& directory, LPCSTR text, NdbSearchResult& result) {
  WORD code = NdbLoadTexts(drive, directory);
  if (code != 0) return code;
  // A null text is searched as "", which strstr finds in every string, so all notes match.
  // Otherwise upper and lower case count as different.
  const char* wanted = text ? text : "";
  WORD matches = 0;
  for (NdbEntry& entry : directory.list.entries) {
    entry.mark = std::strstr(directory.texts[entry.slot].text, wanted) != nullptr ? 1 : 0;
    matches = static_cast<WORD>(matches + entry.mark);
  }
  result.matchCount = matches;
  result.matchesDrop = 0;
  result.matches = nullptr;
  if (matches == 0) return 0;
  // Reached only with at least one match, so a directory search that finds nothing does not create
  // the Lake and thereby freeze the cache.
  HLAKE lake = MarkedLake();
  if (lake == 0) return NDB_ERROR_FULL;
  HDROPLET drop = LPOMEMALLOCDROP(lake, static_cast<WORD>(matches * sizeof(NdbMatch)));
  if (drop == 0) return NDB_ERROR_FULL;
  // Stays locked until the Lake goes: the address is handed out.
  auto* out = static_cast<NdbMatch*>(LPOMEMLOCKDROP(drop));
  // The marks have not changed since they were counted, so k ends at `matches` and fills the drop
  // exactly, in the list's order.
  size_t k = 0;
  for (const NdbEntry& entry : directory.list.entries)
    if (entry.mark) out[k++] = NdbMatch{entry.name, directory.texts[entry.slot].text};
  result.matchesDrop = drop;
  result.matches = out;
  return 0;
}

// Each step runs only if the one before gave 0. The letter is noted last, so
// LPONDBFREEMARKEDMEMORY forgets the drive of the latest search whose index could be loaded.
WORD RequireIndex(NdbDrive& drive) {
  WORD code = NdbRequireNotesDirectory(drive.letter);
  if (code == 0) code = NdbLoadIndex(drive);
  if (code == 0) Ndb().lastUsedDrive = drive.letter;
  return code;
}

}  // namespace

EXPORT WORD LPONDBGETDIRNOTESSTRING(LPCSTR directoryPath, LPSTR* notes) {
  if (notes != nullptr) *notes = nullptr;
  if (directoryPath == nullptr || notes == nullptr || directoryPath[1] != ':') return NDB_ERROR_BAD_PATH;
  NdbDrive* drive = NdbDriveOf(directoryPath[0]);
  if (drive == nullptr) return NDB_ERROR_BAD_PATH;
  WORD type = LPOFILEGETDRIVETYPE(drive->letter);
  if (type == kDriveTypeNetwork || type == kDriveTypeCdrom) return NDB_ERROR_REMOTE_DRIVE;
  // On a drive not yet loaded, any failure here is reported as having no notes, whatever its code.
  if (!drive->loaded && NdbRequireNotesDirectory(drive->letter) != 0) return NDB_ERROR_NO_NOTES;
  // Loaded already, the index is still checked: the disk may have been changed meanwhile.
  WORD code = NdbLoadIndex(*drive);
  if (code != 0) return code;
  // A damaged drive with no records passes this test and gets NDB_ERROR_DAMAGED below, as its
  // notes may exist unread.
  if (drive->directories.empty() && !drive->damaged) return NDB_ERROR_NO_NOTES;
  NdbDirectory* directory = NdbFindDirectory(*drive, directoryPath);
  // On a damaged drive the record may be among those that could not be read.
  if (directory == nullptr) return drive->damaged ? NDB_ERROR_DAMAGED : NDB_ERROR_NO_RECORD;
  code = NdbLoadTexts(*drive, *directory);
  if (code != 0) return code;
  if (directory->list.entries.empty()) return NDB_ERROR_NO_NOTES;

  // Entries A.TXT and B.TXT give \A.TXT\B.TXT\, so a name enclosed in separators can be looked up
  // without matching part of a longer one. The caller receives a pointer into this one shared
  // string: the next successful call, for whatever directory, overwrites it. A call that failed
  // above leaves it alone.
  std::string& built = Ndb().notesString;
  built.assign(1, kSeparator);
  for (const NdbEntry& entry : directory->list.entries) {
    built += entry.name;
    built += kSeparator;
  }
  *notes = built.data();
  return 0;
}

EXPORT WORD LPONDBSEARCHDIRFORSUBSTRING(LPCSTR directoryPath, LPCSTR text, NdbSearchResult* result) {
  if (directoryPath == nullptr || result == nullptr || directoryPath[1] != ':') return NDB_ERROR_BAD_PATH;
  NdbDrive* drive = NdbDriveOf(directoryPath[0]);
  if (drive == nullptr) return NDB_ERROR_BAD_PATH;
  WORD code = RequireIndex(*drive);
  if (code != 0) return code;
  NdbDirectory* directory = NdbFindDirectory(*drive, directoryPath);
  if (directory == nullptr) return 0;
  return SearchDirectory(*drive, *directory, text, *result);
}

EXPORT WORD LPONDBSEARCHDRIVENOTES(char driveLetter, LPCSTR text, HDROPLET* resultsDrop, LPVOID* results, WORD* count) {
  if (resultsDrop == nullptr || results == nullptr || count == nullptr) return NDB_ERROR_BAD_PATH;
  *resultsDrop = 0;
  *results = nullptr;
  *count = 0;
  NdbDrive* drive = NdbDriveOf(driveLetter);
  if (drive == nullptr) return NDB_ERROR_BAD_PATH;
  WORD code = RequireIndex(*drive);
  if (code != 0) return code;
  NdbState& state = Ndb();
  // The results of an earlier search that was not freed go now.
  if (state.markedLake != 0) {
    // Directory searches take their matches from the same Lake, so their addresses end here too.
    LPOMEMDESTROYLAKE(state.markedLake);
    state.markedLake = 0;
  }
  // Created before the loop, so results count as held throughout: lists and texts already loaded
  // are used without another look at the disk, and none is dropped while earlier rows refer to it.
  HLAKE lake = MarkedLake();
  if (lake == 0 || drive->directories.empty()) return 0;
  // One row for each directory, also for those without a match: out[i] belongs to
  // drive->directories[i].
  HDROPLET drop = LPOMEMALLOCDROP(lake, static_cast<WORD>(drive->directories.size() * sizeof(NdbSearchResult)));
  if (drop == 0) return NDB_ERROR_FULL;
  auto* out = static_cast<NdbSearchResult*>(LPOMEMLOCKDROP(drop));
  *resultsDrop = drop;
  *results = out;
  *count = static_cast<WORD>(drive->directories.size());
  for (size_t i = 0; i < drive->directories.size(); ++i) {
    // The row gets its path and zeros first, because SearchDirectory can return before it has set
    // the match fields.
    out[i] = NdbSearchResult{drive->directories[i].record.path, 0, 0, nullptr};
    code = SearchDirectory(*drive, drive->directories[i], text, out[i]);
    if (code != 0) return code;
  }
  return 0;
}

// The arguments are ignored: what goes is the whole Lake, with the results of every search in it,
// and the lists and texts of the last used drive. The index stays loaded. Without an earlier
// search lastUsedDrive is 0, NdbDriveOf gives null and no directory is touched.
EXPORT WORD LPONDBFREEMARKEDMEMORY(char, HDROPLET, LPVOID) {
  NdbState& state = Ndb();
  if (state.markedLake != 0) {
    LPOMEMDESTROYLAKE(state.markedLake);
    state.markedLake = 0;
  }
  if (NdbDrive* drive = NdbDriveOf(state.lastUsedDrive))
    for (NdbDirectory& directory : drive->directories) NdbForgetDirectory(directory);
  return 0;
}
