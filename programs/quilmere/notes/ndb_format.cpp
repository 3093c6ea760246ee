// Reading and writing the notes files' byte layouts, with every size, count, name and slot
// index checked against the bytes actually there.
#include "ndb_format.h"  // beside it, so that the fuzz target can build this file alone

#include <cstdio>
#include <cstring>

#include "win_kernel.h"
#include "services/le_bytes.h"

namespace {

// The number is padded to four digits, so directory 7 gets BAEJ0007.v10 and CANI0007.v10: 12
// characters, which leaves room for the NUL in a 14-byte name field.
constexpr char kListTemplate[] = "BAEJ%04u.v10";
constexpr char kTextsTemplate[] = "CANI%04u.v10";

// Copies a NUL-terminated, non-empty string field; false when it has no NUL inside.
bool TakeString(const uint8_t* field, size_t size, char* out) {
  // The search stops at the field's end, so a field without a NUL is refused instead of being read
  // into the next one. Bytes after the NUL are ignored.
  const void* end = std::memchr(field, 0, size);
  if (end == nullptr || end == field) return false;
  std::memset(out, 0, size);
  std::memcpy(out, field, static_cast<const uint8_t*>(end) - field);
  return true;
}

void FileName(const char* format, WORD number, char name[NDB_NAME_SIZE]) {
  // The remainder keeps the number at four digits whatever WORD comes in: 9999 stays 9999, 10000
  // becomes 0000.
  std::snprintf(name, NDB_NAME_SIZE, format, static_cast<unsigned>(number % (NDB_MAX_NUMBER + 1)));
}

}  // namespace

void NdbListFileName(WORD number, char name[NDB_NAME_SIZE]) { FileName(kListTemplate, number, name); }
void NdbTextsFileName(WORD number, char name[NDB_NAME_SIZE]) { FileName(kTextsTemplate, number, name); }

namespace {

// One directory record at `at`; false when its fields do not hold together or its number
// is taken by an earlier record.
bool ParseRecord(const uint8_t* at, std::vector<bool>& numberUsed, NdbRecordData& record) {
  record = NdbRecordData{};
  // TakeString refuses an empty path, so index 1 is at worst the NUL of a one-character path,
  // which fails the colon test.
  if (!TakeString(at, NDB_PATH_SIZE, record.path) || record.path[1] != ':') return false;
  if (!TakeString(at + NDB_RECORD_LIST_NAME, NDB_NAME_SIZE, record.listName)) return false;
  record.number = LeGet16(at + NDB_RECORD_NUMBER);
  // The range tests come first because they guard the index into `numberUsed`, which has places 0
  // to 9999. A repeated number is refused since two directories would then share the same list and
  // texts files.
  if (record.number == 0 || record.number > NDB_MAX_NUMBER || numberUsed[record.number]) return false;
  numberUsed[record.number] = true;
  char expected[NDB_NAME_SIZE];
  NdbListFileName(record.number, expected);
  // The comparison ignores case, so a name stored as BAEJ0007.V10 also matches.
  return lstrcmpi(expected, record.listName) == 0;
}

}  // namespace

// On false, `records` may still hold the records parsed before the bad one, so the result decides
// whether they count.
bool NdbParseIndex(std::span<const uint8_t> bytes, std::vector<NdbRecordData>& records) {
  records.clear();
  if (bytes.size() < NDB_INDEX_HEADER_SIZE) return false;
  size_t count = LeGet16(bytes.data());
  // The size must match exactly: 3 records need 2 + 3 * 110 = 332 bytes, and 331 or 333 are
  // refused.
  if (bytes.size() != NDB_INDEX_HEADER_SIZE + count * NDB_RECORD_SIZE) return false;
  std::vector<bool> numberUsed(NDB_MAX_NUMBER + 1, false);
  for (size_t i = 0; i < count; ++i) {
    NdbRecordData record;
    if (!ParseRecord(bytes.data() + NDB_INDEX_HEADER_SIZE + i * NDB_RECORD_SIZE, numberUsed, record)) return false;
    records.push_back(record);
  }
  return true;
}

void NdbSalvageIndex(std::span<const uint8_t> bytes, std::vector<NdbRecordData>& records) {
  records.clear();
  if (bytes.size() < NDB_INDEX_HEADER_SIZE) return;
  size_t count = LeGet16(bytes.data());
  // Rounds down to complete records. With 250 bytes and a count of 3, (250 - 2) / 110 gives 2, so
  // the third record, cut short, is not touched.
  size_t whole = (bytes.size() - NDB_INDEX_HEADER_SIZE) / NDB_RECORD_SIZE;
  std::vector<bool> numberUsed(NDB_MAX_NUMBER + 1, false);
  for (size_t i = 0; i < count && i < whole; ++i) {
    NdbRecordData record;
    if (!ParseRecord(bytes.data() + NDB_INDEX_HEADER_SIZE + i * NDB_RECORD_SIZE, numberUsed, record)) return;
    records.push_back(record);
  }
}

bool NdbParseList(std::span<const uint8_t> bytes, WORD number, NdbList& list) {
  list.entries.clear();
  if (bytes.size() < NDB_LIST_HEADER_SIZE) return false;
  size_t count = LeGet16(bytes.data() + NDB_LIST_COUNT_OFFSET);
  // Two entries need exactly 30 + 2 * 18 = 66 bytes.
  if (bytes.size() != NDB_LIST_HEADER_SIZE + count * NDB_ENTRY_SIZE || count > NDB_MAX_NOTES) return false;
  if (!TakeString(bytes.data(), NDB_NAME_SIZE, list.textsName)) return false;
  char expected[NDB_NAME_SIZE];
  NdbTextsFileName(number, expected);
  if (lstrcmpi(expected, list.textsName) != 0) return false;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* at = bytes.data() + NDB_LIST_HEADER_SIZE + i * NDB_ENTRY_SIZE;
    NdbEntry entry{};
    // Every nonzero mark is read as 1, so saving the list again may change the stored value.
    entry.mark = LeGet16(at) != 0 ? 1 : 0;
    if (!TakeString(at + 2, NDB_NAME_SIZE, entry.name)) return false;
    // The slot is taken unchecked because the number of texts is not known here; NdbCheckSlots
    // tests it against the texts.
    entry.slot = LeGet16(at + 2 + NDB_NAME_SIZE);
    list.entries.push_back(entry);
  }
  return true;
}

bool NdbParseTexts(std::span<const uint8_t> bytes, std::vector<NdbText>& texts) {
  texts.clear();
  // An empty file passes as zero texts. The upper limit is 257 * 255 = 65535 bytes.
  if (bytes.size() % NDB_SLOT_SIZE != 0 || bytes.size() / NDB_SLOT_SIZE > NDB_MAX_NOTES) return false;
  texts.resize(bytes.size() / NDB_SLOT_SIZE);
  for (size_t k = 0; k < texts.size(); ++k) {
    std::memcpy(texts[k].text, bytes.data() + k * NDB_SLOT_SIZE, NDB_SLOT_SIZE);
    texts[k].text[NDB_SLOT_SIZE - 1] = 0;  // a slot without its NUL keeps 254 characters
  }
  return true;
}

// Three slots and entries using slots 0, 3 and 1 show the repair: 3 lies beyond the end, 2 is the
// one left free, so that entry gets slot 2. The change is made only in the list in memory.
bool NdbCheckSlots(NdbList& list, size_t slotCount) {
  std::vector<bool> used(slotCount, false);
  NdbEntry* beyond = nullptr;
  size_t beyondCount = 0;
  for (NdbEntry& entry : list.entries) {
    if (entry.slot >= slotCount) {
      beyond = &entry;
      ++beyondCount;
      continue;
    }
    if (used[entry.slot]) return false;
    used[entry.slot] = true;
  }
  // Slots that no entry uses are accepted here.
  if (beyondCount == 0) return true;
  // With as many entries as slots and only one beyond the end, the others fill all slots but one,
  // so the choice of the free slot is unambiguous.
  if (beyondCount != 1 || list.entries.size() != slotCount) return false;
  for (size_t k = 0; k < slotCount; ++k)
    if (!used[k]) {
      beyond->slot = static_cast<WORD>(k);
      return true;
    }
  return false;
}

// The buffer starts as zeros, which supplies the NULs, the padding after short strings and bytes
// 96 to 109 of each record.
std::vector<uint8_t> NdbIndexBytes(const std::vector<NdbRecordData>& records) {
  std::vector<uint8_t> bytes(NDB_INDEX_HEADER_SIZE + records.size() * NDB_RECORD_SIZE, 0);
  LePut16(bytes.data(), static_cast<WORD>(records.size()));
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t* at = bytes.data() + NDB_INDEX_HEADER_SIZE + i * NDB_RECORD_SIZE;
    std::memcpy(at, records[i].path, strnlen(records[i].path, NDB_PATH_MAX));
    std::memcpy(at + NDB_RECORD_LIST_NAME, records[i].listName, strnlen(records[i].listName, NDB_NAME_SIZE - 1));
    LePut16(at + NDB_RECORD_NUMBER, records[i].number);
  }
  return bytes;
}

std::vector<uint8_t> NdbListBytes(const NdbList& list) {
  std::vector<uint8_t> bytes(NDB_LIST_HEADER_SIZE + list.entries.size() * NDB_ENTRY_SIZE, 0);
  std::memcpy(bytes.data(), list.textsName, strnlen(list.textsName, NDB_NAME_SIZE - 1));
  LePut16(bytes.data() + NDB_LIST_COUNT_OFFSET, static_cast<WORD>(list.entries.size()));
  for (size_t i = 0; i < list.entries.size(); ++i) {
    uint8_t* at = bytes.data() + NDB_LIST_HEADER_SIZE + i * NDB_ENTRY_SIZE;
    LePut16(at, list.entries[i].mark);
    std::memcpy(at + 2, list.entries[i].name, strnlen(list.entries[i].name, NDB_NAME_SIZE - 1));
    // The slot follows the mark and the name, at 2 + 14 = 16, and ends the 18-byte entry.
    LePut16(at + 2 + NDB_NAME_SIZE, list.entries[i].slot);
  }
  return bytes;
}

// Texts are written in vector order, since an entry's slot is the position of its text in the
// file.
std::vector<uint8_t> NdbTextsBytes(const std::vector<NdbText>& texts) {
  std::vector<uint8_t> bytes(texts.size() * NDB_SLOT_SIZE, 0);
  for (size_t k = 0; k < texts.size(); ++k) {
    // At most 254 characters are copied, so the slot's last byte stays zero.
    size_t length = strnlen(texts[k].text, NDB_SLOT_SIZE - 1);
    std::memcpy(bytes.data() + k * NDB_SLOT_SIZE, texts[k].text, length);
  }
  return bytes;
}
