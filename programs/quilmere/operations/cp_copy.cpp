// Copy and merge: the checks before each, the merge's sizing walk, and the worker both
// share, which walks the selection and copies what is missing (or, merging, older) at the
// target, asking before it overwrites.
#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "filesystem/fs_abnormal.h"
#include "notes/ndb_database.h"
#include "operations/cp_internal.h"
#include "services/ee_message.h"
#include "view/vpo_messages.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// The checkpoint numbers that tell a null source from a null target in the abnormality reports.
constexpr WORD kCheckNullSource = 1;
constexpr WORD kCheckNullTarget = 2;
constexpr WORD kSecondsMask = 0x001F;
constexpr WORD kAccessDenied = 5;

bool IsDirectory(const CpEntry& entry) { return (entry.attribute & DOS_ATTR_DIRECTORY) != 0; }
// Clears the low five bits of the time word, which hold a DOS time's seconds in steps of two.
// 10:30:58 (53DDh) and 10:30:02 (53C1h) both become 53C0h, so they compare equal; the date in the
// high word stays.
DWORD WithoutSeconds(DWORD stamp) { return stamp & ~static_cast<DWORD>(kSecondsMask); }

// The marker rule: entries below a directory this operation made are missing without a
// look. `marker` is that directory's depth (0: none).
BOOL Present(const CpEntry& entry, WORD& marker, BOOL look, BYTE* attribute, DWORD* dateTime) {
  // Holds because the walk is pre-order: with a marker of 3, entries of depth 4 and more are still
  // inside the new directory, and the first one of depth 3 or less has left it. That one clears
  // the marker and is looked up. With `windows30` set the shortcut is not taken.
  if (marker != 0 && entry.depth > marker && !CpGetState().windows30) return FALSE;
  marker = 0;
  if (!look) return FALSE;
  return CpLookUp(entry.target, attribute, dateTime, nullptr);
}

void CarryNote(const CpEntry& entry, BOOL merge, BOOL notesTravel) {
  if (entry.noteState == 0 || !notesTravel) return;
  // The database keys items by their DOS names, which are upper case.
  char source[CP_PATH_SIZE], target[CP_PATH_SIZE];
  // Both paths are upper-cased in local copies, because the worker still needs the entry's own.
  AnsiUpper(lstrcpyn(source, entry.path, CP_PATH_SIZE));
  AnsiUpper(lstrcpyn(target, entry.target, CP_PATH_SIZE));
  if (merge)
    LPONDBMERGENOTE(source, target);
  else
    LPONDBCOPYNOTE(source, target);
}

// The copy-and-merge worker. CP_DONE.
WORD Work(LPFDBINSTANCE instance, LPCSTR targetDirectory, BOOL merge, uint64_t total, BOOL notesTravel) {
  const UINT titleId = merge ? IDS_CP_TITLE_MERGE : IDS_CP_TITLE_COPY;
  // Comes before any use of the flags or the buffer. From here on the worker leaves its loop by
  // break and never returns early, so that the dialog is closed and the operation ended on every
  // path.
  CpOperationBegin(titleId, TRUE);
  CpOperation& operation = CpGetState().operation;
  CpProgressOpen(total, merge ? IDS_CP_PROGRESS_MERGE : IDS_CP_PROGRESS_COPY);
  CpEntry entry{};
  WORD marker = 0;
  BOOL stopped = FALSE;
  WORD result = CpEntryFirst(instance, entry);
  while (result == CP_WALK_ENTRY) {
    if (!CpEntryPrepare(entry, targetDirectory, titleId)) {
      operation.interrupted = 1;
      stopped = TRUE;
      break;
    }
    BOOL skipped = FALSE;
    // A file lying directly in the notes directory is not copied as a file; it only counts towards
    // the progress.
    if (entry.notesDirectory != 0) {
      skipped = TRUE;
    } else {
      BYTE targetAttribute = 0;
      DWORD targetStamp = 0;
      // A directory is always looked up, since what stands at the target decides whether it must
      // be made; a merge also needs the target's stamp.
      const BOOL look = IsDirectory(entry) || operation.askOverwrite != 0 || merge;
      const BOOL present = Present(entry, marker, look, &targetAttribute, &targetStamp);
      const BOOL targetIsDirectory = present && (targetAttribute & DOS_ATTR_DIRECTORY) != 0;
      if (IsDirectory(entry) && !targetIsDirectory) {
        // A file of the directory's name stands in the way: the layer's message says so.
        if (!CpMakeDirectory(entry.path, entry.target)) {
          stopped = TRUE;
          break;
        }
        CarryNote(entry, merge, notesTravel);
        // The directory is made first and given its other attributes afterwards: 12h (hidden
        // directory) leaves 02h to set. The result is not checked, so a failure here does not stop
        // the copy.
        const BYTE extra = entry.attribute & static_cast<BYTE>(~DOS_ATTR_DIRECTORY);
        if (extra != 0) {
          LPOFILESETQUIET();
          LPOFILECHANGEATTRIBUTES(entry.target, extra);
        }
        // Only the outermost new directory is marked. If A (depth 2) and then A\B (depth 3) are
        // made, the marker stays 2, and a later A\C is still known to be missing; a marker of 3
        // would end at A\C.
        if (marker == 0) marker = entry.depth;
        operation.progress += 1;
      } else if (IsDirectory(entry)) {
        operation.progress += 1;  // present already: its contents follow
      } else if (targetIsDirectory) {
        // A directory of the file's name stands in the way; it is never replaced by a file.
        FileReportError(entry.target, kAccessDenied, IDS_FILE_WRITING);
        stopped = TRUE;
        break;
      } else if (present && CpSameFile(entry.path, entry.target)) {
        // The target is the source under another name (a link, another drive letter over
        // its folder): replacing it would destroy the only copy.
        CpAsk(titleId, merge ? IDS_CP_MERGE_SELF : IDS_CP_COPY_SELF);
        operation.interrupted = 1;
        stopped = TRUE;
        break;
      } else {
        BOOL copy = TRUE;
        if (present && merge) {
          // Only a strictly newer source replaces the target, without the overwrite question;
          // equal stamps leave the target alone. A missing file never gets here and is copied.
          copy = WithoutSeconds(entry.fullStamp) > WithoutSeconds(targetStamp);
        } else if (present && (targetAttribute & DOS_ATTR_READONLY) == 0 && operation.askOverwrite != 0) {
          char shown[CP_PATH_SIZE];
          CpAbbreviate(entry.target, shown);
          switch (CpAsk(titleId, IDS_CP_OVERWRITE, static_cast<LPCSTR>(shown))) {
            case EE_STOP:
              stopped = TRUE;
              break;
            case EE_ALL:
              // All also covers this file: `copy` stays TRUE, and later files are no longer asked
              // about.
              operation.askOverwrite = 0;
              break;
            case EE_NO:
              copy = FALSE;
              break;
            default:
              break;
          }
          // The break inside the switch leaves only the switch; this one leaves the walk.
          if (stopped) break;
        }
        // FALSE with `abort` still 0 means that the user kept a read-only target: only this file
        // is skipped. With `abort` set, the test below ends the whole operation.
        if (copy && CpCopyFile(entry.path, entry.target, entry.fullStamp, entry.attribute)) {
          // The bytes were counted while they were transferred, so only the entry itself is added.
          // A 500-byte file gives 500 + 1, the same 501 that a skipped one adds at once below.
          operation.progress += 1;
          if (operation.abort == 0) CarryNote(entry, merge, notesTravel);
        } else {
          skipped = TRUE;
        }
        if (operation.abort != 0) {
          stopped = TRUE;
          break;
        }
      }
    }
    if (skipped) operation.progress += entry.fullSize + 1;
    if (CpProgressUpdate()) {
      stopped = TRUE;
      break;
    }
    result = CpEntryNext(entry);
  }
  // Needed only when the loop was left early; a walk that ended or met an unreadable folder is
  // already over.
  if (stopped) CpWalkAbandon();
  if (result == CP_WALK_UNREADABLE) {
    CpReportUnreadable(titleId);
    operation.interrupted = 1;
  }
  const SHORT reached = CpWalkReached();
  CpProgressClose();
  // A `reached` of -1 means that no top-level entry was given, so there is nothing to deselect.
  if (operation.interrupted != 0 && reached >= 0) {
    CpTellView(VPOM_DESELECTUPTO, reached, instance);
    CUSuppressReopen();
  }
  CpOperationEnd();
  return CP_DONE;
}

// The first selected entry's drive, or 0 when nothing is selected.
BOOL HasSelection(LPFDBINSTANCE instance) { return instance->selectedCount != 0; }

// The merge's sizing walk: what will be copied, in bytes and target sectors (a replaced
// file adds only the difference). FALSE when stopped or the walk failed.
BOOL SizeMerge(LPFDBINSTANCE instance, LPCSTR target, uint64_t entries, WORD bytesPerSector, int64_t* bytes,
               int64_t* sectors, uint64_t* toCopy) {
  CpOperationBegin(IDS_CP_TITLE_MERGE, TRUE);
  CpOperation& operation = CpGetState().operation;
  CpProgressOpen(entries, IDS_CP_PROGRESS_MERGE_SIZING);
  // Rounds up to whole sectors: with 512 bytes per sector, 1025 bytes take 3 and an empty file
  // none.
  auto sectorsOf = [bytesPerSector](uint64_t size) {
    return static_cast<int64_t>((size + bytesPerSector - 1) / bytesPerSector);
  };
  CpEntry entry{};
  WORD marker = 0;
  BOOL ok = TRUE;
  // What the walk leaves out is told by the merge's own walk that follows.
  CpGetState().walkQuiet = TRUE;
  WORD result = CpEntryFirst(instance, entry);
  while (result == CP_WALK_ENTRY) {
    if (!CpEntryPrepare(entry, target, IDS_CP_TITLE_MERGE)) {
      ok = FALSE;
      break;
    }
    if (entry.notesDirectory == 0) {
      BYTE attribute = 0;
      DWORD stamp = 0;
      uint64_t size = 0;
      // Nothing is made during sizing; the marker stands for a directory that the merge would
      // make, whose contents need no look at the target.
      const BOOL inCreated = marker != 0 && entry.depth > marker;
      BOOL present = FALSE;
      if (!inCreated) {
        present = CpLookUp(entry.target, &attribute, &stamp, &size);
        marker = 0;
      }
      if (!present) {
        // Missing directories count too, so a merge that only adds an empty folder still has
        // something to do.
        ++*toCopy;
        if (IsDirectory(entry)) {
          if (!inCreated) marker = entry.depth;
        } else {
          *bytes += static_cast<int64_t>(entry.fullSize);
          *sectors += sectorsOf(entry.fullSize);
        }
      } else if (!IsDirectory(entry) && (attribute & DOS_ATTR_DIRECTORY) == 0 &&
                 WithoutSeconds(stamp) < WithoutSeconds(entry.fullStamp)) {
        // The differences may be negative, hence the signed totals: 1000 bytes replacing 3000 give
        // -2000 bytes and, at 512 bytes per sector, 2 - 6 = -4 sectors.
        ++*toCopy;
        *bytes += static_cast<int64_t>(entry.fullSize) - static_cast<int64_t>(size);
        *sectors += sectorsOf(entry.fullSize) - sectorsOf(size);
      }
    }
    // This dialog counts entries only, whereas the worker's also counts bytes.
    operation.progress += 1;
    if (CpProgressUpdate()) {
      ok = FALSE;
      break;
    }
    result = CpEntryNext(entry);
  }
  // Reached on every way out of the loop; left set, it would silence the merge's own walk as well.
  CpGetState().walkQuiet = FALSE;
  if (!ok) CpWalkAbandon();
  CpProgressClose();
  CpOperationEnd();
  // An unreadable folder leaves `ok` TRUE, so it needs its own refusal.
  if (result == CP_WALK_UNREADABLE) {
    CpReportUnreadable(IDS_CP_TITLE_MERGE);
    return FALSE;
  }
  return ok;
}

}  // namespace

WORD LPOCPCOPYFILES(LPCPSOURCE source, LPCSTR givenTarget) {
  if (source == nullptr) FsAbnormality(CP_UNIT_COPY, CP_FN_COPY, kCheckNullSource);
  if (givenTarget == nullptr) FsAbnormality(CP_UNIT_COPY, CP_FN_COPY, kCheckNullTarget);
  char target[CP_PATH_SIZE];
  if (!CpTargetDirectory(givenTarget, target)) return CP_REFUSED;
  LPFDBINSTANCE instance = CpSourceInstance(source, CP_UNIT_COPY, CP_FN_COPY, kCheckNullSource);
  if (!HasSelection(instance)) return CP_REFUSED;
  if (CpTargetIsSelf(instance, target)) {
    CpAsk(IDS_CP_TITLE_COPY, IDS_CP_COPY_SELF);
    return CP_REFUSED;
  }
  if (!CpMayWorkOnListed(instance, IDS_CP_TITLE_COPY)) return CP_REFUSED;
  CpDriveSpace space{};
  // Comes before the totals, which need the target's sector size.
  if (!CpCheckDrive(target[0], IDS_CP_TITLE_COPY, &space)) return CP_REFUSED;
  const BOOL notesTravel = CpNotesTravel(target[0]);
  CpTotals totals{};
  {
    // The scope restores the cursor before any of the messages below can appear.
    CpWaitCursor waiting;
    CpGetTotals(instance, space.bytesPerSector, notesTravel, &totals);
  }
  if (!CpCheckDepth(totals, target, IDS_CP_TITLE_COPY)) return CP_REFUSED;
  // The notes' bytes are added here, but their sectors are already in `totals.sectors`, since
  // CpGetTotals was given `notesTravel`.
  const uint64_t bytes = totals.size + (notesTravel ? totals.notesBytes : 0);
  if (!CpCheckSpace(target[0], IDS_CP_TITLE_COPY, bytes, totals.sectors, space, CP_UNIT_COPY, CP_FN_COPY))
    return CP_REFUSED;
  // One unit per byte and one per entry, matching the worker's steps: three files of 1000 bytes
  // together and one directory make 1004.
  return Work(instance, target, FALSE, totals.size + totals.entries, notesTravel);
}

// Follows the checks of a copy, but the space check waits for a sizing walk, because what a merge
// writes depends on what the target already holds.
WORD CpMergeFiles(LPCPSOURCE source, LPCSTR givenTarget) {
  if (source == nullptr) FsAbnormality(CP_UNIT_COPY, CP_FN_MERGE, kCheckNullSource);
  if (givenTarget == nullptr) FsAbnormality(CP_UNIT_COPY, CP_FN_MERGE, kCheckNullTarget);
  char target[CP_PATH_SIZE];
  if (!CpTargetDirectory(givenTarget, target)) return CP_REFUSED;
  LPFDBINSTANCE instance = CpSourceInstance(source, CP_UNIT_COPY, CP_FN_MERGE, kCheckNullSource);
  if (!HasSelection(instance)) return CP_REFUSED;
  if (CpTargetIsSelf(instance, target)) {
    CpAsk(IDS_CP_TITLE_MERGE, IDS_CP_MERGE_SELF);
    return CP_REFUSED;
  }
  if (!CpMayWorkOnListed(instance, IDS_CP_TITLE_MERGE)) return CP_REFUSED;
  CpDriveSpace space{};
  if (!CpCheckDrive(target[0], IDS_CP_TITLE_MERGE, &space)) return CP_REFUSED;
  const BOOL notesTravel = CpNotesTravel(target[0]);
  CpTotals totals{};
  {
    CpWaitCursor waiting;
    // No sectors are counted here; SizeMerge works them out against the target.
    CpGetTotals(instance, 0, notesTravel, &totals);
  }
  if (!CpCheckDepth(totals, target, IDS_CP_TITLE_MERGE)) return CP_REFUSED;
  int64_t bytes = 0, sectors = 0;
  uint64_t toCopy = 0;
  if (!SizeMerge(instance, target, totals.entries, space.bytesPerSector, &bytes, &sectors, &toCopy)) return CP_REFUSED;
  if (toCopy == 0) {
    CpAsk(IDS_CP_TITLE_MERGE, IDS_CP_NOTHING_TO_MERGE);
    return CP_REFUSED;
  }
  // A merge that needs no more sectors than it frees skips the check. The bytes can be negative
  // while the sectors are not: a new 1-byte file and 400 bytes replacing 500 give -99 bytes but 1
  // sector, so they are held at 0 before the unsigned cast.
  if (sectors > 0 && !CpCheckSpace(target[0], IDS_CP_TITLE_MERGE, bytes > 0 ? static_cast<uint64_t>(bytes) : 0,
                                   static_cast<uint64_t>(sectors), space, CP_UNIT_COPY, CP_FN_MERGE))
    return CP_REFUSED;
  // The total covers the whole selection, not just `toCopy`, because skipped files advance the
  // progress too.
  return Work(instance, target, TRUE, totals.size + totals.entries, notesTravel);
}
