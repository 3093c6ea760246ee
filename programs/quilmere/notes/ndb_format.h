// The byte layouts of the notes files (little-endian) and their checked readers and writers:
// the directory index `Vantis.v10`, a note list BAEJnnnn.v10 and a note texts file
// CANInnnn.v10. The readers accept only files whose sizes, counts, names and slot
// indexes agree; the writers store zeros in the working fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "win_types.h"

#define NDB_PATH_SIZE 80  // directory path field, NUL included
#define NDB_PATH_MAX (NDB_PATH_SIZE - 1)
#define NDB_NAME_SIZE 14   // file and entry name fields, NUL included
#define NDB_NAME_MAX 12    // an 8.3 name
#define NDB_SLOT_SIZE 255  // one text slot, NUL included
#define NDB_INDEX_HEADER_SIZE 2
#define NDB_RECORD_SIZE 110
#define NDB_LIST_HEADER_SIZE 30
#define NDB_LIST_COUNT_OFFSET 28
#define NDB_ENTRY_SIZE 18
#define NDB_MAX_RECORDS 500  // new directory records per drive
#define NDB_MAX_NUMBER 9999  // four digits in the file names
// The loaded texts' size is a 16-bit field: 257 slots of 255 bytes.
#define NDB_MAX_NOTES 257

// Offsets inside a directory record.
#define NDB_RECORD_LIST_NAME 80
#define NDB_RECORD_NUMBER 94

struct NdbRecordData {
  char path[NDB_PATH_SIZE];
  char listName[NDB_NAME_SIZE];
  WORD number;
};

struct NdbEntry {
  WORD mark;
  char name[NDB_NAME_SIZE];
  WORD slot;
};

struct NdbList {
  char textsName[NDB_NAME_SIZE];
  std::vector<NdbEntry> entries;
};

struct NdbText {
  char text[NDB_SLOT_SIZE];
};

// "BAEJnnnn.v10" and "CANInnnn.v10" for directory number `number` (1 to 9999).
void NdbListFileName(WORD number, char name[NDB_NAME_SIZE]);
void NdbTextsFileName(WORD number, char name[NDB_NAME_SIZE]);

// Readers: false when the bytes are not a well-formed file of the kind.
bool NdbParseIndex(std::span<const uint8_t> bytes, std::vector<NdbRecordData>& records);
// The records a broken index still holds whole and sound, in order, up to the first that
// is cut short or does not hold together.
void NdbSalvageIndex(std::span<const uint8_t> bytes, std::vector<NdbRecordData>& records);
// `number`: the directory number the list belongs to (its texts name must match it).
bool NdbParseList(std::span<const uint8_t> bytes, WORD number, NdbList& list);
bool NdbParseTexts(std::span<const uint8_t> bytes, std::vector<NdbText>& texts);
// Whether the entries' slot indexes fit `slotCount` slots, each used at most once. A list
// whose texts were saved with one slot moved into a freed place, but which was not saved
// itself, has exactly one entry beyond the end and exactly one free slot: that entry is
// given the free slot.
bool NdbCheckSlots(NdbList& list, size_t slotCount);

std::vector<uint8_t> NdbIndexBytes(const std::vector<NdbRecordData>& records);
std::vector<uint8_t> NdbListBytes(const NdbList& list);
std::vector<uint8_t> NdbTextsBytes(const std::vector<NdbText>& texts);
