// The rename module's state, how it asks for names and how it shows its messages.
#include <cstdarg>
#include <cstring>

#include "services/fpo_program.h"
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

void RenameSetLinks(const RnLinks* links) { RnGetState().links = links != nullptr ? *links : RnLinks{}; }

int RnAskName(WORD titleId, LPSTR text) {
  text[0] = 0;
  if (RnGetState().nameBox) return RnGetState().nameBox(titleId, text);
  if (RnGetState().links.askName) return RnGetState().links.askName(titleId, text);
  return 0;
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
  return EEShowText(titleId, messageId, title, message);
}
