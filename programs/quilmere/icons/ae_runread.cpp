// Reading a run file's entries (see ae_runread.h).
#include "icons/ae_runread.h"

#include <cstring>

#include "win_profile.h"

namespace {

constexpr char kRunSection[] = "Run Entry";
constexpr char kRunKeyCommand[] = "Command";
constexpr char kRunKeyDirectory[] = "Startup Dir";
constexpr char kRunKeyFlags[] = "Flags";
constexpr int kShowNormal = 1;        // SW_SHOWNORMAL
constexpr int kShowCommandLast = 10;  // SW_SHOWDEFAULT: the last show command there is

}  // namespace

// Slots from the returned count on hold no complete entry, so callers must stop at the count.
int AeReadRunFile(LPCSTR path, AeRunEntry entries[AE_RUN_ENTRIES_MAX]) {
  int count = 0;
  for (int i = 0; i < AE_RUN_ENTRIES_MAX; ++i) {
    // The sizeof includes the terminator, so 10 + 2 = 12 bytes just hold "Run Entry 9". The single
    // digit appended below limits AE_RUN_ENTRIES_MAX to 10.
    char section[sizeof kRunSection + 2];
    std::strcpy(section, kRunSection);
    if (i > 0) {
      const char number[3] = {' ', static_cast<char>('0' + i), 0};
      std::strcat(section, number);
    }
    // Indexed by count, not i, so a section without a command leaves its slot to the next one: if
    // only "Run Entry 3" has a command, it lands in entries[0].
    AeRunEntry& entry = entries[count];
    GetPrivateProfileString(section, kRunKeyCommand, "", entry.command, sizeof entry.command, path);
    if (entry.command[0] == 0) continue;
    GetPrivateProfileString(section, kRunKeyDirectory, "", entry.directory, sizeof entry.directory, path);
    int show = GetPrivateProfileInt(section, kRunKeyFlags, kShowNormal, path);
    // Checked before the narrowing to WORD, which would turn 65543 into 7, a valid show command.
    if (show < 0 || show > kShowCommandLast) show = kShowNormal;
    entry.show = static_cast<WORD>(show);
    ++count;
  }
  return count;
}
