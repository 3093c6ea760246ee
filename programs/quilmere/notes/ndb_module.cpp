// The notes database's start-up and shut-down, and its state.
#include <cctype>

#include "notes/ndb_internal.h"
#include "services/er_report.h"

namespace {

constexpr char kLakeName[] = "VeVuduRo (t)";
constexpr WORD kLakeFlags = 66;
constexpr WORD kLakeBlockSize = 16352;

NdbState gState;

// The whole struct is reset first, so the letter has to be put back after it: i = 2 gives 'C'. A
// lastUsedDrive of 0 is no letter, so NdbDriveOf turns it down.
void ResetDrives(NdbState& state) {
  for (int i = 0; i < NDB_DRIVE_COUNT; ++i) {
    state.drives[i] = NdbDrive{};
    state.drives[i].letter = static_cast<char>('A' + i);
  }
  state.lastUsedDrive = 0;
  state.notesString.clear();
}

}  // namespace

NdbState& Ndb(void) { return gState; }

NdbDrive* NdbDriveOf(char letter) {
  // toupper is undefined for negative values, hence the cast for a signed char above 127. 'c'
  // becomes 'C' and picks drives[2].
  int upper = std::toupper(static_cast<unsigned char>(letter));
  if (upper < 'A' || upper > 'Z') return nullptr;
  NdbDrive& drive = gState.drives[upper - 'A'];
  drive.letter = static_cast<char>(upper);  // also before start-up, for directory reads in tests
  return &drive;
}

BOOL NdbInitialize(void) {
  ResetDrives(gState);
  gState.markedLake = 0;
  gState.lake = LPOMEMCREATELAKE(kLakeName, kLakeFlags, kLakeFlags, kLakeBlockSize);
  if (gState.lake == 0) {
    ErReport(NDB_UNIT_STARTUP, NDB_FN_STARTUP, 1, 0);
    return FALSE;
  }
  return TRUE;
}

void NdbTerminate(void) {
  if (gState.markedLake != 0) LPOMEMDESTROYLAKE(gState.markedLake);
  if (gState.lake != 0) LPOMEMDESTROYLAKE(gState.lake);
  // With both handles at 0, a second call destroys nothing.
  gState.markedLake = 0;
  gState.lake = 0;
  ResetDrives(gState);
}
