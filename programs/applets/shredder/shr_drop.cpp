// The walk over a dropped selection: the drive check, the questions put about each entry,
// and its deletion (after the overwriting, for the shredder), with the progress dialog.
#include <cstring>

#include "applets/shredder/shr_drop.h"
#include "filesystem/file_layer.h"
#include "services/str_format.h"
#include "notes/ndb_database.h"
#include "operations/wip_dialog.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_dos.h"
#include "windows.h"

namespace {

constexpr WORD kCheckpointNothingToDo = 2;
constexpr WORD kCheckpointNoEntry = 3;  // also: no room for the pattern block
constexpr BYTE kAttributesKept = 0xF8;  // read-only, hidden and system off
constexpr size_t kRootLength = 3;       // "C:\"
constexpr int kTextSize = EE_STRING_MAX + 1;
constexpr int kMessageSize = EE_MESSAGE_MAX + 1;
constexpr int kTitleSize = EE_TITLE_MAX + 1;

enum class Outcome { Delete, Skip, Stop };

// The entry the walk gave last.
struct Entry {
  char path[CP_PATH_SIZE] = {};
  BYTE attribute = 0;
  WORD noteState = 0;
  WORD notesDirectory = 0;  // received, not used: the notes files are shredded like any other
  DWORD dateTime = 0;       // received, not used
  DWORD size = 0;
};

// What the user's answers decided for the current entry, carried out at its deletion.
struct Decision {
  bool clearAttributes = false;
  bool eraseNote = false;
  bool silentlyCleared = false;  // cleared because of an earlier All: no confirmation
};

struct Operation {
  const ShrApplet& applet;
  const ShrProfile& profile;
  char questionTitle[kTitleSize] = {};
  DWORD total = 0;
  DWORD done = 0;
  WORD cancelled = 0;
  bool askNotes = true;
  bool confirmEach = true;
  bool allReadOnly = false;
  bool allHidden = false;
  bool allSystem = false;
  bool allOtherNames = false;  // shredder: All was answered to the question about other names
  bool walkActive = false;
  bool unreadable = false;  // the walk ended at a folder it could not read
  bool saved = false;
  char savedPath[FILE_PATH_SIZE] = {};
  HDROPLET patternDrop = 0;
  BYTE* pattern = nullptr;
  bool progressOpen = false;

  Operation(const ShrApplet& a, const ShrProfile& p) : applet(a), profile(p) {}
};

LPLPOSERVICES Table(const Operation& op) { return op.applet.table; }

// After start-up a report does not come back; should one come back, the operation ends.
void Report(const Operation& op, WORD checkpoint) {
  LPO_SERVICE(Table(op), LPOERREPORTFNDATIONABNORMALITY)
  (*op.applet.record->contextWord, op.profile.unit, op.profile.function, checkpoint, 0);
}

void LoadText(const Operation& op, UINT id, LPSTR buffer, int size) { LoadString(op.applet.self, id, buffer, size); }

// Shows string `id` under `title`, its one format field filled from `text`, or from
// `letter` when `text` is null. The code of the button pressed.
WORD Ask(const Operation& op, LPCSTR title, UINT id, LPCSTR text, char letter) {
  char format[kTextSize];
  char message[kMessageSize];
  LoadText(op, id, format, sizeof format);
  if (text != nullptr)
    wsprintf(message, format, text);
  else
    wsprintf(message, format, letter);
  return LPO_SERVICE(Table(op), LPOEELPOREPORTERROR)(title, message);
}

// Shows string `id` about the entry at `path`, which is shown shortened, under `title`.
WORD AskAbout(const Operation& op, LPCSTR title, UINT id, LPCSTR path) {
  char shortened[STR_PATH_DEFAULT_MAX + 1];
  LPO_SERVICE(Table(op), LPOSTRFORMATPATH)(path, shortened, 0);
  return Ask(op, title, id, shortened, 0);
}

// A question about the entry at `path`, under the questions' title.
WORD AskAbout(const Operation& op, UINT id, LPCSTR path) { return AskAbout(op, op.questionTitle, id, path); }

// A notice under the applet's own title (that of the drive messages), about the entry at
// `path` or, when it is null, about the selection.
WORD Tell(const Operation& op, UINT id, LPCSTR path = nullptr) {
  char title[kTitleSize];
  LoadText(op, IDS_SHR_DRIVE_TITLE, title, sizeof title);
  return path != nullptr ? AskAbout(op, title, id, path) : Ask(op, title, id, "", 0);
}

void SetAttributes(const Operation& op, LPCSTR path, BYTE attribute) {
  // Quiet, and not looked at: the deletion that follows shows what went wrong.
  LPO_SERVICE(Table(op), LPOFILESETQUIET)();
  LPO_SERVICE(Table(op), LPOFILECHANGEATTRIBUTES)(path, attribute);
}

void AbandonWalk(Operation& op) {
  LPO_SERVICE(Table(op), LPOCPABORTPROCESSING)();
  op.walkActive = false;
}

// The drive must be ready and writable before anything is touched; FALSE when the user
// chose Stop.
bool CheckDrive(const Operation& op, char letter) {
  char title[kTitleSize];
  LoadText(op, IDS_SHR_DRIVE_TITLE, title, sizeof title);
  for (;;) {
    DWORD freeBytes = 0;
    WORD writable = 0;
    WORD code = LPO_SERVICE(Table(op), LPOFILEGETFREEDISKSPACE)(letter, &freeBytes, &writable);
    if (code == 0 && writable != 0) return true;
    UINT id = code != 0 ? IDS_SHR_DRIVE_NOT_READY : IDS_SHR_DRIVE_PROTECTED;
    if (Ask(op, title, id, nullptr, letter) == EE_STOP) return false;
  }
}

// The question about one attribute: asked unless an earlier All answered it.
void AttributeQuestion(BYTE attribute, BYTE bit, bool all, UINT id, Decision& decision, UINT* pending,
                       BYTE* pendingKind) {
  if ((attribute & bit) == 0 || *pending != 0) return;
  if (all) {
    decision.clearAttributes = true;
    decision.silentlyCleared = true;
  } else {
    *pending = id;
    *pendingKind = bit;
  }
}

// TRUE when the file of `entry` has names besides this one (hard links).
bool HasOtherNames(const Entry& entry) {
  DosFileIdentity identity{};
  return (entry.attribute & DOS_ATTR_DIRECTORY) == 0 && DosGetFileIdentity(entry.path, &identity) == 0 &&
         identity.links > 1;
}

// The question about a file with other names, which takes the place of the confirmation.
Outcome AskOtherNames(Operation& op, const Entry& entry) {
  switch (AskAbout(op, IDS_SHR_OTHER_NAMES, entry.path)) {
    case EE_STOP:
      return Outcome::Stop;
    case EE_NO:
      return Outcome::Skip;
    case EE_ALL:
      op.allOtherNames = true;
      break;
    default:
      break;
  }
  return Outcome::Delete;
}

// The questions about the entry: its note, one attribute, then (until All) the entry
// itself, or the file's other names. Decides; changes nothing on the disk.
Outcome Question(Operation& op, const Entry& entry, Decision& decision) {
  if (entry.noteState != 0) {
    if (!op.askNotes) {
      decision.clearAttributes = decision.eraseNote = true;
    } else {
      switch (AskAbout(op, IDS_SHR_NOTE, entry.path)) {
        case EE_STOP:
          return Outcome::Stop;
        case EE_NO:
          return Outcome::Skip;
        case EE_ALL:
          op.askNotes = false;
          [[fallthrough]];
        case EE_YES:
          decision.clearAttributes = decision.eraseNote = true;
          break;
        default:
          break;
      }
    }
  }
  // Each test sees the attributes as the earlier decisions leave them, so an entry meets at
  // most one attribute question.
  auto attribute = [&] {
    return decision.clearAttributes ? static_cast<BYTE>(entry.attribute & kAttributesKept) : entry.attribute;
  };
  UINT pending = 0;
  BYTE kind = 0;
  AttributeQuestion(attribute(), DOS_ATTR_SYSTEM, op.allSystem, IDS_SHR_SYSTEM, decision, &pending, &kind);
  AttributeQuestion(attribute(), DOS_ATTR_HIDDEN, op.allHidden, IDS_SHR_HIDDEN, decision, &pending, &kind);
  AttributeQuestion(attribute(), DOS_ATTR_READONLY, op.allReadOnly, IDS_SHR_READ_ONLY, decision, &pending, &kind);
  // Overwriting a file with other names (hard links) destroys what they show as well: the
  // user is told before anything is written, whatever was answered before.
  const bool otherNames = op.profile.overwrite && !op.allOtherNames && HasOtherNames(entry);
  if (pending != 0) {
    switch (AskAbout(op, pending, entry.path)) {
      case EE_STOP:
        return Outcome::Stop;
      case EE_NO:
        return Outcome::Skip;
      case EE_ALL:
        if (kind == DOS_ATTR_SYSTEM) op.allSystem = true;
        if (kind == DOS_ATTR_HIDDEN) op.allHidden = true;
        if (kind == DOS_ATTR_READONLY) op.allReadOnly = true;
        [[fallthrough]];
      case EE_YES:
        decision.clearAttributes = true;
        break;
      default:
        break;
    }
    return otherNames ? AskOtherNames(op, entry) : Outcome::Delete;
  }
  if (otherNames) return AskOtherNames(op, entry);
  if (op.confirmEach && !decision.silentlyCleared) {
    switch (AskAbout(op, IDS_SHR_CONFIRM, entry.path)) {
      case EE_STOP:
        return Outcome::Stop;
      case EE_NO:
        return Outcome::Skip;
      case EE_ALL:
        op.confirmEach = false;
        break;
      default:
        break;
    }
  }
  return Outcome::Delete;
}

// The entry goes. Stop when the progress dialog's Stop was pressed before it (the
// entry stays as it was) or when the user stops at the notice of a file that could not be
// overwritten.
Outcome Delete(Operation& op, const Entry& entry, const Decision& decision) {
  LPLPOSERVICES table = Table(op);
  if (LPO_SERVICE(table, LPOWIPUPDATE)(op.done) != 0) return Outcome::Stop;
  if (decision.clearAttributes) SetAttributes(op, entry.path, entry.attribute & kAttributesKept);
  bool gone = false;
  if (entry.attribute & DOS_ATTR_DIRECTORY) {
    gone = LPO_SERVICE(table, LPOFILEDELETEDIRECTORY)(entry.path) == 0;
  } else if (op.profile.overwrite &&
             !ShrOverwriteFile(op.applet, entry.path, entry.size, op.pattern, &op.done, &op.cancelled)) {
    // Deleting it now would leave its data on the disk while the user takes it for
    // shredded: the file stays (with what was written over it so far), and the user is
    // told, so that it can be shredded again.
    if (decision.clearAttributes) SetAttributes(op, entry.path, entry.attribute);
    op.done = ShrProgressAdd(op.done, 1);
    if (op.cancelled) {
      Tell(op, IDS_SHR_PARTLY_OVERWRITTEN, entry.path);
      return Outcome::Stop;
    }
    return Tell(op, IDS_SHR_NOT_OVERWRITTEN, entry.path) == EE_STOP ? Outcome::Stop : Outcome::Delete;
  } else {
    // Overwritten to its end (a stop after the last block changes nothing of that).
    gone = LPO_SERVICE(table, LPOFILEDELETE)(entry.path) == 0;
  }
  // The file layer has shown why the entry could not go; it keeps its attributes and note.
  if (!gone && decision.clearAttributes) SetAttributes(op, entry.path, entry.attribute);
  if (gone && decision.eraseNote) LPO_SERVICE(table, LPONDBERASENOTE)(entry.path);
  op.done = ShrProgressAdd(op.done, 1);
  return Outcome::Delete;
}

// A skipped entry: it and what the shredder would have written of it count as done.
void Skip(Operation& op, const Entry& entry) {
  if (op.profile.overwrite) op.done = ShrProgressAdd(op.done, entry.size);
  op.cancelled = LPO_SERVICE(Table(op), LPOWIPUPDATE)(op.done);
  op.done = ShrProgressAdd(op.done, 1);
}

// A first look at the walk, only to learn the drive. FALSE when nothing can be done.
bool FirstDrive(Operation& op, LPCPSOURCE source, char* letter) {
  Entry entry;
  WORD result = LPO_SERVICE(Table(op), LPOCPGETFIRSTENTRY)(source, CP_WALK_POSTORDER, entry.path, &entry.attribute,
                                                           &entry.noteState, &entry.notesDirectory, &entry.dateTime,
                                                           &entry.size, nullptr);
  // A folder that cannot be read is an ordinary condition, told to the user; an empty walk
  // for a selection with entries is not.
  if (result == CP_WALK_UNREADABLE) {
    Tell(op, IDS_SHR_FIRST_UNREADABLE);
    return false;
  }
  // Every selected folder was left out (links out of the drive or into a folder they lie
  // in): the walk has told the user so, and nothing is to be done.
  if (result == CP_WALK_END) return false;
  if (result != CP_WALK_ENTRY) {
    Report(op, kCheckpointNoEntry);
    return false;
  }
  LPO_SERVICE(Table(op), LPOCPABORTPROCESSING)();
  *letter = entry.path[0];
  return true;
}

// The walk for good; the walk's drive gets its root as current directory for the
// length of the operation. The walk's result.
WORD StartWalk(Operation& op, LPCPSOURCE source, Entry& entry) {
  LPLPOSERVICES table = Table(op);
  WORD result =
      LPO_SERVICE(table, LPOCPGETFIRSTENTRY)(source, CP_WALK_POSTORDER, entry.path, &entry.attribute, &entry.noteState,
                                             &entry.notesDirectory, &entry.dateTime, &entry.size, nullptr);
  if (result != CP_WALK_ENTRY) return result;
  op.walkActive = true;
  // A directory being removed must not be any drive's current directory.
  if (LPO_SERVICE(table, LPOFILEGETPATH)(entry.path[0], op.savedPath) == 0) {
    op.saved = true;
    char root[kRootLength + 1] = {};
    std::memcpy(root, op.savedPath, kRootLength);
    if (LPO_SERVICE(table, LPOFILESETPATH)(root, 0) == 0) return CP_WALK_ENTRY;
  }
  AbandonWalk(op);
  return CP_WALK_END;
}

WORD NextEntry(Operation& op, Entry& entry) {
  WORD result = LPO_SERVICE(Table(op), LPOCPGETNEXTENTRY)(entry.path, &entry.attribute, &entry.noteState,
                                                          &entry.notesDirectory, &entry.dateTime, &entry.size, nullptr);
  if (result != CP_WALK_ENTRY) op.walkActive = false;
  return result;
}

// The end of every operation that got as far as its pattern block: the progress dialog
// closed, the walk abandoned when it did not end by itself, the pattern block freed and the
// drive's current directory put back, also when an abnormality report unwinds the operation.
struct Finish {
  Operation& op;
  explicit Finish(Operation& o) : op(o) {}
  Finish(const Finish&) = delete;
  Finish& operator=(const Finish&) = delete;
  ~Finish() {
    LPLPOSERVICES table = Table(op);
    try {
      if (op.progressOpen) LPO_SERVICE(table, LPOWIPFREE)();
      if (op.walkActive) AbandonWalk(op);
      if (op.pattern != nullptr) LPO_SERVICE(table, LPOMEMUNLOCKDROP)(op.patternDrop);
      if (op.patternDrop != 0) LPO_SERVICE(table, LPOMEMFREEDROP)(op.patternDrop);
      if (op.saved) {
        LPO_SERVICE(table, LPOFILESETQUIET)();
        LPO_SERVICE(table, LPOFILESETPATH)(op.savedPath, 0);
      }
    } catch (...) {
      // Cleaning up after a report: the report already on its way is the one that counts.
    }
  }
};

void Walk(Operation& op, LPCPSOURCE source) {
  Entry entry;
  WORD result = StartWalk(op, source, entry);
  while (result == CP_WALK_ENTRY && op.cancelled == 0) {
    Decision decision;
    Outcome outcome = Question(op, entry, decision);
    if (outcome == Outcome::Delete)
      outcome = Delete(op, entry, decision);
    else if (outcome == Outcome::Skip)
      Skip(op, entry);
    if (outcome == Outcome::Stop) {
      AbandonWalk(op);
      return;
    }
    if (op.cancelled == 0) result = NextEntry(op, entry);
  }
  // The walk has ended, or the progress dialog's Stop ended it: the finished figure.
  op.unreadable = result == CP_WALK_UNREADABLE;
  LPO_SERVICE(Table(op), LPOWIPUPDATE)(op.total);
}

}  // namespace

WORD ShrDropSelection(const ShrApplet& applet, const ShrProfile& profile, LPCPSOURCE source, DWORD entryCount,
                      DWORD totalSize) {
  Operation op(applet, profile);
  LPLPOSERVICES table = applet.table;
  *applet.record->contextWord = ER_CONTEXT_APPLET;
  if (entryCount == 0 && totalSize == 0) {
    Report(op, kCheckpointNothingToDo);
    return 0;
  }
  char letter = 0;
  if (!FirstDrive(op, source, &letter)) return 0;
  if (!CheckDrive(op, letter)) return 0;

  Finish finish(op);
  if (profile.overwrite) {
    op.patternDrop = LPO_SERVICE(table, LPOMEMALLOCDROP)(applet.lake, SHR_PATTERN_SIZE);
    if (op.patternDrop != 0) op.pattern = static_cast<BYTE*>(LPO_SERVICE(table, LPOMEMLOCKDROP)(op.patternDrop));
    if (op.pattern == nullptr) {
      Report(op, kCheckpointNoEntry);
      return 0;
    }
    ShrFillPattern(op.pattern);
  }
  // The shredder's progress counts the bytes written as well as the entries.
  op.total = profile.overwrite ? ShrProgressAdd(entryCount, totalSize) : entryCount;
  LoadText(op, IDS_SHR_PROGRESS_TITLE, applet.record->progressTitle, LPO_PROGRESS_TITLE_SIZE);
  LPO_SERVICE(table, LPOWIPNEW)(op.total, applet.record->progressTitle);
  op.progressOpen = true;
  LoadText(op, IDS_SHR_QUESTION_TITLE, op.questionTitle, sizeof op.questionTitle);
  Walk(op, source);
  if (op.unreadable) {
    // The dialog goes first, so that the notice is not shown over a finished picture.
    LPO_SERVICE(table, LPOWIPFREE)();
    op.progressOpen = false;
    Tell(op, IDS_SHR_PART_UNREADABLE);
  }
  return 0;
}
