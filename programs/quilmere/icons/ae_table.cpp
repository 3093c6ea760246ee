// The association table: one 112-byte Drop per extension key in "AELake", found through a
// binary tree and walked through a list in ascending key order. Entries are never freed
// while the program runs; removing one only takes it out of use.
#include <cctype>
#include <cstring>

#include "icons/ae_internal.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

// Keeps one entry per extension key in two structures at once: a binary tree for finding a key and
// a sorted two-way list for reaching an entry by number. Entries are handled as whole copies, and
// a change to a copy is lost unless it is written back. Removal only clears a flag and leaves both
// structures alone, so readers have to test that flag. Whatever changes the set of entries in use
// must also drop the remembered list position.
AeTable gTable;

// Reads a whole entry out of its Drop, or writes it back.
AeEntry ReadEntry(HDROPLET drop) {
  MemDropLock lock(drop);
  return *lock.as<AeEntry>();
}
void WriteEntry(HDROPLET drop, const AeEntry& entry) {
  MemDropLock lock(drop);
  *lock.as<AeEntry>() = entry;
}

// Index and entry form a pair: the index numbers the entries in use, so adding or removing one
// ahead of the remembered entry would make the two disagree. A zero entry makes the next walk
// start at the head.
void ForgetPosition() {
  gTable.rememberedIndex = 0;
  gTable.rememberedEntry = 0;
}

void ResetOffsets(AeEntry& entry) {
  entry.programStart = AE_NOT_COMPUTED;
  entry.programLength = 0;
  entry.argumentsStart = AE_NOT_COMPUTED;
  entry.caretOffset = AE_NOT_COMPUTED;
}

// Links the new entry `drop` into the list before the first entry whose key is greater.
void LinkIntoList(HDROPLET drop, AeEntry& entry) {
  HDROPLET before = 0;
  HDROPLET after = gTable.head;
  while (after != 0) {
    AeEntry other = ReadEntry(after);
    // The tree uses the same comparison, so both orders agree. With Bmp and Txt listed, Doc passes
    // Bmp and stops at Txt, which leaves before at Bmp and after at Txt.
    if (lstrcmp(entry.key, other.key) < 0) break;
    before = after;
    after = other.next;
  }
  // These two links go into the caller's copy only; AeInsert still has to write it to the Drop.
  entry.previous = before;
  entry.next = after;
  if (before == 0) {
    gTable.head = drop;
  } else {
    AeEntry other = ReadEntry(before);
    other.next = drop;
    WriteEntry(before, other);
  }
  if (after != 0) {
    AeEntry other = ReadEntry(after);
    other.previous = drop;
    WriteEntry(after, other);
  }
}

}  // namespace

AeTable& AeGetTable(void) { return gTable; }

BOOL AeNormaliseKey(LPCSTR extension, char key[AE_KEY_SIZE]) {
  key[0] = 0;
  if (extension == nullptr) return FALSE;
  if (*extension == '.') ++extension;
  // Counting stops one past the limit, which is enough to refuse a long key. ".TXT" becomes "Txt",
  // and an empty extension passes as an empty key.
  const size_t length = strnlen(extension, AE_KEY_MAX + 1);
  if (length > AE_KEY_MAX) return FALSE;
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(extension[i]);
    key[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  key[length] = 0;
  return TRUE;
}

// The key must already be normalised, because the comparison minds case. Entries out of use are
// returned too; AeLookUp filters them.
HDROPLET AeFindEntry(LPCSTR key) {
  HDROPLET at = gTable.root;
  while (at != 0) {
    const AeEntry entry = ReadEntry(at);
    const int order = lstrcmp(key, entry.key);
    if (order == 0) return at;
    at = order < 0 ? entry.left : entry.right;
  }
  return 0;
}

BOOL AeLookUp(LPCSTR key, AeEntry* entry) {
  const HDROPLET drop = AeFindEntry(key);
  if (drop == 0) return FALSE;
  *entry = ReadEntry(drop);
  return entry->inUse != 0;
}

WORD AeInsert(LPCSTR key, LPCSTR command, WORD source, WORD* existed) {
  char normal[AE_KEY_SIZE];
  if (!AeNormaliseKey(key, normal)) {
    ErReport(AE_UNIT_TABLE, AE_FUNCTION_2, 1, static_cast<DWORD>(strnlen(key, 0xFFFF)));
    return AE_INSERT_NO_MEMORY;
  }
  ForgetPosition();
  // Walk the tree, remembering where a new entry would hang.
  HDROPLET parent = 0;
  int parentOrder = 0;
  for (HDROPLET at = gTable.root; at != 0;) {
    AeEntry entry = ReadEntry(at);
    const int order = lstrcmp(normal, entry.key);
    // The match may be a removed entry. It is then revived in place and counted again, and still
    // reported as having existed.
    if (order == 0) {
      lstrcpyn(entry.command, command, sizeof entry.command);
      entry.source = source;
      ResetOffsets(entry);
      if (!entry.inUse) {
        entry.inUse = 1;
        ++gTable.count;
      }
      WriteEntry(at, entry);
      if (existed) *existed = 1;
      return AE_INSERT_OK;
    }
    parent = at;
    parentOrder = order;
    at = order < 0 ? entry.left : entry.right;
  }
  const HDROPLET drop = LPOMEMALLOCDROP(gTable.lake, sizeof(AeEntry));
  if (drop == 0) return AE_INSERT_NO_MEMORY;
  AeEntry entry{};
  entry.inUse = 1;
  entry.source = source;
  ResetOffsets(entry);
  std::memcpy(entry.key, normal, sizeof entry.key);
  lstrcpyn(entry.command, command, sizeof entry.command);
  LinkIntoList(drop, entry);
  WriteEntry(drop, entry);
  if (parent == 0) {
    gTable.root = drop;
  } else {
    // The tree parent of a new leaf is also its neighbour in key order, so LinkIntoList has just
    // changed its list links. It must be read here, since a copy kept from the walk would write
    // the old links back.
    AeEntry above = ReadEntry(parent);
    (parentOrder < 0 ? above.left : above.right) = drop;
    WriteEntry(parent, above);
  }
  ++gTable.count;
  if (existed) *existed = 0;
  return AE_INSERT_OK;
}

void AeRemove(LPCSTR key) {
  if (key == nullptr) ErReport(AE_UNIT_TABLE, AE_FUNCTION_3, 1, 0);
  char normal[AE_KEY_SIZE];
  if (!AeNormaliseKey(key, normal)) {
    ErReport(AE_UNIT_TABLE, AE_FUNCTION_3, 2, static_cast<DWORD>(strnlen(key, 0xFFFF)));
    return;
  }
  const HDROPLET drop = AeFindEntry(normal);
  if (drop == 0) return;
  AeEntry entry = ReadEntry(drop);
  if (!entry.inUse) return;
  entry.inUse = 0;
  ResetOffsets(entry);
  WriteEntry(drop, entry);
  --gTable.count;
  ForgetPosition();
}

WORD LPOAEGETENTRYCOUNT(void) { return gTable.count; }

WORD LPOAEASSOCIATIONEXISTS(LPCSTR path, LPSTR program) {
  if (path == nullptr) ErReport(AE_UNIT_START, AE_FUNCTION_3, 1, 0);
  const char* name = std::strrchr(path, '\\');
  name = name != nullptr ? name + 1 : path;
  if (name[0] != 0 && name[1] == ':') name += 2;
  const char* dot = std::strrchr(name, '.');
  // Only the last path part is searched, so "C:\A.B\README" has no extension; "README." counts as
  // having none either.
  if (dot == nullptr || dot[1] == 0) return 0;
  char key[AE_KEY_SIZE];
  AeEntry entry;
  if (!AeNormaliseKey(dot, key) || !AeLookUp(key, &entry)) return 0;
  if (program != nullptr) {
    const size_t length = std::strcspn(entry.command, " /");
    std::memcpy(program, entry.command, length);
    program[length] = 0;
  }
  return 1;
}

void LPOAEGETENTRYINFO(WORD index, LPSTR key, LPSTR program, LPSTR arguments, LPSTR directory, WORD* caretOffset) {
  if (index >= gTable.count) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 1, index);
  if (key == nullptr) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 2, 0);
  if (program == nullptr) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 3, 0);
  if (arguments == nullptr) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 4, 0);
  if (directory == nullptr) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 5, 0);
  if (caretOffset == nullptr) ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 6, 0);
  if (index >= gTable.count) return;

  // Walk from the remembered position (or the head) over entries in use only.
  HDROPLET at = gTable.rememberedEntry;
  int position = gTable.rememberedIndex;
  if (at == 0) {
    position = 0;
    at = gTable.head;
    while (at != 0 && !ReadEntry(at).inUse) at = ReadEntry(at).next;
  }
  // Each step crosses to the next entry in use, in either direction. From remembered position 4,
  // index 5 takes one step forward and index 2 takes two back.
  while (at != 0 && position != index) {
    const bool forward = position < index;
    do {
      const AeEntry entry = ReadEntry(at);
      at = forward ? entry.next : entry.previous;
    } while (at != 0 && !ReadEntry(at).inUse);
    position += forward ? 1 : -1;
  }
  if (at == 0) {
    ErReport(AE_UNIT_ENTRY_INFO, AE_FUNCTION_2, 5, index);
    return;
  }
  gTable.rememberedIndex = index;
  gTable.rememberedEntry = at;

  AeEntry entry = ReadEntry(at);
  lstrcpyn(key, entry.key, AE_INFO_KEY_SIZE);
  char* command = entry.command;
  // For "C:\WIN\NOTEPAD.EXE ^.TXT" the name ends at 18 and starts at 7 after the last backslash,
  // so its length is 11 and the directory is "C:\WIN\". The stored name is recased to
  // "Notepad.exe".
  if (entry.programStart == AE_NOT_COMPUTED) {
    const size_t end = std::strcspn(command, " /");
    size_t start = end;
    while (start > 0 && command[start - 1] != '\\') --start;
    entry.programStart = static_cast<WORD>(start);
    const size_t length = end - start;
    entry.programLength = static_cast<WORD>(length > AE_PROGRAM_NAME_MAX ? AE_PROGRAM_NAME_MAX : length);
    for (size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(command[i]);
      command[i] = static_cast<char>(i == start ? std::toupper(c) : std::tolower(c));
    }
  }
  if (entry.argumentsStart == AE_NOT_COMPUTED) {
    // The end of the name is searched for again because programLength may have been cut to
    // AE_PROGRAM_NAME_MAX. In the example above the arguments start at 19.
    size_t start = entry.programStart + std::strcspn(command + entry.programStart, " /");
    while (command[start] == ' ' || command[start] == '\t') ++start;
    entry.argumentsStart = static_cast<WORD>(start);
    const char* caret = std::strchr(command + start, '^');
    entry.caretOffset = AE_NOT_COMPUTED;
    if (caret != nullptr) {
      // Counted from the start of the arguments, not of the command; without a caret the caller
      // gets AE_NOT_COMPUTED.
      entry.caretOffset = static_cast<WORD>(caret - (command + start));
      if (caret[1] == '.') {
        char* letters = command + (caret - command) + 2;
        // At most three letters after "^." are recased, stopping at a blank or the end: "^.TXT"
        // becomes "^.Txt".
        for (int i = 0; i < 2 + 1 && letters[i] != 0 && letters[i] != ' '; ++i) {
          const auto c = static_cast<unsigned char>(letters[i]);
          letters[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
        }
      }
    }
  }
  WriteEntry(at, entry);

  const size_t nameLength = entry.programLength;
  std::memcpy(program, command + entry.programStart, nameLength);
  program[nameLength] = 0;
  std::memcpy(directory, command, entry.programStart);
  directory[entry.programStart] = 0;
  lstrcpyn(arguments, command + entry.argumentsStart, AE_INFO_TEXT_SIZE);
  *caretOffset = entry.caretOffset;
}
