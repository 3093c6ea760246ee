// The note dialog's controls: the picture buttons Save, Cancel and Delete that store or
// remove the note and end the dialog, the edit field's parent that colours it black on
// yellow, and the edit field's key filter that enables Save once the text is touched.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/bmp_draw.h"
#include "notes/ndb_database.h"
#include "notes/nit_dialog.h"
#include "notes/nit_state.h"
#include "services/ee_message.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr DWORD kStampNow = 0;  // LPOFILESETDATETIME: the current date and time

int ButtonOf(const NitShown& shown, HWND button) {
  for (int i = 0; i < NIT_BUTTON_COUNT; ++i)
    if (shown.buttons[i] == button) return i;
  return -1;
}

// The picture a button shows at rest.
HBITMAP RestingPicture(const NitShown& shown, int which) {
  switch (which) {
    case NIT_BUTTON_SAVE:
      return shown.pictures[shown.typed ? NIT_PICTURE_SAVE_ON : NIT_PICTURE_SAVE_OFF];
    case NIT_BUTTON_CANCEL:
      return shown.pictures[NIT_PICTURE_CANCEL_ON];
    case NIT_BUTTON_DELETE:
      return shown.pictures[shown.noNote ? NIT_PICTURE_DELETE_OFF : NIT_PICTURE_DELETE_ON];
    default:
      return 0;
  }
}

void DrawOn(HWND button, HBITMAP picture) {
  HoldWindowDC dc(button);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

// Stores the edit field's text: a new note, or the changed text of the one found. TRUE when
// something was stored; FALSE with nothing to store. A failure is shown and keeps the
// dialog open with the text, so that nothing typed is lost unseen.
enum class SaveOutcome { Stored, Nothing, Failed };

SaveOutcome Save(NitShown& shown) {
  char text[NIT_TEXT_SIZE] = {};
  GetWindowText(shown.edit, text, sizeof text);
  if (text[0] == '\0') return SaveOutcome::Nothing;
  WORD code = 0;
  if (shown.noNote) {
    code = LPONDBINSERTNOTE(shown.fullPath, text);
  } else {
    code = LPONDBCHANGETEXTOFNOTE(shown.fullPath, text);
    // The note went away while the dialog was open: the text becomes a new one.
    if (code == NDB_ERROR_NO_RECORD || code == NDB_ERROR_NO_ENTRY || code == 2)
      code = LPONDBINSERTNOTE(shown.fullPath, text);
  }
  if (code != 0) {
    char why[NIT_LINE_SIZE];
    NitErrorText(code, why, sizeof why);
    EEShowMessage(IDS_NIT_PROBLEM_TITLE, IDS_NIT_SAVE_FAILED, static_cast<LPCSTR>(shown.nameLine),
                  static_cast<LPCSTR>(why));
    return SaveOutcome::Failed;
  }
  shown.result = NIT_HAS_NOTE;
  return SaveOutcome::Stored;
}

bool Delete(NitShown& shown) {
  const WORD code = LPONDBDELETENOTE(shown.fullPath);
  // One that has already gone is as good as deleted.
  if (code != 0 && code != NDB_ERROR_NO_RECORD && code != NDB_ERROR_NO_ENTRY && code != 2) {
    char why[NIT_LINE_SIZE];
    NitErrorText(code, why, sizeof why);
    EEShowMessage(IDS_NIT_PROBLEM_TITLE, IDS_NIT_DELETE_FAILED, static_cast<LPCSTR>(shown.nameLine),
                  static_cast<LPCSTR>(why));
    return false;
  }
  shown.result = NIT_NO_NOTE;
  return true;
}

void End(NitShown& shown, bool changed) {
  if (changed) {
    // The entry's stamp records the change; a stamp that cannot be set changes nothing.
    LPOFILESETQUIET();
    LPOFILESETDATETIME(shown.fullPath, kStampNow);
  }
  shown.ending = TRUE;
  EndDialog(shown.dialog, 0);
}

void Press(NitShown& shown, HWND button, int which) {
  if (shown.ending) return;
  switch (which) {
    case NIT_BUTTON_SAVE: {
      if (!shown.typed) return;
      DrawOn(button, shown.pictures[NIT_PICTURE_SAVE_OFF]);
      const SaveOutcome outcome = Save(shown);
      if (outcome == SaveOutcome::Failed) {
        DrawOn(button, RestingPicture(shown, which));
        if (shown.edit != 0) SetFocus(shown.edit);
        return;
      }
      End(shown, outcome == SaveOutcome::Stored);
      return;
    }
    case NIT_BUTTON_CANCEL:
      DrawOn(button, shown.pictures[NIT_PICTURE_CANCEL_OFF]);
      End(shown, false);
      return;
    case NIT_BUTTON_DELETE:
      if (shown.noNote) return;
      DrawOn(button, shown.pictures[NIT_PICTURE_DELETE_OFF]);
      if (!Delete(shown)) {
        DrawOn(button, RestingPicture(shown, which));
        if (shown.edit != 0) SetFocus(shown.edit);
        return;
      }
      End(shown, true);
      return;
    default:
      return;
  }
}

}  // namespace

LRESULT CALLBACK NITBUTTONWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  NitShown& shown = NitShownState();
  switch (message) {
    case WM_PAINT: {
      HoldPaint dc(button);
      LPOBMPDRAWBITMAP(dc, RestingPicture(shown, ButtonOf(shown, button)), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      Press(shown, button, ButtonOf(shown, button));
      return 0;
    default:
      return DefWindowProc(button, message, wParam, lParam);
  }
}

LRESULT CALLBACK NITEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT) {
    const HDC dc = static_cast<HDC>(wParam);
    SetBkColor(dc, kYellow);
    SetTextColor(dc, kBlack);
    return static_cast<LRESULT>(NitModuleState().yellowBrush);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK NITNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  NitShown& shown = NitShownState();
  if (message == WM_KEYDOWN) {
    if (wParam == VK_ESCAPE) return 0;
    if (wParam == VK_RETURN) {
      if (shown.typed) SendMessage(shown.buttons[NIT_BUTTON_SAVE], WM_LBUTTONDOWN, 0, 0);
      if (shown.ending) return 0;  // the note is stored; no line break follows it
    } else if (!shown.typed) {
      const HWND save = shown.buttons[NIT_BUTTON_SAVE];
      DrawOn(save, shown.pictures[NIT_PICTURE_SAVE_ON]);
      ValidateRect(save, nullptr);
      shown.typed = TRUE;
    }
  } else if (message == WM_CHAR && wParam == VK_ESCAPE) {
    return 0;  // Escape types nothing either
  }
  return CallWindowProc(shown.previousEditProc, edit, message, wParam, lParam);
}
