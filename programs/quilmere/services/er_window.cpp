// The "Internal Error Report" window: shown by the message loop's recovery point for the
// report it caught, painted from the program's pictures and strings, and acknowledged with
// the keyboard only, which ends the program.
#include <algorithm>
#include <vector>

#include "services/bmp_draw.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_session.h"
#include "win_user.h"

namespace {

constexpr char kReportClass[] = "ERDBWClass";
constexpr char kButtonClass[] = "ERPBWClass";

// Placement relative to the frame, and sizes, in pixels.
constexpr int kWindowLeft = 156;
constexpr int kWindowTop = 92;  // below the frame's caption
constexpr int kWindowWidth = 335;
constexpr int kWindowHeight = 224;
constexpr int kButtonLeft = 72;
constexpr int kButtonTop = 174;
constexpr int kButtonWidth = 185;
constexpr int kButtonHeight = 31;
constexpr int kButtonId = 1;
constexpr int kPictureWidth = 330;  // the background "FDBS1" (330 x 219)
constexpr int kPictureHeight = 219;
constexpr int kTitleBaseline = 22;
constexpr int kMemoryQuoteTop = 47;
constexpr int kMemoryTextTop = 94;
constexpr int kQuoteTop = 46;
constexpr int kTextOffset = 25;
constexpr int kNumbersOffset = 30;

// String-table numbers of the report's texts.
constexpr UINT kIdsTitle = 101;
constexpr UINT kIdsProblem = 102;      // 102-105: the request to write the numbers down
constexpr UINT kIdsQuote = 106;        // 106-108: the quotation and its attribution
constexpr UINT kIdsMemory = 115;       // 115-118: the out-of-memory advice
constexpr UINT kIdsMemoryQuote = 119;  // 119-121: the memory quotation and its attribution

struct BuiltInText {
  UINT id;
  const char* text;
};
// The texts as the program's string table has them, for a table that lacks one.
constexpr BuiltInText kBuiltInTexts[] = {
    {101, "Internal Error Report"},
    {102, "Brightfell has found a problem internally."},
    {103, "Please write down the following numbers"},
    {104, "and report them to customer support."},
    {105, "Thank You"},
    {106, "'There is no success without hardship.'"},
    {107, "- Sophocles"},
    {115, "Windows is out of memory."},
    {116, "Please save your work.  Then reboot your"},
    {117, "machine.  Try the operation again with fewer"},
    {118, "programs running."},
    {119, "'Memories are like stones,"},
    {120, "time and distance erode them like acid.'"},
    {121, "- Ugo Betti"},
};

constexpr char kSeparator[] = "\x94";

struct ReportWindow {
  HWND window;
  ErAbnormality report;
};

struct ReportButton {
  HWND button;
  HWND previousFocus;
  HBITMAP onPicture;
  HBITMAP offPicture;
  bool keyDown;
};

std::vector<ReportWindow>& Windows() {
  static std::vector<ReportWindow> windows;
  return windows;
}

std::vector<ReportButton>& Buttons() {
  static std::vector<ReportButton> buttons;
  return buttons;
}

ErAbnormality ReportOf(HWND window) {
  for (const ReportWindow& entry : Windows())
    if (entry.window == window) return entry.report;
  return ErLastReport();
}

ReportButton* ButtonOf(HWND button) {
  for (ReportButton& entry : Buttons())
    if (entry.button == button) return &entry;
  return nullptr;
}

// A text of the report: from the program's string table, else the built-in one; "" for a
// number neither has (string 108 is the empty line).
void LoadReportText(UINT id, char* buffer, int size) {
  buffer[0] = '\0';
  const HINSTANCE instance = ErGetEnvironment()->instance;
  if (instance != 0 && LoadString(instance, id, buffer, size) > 0) return;
  for (const BuiltInText& text : kBuiltInTexts)
    if (text.id == id) lstrcpyn(buffer, text.text, size);
}

void CentredLine(HDC dc, const char* text, int y) {
  const WORD x = LPOSTRCENTERSTRING(dc, kPictureWidth, text);
  TextOut(dc, static_cast<SHORT>(x), y, text, lstrlen(text));
}

void CentredString(HDC dc, UINT id, int y) {
  char text[256];
  LoadReportText(id, text, sizeof text);
  CentredLine(dc, text, y);
}

void PaintReport(HWND window, HDC dc) {
  const ErEnvironment& environment = *ErGetEnvironment();
  const ErAbnormality report = ReportOf(window);
  if (environment.instance != 0) {
    if (HBITMAP background = LoadBitmap(environment.instance, "FDBS1")) {
      LPOBMPDRAWBITMAP(dc, background, 0, 0, SRCCOPY);
      DeleteObject(background);
    }
  }
  HoldSelection fontHeld(dc, environment.boldFont);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  CentredString(dc, kIdsTitle, kTitleBaseline - metrics.tmAscent);

  // The window has no background of its own: the shadow darkens what lies beneath it.
  if (environment.shadowBrush != 0) {
    HoldSelection brushHeld(dc, environment.shadowBrush);
    PatBlt(dc, BMP_SHADOW_WIDTH, kPictureHeight, kPictureWidth, BMP_SHADOW_WIDTH, BMP_SHADOW_ROP);
    PatBlt(dc, kPictureWidth, BMP_SHADOW_WIDTH, BMP_SHADOW_WIDTH, kPictureHeight, BMP_SHADOW_ROP);
  }

  if (environment.normalFont != 0) SelectObject(dc, environment.normalFont);
  GetTextMetrics(dc, &metrics);
  const int h = metrics.tmHeight;
  if (report.extra == ER_EXTRA_OUT_OF_MEMORY) {
    for (int line = 0; line < 3; ++line) CentredString(dc, kIdsMemoryQuote + line, kMemoryQuoteTop + line * h);
    for (int line = 0; line < 4; ++line) CentredString(dc, kIdsMemory + line, kMemoryTextTop + line * h);
  } else {
    for (int line = 0; line < 3; ++line) CentredString(dc, kIdsQuote + line, kQuoteTop + line * h);
    for (int line = 0; line < 4; ++line) CentredString(dc, kIdsProblem + line, (4 + line) * h + kTextOffset);
    const WORD viewMode = environment.viewMode != nullptr ? environment.viewMode() : 0;
    char numbers[WSPRINTF_LIMIT];
    wsprintf(numbers, "%x%s%x%s%lx%s%u%s%u", ER_INTERFACE_VERSION, kSeparator, ER_INTERFACE_VERSION, kSeparator,
             static_cast<DWORD>(ER_BUILD_STAMP), kSeparator, viewMode, kSeparator, report.context);
    CentredLine(dc, numbers, 8 * h + kNumbersOffset);
    wsprintf(numbers, "%u%s%u%s%u%s%lx", report.unit, kSeparator, report.function, kSeparator, report.checkpoint,
             kSeparator, report.extra);
    CentredLine(dc, numbers, 9 * h + kNumbersOffset);
  }
}

void DrawButton(HWND button, const ReportButton& state, bool pressed) {
  const HBITMAP picture = pressed ? state.offPicture : state.onPicture;
  if (picture == 0) return;
  HoldWindowDC dc(button);
  LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
}

void RegisterReportClasses(HINSTANCE instance) {
  // A class left from an earlier report stays registered: the failure is ignored.
  WNDCLASS wc{};
  wc.lpfnWndProc = ERDBWNDPROC;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kReportClass;
  RegisterClass(&wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ERPBWNDPROC;
  wc.lpszClassName = kButtonClass;
  RegisterClass(&wc);
}

// The acknowledgement: frees what the report window holds and ends the program, with the
// exit code that tells it ended through a report. Other programs of the session go on.
void Acknowledge(HWND button, ReportButton& state) {
  DrawButton(button, state, false);
  LPORESCLIPCURSOR(nullptr);
  ReleaseCapture();
  if (state.previousFocus != 0 && IsWindow(state.previousFocus)) SendMessage(state.previousFocus, WM_SETFOCUS, 0, 0);
  if (state.onPicture != 0) DeleteObject(state.onPicture);
  if (state.offPicture != 0) DeleteObject(state.offPicture);
  state.onPicture = state.offPicture = 0;
  ErSetEndingByReport();
  const HWND frame = ErGetEnvironment()->frame;
  if (frame != 0 && IsWindow(frame)) SendMessage(frame, WM_DESTROY, 0, 0);
}

}  // namespace

void ErShowReportWindow(const ErAbnormality& report) {
  const ErEnvironment& environment = *ErGetEnvironment();
  RegisterReportClasses(environment.instance);
  RECT frameRect{};
  if (environment.frame != 0) GetWindowRect(environment.frame, &frameRect);
  const HWND window = CreateWindow(kReportClass, "", WS_POPUP | WS_VISIBLE, frameRect.left + kWindowLeft,
                                   frameRect.top + environment.captionHeight + kWindowTop, kWindowWidth, kWindowHeight,
                                   environment.frame, 0, environment.instance, nullptr);
  if (window == 0) return;
  Windows().push_back(ReportWindow{window, report});
  CreateWindow(kButtonClass, "", WS_CHILD | WS_VISIBLE, kButtonLeft, kButtonTop, kButtonWidth, kButtonHeight, window,
               static_cast<HMENU>(kButtonId), environment.instance, nullptr);
}

LRESULT CALLBACK ERDBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      HoldPaint dc(window);
      PaintReport(window, dc);
      return 0;
    }
    case WM_DESTROY: {
      auto& windows = Windows();
      windows.erase(std::remove_if(windows.begin(), windows.end(),
                                   [window](const ReportWindow& entry) { return entry.window == window; }),
                    windows.end());
      break;
    }
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ERPBWNDPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  ReportButton* state = ButtonOf(button);
  switch (message) {
    case WM_CREATE: {
      SetCapture(button);
      RECT rect{};
      GetWindowRect(button, &rect);
      LPORESCLIPCURSOR(&rect);
      ReportButton made{button, SetFocus(button), 0, 0, false};
      const HINSTANCE instance = ErGetEnvironment()->instance;
      if (instance != 0) {
        made.onPicture = LoadBitmap(instance, "ERPBOn");
        made.offPicture = LoadBitmap(instance, "ERPBOff");
      }
      Buttons().push_back(made);
      return 0;
    }
    case WM_PAINT: {
      HoldPaint dc(button);
      if (state != nullptr) {
        const HBITMAP picture = state->keyDown ? state->offPicture : state->onPicture;
        if (picture != 0) LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
      }
      return 0;
    }
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
      return 0;
    case WM_KEYDOWN:
      if (state != nullptr) {
        state->keyDown = true;
        DrawButton(button, *state, true);
      }
      return 0;
    case WM_KEYUP:
      // Only a key pressed while the report is shown acknowledges it: the release of a key
      // that was down when the failure happened must not close the report unseen.
      if (state != nullptr && state->keyDown) {
        state->keyDown = false;
        Acknowledge(button, *state);
      }
      return 0;
    case WM_DESTROY: {
      if (state != nullptr) {
        if (state->onPicture != 0) DeleteObject(state->onPicture);
        if (state->offPicture != 0) DeleteObject(state->offPicture);
      }
      auto& buttons = Buttons();
      buttons.erase(std::remove_if(buttons.begin(), buttons.end(),
                                   [button](const ReportButton& entry) { return entry.button == button; }),
                    buttons.end());
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return 0;  // the report is acknowledged with the keyboard only
    default:
      break;
  }
  return DefWindowProc(button, message, wParam, lParam);
}
