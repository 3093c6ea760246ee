// Rename run: the held item's Rename command and the rename of a selection by a name or a
// pattern. Every name is worked out and checked before the first change, so that a run
// that would give two entries one name, or a name DOS can not hold, changes nothing. An
// existing file is replaced only when the user agrees to replace it, and only once the
// entry's own rename has succeeded: the old file is first renamed aside and put back when
// the rename fails.
#include <cstring>
#include <string>
#include <vector>

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "services/path_text.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "operations/rn_internal.h"
#include "operations/wip_dialog.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Entries that count when looking for an existing target: read-only, hidden, system and
// directory entries.
constexpr WORD kFindAll = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr int kCheckpointCounts = 1;
constexpr int kCheckpointNothingSelected = 2;
constexpr int kRootLength = 3;  // "C:\"
// The name an existing file is kept under while it is being replaced: "~RN" + a number.
constexpr char kAsideFormat[] = "%s\\~RN%05u.$$$";
constexpr WORD kAsideTries = 1000;

// One selected entry and the name the run gives it.
struct RnEntry {
  char oldName[FDB_NAME_SIZE];
  char newName[FDB_NAME_SIZE];
  BYTE attribute;
  WORD noteState;
};

// The options of one run.
struct RnRun {
  char directory[FDB_PATH_SIZE];  // the instance's path, "C:" for a root
  WORD reportExisting = 1;        // notice 76 for a target that can not be replaced
  WORD askReplace = 1;            // ask before replacing an existing file
  WORD confirmEach = 1;           // question 77
  WORD stop = 0;
  WORD processed = 0;
};

BOOL Exists(LPCSTR path, FileFindRecord* record) {
  LPOFILESETQUIET();
  return FileFindFirst(path, kFindAll, record) == 0;
}

// The path of an entry, old or new, below the run's directory.
typedef PathText<FILE_LONG_PATH_SIZE> RnPath;

// Step 2: until the drive answers and is writable, or the user stops. TRUE to go on.
BOOL DriveReady(char drive) {
  for (;;) {
    DWORD freeBytes = 0;
    WORD writable = 0;
    WORD messageId = 0;
    if (LPOFILEGETFREEDISKSPACE(drive, &freeBytes, &writable) != 0)
      messageId = IDS_RN_NOT_READY;
    else if (!writable)
      messageId = IDS_RN_NOT_WRITABLE;
    else
      return TRUE;
    if (RnShowMessage(IDS_RN_TITLE, messageId, drive) == EE_STOP) return FALSE;
  }
}

// The selected entries and their new names; FALSE (after telling the user) when a new name
// is not a DOS name or two entries would get the same one.
BOOL PlanEntries(LPFDBINSTANCE instance, std::vector<RnEntry>* entries) {
  for (SHORT position = LPOFDBGETFIRSTSELECTEDINDEX(instance); position != -1;
       position = LPOFDBGETNEXTSELECTEDINDEX(instance)) {
    RnEntry entry{};
    WORD selection = 0;
    const WORD at = static_cast<WORD>(position);
    LPOFDBGETENTRYNAME(instance, at, entry.oldName);
    LPOFDBGETENTRYATTRIBUTES(instance, at, &entry.attribute, &selection);
    entry.noteState = LPOFDBGETNOTESTATE(instance, at);
    RenameApplyPattern(entry.oldName, entry.newName);
    entries->push_back(entry);
  }
  for (size_t i = 0; i < entries->size(); ++i) {
    const RnEntry& entry = (*entries)[i];
    if (lstrcmpi(entry.newName, entry.oldName) != 0 && !RnIsValidName(entry.newName)) {
      RnShowMessage(IDS_RN_TITLE, IDS_RN_BAD_NAME, static_cast<LPCSTR>(entry.newName));
      return FALSE;
    }
    for (size_t j = 0; j < i; ++j) {
      if (lstrcmpi((*entries)[j].newName, entry.newName) == 0) {
        RnShowMessage(IDS_RN_TITLE, IDS_RN_SAME_TARGET, static_cast<LPCSTR>(entry.newName));
        return FALSE;
      }
    }
  }
  return TRUE;
}

// A free name in `directory` to keep a file under while it is replaced; FALSE when none.
BOOL AsidePath(LPCSTR directory, LPSTR path) {
  FileFindRecord record;
  for (WORD n = 0; n < kAsideTries; ++n) {
    wnsprintf(path, FILE_LONG_PATH_SIZE, kAsideFormat, directory, static_cast<unsigned>(n));
    if (!Exists(path, &record)) return TRUE;
  }
  return FALSE;
}

// Renames the entry over the existing file `newPath`: the file goes aside, the entry takes
// its name, and only then is the file deleted (with its note and exact icon); a failed
// rename puts the file back. TRUE when the entry was renamed.
BOOL ReplaceWith(LPCSTR oldPath, LPCSTR newPath, LPCSTR directory) {
  FileFindRecord record;
  if (!Exists(oldPath, &record)) return FALSE;  // the entry has gone since it was listed
  char aside[FILE_LONG_PATH_SIZE];
  if (!AsidePath(directory, aside)) return FALSE;
  if (LPOFILERENAME(newPath, aside, 0) != 0) return FALSE;
  if (LPOFILERENAME(oldPath, newPath, 0) != 0) {
    LPOFILESETQUIET();
    LPOFILERENAME(aside, newPath, 0);
    return FALSE;
  }
  LPOFILECHANGEATTRIBUTES(aside, 0);
  LPOFILEDELETE(aside);
  LPONDBDELETENOTE(newPath);
  LPOIDBDELETEEXACT(newPath);
  return TRUE;
}

// What the user wants done with one entry whose target exists or not.
enum class RnAction { kRename, kReplace, kLeave };

RnAction Decide(RnRun& run, const RnEntry& entry, LPCSTR oldPath, LPCSTR newPath) {
  FileFindRecord record;
  const BOOL found = Exists(newPath, &record);
  if (found) {
    const bool itself = lstrcmpi(oldPath, newPath) == 0;
    const bool files = !(entry.attribute & DOS_ATTR_DIRECTORY) && !(record.attribute & DOS_ATTR_DIRECTORY);
    if (itself || !files) {
      // Nothing to replace: the entry itself, or a directory on one side.
      if (run.reportExisting) {
        WORD answer = RnShowMessage(IDS_RN_TITLE, IDS_RN_EXISTS, static_cast<LPCSTR>(entry.newName));
        if (answer == EE_ALL) run.reportExisting = 0;
        if (answer == EE_STOP) run.stop = 1;
      }
      return RnAction::kLeave;
    }
    if (!run.askReplace) return RnAction::kReplace;
    switch (RnShowMessage(IDS_RN_TITLE, IDS_RN_REPLACE, static_cast<LPCSTR>(entry.newName))) {
      case EE_ALL:
        run.askReplace = 0;
        return RnAction::kReplace;
      case EE_YES:
        return RnAction::kReplace;
      case EE_STOP:
        run.stop = 1;
        return RnAction::kLeave;
      default:
        return RnAction::kLeave;
    }
  }
  if (!run.confirmEach) return RnAction::kRename;
  switch (RnShowMessage(IDS_RN_TITLE, IDS_RN_CONFIRM, static_cast<LPCSTR>(entry.oldName),
                        static_cast<LPCSTR>(entry.newName))) {
    case EE_ALL:
      run.confirmEach = 0;
      return RnAction::kRename;
    case EE_YES:
      return RnAction::kRename;
    case EE_STOP:
      run.stop = 1;
      return RnAction::kLeave;
    default:
      return RnAction::kLeave;
  }
}

// Step 6 for one entry.
void RenameEntry(RnRun& run, const RnEntry& entry) {
  RnPath oldPath;
  RnPath newPath;
  // A path that would not fit is left alone: cut short it would name another file.
  if (oldPath.SetBelow(run.directory, entry.oldName) != PATH_OK) return;
  if (newPath.SetBelow(run.directory, entry.newName) != PATH_OK) return;
  const RnAction action = Decide(run, entry, oldPath, newPath);
  if (action == RnAction::kLeave || lstrcmp(oldPath, newPath) == 0) return;
  const WORD isDirectory = (entry.attribute & DOS_ATTR_DIRECTORY) ? 1 : 0;
  if (action == RnAction::kReplace) {
    if (!ReplaceWith(oldPath, newPath, run.directory)) return;
  } else if (LPOFILERENAME(oldPath, newPath, isDirectory) != 0) {
    return;
  }
  if (entry.noteState) LPONDBRENAMENOTE(oldPath, newPath);
  if (isDirectory) LPONDBRENAMEDIRECTORY(oldPath, newPath);
  LPOIDBMOVEEXACT(oldPath, newPath);
}

// Step 7: the drive back in the directory it was in (quietly: that directory may be one
// the run renamed).
void RestoreDirectory(LPCSTR kept) {
  LPOFILESETQUIET();
  LPOFILESETPATH(kept, 0);
}

}  // namespace

int RenameSelection(LPFDBINSTANCE instance, LPCSTR text) {
  WORD files = 0;
  WORD directories = 0;
  WORD selected = 0;
  DWORD selectedSize = 0;
  if (!LPOFDBGETINSTANCEINFO(instance, &files, &directories, &selected, &selectedSize))
    ErReport(RN_UNIT, RN_FN_SELECTION, kCheckpointCounts, 0);
  if (selected == 0) ErReport(RN_UNIT, RN_FN_SELECTION, kCheckpointNothingSelected, 0);
  RnRun run;
  LPOFDBGETINSTANCEPATH(instance, run.directory);
  const char drive = run.directory[0];

  if (!DriveReady(drive)) return 0;

  char kept[FILE_LONG_PATH_SIZE];
  if (LPOFILEGETPATH(drive, kept) != 0) return 0;
  char root[kRootLength + 1];
  lstrcpyn(root, kept, sizeof root);
  LPOFILESETPATH(root, 0);

  const WORD patternClass = RenameParsePattern(text);
  if (patternClass == RN_CLASS_KEEPS_ALL || (patternClass == RN_CLASS_FIXED && selected > 1)) {
    RnShowMessage(IDS_RN_TITLE, patternClass == RN_CLASS_KEEPS_ALL ? IDS_RN_KEEPS_ALL : IDS_RN_ONE_NAME);
    RestoreDirectory(kept);
    return 0;
  }
  std::vector<RnEntry> entries;
  if (!PlanEntries(instance, &entries)) {
    RestoreDirectory(kept);
    return 0;
  }

  char progressTitle[WIP_TITLE_MAX + 1] = {};
  LoadString(Fpo().instance, IDS_RN_PROGRESS, progressTitle, sizeof progressTitle);
  LPOWIPNEW(static_cast<DWORD>(entries.size()), progressTitle);
  CUBegin(0);
  for (const RnEntry& entry : entries) {
    if (run.stop) break;
    RenameEntry(run, entry);
    if (run.stop) break;
    ++run.processed;
    if (LPOWIPUPDATE(run.processed) != 0) run.stop = 1;
  }
  LPOWIPFREE();
  CUEnd();
  RestoreDirectory(kept);
  return 1;
}

int RenameHeldItem(void) {
  const RnLinks& links = RnGetState().links;
  if (links.holdsItem == nullptr || !links.holdsItem()) return 0;
  LPORESCLIPCURSOR(nullptr);
  char text[RN_TEXT_MAX + 1];
  if (!RnAskName(IDS_RN_RENAME_TO, text)) return 0;
  // The instance is the clock panel's; the run may make the panel let go of it.
  const int result = text[0] && links.heldInstance != nullptr ? RenameSelection(links.heldInstance(), text) : 0;
  // The panels the name box and the messages covered, and the pad rolled back, as after the
  // other dialogs of the command pad.
  if (links.restorePanels != nullptr) links.restorePanels();
  return result;
}
