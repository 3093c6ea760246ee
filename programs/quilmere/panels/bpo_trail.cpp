// The trail: the entries from the drive root down to the current selection, changed by the
// views' messages, and the one query every reader gets entry values through.
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "icons/idb_database.h"
#include "panels/bpo_internal.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_info.h"
#include "services/er_report.h"
#include "view/vpo_outgoing.h"
#include "win_dos.h"
#include "win_user.h"

namespace {

constexpr char kGroupText[] = "Bundle";
constexpr DWORD kFolderSize = 0xFFFFFFFFUL;  // the word pair of a folder entry
constexpr int kClearUnknownSubKind = 3;
constexpr int kClearUnknownKind = 4;
constexpr int kQueryUnknownSelector = 12;

BpoEntry& At(int index) { return Bpo().trail[index]; }

BOOL IsCurrent(const BpoEntry& entry) { return entry.kind == BPO_KIND_CURRENT; }

// A text Drop of the pad's Lake, locked for the entry's life. FALSE when the Lake could not
// give one (it has reported the shortage).
BOOL TakeText(BpoEntry& entry, LPCSTR text) {
  const size_t length = std::strlen(text);
  const HDROPLET drop = LPOMEMALLOCDROP(Bpo().lake, static_cast<WORD>(length + 1));
  if (drop == 0) return FALSE;
  const LPSTR locked = static_cast<LPSTR>(LPOMEMLOCKDROP(drop));
  if (locked == nullptr) {
    LPOMEMFREEDROP(drop);
    return FALSE;
  }
  std::memcpy(locked, text, length + 1);
  entry.textDrop = drop;
  entry.text = locked;
  return TRUE;
}

void GiveBackText(BpoEntry& entry) {
  if (entry.textDrop != 0) {
    LPOMEMUNLOCKDROP(entry.textDrop);
    LPOMEMFREEDROP(entry.textDrop);
  }
  entry.textDrop = 0;
  entry.text = nullptr;
}

// Gives back what the entry holds (its text and, for a file, its icon) and marks it free.
void FreeEntry(BpoEntry& entry) {
  if (entry.iconFromDatabase && entry.icon != 0 && entry.text != nullptr) LPOIDBRELEASEICON(entry.text, entry.icon);
  GiveBackText(entry);
  entry = BpoEntry{};
  entry.kind = BPO_KIND_FREE;
}

// Entry `entry` becomes the current drive root of `letter`.
void MakeRoot(BpoEntry& entry, char letter, LPFDBINSTANCE instance) {
  entry = BpoEntry{};
  char name[BPO_NAME_TEXT_SIZE];
  std::snprintf(name, sizeof name, "Drive %c:", letter);
  if (!TakeText(entry, name)) {
    entry.kind = BPO_KIND_FREE;
    return;
  }
  DriveGetPictures(letter, &entry.driveType, &entry.icon, &entry.animatedIcon, &entry.cursor);
  entry.kind = BPO_KIND_CURRENT;
  entry.subKind = BPO_SUB_ROOT;
  entry.driveLetter = letter;
  entry.instance = instance;
}

// Entry `entry` becomes the current single entry of the first selected entry of `instance`:
// a folder or a file. FALSE (the entry left free) when nothing is selected there or the path
// text could not be had.
BOOL MakeSingle(BpoEntry& entry, LPFDBINSTANCE instance) {
  entry = BpoEntry{};
  entry.kind = BPO_KIND_FREE;
  if (instance == nullptr) return FALSE;
  const SHORT position = LPOFDBGETFIRSTSELECTEDINDEX(instance);
  if (position < 0) return FALSE;
  const WORD at = static_cast<WORD>(position);
  char name[FDB_NAME_SIZE] = "";
  LPOFDBGETENTRYNAME(instance, at, name);
  BYTE attribute = 0;
  WORD selection = 0;
  LPOFDBGETENTRYATTRIBUTES(instance, at, &attribute, &selection);
  // The directory's path, a backslash and the name: at most 79 + 1 + 12 characters.
  char path[FDB_PATH_SIZE + 1 + FDB_NAME_SIZE];
  std::snprintf(path, sizeof path, "%s\\%s", instance->path, name);
  if (!TakeText(entry, path)) return FALSE;
  entry.instance = instance;
  entry.attributes = attribute;
  entry.noteState = LPOFDBGETNOTESTATE(instance, at);
  if (attribute & DOS_ATTR_DIRECTORY) {
    entry.subKind = BPO_SUB_FOLDER;
    entry.size = kFolderSize;
    entry.icon = FpoKindIcon(FPO_KIND_FOLDER);
    entry.cursor = FpoKindCursor(FPO_KIND_FOLDER);
    entry.animatedIcon = FpoKindIcon(FPO_KIND_FOLDER_ANIMATED);
  } else {
    entry.subKind = BPO_SUB_FILE;
    DWORD size = 0;
    LPOFDBGETENTRYSIZE(instance, at, &size);
    entry.size = size;
    HCURSOR cursor = 0;
    entry.icon = LPOIDBGETICON(Bpo().window, Fpo().instance, entry.text, &cursor);
    entry.cursor = cursor;
    entry.iconFromDatabase = entry.icon != 0;
  }
  entry.kind = BPO_KIND_CURRENT;
  return TRUE;
}

void MakeGroup(BpoEntry& entry, LPFDBINSTANCE instance, WORD count) {
  entry = BpoEntry{};
  entry.kind = BPO_KIND_CURRENT;
  entry.subKind = BPO_SUB_GROUP;
  entry.instance = instance;
  entry.groupText = kGroupText;
  entry.count = count;
  entry.icon = FpoKindIcon(FPO_KIND_GROUP);
  entry.cursor = FpoKindCursor(FPO_KIND_GROUP);
}

// The current entry becomes passed: a drive root kind 17, anything else kind 18.
void Pass(BpoEntry& entry) {
  if (IsCurrent(entry)) entry.kind = entry.subKind == BPO_SUB_ROOT ? BPO_KIND_PASSED_ROOT : BPO_KIND_PASSED_FOLDER;
}

// A passed entry becomes current again.
void MakeCurrentAgain(BpoEntry& entry) {
  if (entry.kind == BPO_KIND_PASSED_ROOT || entry.kind == BPO_KIND_PASSED_FOLDER) entry.kind = BPO_KIND_CURRENT;
}

// Keeps the last entry in view: after the strip was scrolled back, a change of the current
// entry brings it into the last slot again.
void KeepLastVisible(void) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  if (last < 0) return;
  if (bpo.first < 0) bpo.first = 0;
  if (last - bpo.first >= BPO_VISIBLE_SLOTS) bpo.first = static_cast<SHORT>(last - (BPO_VISIBLE_SLOTS - 1));
}

// After entries were freed the first visible entry must still be one of them.
void ClampFirst(void) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  if (bpo.first > last) bpo.first = static_cast<SHORT>(last >= BPO_VISIBLE_SLOTS ? last - (BPO_VISIBLE_SLOTS - 1) : 0);
  if (bpo.first < 0) bpo.first = 0;
}

void Repaint(void) {
  if (!Bpo().inBatch) BpoPaintStrip();
}

void TellSelection(LPFDBINSTANCE instance, WORD count) {
  BpoSummary& summary = Bpo().summary;
  summary.instance = instance;
  summary.count = count;
  summary.painted = !Bpo().inBatch;
  IpoSetSummary(summary.driveLetter, instance, count);
  BpoTellInformation(IPOM_SHOWSELECTION);
}

// The summary after the trail shrank: the selection the current entry stands for.
void TellCurrentSelection(void) {
  const int last = BpoLastIndex();
  if (last < 0) {
    TellSelection(nullptr, 0);
    return;
  }
  const BpoEntry& current = At(last);
  if (current.subKind == BPO_SUB_ROOT)
    TellSelection(current.instance, 0);
  else
    TellSelection(current.instance, BpoEntryCount(current));
}

// Appends a new current entry after `last`, made by `make`. FALSE when the trail is full or
// the entry could not be made; the previous current entry stays current then.
template <typename Make>
BOOL Append(int last, Make make) {
  const int index = last + 1;
  if (index >= BPO_TRAIL_SIZE) return FALSE;
  BpoEntry fresh{};
  if (!make(fresh)) return FALSE;
  if (last >= 0) Pass(At(last));
  At(index) = fresh;
  return TRUE;
}

}  // namespace

int BpoLastIndex(void) {
  const BpoState& bpo = Bpo();
  for (int i = 0; i < BPO_TRAIL_SIZE; ++i)
    if (bpo.trail[i].kind == BPO_KIND_FREE || bpo.trail[i].kind == 0) return i - 1;
  return BPO_TRAIL_SIZE - 1;
}

WORD BPOTrailLength(void) { return static_cast<WORD>(BpoLastIndex() + 1); }
SHORT BPOFirstVisible(void) { return Bpo().first; }
BOOL BPOLeftArrowEnabled(void) { return Bpo().leftEnabled; }
BOOL BPORightArrowEnabled(void) { return Bpo().rightEnabled; }
BpoSummary& BPOSelectionSummary(void) { return Bpo().summary; }

BOOL BpoIsRoot(const BpoEntry& entry) {
  return entry.kind == BPO_KIND_PASSED_ROOT || (IsCurrent(entry) && entry.subKind == BPO_SUB_ROOT);
}

BOOL BpoIsFolder(const BpoEntry& entry) {
  return (entry.kind == BPO_KIND_PASSED_FOLDER || IsCurrent(entry)) && entry.subKind == BPO_SUB_FOLDER;
}

WORD BpoEntryCount(const BpoEntry& entry) { return entry.subKind == BPO_SUB_GROUP ? entry.count : 1; }

LPCSTR BpoDisplayName(const BpoEntry& entry) {
  if (entry.kind == BPO_KIND_FREE || entry.kind == 0) return "";
  if (entry.subKind == BPO_SUB_GROUP) return entry.groupText;
  if (entry.text == nullptr) return "";
  if (entry.subKind == BPO_SUB_ROOT) return entry.text;
  const char* slash = std::strrchr(entry.text, '\\');
  return slash != nullptr ? slash + 1 : entry.text;
}

void BpoTellInformation(UINT message) {
  BpoState& bpo = Bpo();
  if (bpo.inBatch) {
    bpo.batchInformation = message;
    return;
  }
  const HWND panel = BpoInformationPanel();
  if (panel != 0) SendMessage(panel, message, 0, 0);
}

void BpoSetArrows(BOOL left, BOOL right) {
  BpoState& bpo = Bpo();
  if (bpo.leftEnabled != left) {
    bpo.leftEnabled = left;
    if (bpo.leftArrow != 0) SendMessage(bpo.leftArrow, left ? PPOM_ENABLEARROW : PPOM_DISABLEARROW, 0, 0);
  }
  if (bpo.rightEnabled != right) {
    bpo.rightEnabled = right;
    if (bpo.rightArrow != 0) SendMessage(bpo.rightArrow, right ? PPOM_ENABLEARROW : PPOM_DISABLEARROW, 0, 0);
    // Select All and New Folder work on what the view shows, which the strip no longer ends
    // in while it can be scrolled forward.
    const HWND buttons = BpoFunctionButtons();
    if (buttons != 0 && right) SendMessage(buttons, FBPOM_DISABLE, BPO_FUNCTION_BUTTONS, 0);
    if (buttons != 0 && !right && !OdpoHoldsItem()) SendMessage(buttons, FBPOM_ENABLE, BPO_FUNCTION_BUTTONS, 0);
  }
}

void BpoClearTrail(void) {
  for (BpoEntry& entry : Bpo().trail) FreeEntry(entry);
}

void BpoNewRoot(char driveLetter, LPFDBINSTANCE instance) {
  BpoState& bpo = Bpo();
  for (int i = 0; i < BPO_TRAIL_SIZE; ++i) {
    BpoEntry& entry = At(i);
    if (entry.kind == BPO_KIND_FREE || entry.kind == 0) break;
    if (i > 0 && entry.kind != BPO_KIND_PASSED_FOLDER) {
      if (!IsCurrent(entry)) {
        ErReport(BPO_UNIT_TRAIL, BPO_FN_CLEAR, kClearUnknownKind, entry.kind);
      } else if (entry.subKind != BPO_SUB_FILE && entry.subKind != BPO_SUB_FOLDER && entry.subKind != BPO_SUB_GROUP) {
        ErReport(BPO_UNIT_TRAIL, BPO_FN_CLEAR, kClearUnknownSubKind, entry.subKind);
      }
    }
  }
  BpoClearTrail();
  MakeRoot(At(0), driveLetter, instance);
  bpo.first = 0;
  Repaint();
  if (!bpo.inBatch) BpoSetArrows(FALSE, FALSE);
  bpo.summary = BpoSummary{driveLetter, nullptr, 0, !bpo.inBatch};
  IpoSetSummary(driveLetter, nullptr, 0);
  BpoTellInformation(IPOM_REFRESH);
}

void BpoSetCount(WORD count, LPFDBINSTANCE instance) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  // Nothing to hang a selection on before the first root, and a count of 0 selects nothing.
  if (last < 0 || count == 0) return;
  BpoEntry& tail = At(last);
  BOOL countOnly = FALSE;
  if (count == 1) {
    if (last != 0 && IsCurrent(tail) && tail.instance == instance) {
      BpoEntry fresh{};
      if (MakeSingle(fresh, instance)) {
        FreeEntry(tail);
        tail = fresh;
      }
    } else {
      Append(last, [instance](BpoEntry& entry) { return MakeSingle(entry, instance); });
    }
  } else if (IsCurrent(tail) && tail.subKind != BPO_SUB_ROOT && tail.instance == instance) {
    // Another selection in the directory of the current entry.
    if (tail.subKind == BPO_SUB_GROUP) {
      countOnly = TRUE;
      tail.count = count;
    } else {
      FreeEntry(tail);
      MakeGroup(tail, instance, count);
    }
  } else {
    Append(last, [instance, count](BpoEntry& entry) {
      MakeGroup(entry, instance, count);
      return TRUE;
    });
  }
  const SHORT firstBefore = bpo.first;
  KeepLastVisible();
  if (!countOnly || bpo.first != firstBefore) Repaint();
  if (!bpo.inBatch) BpoSetArrows(bpo.first > 0, FALSE);
  TellSelection(instance, count);
}

// The entry of the trail that a BPOM_REMOVE for `instance` is about: the last entry when it
// belongs to `instance` (or no instance is named), else the first entry after the root
// selected in `instance` (a link closed before the deeper ones), else the root when it is
// all that is left of `instance`. -1 when the trail holds nothing of `instance`: the
// message comes after the pad already took those entries away.
static int RemovalStart(int last, LPFDBINSTANCE instance) {
  if (instance == nullptr || At(last).instance == instance) return last;
  for (int i = 1; i < last; ++i)
    if (At(i).instance == instance) return i;
  return -1;
}

void BpoRemove(WORD count, LPFDBINSTANCE instance) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  if (last < 0) return;
  const int start = RemovalStart(last, instance);
  if (start < 0 || (start < last && count != 0)) {
    TellCurrentSelection();
    return;
  }
  const BOOL onlyRoot = last == 0 && bpo.first == 0;
  const char rootLetter = At(0).driveLetter;
  BpoEntry& tail = At(last);
  const WORD oldCount = BpoEntryCount(tail);
  if (start == last && IsCurrent(tail) && tail.subKind == BPO_SUB_GROUP && count != 0) {
    if (count == 1) {
      BpoEntry fresh{};
      if (MakeSingle(fresh, tail.instance)) {
        FreeEntry(tail);
        tail = fresh;
      }
    } else {
      tail.count = count;
    }
  } else {
    for (int i = last; i >= start; --i) {
      FreeEntry(At(i));
      if (i > 0) MakeCurrentAgain(At(i - 1));
    }
    ClampFirst();
  }
  if (oldCount == 1 || count < 2) Repaint();
  if (!bpo.inBatch) BpoSetArrows(bpo.first > 0, BpoLastIndex() - bpo.first >= BPO_VISIBLE_SLOTS);
  if (onlyRoot) {
    // The root itself went: the information panel shows the drive alone.
    bpo.summary = BpoSummary{rootLetter, nullptr, 0, !bpo.inBatch};
    IpoSetSummary(rootLetter, nullptr, 0);
    BpoTellInformation(IPOM_REFRESH);
  }
  TellCurrentSelection();
}

void BpoBatch(WORD count, const void* records) {
  BpoState& bpo = Bpo();
  const VpoBundleRecord* record = static_cast<const VpoBundleRecord*>(records);
  const BOOL outer = !bpo.inBatch;
  bpo.inBatch = TRUE;
  if (outer) bpo.batchInformation = 0;
  for (WORD i = 0; record != nullptr && i < count; ++i) {
    const LPFDBINSTANCE instance = reinterpret_cast<LPFDBINSTANCE>(record[i].lParam);
    switch (record[i].message) {
      case BPOM_SETCOUNT:
        BpoSetCount(record[i].wParam, instance);
        break;
      case BPOM_REMOVE:
        BpoRemove(record[i].wParam, instance);
        break;
      case BPOM_NEWROOT:
        BpoNewRoot(static_cast<char>(LOBYTE(record[i].wParam)), instance);
        break;
      default:
        break;
    }
  }
  if (!outer) return;
  bpo.inBatch = FALSE;
  bpo.summary.painted = TRUE;
  BpoPaintStrip();
  const int last = BpoLastIndex();
  BpoSetArrows(bpo.first > 0, last - bpo.first >= BPO_VISIBLE_SLOTS);
  if (bpo.batchInformation != 0) BpoTellInformation(bpo.batchInformation);
}

void BpoResetScroll(void) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  const SHORT first = static_cast<SHORT>(last - (BPO_VISIBLE_SLOTS - 1) > 0 ? last - (BPO_VISIBLE_SLOTS - 1) : 0);
  const BOOL moved = first != bpo.first;
  bpo.first = first;
  BpoSetArrows(first > 0, FALSE);
  if (moved) Repaint();
}

void BpoScroll(int step) {
  BpoState& bpo = Bpo();
  const int last = BpoLastIndex();
  if (last < 0) return;
  // Back while entries lie before the first visible one; forward while some lie after the
  // last visible one.
  if (step < 0 && bpo.first <= 0) return;
  if (step > 0 && last - bpo.first < BPO_VISIBLE_SLOTS) return;
  const int first = bpo.first + step;
  bpo.first = static_cast<SHORT>(first);
  BpoPaintStrip();
  BpoSetArrows(first > 0, last - first >= BPO_VISIBLE_SLOTS);
}

uintptr_t LPOBPOQUERYENTRY(WORD index, WORD selector) {
  if (index >= BPO_TRAIL_SIZE) return BPO_FREE_VALUE;
  const BpoEntry& entry = At(index);
  if (entry.kind == BPO_KIND_FREE || entry.kind == 0) return BPO_FREE_VALUE;
  const WORD sub = entry.subKind;
  const bool root = sub == BPO_SUB_ROOT;
  const bool single = sub == BPO_SUB_FILE || sub == BPO_SUB_FOLDER;
  switch (selector) {
    case BPO_QUERY_KIND:
      return IsCurrent(entry) ? sub : entry.kind;
    case BPO_QUERY_ICON:
      return static_cast<uintptr_t>(entry.icon);
    case BPO_QUERY_ANIMATED_ICON:
      return root || sub == BPO_SUB_FOLDER ? static_cast<uintptr_t>(entry.animatedIcon) : BPO_NO_FIELD;
    case BPO_QUERY_ATTRIBUTES:
      return single ? entry.attributes : BPO_NO_FIELD;
    case BPO_QUERY_INSTANCE:
      return reinterpret_cast<uintptr_t>(entry.instance);
    case BPO_QUERY_NAME:
      return reinterpret_cast<uintptr_t>(BpoDisplayName(entry));
    case BPO_QUERY_PATH:
      return single ? reinterpret_cast<uintptr_t>(entry.text) : BPO_NO_FIELD;
    case BPO_QUERY_SIZE:
      return sub == BPO_SUB_FILE ? entry.size : BPO_NO_FIELD;
    case BPO_QUERY_CURSOR:
      return static_cast<uintptr_t>(entry.cursor);
    case BPO_QUERY_NOTE_STATE:
      return single ? entry.noteState : BPO_NO_FIELD;
    case BPO_QUERY_DRIVE_LETTER:
      return root ? static_cast<uintptr_t>(static_cast<BYTE>(entry.driveLetter)) : BPO_NO_FIELD;
    case BPO_QUERY_DRIVE_TYPE:
      return root ? entry.driveType : BPO_NO_FIELD;
    case BPO_QUERY_FREE_SPACE: {
      const char letter = root ? entry.driveLetter : (entry.instance != nullptr ? entry.instance->path[0] : 0);
      DWORD freeBytes = 0;
      WORD writable = 0;
      if (letter == 0 || LPOFILEGETFREEDISKSPACE(letter, &freeBytes, &writable) != 0) return 0;
      return freeBytes;
    }
    case BPO_QUERY_COUNT:
      return IsCurrent(entry) ? BpoEntryCount(entry) : BPO_NO_FIELD;
    default:
      ErReport(BPO_UNIT_TRAIL, BPO_FN_QUERY, kQueryUnknownSelector, selector);
      return BPO_NO_FIELD;
  }
}
