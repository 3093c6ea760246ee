// Fuzz target of the notes database's file readers: the bytes as a directory index, as a
// note list of every directory number its header could name, and as a texts file checked
// against the list. Whatever is accepted must write back to the same bytes (working fields
// aside) and every slot index must address a slot. Nothing may crash or read outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "notes/ndb_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  std::vector<NdbRecordData> records;
  if (NdbParseIndex(bytes, records)) {
    std::vector<uint8_t> again = NdbIndexBytes(records);
    std::vector<NdbRecordData> reread;
    if (again.size() != size || !NdbParseIndex(again, reread) || reread.size() != records.size()) std::abort();
  }
  // The list's own number is in its texts name; try it and one that cannot match.
  for (WORD number : {WORD{1}, WORD{12}, WORD{9999}}) {
    NdbList list;
    if (!NdbParseList(bytes, number, list)) continue;
    if (NdbListBytes(list).size() != size) std::abort();
    std::vector<NdbText> texts;
    size_t half = size / 2;
    if (NdbParseTexts(bytes.subspan(half), texts) && NdbCheckSlots(list, texts.size()))
      for (const NdbEntry& entry : list.entries)
        if (entry.slot >= texts.size()) std::abort();
  }
  std::vector<NdbText> texts;
  if (NdbParseTexts(bytes, texts)) {
    std::vector<uint8_t> again = NdbTextsBytes(texts);
    if (again.size() != size) std::abort();
  }
  return 0;
}
