// The frame window: its classes, its creation, its system menu and FPOWNDPROC.
#include "foundation/fpo_frame.h"

#include <cstring>
#include <initializer_list>

#include "dialogs/ks_ask.h"
#include "services/fpo_exports.h"
#include "foundation/fpo_intro.h"
#include "services/fpo_program.h"
#include "foundation/fpo_settings.h"
#include "foundation/fpo_startup.h"
#include "panels/spo_slate.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "shell/shell_role.h"
#include "view/vpo_keys.h"
#include "win_dialog.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_menu.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr char kFrameIconName[] = "pcsFoundation";
constexpr int kMenuTextSize = 64;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The caption is set again on every non-client paint; this keeps that from feeding itself.
bool gSettingCaption = false;

bool IsMinimised(HWND window) { return IsIconic(window) != FALSE; }

void PaintMinimised(HWND window) {
  HoldPaint dc(window);
  DefWindowProc(window, WM_ICONERASEBKGND, static_cast<WPARAM>(dc), 0);
  DrawIcon(dc, 0, 0, Fpo().frameIcon);
}

// Until the panels exist the client area is the intro picture's.
// The panels of the layout tile the client area; until every one of them is there, the frame
// keeps showing the intro picture in the uncovered parts (its children are clipped out), so
// that a dialog closed over such a part leaves no trace behind.
bool PanelsCoverClientArea(void) {
  const FpoPanels& panels = FpoPanelWindows();
  return panels.storageSlate != 0 && panels.clock != 0 && panels.functionButtons != 0 && panels.bundle != 0 &&
         panels.viewPanel != 0 && panels.informationPanel != 0;
}

void PaintWithoutPanels(HWND window) {
  HoldPaint dc(window);
  FpoPaintIntro(dc);
}

void OnMove(HWND window) {
  if (IsMinimised(window)) return;
  FpoProgram& program = Fpo();
  GetWindowRect(window, &program.frameRect);
  FpoWriteFramePosition(program.settingsFile, program.frameRect.left, program.frameRect.top);
  if (FpoPanelWindows().storageSlate != 0) FpoComputeDragRectangles();
}

void OnActivated(HWND window) {
  if (Fpo().startupComplete) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return;
  }
  const FpoPanels& panels = FpoPanelWindows();
  for (HWND panel : {panels.clock, panels.informationPanel})
    if (panel != 0) InvalidateRect(panel, nullptr, TRUE);
}

LRESULT OnEraseBackground(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsMinimised(window)) {
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    return 0;
  }
  // Only the first erase clears anything: later ones would make the panels flicker when a
  // dialog moves over them.
  FpoProgram& program = Fpo();
  if (program.erasedOnce) return 0;
  program.erasedOnce = TRUE;
  return DefWindowProc(window, message, wParam, lParam);
}

void SetCaptionAgain(HWND window) {
  if (gSettingCaption || IsMinimised(window)) return;
  char caption[sizeof FPO_FRAME_CAPTION + 1];
  GetWindowText(window, caption, sizeof caption);
  if (std::strcmp(caption, FPO_FRAME_CAPTION) == 0) return;
  gSettingCaption = true;
  SetWindowText(window, FPO_FRAME_CAPTION);
  gSettingCaption = false;
}

LRESULT OnDestroy(void) {
  // A report during start-up closes the frame by hand; the start-up sequence then ends what
  // it made once the step that reported returns.
  if (FpoStartupInProgress()) {
    FpoAbandonStartup();
    return 0;
  }
  FpoShutDown();
  PostQuitMessage(ErEndingByReport() ? ER_EXIT_ABNORMALITY : 0);
  return 0;
}

}  // namespace

BOOL FpoRegisterClasses(HINSTANCE instance) {
  FpoProgram& program = Fpo();
  program.arrowCursor = LoadCursor(0, IDC_ARROW);
  program.frameIcon = LoadIcon(instance, kFrameIconName);
  const HBRUSH nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));

  WNDCLASS frameClass{};
  frameClass.style = CS_DBLCLKS;
  frameClass.lpfnWndProc = FPOWNDPROC;
  frameClass.hInstance = instance;
  frameClass.hCursor = program.arrowCursor;
  frameClass.hbrBackground = nullBrush;
  frameClass.lpszClassName = FPO_FRAME_CLASS;
  if (!RegisterClass(&frameClass)) return FALSE;

  WNDCLASS dialogClass{};
  dialogClass.style = CS_DBLCLKS | CS_BYTEALIGNWINDOW;
  dialogClass.lpfnWndProc = DefDlgProc;
  dialogClass.cbWndExtra = DLGWINDOWEXTRA;
  dialogClass.hInstance = instance;
  dialogClass.hCursor = program.arrowCursor;
  dialogClass.hbrBackground = nullBrush;
  dialogClass.lpszClassName = FPO_DIALOG_CLASS;
  return RegisterClass(&dialogClass) != 0;
}

void FpoUnregisterClasses(HINSTANCE instance) {
  UnregisterClass(FPO_DIALOG_CLASS, instance);
  UnregisterClass(FPO_FRAME_CLASS, instance);
}

HWND FpoCreateFrame(POINT position) {
  FpoProgram& program = Fpo();
  const HWND frame =
      CreateWindow(FPO_FRAME_CLASS, FPO_FRAME_CAPTION, kFrameStyle, position.x, position.y, FPO_FRAME_WIDTH,
                   program.captionHeight + FPO_FRAME_EXTRA_HEIGHT, 0, 0, program.instance, nullptr);
  if (frame != 0) GetWindowRect(frame, &program.frameRect);
  return frame;
}

void FpoAdjustSystemMenu(HWND frame) {
  const HMENU menu = GetSystemMenu(frame, FALSE);
  if (menu == 0) return;
  char text[kMenuTextSize];
  LoadString(Fpo().instance, ShellIsWindowsShell() ? IDS_FPO_CLOSE_WINDOWS : IDS_FPO_CLOSE_PROGRAM, text, sizeof text);
  ModifyMenu(menu, FPO_SYSMENU_CLOSE_POSITION, MF_BYPOSITION | MF_STRING, SC_CLOSE, text);
  DeleteMenu(menu, FPO_SYSMENU_SIZE_POSITION, MF_BYPOSITION);
}

void FpoComputeDragRectangles(void) {
  const FpoPanels& panels = FpoPanelWindows();
  if (panels.storageSlate == 0 || panels.functionButtons == 0) return;
  RECT slate, buttons;
  GetWindowRect(panels.storageSlate, &slate);
  GetWindowRect(panels.functionButtons, &buttons);
  FpoProgram& program = Fpo();
  SetRect(&program.dragRect, slate.left, slate.top, buttons.right, buttons.bottom);
  SetRect(&program.lowerDragRect, slate.left, buttons.top, buttons.right, buttons.bottom);
}

namespace {

constexpr WPARAM kBackspace = 0x08;

// The keys that move go to the view panel (its views take what they know); Delete hands
// the view's selection to the Eraser on the slate.
void PassKey(WPARAM key, LPARAM lParam) {
  const HWND panel = FpoPanelWindows().viewPanel;
  if (panel == 0) return;
  if (key == VK_DELETE) {
    SpoHandToEraser(VPOGetSelectionInstance());
    return;
  }
  SendMessage(panel, WM_KEYDOWN, key, lParam);
}

}  // namespace

LRESULT CALLBACK FPOWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      PassKey(wParam, lParam);
      return 0;
    case WM_CREATE:
    case WM_KEYUP:
    case WM_DEADCHAR:
      return 0;
    case WM_CHAR:
      // Typing selects by name in the view panel, through the keyboard selection dialog;
      // Backspace is a key of the view panel instead (the parent folder).
      if (wParam != kBackspace) KSSelectByTyping(static_cast<WORD>(wParam));
      return 0;
    case WM_MOVE:
      OnMove(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP: {
      const bool activated = message == WM_ACTIVATE ? LOWORD(wParam) != WA_INACTIVE : wParam != 0;
      if (activated) OnActivated(window);
      DefWindowProc(window, message, wParam, lParam);
      return 0;
    }
    case WM_PAINT:
      if (IsMinimised(window)) {
        PaintMinimised(window);
        return 0;
      }
      if (!PanelsCoverClientArea()) {
        PaintWithoutPanels(window);
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_ERASEBKGND:
      return OnEraseBackground(window, message, wParam, lParam);
    case WM_ENDSESSION:
      if (!wParam) return 0;
      if (ShellIsWindowsShell()) {
        LPOFPOFLUSHINIFILE();
        return 0;
      }
      return OnDestroy();
    case WM_DESTROY:
      return OnDestroy();
    case WM_CTLCOLOR:
      if (HIWORD(lParam) == CTLCOLOR_EDIT) {
        const HDC dc = static_cast<HDC>(wParam);
        SetBkColor(dc, FPO_NAVY_RGB);
        SetTextColor(dc, kWhite);
        return Fpo().navyBrush;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_QUERYDRAGICON:
      return Fpo().frameIcon;
    case WM_NCPAINT:
      SetCaptionAgain(window);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if ((wParam & FPO_SYSCOMMAND_MASK) == SC_CLOSE && !ShellConfirmClose()) return 0;
      return DefWindowProc(window, message, wParam, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
