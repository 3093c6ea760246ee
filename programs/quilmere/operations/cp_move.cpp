// Move and recycle: the checks before a move and the move worker. On one drive each file
// is renamed into place; onto another drive it is copied and its source deleted only once
// the copy is complete. Source directories are removed once the walk has left them and
// they are empty; a directory's note and icon association follow it at that moment, so a
// directory that stays (a stop, a skipped file) keeps them.
#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "filesystem/fs_abnormal.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "operations/cp_internal.h"
#include "services/ee_message.h"
#include "view/vpo_messages.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr WORD kCheckNullSource = 1;
constexpr WORD kCheckNullTarget = 2;
constexpr WORD kCheckStackFull = 1;
constexpr WORD kAccessDenied = 5;
constexpr WORD kStackSize = CP_MAX_LEVELS;

// A source directory whose contents are being moved.
struct Stacked {
  char path[CP_PATH_SIZE];
  char target[CP_PATH_SIZE];
  WORD depth;
  BYTE attribute;
  WORD noteState;
};

struct Move {
  LPFDBINSTANCE instance;
  LPCSTR targetDirectory;
  BOOL sameDrive;
  BOOL notesTravel;
  BOOL recycle;
  UINT titleId;
  Stacked stack[kStackSize];
  WORD stacked;
  BOOL leftBehind;   // something of a top-level entry before the current one stayed behind
  BOOL leftCurrent;  // something of the current top-level entry stayed behind
};

bool IsDirectory(BYTE attribute) { return (attribute & DOS_ATTR_DIRECTORY) != 0; }

void Quiet() { LPOFILESETQUIET(); }

// The note and the exact icon association follow an item that moved.
void Follow(const Move& move, LPCSTR givenSource, LPCSTR givenTarget, WORD noteState) {
  // The databases key items by their DOS names, which are upper case.
  char source[CP_PATH_SIZE], target[CP_PATH_SIZE];
  AnsiUpper(lstrcpyn(source, givenSource, CP_PATH_SIZE));
  AnsiUpper(lstrcpyn(target, givenTarget, CP_PATH_SIZE));
  if (noteState != 0) {
    if (move.notesTravel)
      LPONDBMOVENOTE(source, target);
    else
      LPONDBDELETENOTE(source);
  }
  LPOIDBMOVEEXACT(source, target);
}

// TRUE when the directory holds nothing but "." and "..".
BOOL IsEmptyDirectory(LPCSTR path) {
  char pattern[CP_PATH_SIZE];
  if (!CpJoin(path, "\\*.*", pattern)) return FALSE;
  FileFindRecord found{};
  for (WORD code = FileFindFirst(pattern, CP_FIND_MASK, &found); code == 0; code = FileFindNext(&found))
    if (std::strcmp(found.name, ".") != 0 && std::strcmp(found.name, "..") != 0) return FALSE;
  return TRUE;
}

// Removes a source directory the walk has left. One that still holds entries (skipped or
// failed ones) stays, with its attribute and note.
void RemoveDirectory(Move& move, const Stacked& directory) {
  if (!IsEmptyDirectory(directory.path)) {
    move.leftCurrent = TRUE;
    return;
  }
  if ((directory.attribute & DOS_ATTR_READONLY) != 0) {
    Quiet();
    LPOFILECHANGEATTRIBUTES(directory.path,
                            directory.attribute & static_cast<BYTE>(~(DOS_ATTR_READONLY | DOS_ATTR_DIRECTORY)));
  }
  if (LPOFILEDELETEDIRECTORY(directory.path) != 0) {
    if ((directory.attribute & DOS_ATTR_READONLY) != 0) {
      Quiet();
      LPOFILECHANGEATTRIBUTES(directory.path, directory.attribute & static_cast<BYTE>(~DOS_ATTR_DIRECTORY));
    }
    move.leftCurrent = TRUE;
    return;
  }
  Follow(move, directory.path, directory.target, directory.noteState);
}

// Pops and removes every stacked directory at least `depth` deep. TRUE when Stop was pressed.
BOOL RemoveLeft(Move& move, WORD depth) {
  CpOperation& operation = CpGetState().operation;
  WORD removed = 0;
  while (move.stacked > 0 && move.stack[move.stacked - 1].depth >= depth) {
    move.stacked = static_cast<WORD>(move.stacked - 1);
    RemoveDirectory(move, move.stack[move.stacked]);
    ++removed;
  }
  if (removed == 0) return FALSE;
  operation.progress += removed;
  return CpProgressUpdate();
}

// A file renamed into place on its own drive. An existing target is set aside first and
// put back if the rename fails, so that nothing is lost. TRUE when moved.
BOOL RenameInto(LPCSTR source, LPCSTR target, BOOL present) {
  char aside[CP_PATH_SIZE] = "";
  // The old file goes back under its own host name if the rename fails.
  DosHostEntry old{};
  bool oldKnown = false;
  if (present) {
    char directory[CP_PATH_SIZE];
    lstrcpyn(directory, target, CP_PATH_SIZE);
    char* slash = std::strrchr(directory, '\\');
    if (slash == nullptr) return FALSE;
    slash[1] = '\0';
    WORD& counter = CpGetState().moveAsideCounter;
    BOOL free = FALSE;
    for (WORD tries = 0; tries < CP_TEMPORARY_TRIES && !free; ++tries) {
      char name[16];
      counter = static_cast<WORD>((counter + 1) & CP_TEMPORARY_NUMBER_MASK);
      wsprintf(name, "~MV%04X.$$$", counter);
      if (!CpJoin(directory, name, aside)) return FALSE;
      free = !CpLookUp(aside, nullptr, nullptr, nullptr);
    }
    if (!free) return FALSE;
    oldKnown = FileGetHostEntry(target, &old) == 0;
    if (!CpRenameOwn(target, aside, target)) return FALSE;
  }
  // The file keeps its host name where the target's folder can give it that.
  DosHostEntry host{};
  const bool known = FileGetHostEntry(source, &host) == 0;
  if (FileRenameKeepingHostName(source, target, 0, known ? host.hostName : nullptr) != 0) {
    if (present) CpPutBack(aside, target, oldKnown ? old.hostName : nullptr);
    return FALSE;
  }
  if (present) CpRemoveOwnFile(aside, target, IDS_CP_OLD_KEPT);
  return TRUE;
}

// Asks before a file at the target is replaced: TRUE to replace, FALSE to skip (or stop,
// which sets the abort flag).
BOOL MayReplace(const Move& move, LPCSTR target, BYTE targetAttribute) {
  CpOperation& operation = CpGetState().operation;
  const BOOL readOnly = (targetAttribute & DOS_ATTR_READONLY) != 0;
  WORD& ask = readOnly ? operation.askReadOnly : operation.askOverwrite;
  BOOL replace = TRUE;
  if (ask != 0) {
    char shown[CP_PATH_SIZE];
    CpAbbreviate(target, shown);
    switch (CpAsk(move.titleId, readOnly ? IDS_CP_READ_ONLY : IDS_CP_OVERWRITE, static_cast<LPCSTR>(shown))) {
      case EE_STOP:
        operation.abort = 1;
        return FALSE;
      case EE_NO:
        return FALSE;
      case EE_ALL:
        ask = 0;
        break;
      default:
        break;
    }
  }
  if (replace && readOnly) {
    Quiet();
    LPOFILECHANGEATTRIBUTES(target, 0);
  }
  return replace;
}

// Moves one file; TRUE when it left its source.
BOOL MoveFile(Move& move, const CpEntry& entry, BOOL present) {
  CpOperation& operation = CpGetState().operation;
  if (move.sameDrive) {
    if (!RenameInto(entry.path, entry.target, present)) {
      operation.abort = 1;
      operation.interrupted = 1;
      return FALSE;
    }
    if (move.recycle) {
      Quiet();
      LPOFILESETDATETIME(entry.target, 0);
    }
  } else {
    if (!CpCopyFile(entry.path, entry.target, entry.fullStamp, entry.attribute)) return FALSE;
    if ((entry.attribute & DOS_ATTR_READONLY) != 0) {
      Quiet();
      LPOFILECHANGEATTRIBUTES(entry.path, entry.attribute & static_cast<BYTE>(~DOS_ATTR_READONLY));
    }
    if (LPOFILEDELETE(entry.path) != 0) {
      // The copy is complete and the source stays: the file is now in both places, and its
      // note stays with the source and goes to the copy as well.
      if ((entry.attribute & DOS_ATTR_READONLY) != 0) {
        Quiet();
        LPOFILECHANGEATTRIBUTES(entry.path, entry.attribute);
      }
      if (entry.noteState != 0 && move.notesTravel) {
        char source[CP_PATH_SIZE], target[CP_PATH_SIZE];
        AnsiUpper(lstrcpyn(source, entry.path, CP_PATH_SIZE));
        AnsiUpper(lstrcpyn(target, entry.target, CP_PATH_SIZE));
        LPONDBCOPYNOTE(source, target);
      }
      return FALSE;
    }
  }
  Follow(move, entry.path, entry.target, entry.noteState);
  return TRUE;
}

WORD Work(Move& move, uint64_t total, WORD confirm) {
  CpOperationBegin(move.titleId, confirm != 0);
  CpOperation& operation = CpGetState().operation;
  CpProgressOpen(total, move.recycle ? IDS_CP_PROGRESS_RECYCLE : IDS_CP_PROGRESS_MOVE);
  CpEntry entry{};
  WORD marker = 0;
  BOOL stopped = FALSE;
  WORD result = CpEntryFirst(move.instance, entry);
  while (result == CP_WALK_ENTRY) {
    if (!CpEntryPrepare(entry, move.targetDirectory, move.titleId)) {
      operation.interrupted = 1;
      stopped = TRUE;
      break;
    }
    if (RemoveLeft(move, CpDepth(entry.path))) {
      stopped = TRUE;
      break;
    }
    if (CpDepth(entry.relative) == 1) {
      // A new top-level entry: the previous one is now before the reached position.
      move.leftBehind = move.leftBehind || move.leftCurrent;
      move.leftCurrent = FALSE;
    }
    const uint64_t skipCost = 1 + (move.sameDrive ? 0 : entry.fullSize);
    if (entry.notesDirectory != 0) {
      operation.progress += skipCost;
      move.leftCurrent = TRUE;
    } else {
      BYTE targetAttribute = 0;
      BOOL present = FALSE;
      if (marker == 0 || entry.depth <= marker || CpGetState().windows30) {
        marker = 0;
        present = CpLookUp(entry.target, &targetAttribute, nullptr, nullptr);
      }
      const BOOL targetIsDirectory = present && IsDirectory(targetAttribute);
      if (IsDirectory(entry.attribute)) {
        if (!targetIsDirectory) {
          if (!CpMakeDirectory(entry.path, entry.target)) {
            stopped = TRUE;
            break;
          }
          const BYTE extra = entry.attribute & static_cast<BYTE>(~DOS_ATTR_DIRECTORY);
          if (extra != 0) {
            Quiet();
            LPOFILECHANGEATTRIBUTES(entry.target, extra);
          }
          if (marker == 0) marker = entry.depth;
        }
        if (move.stacked >= kStackSize) FsAbnormality(CP_UNIT_MOVE, CP_FN_MOVE_STACK, kCheckStackFull);
        Stacked& pushed = move.stack[move.stacked];
        move.stacked = static_cast<WORD>(move.stacked + 1);
        lstrcpyn(pushed.path, entry.path, CP_PATH_SIZE);
        lstrcpyn(pushed.target, entry.target, CP_PATH_SIZE);
        pushed.depth = CpDepth(entry.path);
        pushed.attribute = entry.attribute;
        pushed.noteState = entry.noteState;
        operation.progress += 1;
      } else if (targetIsDirectory) {
        FileReportError(entry.target, kAccessDenied, IDS_FILE_WRITING);
        move.leftCurrent = TRUE;
        stopped = TRUE;
        break;
      } else if (present && CpSameFile(entry.path, entry.target)) {
        // The target is the source under another name: replacing it, then deleting the
        // source, would leave nothing.
        CpAsk(move.titleId, IDS_CP_MOVE_SELF);
        move.leftCurrent = TRUE;
        operation.interrupted = 1;
        stopped = TRUE;
        break;
      } else {
        const BOOL replace = !present || MayReplace(move, entry.target, targetAttribute);
        if (operation.abort != 0) {
          stopped = TRUE;
          break;
        }
        if (!replace) {
          operation.progress += skipCost;
          move.leftCurrent = TRUE;
        } else {
          const BOOL moved = MoveFile(move, entry, present);
          if (!moved) move.leftCurrent = TRUE;
          if (operation.abort != 0) {
            stopped = TRUE;
            break;
          }
          operation.progress += 1;
        }
      }
    }
    if (CpProgressUpdate()) {
      stopped = TRUE;
      break;
    }
    result = CpEntryNext(entry);
  }
  if (stopped) CpWalkAbandon();
  if (result == CP_WALK_UNREADABLE) {
    CpReportUnreadable(move.titleId);
    operation.interrupted = 1;
  }
  // Emptied directories go even after a stop; the others stay with their notes.
  RemoveLeft(move, 0);
  const SHORT reached = CpWalkReached();
  CpProgressClose();
  // The view forgets the finished entries only when every one of them really left; when
  // something stayed behind, the end of the bracket re-reads the directory instead.
  if (operation.interrupted != 0 && reached >= 0 && !move.leftBehind) {
    CpTellView(VPOM_REMOVEUPTO, reached, move.instance);
    CUSuppressReopen();
  }
  CpOperationEnd();
  return CP_DONE;
}

char Upper(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

}  // namespace

WORD LPOCPMOVEFILES(LPCPSOURCE source, LPCSTR givenTarget, WORD confirm, WORD recycle) {
  if (source == nullptr) FsAbnormality(CP_UNIT_MOVE, CP_FN_MOVE, kCheckNullSource);
  if (givenTarget == nullptr) FsAbnormality(CP_UNIT_MOVE, CP_FN_MOVE, kCheckNullTarget);
  char target[CP_PATH_SIZE];
  if (!CpTargetDirectory(givenTarget, target)) return CP_REFUSED;
  static Move move;
  move = Move{};
  move.instance = CpSourceInstance(source, CP_UNIT_MOVE, CP_FN_MOVE, kCheckNullSource);
  if (move.instance->selectedCount == 0) return CP_REFUSED;
  move.targetDirectory = target;
  move.recycle = recycle != 0;
  move.titleId = recycle != 0 ? IDS_CP_TITLE_RECYCLE : IDS_CP_TITLE_MOVE;
  const char sourceDrive = Upper(move.instance->path[0]);
  move.sameDrive = Upper(target[0]) == sourceDrive;
  move.notesTravel = move.sameDrive || CpNotesTravel(target[0]);
  if (CpTargetIsSelf(move.instance, target)) {
    CpAsk(move.titleId, IDS_CP_MOVE_SELF);
    return CP_REFUSED;
  }
  if (!CpMayWorkOnListed(move.instance, move.titleId)) return CP_REFUSED;
  CpDriveSpace space{};
  if (!move.sameDrive && !CpCheckDrive(target[0], move.titleId, &space)) return CP_REFUSED;
  CpDriveSpace sourceSpace{};
  if (!CpCheckDrive(sourceDrive, move.titleId, &sourceSpace)) return CP_REFUSED;
  // No directory to be removed may be the drive's current one.
  char saved[FILE_LONG_PATH_SIZE] = "";
  if (LPOFILEGETPATH(sourceDrive, saved) != 0) return CP_REFUSED;
  const char root[] = {sourceDrive, ':', '\\', '\0'};
  LPOFILESETPATH(root, 0);
  CpTotals totals{};
  {
    CpWaitCursor waiting;
    CpGetTotals(move.instance, move.sameDrive ? 0 : space.bytesPerSector, move.notesTravel, &totals);
  }
  WORD result = CP_REFUSED;
  const uint64_t bytes = totals.size + (move.notesTravel ? totals.notesBytes : 0);
  if (!CpCheckDepth(totals, target, move.titleId)) {
    // Refused before anything was made.
  } else if (move.sameDrive ||
             CpCheckSpace(target[0], move.titleId, bytes, totals.sectors, space, CP_UNIT_MOVE, CP_FN_MOVE)) {
    result = Work(move, (move.sameDrive ? 0 : totals.size) + totals.entries, confirm);
  }
  Quiet();
  LPOFILESETPATH(saved, 0);
  return result;
}
