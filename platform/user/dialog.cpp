// Dialog boxes from templates: the dialog window made hidden from the template (its font,
// its size in dialog units, its controls), WM_SETFONT and WM_INITDIALOG before it shows, and
// the modal loop of DialogBox with its owner disabled until EndDialog.
//
// The modal loop keeps the platform consistent however it is left: when a dialog procedure
// throws, the owner is enabled again and the dialog destroyed on the way out.
#include <string>

#include "kernel/resource_dialog.h"
#include "kernel/task.h"
#include "user/dialog_internal.h"
#include "win_font.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

constexpr int kDialogFailed = -1;                   // DialogBox's result when no dialog could be made
constexpr size_t kIndirectTemplateLimit = 0x10000;  // a template in memory is one segment at most
constexpr int kPointsPerInch = 72;

int ToPixelsX(int units, int cxChar) { return units * cxChar / 4; }
int ToPixelsY(int units, int cyChar) { return units * cyChar / 8; }

bool ParseBytes(const void* bytes, size_t size, DialogTemplate& out) {
  if (bytes == nullptr || size == 0) return false;
  return DialogTemplateParse(std::span<const uint8_t>(static_cast<const uint8_t*>(bytes), size), out);
}

bool LoadTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate& out) {
  if (name == nullptr) return false;
  const HRSRC resource = FindResource(instance, name, RT_DIALOG);
  if (resource == 0) return false;
  const HGLOBAL loaded = LoadResource(instance, resource);
  if (loaded == 0) return false;
  const bool parsed = ParseBytes(LockResource(loaded), SizeofResource(instance, resource), out);
  FreeResource(loaded);
  return parsed;
}

bool LoadIndirect(HGLOBAL block, DialogTemplate& out) {
  const void* bytes = GlobalLock(block);
  if (bytes == nullptr) return false;
  const bool parsed = ParseBytes(bytes, GlobalSize(block), out);
  GlobalUnlock(block);
  return parsed;
}

// The template's font: the face at its point size on the screen, bold as dialog text was.
HFONT MakeTemplateFont(const DialogTemplate& t) {
  HDC screen = GetDC(0);
  const int dpi = screen != 0 ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != 0) ReleaseDC(0, screen);
  const int height = (t.pointSize * dpi + kPointsPerInch / 2) / kPointsPerInch;
  return CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, t.faceName.c_str());
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd != 0 && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// Makes the dialog and its controls and sends WM_INITDIALOG; the window is left hidden when
// `modal` (DialogBox shows it), otherwise shown when the template asks for it. 0 on failure.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc, LPARAM initParam,
                        bool modal) {
  HFONT font = t.hasFont ? MakeTemplateFont(t) : 0;
  int cxChar = 0, cyChar = 0;
  DialogFontBaseUnits(font, &cxChar, &cyChar);

  DWORD style = t.style;
  const bool visible = (style & WS_VISIBLE) != 0;
  style &= ~WS_VISIBLE;
  DWORD exStyle = 0;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;

  // The template places and sizes the client area; the frame goes round it.
  RECT r;
  r.left = ToPixelsX(t.x, cxChar);
  r.top = ToPixelsY(t.y, cyChar);
  r.right = r.left + ToPixelsX(t.cx, cxChar);
  r.bottom = r.top + ToPixelsY(t.cy, cyChar);
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  if (!(style & WS_CHILD) && parent != 0 && !(style & DS_ABSALIGN)) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    OffsetRect(&r, origin.x, origin.y);
  }
  const std::string className = t.className.empty() ? WC_DIALOG : t.className;
  const HWND dialog = CreateWindowEx(exStyle, className.c_str(), t.caption.c_str(), style, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, parent, 0, instance, nullptr);
  if (dialog == 0) {
    if (font != 0) DeleteObject(font);
    return 0;
  }
  DialogState* st = DialogStateMake(dialog);
  st->proc = proc;
  st->ownedFont = font;
  st->font = font;
  st->cxChar = cxChar;
  st->cyChar = cyChar;
  st->modal = modal;
  if (font != 0) SendMessage(dialog, WM_SETFONT, font, FALSE);

  for (const DialogItemTemplate& item : t.items) {
    if (!IsWindow(dialog)) return 0;
    const char* itemClass = item.classAtom != 0 ? DialogPredefinedClassName(item.classAtom) : item.className.c_str();
    const std::string text = item.textIsOrdinal ? "#" + std::to_string(item.textOrdinal) : item.text;
    const DWORD itemStyle = (item.style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD;
    void* creationData = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
    const HWND control =
        CreateWindowEx(WS_EX_NOPARENTNOTIFY, itemClass, text.c_str(), itemStyle, ToPixelsX(item.x, cxChar),
                       ToPixelsY(item.y, cyChar), ToPixelsX(item.cx, cxChar), ToPixelsY(item.cy, cyChar), dialog,
                       static_cast<HMENU>(item.id), instance, creationData);
    if (control == 0) {
      DestroyWindow(dialog);
      return 0;
    }
    if (font != 0) SendMessage(control, WM_SETFONT, font, FALSE);
  }
  if ((st = DialogStateOf(dialog)) == nullptr) return 0;
  if (!st->defIdKnown) SendMessage(dialog, DM_GETDEFID, 0, 0);  // fixes the template's default

  const HWND first = DialogFirstFocus(dialog);
  const LRESULT setFocus = SendMessage(dialog, WM_INITDIALOG, first, initParam);
  if (!IsWindow(dialog) || (st = DialogStateOf(dialog)) == nullptr) return 0;
  if (setFocus != 0) {
    // The dialog manager's choice; it takes effect when the dialog becomes active.
    const HWND target = (first != 0 && IsChild(dialog, first)) ? first : DialogFirstFocus(dialog);
    st->focusSave = target;
    if (target != 0 && IsWindowVisible(dialog) && GetActiveWindow() == TopLevelOf(dialog))
      DialogSetFocus(dialog, target);
  }
  if (!modal && visible && !st->ended) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  if (!modal && (style & DS_SYSMODAL) && IsWindow(dialog)) SetSysModalWindow(dialog);
  return IsWindow(dialog) ? dialog : 0;
}

// Leaves the modal state on every way out of DialogBox: the owner enabled again first (so
// that the activation goes back to it), then the dialog destroyed.
struct ModalScope {
  HWND dialog = 0;
  HWND owner = 0;
  bool ownerDisabled = false;
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
  ModalScope(HWND d, HWND o) : dialog(d), owner(o) {}
  ~ModalScope() {
    if (ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
  }
};

int RunModal(HINSTANCE instance, const DialogTemplate& t, HWND ownerHint, DLGPROC proc, LPARAM initParam) {
  if (ownerHint != 0 && !IsWindow(ownerHint)) return kDialogFailed;
  const HWND owner = TopLevelOf(ownerHint);
  const HWND dialog = CreateFromTemplate(instance, t, ownerHint, proc, initParam, true);
  if (dialog == 0) return kDialogFailed;
  ModalScope scope(dialog, owner);
  DialogState* st = DialogStateOf(dialog);
  if (st == nullptr) return 0;
  if (!st->ended) {
    if (owner != 0 && IsWindowEnabled(owner)) {
      EnableWindow(owner, FALSE);
      scope.ownerDisabled = true;
    }
    ShowWindow(dialog, SW_SHOWNORMAL);
    if (t.style & DS_SYSMODAL) SetSysModalWindow(dialog);
  }
  const bool idleMessages = !(t.style & DS_NOIDLEMSG) && owner != 0;
  int result = 0;
  for (;;) {
    st = DialogStateOf(dialog);
    if (st == nullptr || !IsWindow(dialog)) break;
    if (st->ended) {
      result = st->result;
      break;
    }
    MSG msg;
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (idleMessages) {
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, MAKELPARAM(dialog, 0));
        st = DialogStateOf(dialog);
        if (st == nullptr || st->ended) continue;
      }
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that waits for it
      break;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return result;
}

}  // namespace

extern "C" {

int WINAPI DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam) {
  TaskCurrent();
  DialogTemplate t;
  if (!LoadTemplate(instance, templateName, t)) return kDialogFailed;
  return RunModal(instance, t, owner, proc, initParam);
}

int WINAPI DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int WINAPI DialogBoxIndirectParam(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc,
                                  LPARAM initParam) {
  TaskCurrent();
  DialogTemplate t;
  if (!LoadIndirect(dialogTemplate, t)) return kDialogFailed;
  return RunModal(instance, t, owner, proc, initParam);
}

int WINAPI DialogBoxIndirect(HINSTANCE instance, HGLOBAL dialogTemplate, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(instance, dialogTemplate, owner, proc, 0);
}

HWND WINAPI CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  TaskCurrent();
  DialogTemplate t;
  if (!LoadTemplate(instance, templateName, t)) return 0;
  return CreateFromTemplate(instance, t, parent, proc, initParam, false);
}

HWND WINAPI CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, templateName, parent, proc, 0);
}

HWND WINAPI CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                      LPARAM initParam) {
  TaskCurrent();
  DialogTemplate t;
  if (!ParseBytes(dialogTemplate, kIndirectTemplateLimit, t)) return 0;
  return CreateFromTemplate(instance, t, parent, proc, initParam, false);
}

HWND WINAPI CreateDialogIndirect(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, dialogTemplate, parent, proc, 0);
}

void WINAPI EndDialog(HWND dialog, int result) {
  TaskCurrent();
  DialogState* st = DialogStateOf(dialog);
  if (st == nullptr) return;
  st->ended = true;
  st->result = result;
  // A modal loop asleep in another task looks at its dialog again.
  if (GetWindowTask(dialog) != GetCurrentTask()) PostMessage(dialog, WM_NULL, 0, 0);
}

}  // extern "C"
