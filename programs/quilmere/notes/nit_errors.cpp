// The words for a notes failure in the note dialog's messages: the notes database's own
// codes have texts of their own, a DOS code gets the file layer's text for it.
#include "filesystem/file_strings.h"
#include "notes/ndb_database.h"
#include "notes/nit_dialog.h"
#include "notes/nit_state.h"
#include "services/er_report.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

struct NitCodeText {
  WORD code;
  UINT textId;
};

constexpr NitCodeText kOwnTexts[] = {
    {NDB_ERROR_REMOTE_DRIVE, IDS_NIT_TEXT_REMOTE}, {NDB_ERROR_NO_NOTES, IDS_NIT_TEXT_NO_NOTES},
    {NDB_ERROR_NO_RECORD, IDS_NIT_TEXT_NO_NOTE},   {NDB_ERROR_NO_ENTRY, IDS_NIT_TEXT_NO_NOTE},
    {NDB_ERROR_FULL, IDS_NIT_TEXT_FULL},           {NDB_ERROR_DAMAGED, IDS_NIT_TEXT_DAMAGED},
};

}  // namespace

void NitErrorText(WORD code, LPSTR out, int size) {
  const HINSTANCE instance = ErGetEnvironment()->instance;
  UINT textId = IDS_FILE_ERROR_BASE + code;
  for (const NitCodeText& own : kOwnTexts)
    if (own.code == code) textId = own.textId;
  if (LoadString(instance, textId, out, size) > 0) return;
  char format[NIT_LINE_SIZE];
  if (LoadString(instance, IDS_FILE_CODE, format, sizeof format) == 0) lstrcpy(format, "Code %d");
  wnsprintf(out, size, format, static_cast<int>(code));
}
