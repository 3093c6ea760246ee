// The rename module's state, how it asks for names and how it shows its messages.
#include <cstdarg>
#include <cstring>

#include "dialogs/ks_ask.h"
#include "foundation/fpo_program.h"
#include "operations/rn_internal.h"
#include "services/ee_message.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

RnState& RnGetState(void) {
  static RnState state{};
  return state;
}

RnNameBoxProc RenameSetNameBox(RnNameBoxProc proc) {
  RnNameBoxProc previous = RnGetState().nameBox;
  RnGetState().nameBox = proc;
  return previous;
}

RnMessageProc RenameSetMessageProc(RnMessageProc proc) {
  RnMessageProc previous = RnGetState().message;
  RnGetState().message = proc;
  return previous;
}

int RnAskName(WORD titleId, LPSTR text) {
  text[0] = 0;
  if (RnGetState().nameBox) return RnGetState().nameBox(titleId, text);
  char buffer[KS_BUFFER_SIZE] = {};
  if (KSAsk(titleId, buffer) != KS_OK) return 0;
  buffer[RN_TEXT_MAX] = 0;
  std::strcpy(text, buffer);
  return 1;
}

WORD RnShowMessage(WORD titleId, WORD messageId, ...) {
  char title[EE_TITLE_MAX + 1] = {};
  char format[EE_STRING_MAX + 1] = {};
  LoadString(Fpo().instance, titleId, title, sizeof title);
  LoadString(Fpo().instance, messageId, format, sizeof format);
  char message[EE_MESSAGE_MAX + 1];
  va_list arguments;
  va_start(arguments, messageId);
  wvnsprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  if (RnGetState().message) return RnGetState().message(title, message);
  return LPOEELPOREPORTERROR(title, message);
}
