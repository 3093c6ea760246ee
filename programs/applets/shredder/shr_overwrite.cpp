// The shredder's pattern block and the overwriting of one file with it, block by block,
// through the file layer of the service table.
#include <algorithm>
#include <cstring>

#include "applets/shredder/shr_drop.h"
#include "filesystem/file_layer.h"
#include "operations/wip_dialog.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

// Read and write access, others denied reading: nobody reads the file while it is written.
constexpr BYTE kOverwriteOpenMode = DOS_ACCESS_READWRITE | DOS_SHARE_DENYREAD;
// Closing without a date-time leaves the file's stamp as the writes made it.
constexpr DWORD kNoDateTime = 0;
constexpr DWORD kLongestSeek = 0xFFFFFFFFu;  // a seek's answer for 4 GB and beyond

// An English passage on wisdom and instruction, SHR_PATTERN_TEXT_LENGTH characters.
constexpr char kPatternText[] =
    "Hear instruction and be wise, and refuse it not. Wisdom is better than rubies, and all the "
    "things that may be desired are not to be compared to it. The wise man hears and increases in "
    "learning, and the man of understanding gains sound counsel. Take fast hold of instruction; let "
    "her not go; keep her, for she is your life. Give instruction to a wise man, and he will be "
    "wiser. Teach a just man; he grows";
static_assert(sizeof kPatternText == SHR_PATTERN_TEXT_LENGTH + 1);
static_assert(SHR_PATTERN_TEXT_OFFSET + sizeof kPatternText <= SHR_PATTERN_SIZE);

}  // namespace

DWORD ShrProgressAdd(DWORD done, uint64_t more) {
  return static_cast<DWORD>(std::min<uint64_t>(uint64_t{done} + more, 0xFFFFFFFFu));
}

void ShrFillPattern(BYTE* block) {
  std::memset(block, SHR_PATTERN_FILL, SHR_PATTERN_SIZE);
  std::memcpy(block + SHR_PATTERN_TEXT_OFFSET, kPatternText, sizeof kPatternText);
}

BOOL ShrOverwriteFile(const ShrApplet& applet, LPCSTR path, DWORD listedSize, const BYTE* pattern, DWORD* done,
                      WORD* cancelled) {
  LPLPOSERVICES table = applet.table;
  const DWORD start = *done;
  LPFILERECORD file = nullptr;
  // The file layer has shown why the file cannot be opened; there is no record to use.
  if (LPO_SERVICE(table, LPOFILEOPEN)(path, kOverwriteOpenMode, &file) != 0 || file == nullptr) {
    *done = ShrProgressAdd(start, listedSize);
    return FALSE;
  }
  // The file's own length, which may differ from the listing's by now. A seek answers 32
  // bits; a file of 4 GB or more has its length from the host's own figures.
  DWORD end = 0;
  DWORD position = 0;
  bool complete = LPO_SERVICE(table, LPOFILELSEEK)(file, 0, DOS_SEEK_END, &end) == 0 &&
                  LPO_SERVICE(table, LPOFILELSEEK)(file, 0, DOS_SEEK_SET, &position) == 0 && position == 0;
  uint64_t length = end;
  DosHostEntry host{};
  if (complete && end == kLongestSeek) complete = DosGetHostEntry(path, &host) == 0 && (length = host.size) >= end;
  uint64_t remaining = length;
  bool last = !complete;
  while (!last) {
    // Whole blocks, then the rest (0 bytes for an empty file or a multiple of the block).
    const auto count = static_cast<WORD>(std::min<uint64_t>(remaining, SHR_PATTERN_SIZE));
    last = remaining < SHR_PATTERN_SIZE;
    remaining -= count;
    WORD written = 0;
    // A failed or short write (DOS reports a full disk as a short write) leaves old data in
    // the file: the overwriting has failed, and nothing more is written.
    if (LPO_SERVICE(table, LPOFILEWRITE)(file, pattern, count, &written) != 0 || written != count) {
      complete = false;
      last = true;
    }
    // Progress counts the listed bytes: the total was made of them.
    *done = ShrProgressAdd(start, std::min<uint64_t>(length - remaining, listedSize));
    *cancelled = LPO_SERVICE(table, LPOWIPUPDATE)(*done);
    if (*cancelled) last = true;
  }
  if (remaining != 0) complete = false;
  if (LPO_SERVICE(table, LPOFILECLOSE)(file, kNoDateTime) != 0) complete = false;
  if (!*cancelled) *done = ShrProgressAdd(start, listedSize);
  return complete ? TRUE : FALSE;
}
