// The view panel's services lent to applets: a message to the panel, the drive check with
// its Retry message, and the wait cursor of a drive.
#include <cstring>

#include "filesystem/file_layer.h"
#include "filesystem/file_internal.h"  // FileReportOwnError: the layer's own Okay-only report
#include "filesystem/file_strings.h"
#include "services/drv_pictures.h"
#include "services/fpo_program.h"
#include "services/ee_message.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_dosfile.h"
#include "win_icon.h"
#include "win_user.h"

namespace {

// Carries messages to the panel window, asks whether a drive can be read, and sets and restores
// the wait cursor. The drive check queries the free space and repeats as long as the user answers
// Retry, its message taking the same path as the panel's other messages. The wait cursor object
// wraps the applet call, so the end of its scope puts back the cursor that was set before it.
char DriveLetterOf(WORD value) {
  const char letter = static_cast<char>(value & 0xFF);
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
  return letter;
}

BOOL DriveAnswers(char letter) {
  DWORD freeBytes = 0;
  WORD writable = 0;
  LPOFILESETQUIET();
  return LPOFILEGETFREEDISKSPACE(letter, &freeBytes, &writable) == 0;
}

HCURSOR LoadedOr(HCURSOR cursor, LPCSTR name) { return cursor != 0 ? cursor : LoadCursor(Fpo().instance, name); }

WORD EngineMessage(UINT titleId, UINT messageId, LPCSTR argument) {
  // This message takes the drive letter as an int, the others a string pointer, so `argument` must
  // hold at least one character here.
  if (messageId == IDS_VPO_DRIVE_NOT_READY) return EEShowMessage(titleId, messageId, static_cast<int>(argument[0]));
  return EEShowMessage(titleId, messageId, argument);
}

}  // namespace

WORD VpoShowMessage(UINT titleId, UINT messageId, LPCSTR argument) {
  return EngineMessage(titleId, messageId, argument);
}

void VpoTellNotOpened(LPCSTR path, WORD code) { FileReportOwnError(path, code, IDS_FILE_READING); }

// Only the panel's own messages pass: an applet cannot have the panel window destroyed,
// moved or painted through this door.
LRESULT LPOVPOSENDMESSAGE(WORD message, WORD wParam, LPARAM lParam) {
  const HWND window = Vpo().window;
  if (window == 0 || message < VPOM_FIRST || message > VPOM_LAST) return 0;
  return SendMessage(window, message, wParam, lParam);
}

WORD LPOVPOISDRIVEREADY(WORD driveLetter) {
  const char letter = DriveLetterOf(driveLetter);
  if (letter < 'A' || letter > 'Z') return 0;
  // Retries have no limit: the drive is asked again after each Retry, and another answer gives 0.
  while (!DriveAnswers(letter)) {
    const char text[] = {letter, '\0'};
    if (VpoShowMessage(IDS_VPO_PROBLEM_TITLE, IDS_VPO_DRIVE_NOT_READY, text) != EE_RETRY) return 0;
  }
  return 1;
}

HCURSOR LPOVPOSETWAITCURSOR(WORD driveLetter) {
  FpoProgram& program = Fpo();
  WORD type = 0;
  HICON regular = 0;
  HICON animated = 0;
  HCURSOR dragCursor = 0;
  // A failed lookup is treated like a local drive and gets the ordinary wait cursor.
  const bool network = DriveGetPictures(DriveLetterOf(driveLetter), &type, &regular, &animated, &dragCursor) == 0 &&
                       type == DRIVE_REMOTE;
  const HCURSOR cursor =
      network ? LoadedOr(program.netWaitCursor, "NETWAITCUR") : LoadedOr(program.waitCursor, "WAITCUR");
  // A nested call overwrites this field; VpoWaitCursor keeps its own copy and restores from that.
  program.previousCursor = SetCursor(cursor);
  return program.previousCursor;
}

VpoWaitCursor::VpoWaitCursor(char driveLetter) : previous(LPOVPOSETWAITCURSOR(static_cast<BYTE>(driveLetter))) {}

VpoWaitCursor::~VpoWaitCursor() { SetCursor(previous); }

BOOL VpoCopyBounded(LPCSTR source, LPSTR target, size_t size) {
  if (source == nullptr || size == 0) return FALSE;
  // With size 4, "abc" has length 3 and fits with its terminator; "abcd" gives 4 and is refused
  // with `target` untouched.
  const size_t length = strnlen(source, size);
  if (length >= size) return FALSE;
  std::memcpy(target, source, length + 1);
  return TRUE;
}
