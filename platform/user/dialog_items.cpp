// The controls of a dialog by id (text, numbers, messages, check marks) and dialog units:
// the base units of a font and MapDialogRect.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/task.h"
#include "user/dialog_internal.h"
#include "win_font.h"

namespace {

constexpr long kSignedMin = -32768;  // GetDlgItemInt answers 16-bit numbers
constexpr long kSignedMax = 32767;
constexpr long kUnsignedMax = 65535;
constexpr int kNumberTextSize = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void DialogFontBaseUnits(HFONT font, int* cxChar, int* cyChar) {
  *cxChar = 0;
  *cyChar = 0;
  HDC hdc = GetDC(0);
  if (hdc != 0) {
    const HGDIOBJ old = SelectObject(hdc, font != 0 ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    if (GetTextMetrics(hdc, &tm)) {
      *cxChar = tm.tmAveCharWidth;
      *cyChar = tm.tmHeight;
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
  }
  // A screen without fonts still gives usable units (those of the VGA system font).
  if (*cxChar <= 0) *cxChar = 8;
  if (*cyChar <= 0) *cyChar = 16;
}

void DialogSystemBaseUnits(int* cxChar, int* cyChar) { DialogFontBaseUnits(0, cxChar, cyChar); }

extern "C" {

HWND WINAPI GetDlgItem(HWND dialog, int id) {
  TaskCurrent();
  if (!IsWindow(dialog)) return 0;
  for (HWND h = GetWindow(dialog, GW_CHILD); h != 0; h = GetWindow(h, GW_HWNDNEXT))
    if (GetWindowWord(h, GWW_ID) == static_cast<WORD>(id)) return h;
  return 0;
}

int WINAPI GetDlgCtrlID(HWND control) {
  TaskCurrent();
  return GetWindowWord(control, GWW_ID);
}

void WINAPI SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  if (const HWND control = GetDlgItem(dialog, id)) SetWindowText(control, text);
}

int WINAPI GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  const HWND control = GetDlgItem(dialog, id);
  if (control == 0) {
    if (buffer != nullptr && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}

void WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[kNumberTextSize];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  SetDlgItemText(dialog, id, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  char text[kNumberTextSize];
  if (GetDlgItemText(dialog, id, text, sizeof text) <= 0) return 0;
  const char* p = text;
  while (IsBlank(*p)) ++p;
  bool negative = false;
  if (*p == '-' && isSigned) {
    negative = true;
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > kUnsignedMax + 1) return 0;
  }
  while (IsBlank(*p)) ++p;
  if (*p != '\0') return 0;
  if (negative) value = -value;
  if (isSigned ? (value < kSignedMin || value > kSignedMax) : value > kUnsignedMax) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(isSigned ? static_cast<UINT>(static_cast<int>(value)) : static_cast<UINT>(value));
}

LRESULT WINAPI SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  return control != 0 ? SendMessage(control, message, wParam, lParam) : 0;
}

void WINAPI CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void WINAPI MapDialogRect(HWND dialog, RECT* rect) {
  TaskCurrent();
  if (rect == nullptr) return;
  int cxChar = 0, cyChar = 0;
  if (const DialogState* st = DialogStateOf(dialog); st != nullptr && st->cxChar > 0) {
    cxChar = st->cxChar;
    cyChar = st->cyChar;
  } else {
    DialogSystemBaseUnits(&cxChar, &cyChar);
  }
  rect->left = rect->left * cxChar / 4;
  rect->right = rect->right * cxChar / 4;
  rect->top = rect->top * cyChar / 8;
  rect->bottom = rect->bottom * cyChar / 8;
}

DWORD WINAPI GetDialogBaseUnits(void) {
  TaskCurrent();
  int cxChar = 0, cyChar = 0;
  DialogSystemBaseUnits(&cxChar, &cyChar);
  return static_cast<DWORD>(MAKELONG(cxChar, cyChar));
}

}  // extern "C"
