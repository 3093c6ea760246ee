// Atom tables: the global one shared by every task, and one local table per task (host
// thread). Reference-counted names found without regard to ANSI case, and integer atoms.
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/string_ansi.h"
#include "win_kernel.h"

namespace {

constexpr uint32_t kFirstStringAtom = MAXINTATOM;  // 0xC000
constexpr uint32_t kStringAtomCount = 0x10000 - kFirstStringAtom;
constexpr size_t kMaxAtomName = 255;
constexpr uint32_t kDecimalBase = 10;

struct AtomEntry {
  std::string name;    // as first added
  int references = 0;  // 0: slot free
};

// String atoms are handed out round-robin, so that a deleted atom's value is not given to
// another name again soon and a stale atom finds nothing. The slots grow as values are
// first handed out.
struct AtomTable {
  std::vector<AtomEntry> slots;
  std::unordered_map<std::string, uint32_t> byFoldedName;  // upper-cased name -> slot
  uint32_t next = 0;
  uint32_t live = 0;
};

enum class IntegerForm { NotInteger, Valid, Invalid };

// MAKEINTATOM(n) and "#n" name integer atom n, valid from 1 to 0xBFFF.
IntegerForm ParseInteger(LPCSTR name, ATOM& value) {
  uint32_t number = 0;
  if (IS_INTRESOURCE(name)) {
    number = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
  } else {
    if (name[0] != '#' || name[1] == '\0') return IntegerForm::NotInteger;
    for (const char* p = name + 1; *p; ++p) {
      if (*p < '0' || *p > '9') return IntegerForm::NotInteger;
      if (number < kFirstStringAtom) number = number * kDecimalBase + static_cast<uint32_t>(*p - '0');
    }
  }
  if (number == 0 || number >= kFirstStringAtom) return IntegerForm::Invalid;
  value = static_cast<ATOM>(number);
  return IntegerForm::Valid;
}

std::string Folded(LPCSTR name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(AnsiToUpper(static_cast<unsigned char>(c)));
  return folded;
}

bool ValidName(LPCSTR name) {
  const size_t length = strnlen(name, kMaxAtomName + 1);
  return length >= 1 && length <= kMaxAtomName;
}

ATOM TableAdd(AtomTable& table, LPCSTR name) {
  ATOM integer = 0;
  switch (ParseInteger(name, integer)) {
    case IntegerForm::Valid:
      return integer;
    case IntegerForm::Invalid:
      return 0;
    case IntegerForm::NotInteger:
      break;
  }
  if (!ValidName(name)) return 0;
  const std::string key = Folded(name);
  if (auto found = table.byFoldedName.find(key); found != table.byFoldedName.end()) {
    ++table.slots[found->second].references;
    return static_cast<ATOM>(kFirstStringAtom + found->second);
  }
  if (table.live >= kStringAtomCount) return 0;
  uint32_t slot = table.next;
  while (slot < table.slots.size() && table.slots[slot].references != 0) slot = (slot + 1) % kStringAtomCount;
  if (slot >= table.slots.size()) table.slots.resize(slot + 1);
  table.next = (slot + 1) % kStringAtomCount;
  table.slots[slot] = AtomEntry{name, 1};
  table.byFoldedName[key] = slot;
  ++table.live;
  return static_cast<ATOM>(kFirstStringAtom + slot);
}

ATOM TableFind(const AtomTable& table, LPCSTR name) {
  ATOM integer = 0;
  switch (ParseInteger(name, integer)) {
    case IntegerForm::Valid:
      return integer;
    case IntegerForm::Invalid:
      return 0;
    case IntegerForm::NotInteger:
      break;
  }
  if (!ValidName(name)) return 0;
  auto found = table.byFoldedName.find(Folded(name));
  return found == table.byFoldedName.end() ? 0 : static_cast<ATOM>(kFirstStringAtom + found->second);
}

const AtomEntry* LiveEntry(const AtomTable& table, ATOM atom) {
  if (atom < kFirstStringAtom || atom - kFirstStringAtom >= table.slots.size()) return nullptr;
  const AtomEntry& entry = table.slots[atom - kFirstStringAtom];
  return entry.references > 0 ? &entry : nullptr;
}

ATOM TableDelete(AtomTable& table, ATOM atom) {
  if (atom != 0 && atom < kFirstStringAtom) return 0;
  if (!LiveEntry(table, atom)) return atom;
  AtomEntry& entry = table.slots[atom - kFirstStringAtom];
  if (--entry.references == 0) {
    table.byFoldedName.erase(Folded(entry.name.c_str()));
    entry.name.clear();
    --table.live;
  }
  return 0;
}

UINT TableGetName(const AtomTable& table, ATOM atom, LPSTR buffer, int size) {
  if (!buffer || size <= 0 || atom == 0) return 0;
  std::string name;
  if (atom < kFirstStringAtom) {
    name = "#" + std::to_string(atom);
  } else if (const AtomEntry* entry = LiveEntry(table, atom)) {
    name = entry->name;
  } else {
    return 0;
  }
  lstrcpyn(buffer, name.c_str(), size);
  return static_cast<UINT>(std::strlen(buffer));
}

struct GlobalAtoms {
  std::mutex lock;
  AtomTable table;
};

GlobalAtoms& Global() {
  static GlobalAtoms* atoms = new GlobalAtoms();  // used until process exit
  return *atoms;
}

AtomTable& Local() {
  thread_local AtomTable table;
  return table;
}

}  // namespace

ATOM GlobalAddAtom(LPCSTR name) {
  if (!name) return 0;
  std::lock_guard guard(Global().lock);
  return TableAdd(Global().table, name);
}

ATOM GlobalFindAtom(LPCSTR name) {
  if (!name) return 0;
  std::lock_guard guard(Global().lock);
  return TableFind(Global().table, name);
}

ATOM GlobalDeleteAtom(ATOM atom) {
  std::lock_guard guard(Global().lock);
  return TableDelete(Global().table, atom);
}

UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  std::lock_guard guard(Global().lock);
  return TableGetName(Global().table, atom, buffer, size);
}

BOOL InitAtomTable(int) { return TRUE; }
ATOM AddAtom(LPCSTR name) { return name ? TableAdd(Local(), name) : 0; }
ATOM FindAtom(LPCSTR name) { return name ? TableFind(Local(), name) : 0; }
ATOM DeleteAtom(ATOM atom) { return TableDelete(Local(), atom); }
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) { return TableGetName(Local(), atom, buffer, size); }
