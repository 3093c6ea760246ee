// The dialog manager: the default dialog procedure (which calls the program's dialog
// procedure first), focus kept across activation, the default push button and its look,
// tab and group navigation, and the keyboard interface of IsDialogMessage with the
// WM_GETDLGCODE protocol.
//
// Enter presses the focused push button, else the default push button (IDOK when none is
// set); Escape sends IDCANCEL only when the dialog has an IDCANCEL control, so that in a
// dialog without one it does nothing unless the program handles the key itself.
#include <algorithm>

#include "kernel/task.h"
#include "user/control_internal.h"
#include "user/dialog_internal.h"

namespace {

ControlStates<DialogState>& States() {
  static ControlStates<DialogState> states;
  return states;
}

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// A control that may take the focus: shown and enabled itself (the dialog may still be hidden).
bool CanFocus(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT DialogCode(HWND hwnd, WPARAM wParam = 0, const MSG* msg = nullptr) {
  return SendMessage(hwnd, WM_GETDLGCODE, wParam, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(LRESULT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

WORD DefaultId(HWND dialog, DialogState* st) {
  if (!st->defIdKnown) {
    st->defIdKnown = true;
    for (HWND h : Children(dialog))
      if (DialogCode(h) & DLGC_DEFPUSHBUTTON) {
        st->defId = GetWindowWord(h, GWW_ID);
        break;
      }
  }
  return st->defId;
}

HWND FocusInDialog(HWND dialog) {
  const HWND focus = GetFocus();
  return (focus != 0 && IsChild(dialog, focus)) ? focus : 0;
}

void SaveFocus(HWND dialog) {
  DialogState* st = DialogStateOf(dialog);
  if (const HWND focus = FocusInDialog(dialog); st != nullptr && focus != 0) st->focusSave = focus;
}

// The focus goes back into the dialog: to the control that had it, else the first one.
void RestoreFocus(HWND dialog) {
  DialogState* st = DialogStateOf(dialog);
  if (st == nullptr) return;
  HWND target = st->focusSave;
  if (target == 0 || !IsChild(dialog, target) || !CanFocus(target)) {
    if (FocusInDialog(dialog) != 0) return;
    target = DialogFirstFocus(dialog);
  }
  if (target != 0) {
    if (target != GetFocus()) DialogSetFocus(dialog, target);
  } else if (GetFocus() != dialog) {
    SetFocus(dialog);  // no control to take it: the keys go to the dialog, not its owner
  }
}

// Enter: the focused push button, else the default one.
void PressDefault(HWND dialog) {
  DialogState* st = DialogStateOf(dialog);
  if (st == nullptr) return;
  WORD id = 0;
  HWND control = 0;
  if (const HWND focus = FocusInDialog(dialog); focus != 0 && IsPushButton(DialogCode(focus))) {
    control = focus;
    id = GetWindowWord(focus, GWW_ID);
  } else {
    id = DefaultId(dialog, st);
    if (id == 0) id = IDOK;
    control = GetDlgItem(dialog, id);
  }
  if (control != 0 && !IsWindowEnabled(control)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(control, BN_CLICKED));
}

void PressCancel(HWND dialog) {
  const HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel == 0) return;
  if (!IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

bool Ended(HWND dialog) {
  DialogState* st = DialogStateOf(dialog);
  return st == nullptr || st->ended || !IsWindow(dialog);
}

// The default handling of a message the dialog procedure left.
LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* st = DialogStateOf(dialog);
  switch (message) {
    case WM_ERASEBKGND: {
      const auto brush =
          static_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(dialog, CTLCOLOR_DLG)));
      if (brush == 0) return DefWindowProc(dialog, message, wParam, lParam);
      RECT r;
      GetClientRect(dialog, &r);
      FillRect(static_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(dialog);
      } else {
        RestoreFocus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog);
      return 0;
    case WM_SHOWWINDOW:
      if (wParam == 0) SaveFocus(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_CLOSE:
      // A dialog is not destroyed by closing it: the Cancel button is pressed, when it has one.
      if (const HWND cancel = GetDlgItem(dialog, IDCANCEL); cancel != 0 && IsWindowEnabled(cancel))
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    case WM_NCDESTROY:
      DialogStateDrop(dialog);
      return DefWindowProc(dialog, message, wParam, lParam);
    case WM_INITDIALOG:
      return TRUE;  // no dialog procedure: the first control gets the focus
    case DM_GETDEFID: {
      if (st == nullptr) return 0;
      const WORD id = DefaultId(dialog, st);
      return id != 0 ? MAKELONG(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
      if (st == nullptr) return FALSE;
      const WORD old = DefaultId(dialog, st);
      st->defId = static_cast<WORD>(wParam);
      if (old != st->defId) {
        if (const HWND was = GetDlgItem(dialog, old); was != 0 && (DialogCode(was) & DLGC_DEFPUSHBUTTON))
          SendMessage(was, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (const HWND now = GetDlgItem(dialog, st->defId); now != 0 && (DialogCode(now) & DLGC_UNDEFPUSHBUTTON))
          SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      }
      return TRUE;
    }
    case WM_NEXTDLGCTL: {
      HWND target = LOWORD(lParam) != 0 ? static_cast<HWND>(wParam)
                                        : GetNextDlgTabItem(dialog, FocusInDialog(dialog), wParam != 0);
      if (target != 0 && IsChild(dialog, target)) DialogSetFocus(dialog, target);
      return 0;
    }
    case WM_SETFONT:
      if (st != nullptr) st->font = static_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return st != nullptr ? st->font : 0;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

DialogState* DialogStateOf(HWND dialog) { return States().Get(dialog); }

DialogState* DialogStateMake(HWND dialog) {
  if (DialogState* st = States().Get(dialog)) return st;
  return States().Create(dialog);
}

void DialogStateDrop(HWND dialog) {
  if (DialogState* st = States().Get(dialog); st != nullptr && st->ownedFont != 0) DeleteObject(st->ownedFont);
  States().Erase(dialog);
}

HWND DialogFirstFocus(HWND dialog) {
  const HWND tab = GetNextDlgTabItem(dialog, 0, FALSE);
  if (tab != 0) return tab;
  for (HWND h : Children(dialog))
    if (CanFocus(h) && !(DialogCode(h) & DLGC_STATIC)) return h;
  return 0;
}

void DialogSetFocus(HWND dialog, HWND control) {
  if (control == 0) return;
  SetFocus(control);
  if (GetFocus() != control) return;
  if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
  DialogFocusMoved(dialog, control);
}

void DialogFocusMoved(HWND dialog, HWND control) {
  DialogState* st = DialogStateOf(dialog);
  if (st == nullptr) return;
  st->focusSave = control;
  const LRESULT code = DialogCode(control);
  HWND looksDefault = IsPushButton(code) ? control : GetDlgItem(dialog, DefaultId(dialog, st));
  if (looksDefault != 0 && !IsPushButton(DialogCode(looksDefault))) looksDefault = 0;
  for (HWND h : Children(dialog))
    if (h != looksDefault && (DialogCode(h) & DLGC_DEFPUSHBUTTON)) SendMessage(h, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (looksDefault != 0 && (DialogCode(looksDefault) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(looksDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

extern "C" {

LRESULT WINAPI DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  TaskCurrent();
  if (message == WM_NCCREATE) {
    States().Create(dialog);
    return DefWindowProc(dialog, message, wParam, lParam);
  }
  DialogState* st = DialogStateOf(dialog);
  if (st != nullptr && st->proc != nullptr) {
    const BOOL handled = st->proc(dialog, message, wParam, lParam);
    // These answer with the procedure's own result (a brush, an index, a focus request).
    switch (message) {
      case WM_INITDIALOG:
      case WM_COMPAREITEM:
      case WM_VKEYTOITEM:
      case WM_CHARTOITEM:
      case WM_QUERYDRAGICON:
        return handled;
      default:
        break;
    }
    if (handled) return handled;
  }
  return DefaultHandling(dialog, message, wParam, lParam);
}

BOOL WINAPI IsDialogMessage(HWND dialog, MSG* msg) {
  TaskCurrent();
  if (msg == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    const LRESULT code = DialogCode(msg->hwnd, msg->wParam, msg);
    if (Ended(dialog)) return TRUE;  // the control ended the dialog on the key
    if (!(code & DLGC_WANTALLKEYS)) {
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, FocusInDialog(dialog), shift); next != 0)
            DialogSetFocus(dialog, next);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          const HWND focus = FocusInDialog(dialog);
          const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          if (HWND next = GetNextDlgGroupItem(dialog, focus, back); next != 0 && next != focus)
            DialogSetFocus(dialog, next);
          return TRUE;
        }
        case VK_RETURN:
          PressDefault(dialog);
          return TRUE;
        case VK_ESCAPE:
          PressCancel(dialog);
          return TRUE;
        default:
          break;
      }
    }
  } else if (msg->message == WM_CHAR) {
    const LRESULT code = DialogCode(msg->hwnd, msg->wParam, msg);
    if (Ended(dialog)) return TRUE;
    const bool wanted = (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) || (msg->wParam == '\t' && (code & DLGC_WANTTAB));
    if (!wanted) return TRUE;  // characters no control takes are dropped
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  TaskCurrent();
  if (!IsWindow(dialog)) return 0;
  std::vector<HWND> children = Children(dialog);
  if (previous) std::reverse(children.begin(), children.end());
  auto candidate = [control](HWND h) { return h != control && (StyleOf(h) & WS_TABSTOP) && CanFocus(h); };
  const auto at = std::find(children.begin(), children.end(), control);
  if (at == children.end()) {
    for (HWND h : children)
      if (candidate(h)) return h;
    return 0;
  }
  const size_t index = static_cast<size_t>(at - children.begin());
  const size_t n = children.size();
  for (size_t step = 1; step < n; ++step)
    if (const HWND h = children[(index + step) % n]; candidate(h)) return h;
  return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  TaskCurrent();
  if (!IsWindow(dialog) || control == 0 || !IsChild(dialog, control)) return 0;
  const std::vector<HWND> children = Children(dialog);
  const size_t at = static_cast<size_t>(std::find(children.begin(), children.end(), control) - children.begin());
  if (at >= children.size()) return control;
  size_t first = at;
  while (first > 0 && !(StyleOf(children[first]) & WS_GROUP)) --first;
  size_t last = at + 1;
  while (last < children.size() && !(StyleOf(children[last]) & WS_GROUP)) ++last;
  const size_t count = last - first;
  for (size_t step = 1; step < count; ++step) {
    const size_t offset = previous ? (at - first + count - step) % count : (at - first + step) % count;
    const HWND h = children[first + offset];
    if (CanFocus(h)) return h;
  }
  return control;
}

}  // extern "C"
