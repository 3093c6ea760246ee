// The coded-message entry points: loading and checking a message, formatting it, holding
// the cursor, capture and work-in-progress dialog aside while the message dialog runs, and
// the engine's start-up and shut-down (pictures, button class, regions, off-screen images).
#include <cstdarg>

#include "services/res_cursor.h"
#include "services/ee_engine.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_menu.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Report numbers: start-up, the prefix parser, the two entry points.
constexpr WORD kUnitStartup = 220;
constexpr WORD kFnStartup = 2201;
constexpr WORD kCheckProcInstance = 2;
constexpr WORD kCheckRegisterClass = 3;
constexpr WORD kUnitShow = 223;
constexpr WORD kFnParse = 2201;
constexpr WORD kFnShowMessage = 2202;
constexpr WORD kFnReportError = 2203;
constexpr WORD kCheckTitle = 1;
constexpr WORD kCheckMessage = 2;
constexpr WORD kCheckBang = 3;
constexpr WORD kCheckParse = 4;

// The text region (lines are clipped to it) and the whole dialog.
constexpr RECT kTextRegion = {92, 35, 405, 140};

struct Picture {
  const char* rest;
  const char* pressed;
};
// By result code; index 0 unused.
constexpr Picture kButtonPictures[EE_OKAY + 1] = {
    {nullptr, nullptr},
    {"EEBUTSTOPON", "EEBUTSTOPOFF"},
    {"EEBUTRETRYON", "EEBUTRETRYOFF"},
    {"EEBUTYESON", "EEBUTYESOFF"},
    {"EEBUTNOON", "EEBUTNOOFF"},
    {"EEBUTALLON", "EEBUTALLOFF"},
    {"EEBUTOKAYON", "EEBUTOKAYOFF"},
};
constexpr const char* kSignPictures[EE_SIGN_COUNT] = {"EESIGNHAND", "EESIGNLIGHT", "EESIGNQUESTION", "EESIGNSTOP",
                                                      "EESIGNXCL"};

EeMessageProc& MessageProc() {
  static EeMessageProc proc = nullptr;
  return proc;
}

HWND& WorkInProgressWindow() {
  static HWND window = 0;
  return window;
}

// ---- Work-in-progress dialog, disabled while a message shows -------------------------------
BOOL CALLBACK EnableOne(HWND window, LPARAM enable) {
  EnableWindow(window, enable != 0 ? TRUE : FALSE);
  return TRUE;
}

void SetWindowTreeState(HWND window, bool enable) {
  EnumChildWindows(window, EnableOne, enable ? 1 : 0);
  EnableWindow(window, enable ? TRUE : FALSE);
  if (enable) SetFocus(window);
}

// Also on the way out of an abnormality report that unwinds past the dialog.
struct WorkInProgressAside {
  HWND window = WorkInProgressWindow();
  WorkInProgressAside() {
    if (window != 0 && IsWindow(window)) SetWindowTreeState(window, false);
  }
  WorkInProgressAside(const WorkInProgressAside&) = delete;
  WorkInProgressAside& operator=(const WorkInProgressAside&) = delete;
  ~WorkInProgressAside() {
    if (window != 0 && IsWindow(window) && window == WorkInProgressWindow()) SetWindowTreeState(window, true);
  }
};

// ---- Cursor, capture and confinement, given back afterwards ----------------------------------
struct CursorAside {
  HWND capture = GetCapture();
  POINT position{};
  RECT confinement{};
  WORD confined = LPORESGETCLIPCURSOR(&confinement);
  CursorAside() {
    GetCursorPos(&position);
    LPORESCLIPCURSOR(nullptr);
    // The dialog takes the mouse while it shows.
    if (capture != 0) ReleaseCapture();
  }
  CursorAside(const CursorAside&) = delete;
  CursorAside& operator=(const CursorAside&) = delete;
  ~CursorAside() {
    if (capture != 0 && IsWindow(capture)) SetCapture(capture);
    SetCursorPos(position.x, position.y);
    if (confined != 0) LPORESCLIPCURSOR(&confinement);
  }
};

// ---- Showing -------------------------------------------------------------------------------
bool Offers(const EePrefix& prefix, WORD code) {
  for (int slot = 0; slot < EE_SLOT_COUNT; ++slot)
    if (prefix.code[slot] == code && prefix.enabled[slot]) return true;
  return false;
}

// The answer when the dialog cannot be shown: the one that changes nothing (Stop, else No),
// else the default, else the first button.
WORD SafeAnswer(const EePrefix& prefix) {
  if (Offers(prefix, EE_STOP)) return EE_STOP;
  if (Offers(prefix, EE_NO)) return EE_NO;
  if (prefix.defaultSlot != EE_NO_DEFAULT && prefix.code[prefix.defaultSlot] != EE_BUTTON_NONE)
    return prefix.code[prefix.defaultSlot];
  for (WORD code : prefix.code)
    if (code != EE_BUTTON_NONE) return code;
  return EE_STOP;
}

// Before the engine has started (a file problem met during the program's start-up): the
// message in a system box, the answer mapped back to the message's buttons.
WORD ShowInSystemBox(const EePrefix& prefix) {
  EeEngine& e = EeState();
  const WORD wanted = prefix.defaultSlot != EE_NO_DEFAULT ? prefix.code[prefix.defaultSlot] : 0;
  UINT type = MB_OK;
  if (Offers(prefix, EE_RETRY)) {
    type = MB_RETRYCANCEL | (wanted == EE_STOP ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
  } else if (Offers(prefix, EE_YES) && Offers(prefix, EE_NO)) {
    type = Offers(prefix, EE_STOP) ? MB_YESNOCANCEL : MB_YESNO;
    if (wanted == EE_NO) type |= MB_DEFBUTTON2;
    if (wanted == EE_STOP) type |= MB_DEFBUTTON3;
  }
  switch (prefix.sign) {
    case EE_SIGN_HAND:
    case EE_SIGN_STOP:
      type |= MB_ICONHAND;
      break;
    case EE_SIGN_LIGHT:
      type |= MB_ICONASTERISK;
      break;
    case EE_SIGN_QUESTION:
      type |= MB_ICONQUESTION;
      break;
    default:
      type |= MB_ICONEXCLAMATION;
      break;
  }
  // The box shows the lines as the dialog would: line feeds back between them.
  char body[EE_MESSAGE_MAX + 1];
  int at = 0;
  for (int i = 0; i < e.lineCount; ++i) {
    if (i > 0 && at < EE_MESSAGE_MAX) body[at++] = '\n';
    for (const char* c = e.lines[i]; *c != '\0' && at < EE_MESSAGE_MAX; ++c) body[at++] = *c;
  }
  body[at] = '\0';
  const int answer = MessageBox(ErGetEnvironment()->frame, body, e.title, type);
  switch (answer) {
    case IDRETRY:
      return EE_RETRY;
    case IDYES:
      return EE_YES;
    case IDNO:
      return EE_NO;
    case IDCANCEL:
      return Offers(prefix, EE_STOP) ? EE_STOP : EE_NO;
    case IDOK:
      return Offers(prefix, EE_OKAY) ? EE_OKAY : SafeAnswer(prefix);
    default:
      return SafeAnswer(prefix);
  }
}

void CopyBounded(char* to, const char* from, int size) {
  int at = 0;
  for (; at < size - 1 && from[at] != '\0'; ++at) to[at] = from[at];
  to[at] = '\0';
}

// Takes the checked message to the message procedure, else to the screen, and gives the
// code of the button pressed.
WORD Show(const EePrefix& prefix, UINT titleId, UINT messageId, const char* title, const char* message) {
  if (MessageProc() != nullptr) {
    const EeMessage asked{titleId, messageId, title, message};
    const WORD answer = MessageProc()(&asked);
    if (answer != 0) return answer;
  }
  EeEngine& e = EeState();
  // One message at a time: the engine's buffers, pictures and buttons belong to the one
  // showing.
  if (e.showing) return SafeAnswer(prefix);
  CopyBounded(e.title, title, sizeof e.title);
  CopyBounded(e.message, message, sizeof e.message);
  for (int slot = 0; slot < EE_SLOT_COUNT; ++slot) {
    EeSlot& s = e.slots[slot];
    s = EeSlot{};
    s.code = prefix.code[slot];
    s.enabled = prefix.enabled[slot];
    if (s.code != EE_BUTTON_NONE) {
      s.restPicture = e.restPictures[s.code];
      s.pressedPicture = e.pressedPictures[s.code];
    }
  }
  e.defaultSlot = prefix.defaultSlot;
  e.buttonCount = prefix.buttonCount;
  e.firstX = prefix.firstX;
  e.sign = e.signPictures[prefix.sign];
  e.lineCount = EeSplitLines(e.message, e.lines);

  if (!e.started) return ShowInSystemBox(prefix);

  struct Showing {
    Showing() { EeState().showing = TRUE; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;
    ~Showing() {
      EeEngine& engine = EeState();
      engine.showing = FALSE;
      for (EeSlot& slot : engine.slots) slot.window = 0;
    }
  } showing;
  CursorAside cursor;
  WorkInProgressAside workInProgress;
  const int result = EeRunDialog();
  return result >= EE_STOP && result <= EE_OKAY ? static_cast<WORD>(result) : SafeAnswer(prefix);
}

bool HasBang(const char* text) {
  for (int i = 0; i < EE_BANG_INDEX; ++i)
    if (text[i] == '\0') return false;
  return text[EE_BANG_INDEX] == '!';
}

// Parses the prefix; a fault is reported with the parser's numbers.
bool ParseOrReport(const char* text, EePrefix& prefix) {
  const EeParseStatus status = EeParsePrefix(text, &prefix);
  if (status == EE_PARSE_OK) return true;
  ErReport(kUnitShow, kFnParse, static_cast<WORD>(status), 0);
  return false;
}

HBITMAP LoadPicture(HINSTANCE instance, const char* name, bool& complete) {
  const HBITMAP picture = LoadBitmap(instance, name);
  if (picture == 0) complete = false;
  return picture;
}

void DeleteIf(HGDIOBJ object) {
  if (object != 0) DeleteObject(object);
}

}  // namespace

EeEngine& EeState(void) {
  static EeEngine engine{};
  return engine;
}

int EeRunDialog(void) {
  const EeEngine& e = EeState();
  const int result =
      DialogBox(e.instance, EE_DIALOG_TEMPLATE, ErGetEnvironment()->frame, reinterpret_cast<DLGPROC>(e.dialogProc));
  return result < 0 ? 0 : result;
}

WORD EEShowMessage(UINT titleId, UINT messageId, ...) {
  const EeEngine& e = EeState();
  const HINSTANCE instance = e.started ? e.instance : ErGetEnvironment()->instance;
  char title[EE_TITLE_MAX + 1];
  if (LoadString(instance, titleId, title, sizeof title) <= 0) {
    ErReport(kUnitShow, kFnShowMessage, kCheckTitle, titleId);
    return EE_STOP;
  }
  char text[EE_STRING_MAX + 1];
  if (LoadString(instance, messageId, text, sizeof text) <= 0) {
    ErReport(kUnitShow, kFnShowMessage, kCheckMessage, messageId);
    return EE_STOP;
  }
  if (!HasBang(text)) {
    ErReport(kUnitShow, kFnShowMessage, kCheckBang, messageId);
    return EE_STOP;
  }
  EePrefix prefix;
  if (!ParseOrReport(text, prefix)) {
    ErReport(kUnitShow, kFnShowMessage, kCheckParse, messageId);
    return EE_STOP;
  }
  // The whole message, prefix included, is the format; the output is cut to the buffer.
  char message[EE_MESSAGE_MAX + 1];
  va_list arguments;
  va_start(arguments, messageId);
  wvnsprintf(message, sizeof message, text, arguments);
  va_end(arguments);
  return Show(prefix, titleId, messageId, title, message);
}

WORD LPOEELPOREPORTERROR(LPCSTR title, LPCSTR message) { return EEShowText(0, 0, title, message); }

WORD EEShowText(UINT titleId, UINT messageId, LPCSTR title, LPCSTR message) {
  if (title == nullptr || title[0] == '\0') {
    ErReport(kUnitShow, kFnReportError, kCheckTitle, 0);
    return EE_STOP;
  }
  if (message == nullptr || message[0] == '\0') {
    ErReport(kUnitShow, kFnReportError, kCheckMessage, 0);
    return EE_STOP;
  }
  if (!HasBang(message)) {
    ErReport(kUnitShow, kFnReportError, kCheckBang, 0);
    return EE_STOP;
  }
  EePrefix prefix;
  if (!ParseOrReport(message, prefix)) {
    ErReport(kUnitShow, kFnReportError, kCheckParse, 0);
    return EE_STOP;
  }
  // Texts from applets are cut to the engine's buffers, never copied past them.
  return Show(prefix, titleId, messageId, title, message);
}

EeMessageProc EESetMessageProc(EeMessageProc proc) {
  const EeMessageProc before = MessageProc();
  MessageProc() = proc;
  return before;
}

void EESetWorkInProgressWindow(HWND dialog) { WorkInProgressWindow() = dialog; }

BOOL EEInitialize(void) {
  EeEngine& e = EeState();
  if (e.started) return TRUE;
  e = EeEngine{};
  const ErEnvironment* environment = ErGetEnvironment();
  e.instance = environment->instance;
  bool complete = true;
  e.background = LoadPicture(e.instance, "EEO", complete);
  for (WORD code = EE_STOP; code <= EE_OKAY; ++code) {
    e.restPictures[code] = LoadPicture(e.instance, kButtonPictures[code].rest, complete);
    e.pressedPictures[code] = LoadPicture(e.instance, kButtonPictures[code].pressed, complete);
  }
  for (int sign = 0; sign < EE_SIGN_COUNT; ++sign)
    e.signPictures[sign] = LoadPicture(e.instance, kSignPictures[sign], complete);

  e.dialogProc = MakeProcInstance(reinterpret_cast<FARPROC>(&EEDLGPROC), e.instance);
  if (e.dialogProc == nullptr) {
    ErReport(kUnitStartup, kFnStartup, kCheckProcInstance, 0);
    complete = false;
  }
  e.shadowPattern = LoadPicture(e.instance, "FDBSHADOW", complete);
  if (e.shadowPattern != 0) e.shadowBrush = CreatePatternBrush(e.shadowPattern);
  if (e.shadowBrush == 0) complete = false;

  WNDCLASS wc{};
  wc.lpfnWndProc = EEBUTTONWNDPROC;
  wc.hInstance = e.instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = EE_BUTTON_CLASS;
  if (RegisterClass(&wc) == 0) {
    ErReport(kUnitStartup, kFnStartup, kCheckRegisterClass, 0);
    complete = false;
  }

  e.textRegion = CreateRectRgnIndirect(&kTextRegion);
  e.dialogRegion = CreateRectRgn(0, 0, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT);
  {
    HoldWindowDC screen(environment->frame);
    e.composed = CreateCompatibleBitmap(screen, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT);
    e.savedScreen = CreateCompatibleBitmap(screen, EE_DIALOG_WIDTH, EE_DIALOG_HEIGHT);
  }
  if (e.textRegion == 0 || e.dialogRegion == 0 || e.composed == 0 || e.savedScreen == 0) complete = false;

  e.started = TRUE;
  if (!complete) {
    EETerminate();
    return FALSE;
  }
  return TRUE;
}

void EETerminate(void) {
  EeEngine& e = EeState();
  if (!e.started) return;
  DeleteIf(e.background);
  for (WORD code = EE_STOP; code <= EE_OKAY; ++code) {
    DeleteIf(e.restPictures[code]);
    DeleteIf(e.pressedPictures[code]);
  }
  for (HBITMAP sign : e.signPictures) DeleteIf(sign);
  DeleteIf(e.shadowBrush);
  DeleteIf(e.shadowPattern);
  DeleteIf(e.textRegion);
  DeleteIf(e.dialogRegion);
  DeleteIf(e.composed);
  DeleteIf(e.savedScreen);
  UnregisterClass(EE_BUTTON_CLASS, e.instance);
  if (e.dialogProc != nullptr) FreeProcInstance(e.dialogProc);
  e = EeEngine{};
}
