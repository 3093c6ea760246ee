// Size totals of a selection: the bytes, entries and notes of everything an operation will
// carry, and in sizing mode the sectors it needs on the target drive.
#include "filesystem/fs_abnormal.h"
#include "operations/cp_internal.h"

namespace {

// What the notes of n entries in d noted directories take in a notes database.
constexpr uint64_t kBytesPerNotedDirectory = 128;
constexpr uint64_t kBytesPerNote = 273;
constexpr uint64_t kNotesBaseBytes = 2;
// Their sectors: the index grows by 112 bytes a directory (plus 2), the lists by 16 bytes a
// directory and 18 a note, and each note's text takes a file of its own.
constexpr uint64_t kIndexBytesPerDirectory = 112;
constexpr uint64_t kIndexBaseBytes = 2;
constexpr uint64_t kListBytesPerDirectory = 16;
constexpr uint64_t kListBytesPerNote = 18;
constexpr DWORD kMaxDword = 0xFFFFFFFFu;
constexpr WORD kMaxWord = 0xFFFF;
constexpr WORD kAnySectorSize = 512;  // the sectors are not looked at

uint64_t SectorsOf(uint64_t bytes, WORD bytesPerSector) { return (bytes + bytesPerSector - 1) / bytesPerSector; }

}  // namespace

void CpGetTotals(LPFDBINSTANCE instance, WORD bytesPerSector, BOOL notesTravel, CpTotals* totals) {
  if (instance == nullptr) FsAbnormality(CP_UNIT_WALK, CP_FN_TOTALS, 1);
  *totals = CpTotals{};
  uint64_t notes = 0, notedDirectories = 0;
  // Sizing mode walks every selected directory afresh, which finds the longest path too.
  FdbSetSizingMode(TRUE, bytesPerSector != 0 ? bytesPerSector : kAnySectorSize);
  FdbClearSizingSectors();
  totals->size = FdbGetTotalSelected64(instance, &totals->entries, &notes, &notedDirectories, &totals->unreadable);
  if (bytesPerSector != 0) totals->sectors = FdbGetSizingSectors();
  totals->longest = FdbGetSizingLongest(FALSE, totals->longestPath);
  totals->deepest = FdbGetSizingLongest(TRUE, totals->deepestPath);
  FdbSetSizingMode(FALSE, 0);
  if (notes == 0) return;
  totals->notesBytes = kBytesPerNotedDirectory * notedDirectories + kBytesPerNote * notes + kNotesBaseBytes;
  if (bytesPerSector != 0 && notesTravel) {
    totals->sectors += SectorsOf(kIndexBytesPerDirectory * notedDirectories + kIndexBaseBytes, bytesPerSector);
    totals->sectors += SectorsOf(kListBytesPerDirectory * notedDirectories + kListBytesPerNote * notes, bytesPerSector);
    totals->sectors += notes;
  }
}

WORD LPOCPGETENTRYSIZETOTAL(LPCPSOURCE source, DWORD* totalSize, WORD* entryCount, DWORD* notesBytes) {
  if (!totalSize || !entryCount || !notesBytes) FsAbnormality(CP_UNIT_EXPORTED, CP_FN_EXPORTED_TOTALS, 2);
  LPFDBINSTANCE instance = CpSourceInstance(source, CP_UNIT_EXPORTED, CP_FN_EXPORTED_TOTALS, 1);
  CpTotals totals{};
  CpGetTotals(instance, 0, TRUE, &totals);
  *totalSize = totals.size > kMaxDword ? kMaxDword : static_cast<DWORD>(totals.size);
  *entryCount = totals.entries > kMaxWord ? kMaxWord : static_cast<WORD>(totals.entries);
  *notesBytes = totals.notesBytes > kMaxDword ? kMaxDword : static_cast<DWORD>(totals.notesBytes);
  return 0;
}
