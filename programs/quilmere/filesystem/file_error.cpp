// The file layer's problem messages: the error text of a DOS code, the coded message for a
// failure, and the decision between Retry/Stop and a single OK from DOS's extended error.
#include <cstring>

#include "filesystem/file_internal.h"
#include "filesystem/file_strings.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_dosfile.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

// Positions in a coded message's leading code.
constexpr int kCodeLength = 7;
constexpr int kButtonSlots = 4;
constexpr int kSignIndex = 5;
constexpr char kDefaultMark = '*';
constexpr char kSingleOkay = 'O';
constexpr char kStopSign = 'S';

// DOS's suggested actions that mean "try again".
constexpr BYTE kActionRetry = 1;
constexpr BYTE kActionDelayRetry = 2;

HINSTANCE ResourceModule() {
  const ErEnvironment* environment = ErGetEnvironment();
  if (environment && environment->instance) return environment->instance;
  return GetModuleHandle(nullptr);
}

const char* Title() {
  FileState& state = FileGetState();
  if (!state.titleLoaded) {
    LoadString(ResourceModule(), IDS_FILE_TITLE, state.title, sizeof state.title);
    state.titleLoaded = true;
  }
  return state.title;
}

void ErrorText(WORD code, char* out, int size) {
  if (LoadString(ResourceModule(), IDS_FILE_ERROR_BASE + code, out, size) > 0) return;
  char format[FILE_ERROR_TEXT_MAX + 1];
  if (LoadString(ResourceModule(), IDS_FILE_CODE, format, sizeof format) == 0) lstrcpy(format, "Code %d");
  wnsprintf(out, size, format, static_cast<int>(code));
}

// Builds and shows the message; TRUE when the user chose Retry.
BOOL Report(LPCSTR name, WORD code, WORD messageId, bool retryable) {
  char format[FILE_FORMAT_MAX + 1];
  if (LoadString(ResourceModule(), messageId, format, sizeof format) == 0)
    FsAbnormality(FILE_UNIT_REPORT, 301, 1, messageId);
  char text[FILE_ERROR_TEXT_MAX + 1];
  ErrorText(code, text, sizeof text);
  char message[WSPRINTF_LIMIT];
  wnsprintf(message, sizeof message, format, name, text);
  if (!retryable && std::strlen(message) >= kCodeLength) {
    for (int i = 0; i < kButtonSlots; ++i) {
      if (message[i] != kDefaultMark) continue;
      message[i + 1] = kSingleOkay;
      if (i + 2 < kSignIndex) message[i + 2] = ' ';
      break;
    }
    message[kSignIndex] = kStopSign;
  }
  return EEShowText(IDS_FILE_TITLE, messageId, Title(), message) == EE_RETRY && retryable;
}

}  // namespace

BOOL FileReportError(LPCSTR name, WORD code, WORD messageId) {
  // The extended error describes the last failure only until the next DOS call.
  DOSEXTENDEDERROR extended{};
  bool retryable =
      DosGetExtendedError(&extended) != 0 || extended.action == kActionRetry || extended.action == kActionDelayRetry;
  return Report(name, code, messageId, retryable);
}

void FileReportOwnError(LPCSTR name, WORD code, WORD messageId) {
  if (!FileGetState().dialogsOn) return;
  char display[FILE_DISPLAY_NAME_SIZE];
  FileDisplayName(name, display);
  Report(display, code, messageId, false);
}
