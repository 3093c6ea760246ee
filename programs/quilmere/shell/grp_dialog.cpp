// The group dialog: a group's items as icons with their descriptions, nine at a time in
// three rows of three with the program's scroll bar, opened over the frame when the user
// opens a group file. A double click starts an item; Options saves one as a run file.
#include <cstring>

#include "skin/dlg_run.h"
#include "services/bmp_draw.h"
#include "services/fpo_dialog_proc.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "services/res_cursor.h"
#include "services/str_format.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "shell/grp_internal.h"
#include "view/sbo_scrollbar.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Check numbers tell apart the failures reported under one unit and function. The first four go
// with GRP_UNIT_OPEN and the next three with GRP_UNIT_MAIN, so the repeated values do not clash.
constexpr WORD kCheckNullList = 1;
constexpr WORD kCheckDialogProc = 2;
constexpr WORD kCheckButtonClass = 3;
constexpr WORD kCheckListClass = 4;
constexpr WORD kCheckButton = 1;
constexpr WORD kCheckList = 2;
constexpr WORD kCheckScrollBar = 3;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr char kGroupSuffix[] = " Group";

HWND MakeChild(LPCSTR className, int x, int y, int width, int height, HWND parent) {
  return CreateWindow(className, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, 0, Fpo().instance, nullptr);
}

void InitDialog(HWND dialog) {
  GrpMain& state = GrpMainState();
  state.dialog = dialog;
  const FpoProgram& program = Fpo();
  // Without a frame window the rectangle stays zero, and the dialog is placed relative to the
  // screen's corner.
  RECT frame{};
  if (program.frame != 0) GetWindowRect(program.frame, &frame);
  SetWindowPos(dialog, 0, frame.left + GRP_DIALOG_OFFSET_X, frame.top + program.captionHeight + GRP_DIALOG_OFFSET_Y,
               GRP_BACKGROUND_WIDTH + BMP_SHADOW_WIDTH, GRP_BACKGROUND_HEIGHT + BMP_SHADOW_WIDTH, SWP_NOZORDER);
  // What the screen shows under the shadow's strips, before the dialog first paints.
  LPOBMPCREATESHADOWBITMAPS(dialog, &state.shadowRight, &state.shadowBottom);

  for (int i = 0; i < GRP_BUTTON_COUNT; ++i) {
    GrpButton& button = state.buttons[i];
    button.window = MakeChild(GRP_BUTTON_CLASS, GRP_BUTTON_X + GRP_BUTTON_STEP * i, GRP_BUTTON_Y, GRP_BUTTON_WIDTH,
                              GRP_BUTTON_HEIGHT, dialog);
    if (button.window == 0) ErReport(GRP_UNIT_MAIN, GRP_FN_MAIN, kCheckButton, static_cast<DWORD>(i));
    button.pressed = FALSE;
  }
  state.listWindow = MakeChild(GRP_LIST_CLASS, GRP_LIST_X, GRP_LIST_Y, GRP_LIST_WIDTH, GRP_LIST_HEIGHT, dialog);
  if (state.listWindow == 0) ErReport(GRP_UNIT_MAIN, GRP_FN_MAIN, kCheckList, 0);
  state.firstShown = 0;
  state.selected = GRP_NO_ITEM;
  state.cursorConfined = FALSE;
  // Counts rows, not items, rounding up: 10 items give (10 + 2) / 3 = 4 rows. An empty group would
  // give 0, so the count is held to at least 1.
  const WORD rows = static_cast<WORD>(std::max((state.list->count + GRP_COLUMNS - 1) / GRP_COLUMNS, 1));
  if (LPOSBONEW(dialog, GRP_SCROLL_X, GRP_SCROLL_Y, state.listWindow, rows, 0, GRP_ROWS_SHOWN) != 0)
    ErReport(GRP_UNIT_MAIN, GRP_FN_MAIN, kCheckScrollBar, 0);

  const HINSTANCE instance = program.instance;
  state.background = LoadBitmap(instance, "GRPDB");
  state.well = LoadBitmap(instance, "SPOIW");
  state.noIcon = LoadIcon(instance, "ASSDATAICO");
  state.cancelOn = LoadBitmap(instance, "EEBUTCANCELON");
  state.cancelOff = LoadBitmap(instance, "EEBUTCANCELOFF");
  GrpButton& options = state.buttons[GRP_BUTTON_OPTIONS];
  options.on = LoadBitmap(instance, "GRPBUTOPTIONSON");
  options.off = LoadBitmap(instance, "GRPBUTOPTIONSOFF");
  // Nothing is selected yet, so there is no item for Options to work on.
  options.enabled = FALSE;
  GrpButton& cancel = state.buttons[GRP_BUTTON_CANCEL];
  // The button and the state now hold the same two handles; GrpCloseMain compares them so that
  // each picture is deleted once.
  cancel.on = state.cancelOn;
  cancel.off = state.cancelOff;
  cancel.enabled = TRUE;
  state.doneShown = FALSE;
  state.titleMeasured = FALSE;
}

// The sunken frame round the list, with black just inside and the list's dark blue within.
void DrawListFrame(HDC dc) {
  GrpDrawSunkenFrame(dc, GRP_WELL_FRAME_X, GRP_WELL_FRAME_Y, GRP_WELL_FRAME_WIDTH, GRP_WELL_FRAME_HEIGHT);
  // The black line runs just inside the sunken frame. After the deflation the fill covers x 15 to
  // 420 and y 35 to 231, which is 406 by 197, the size of the list's off-screen picture and one
  // pixel more than the list window on each side.
  RECT inside = {GRP_WELL_FRAME_X + 1, GRP_WELL_FRAME_Y + 1, GRP_WELL_FRAME_X + GRP_WELL_FRAME_WIDTH - 1,
                 GRP_WELL_FRAME_Y + GRP_WELL_FRAME_HEIGHT - 1};
  FrameRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&inside, -1, -1);
  const HBRUSH navy = Fpo().navyBrush != 0 ? Fpo().navyBrush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(dc, &inside, navy);
}

// The group's name and `suffix` as the title, the name cut with "..." where the whole
// would be wider than the title's band.
void FitTitle(HDC dc, LPCSTR name, LPCSTR suffix, LPSTR title, int size) {
  // Each turn drops one more character of the name and keeps the suffix whole: "Accessories Group"
  // becomes "Accessorie... Group". With no characters left the loop ends even if the text is still
  // too wide. The first wsprintf has no limit, so `title` must have room for the full name and
  // suffix.
  int kept = lstrlen(name);
  wsprintf(title, "%s%s", name, suffix);
  while (kept > 0 && LOWORD(GetTextExtent(dc, title, lstrlen(title))) > GRP_TITLE_WIDTH) {
    --kept;
    char start[SHELL_GROUP_NAME_SIZE];
    lstrcpyn(start, name, kept + 1);
    wnsprintf(title, size, "%s...%s", start, suffix);
  }
}

void PaintDialog(HWND dialog) {
  GrpMain& state = GrpMainState();
  const FpoProgram& program = Fpo();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(dialog, &paint);
  if (state.background != 0) LPOBMPDRAWBITMAP(dc, state.background, 0, 0, SRCCOPY);
  DrawListFrame(dc);
  {
    HoldSelection fontHeld(dc, FpoDialogFont(program.boldFont));
    // Measured once, on the first paint, because the extents need a device context with the
    // dialog's font selected. Later paints reuse the stored text and position.
    if (!state.titleMeasured) {
      char suffix[GRP_PU_STRING_SIZE];
      if (LoadString(program.instance, IDS_GRP_GROUP_SUFFIX, suffix, sizeof suffix) == 0)
        lstrcpyn(suffix, kGroupSuffix, sizeof suffix);
      FitTitle(dc, state.list->groupName, suffix, state.title, sizeof state.title);
      // A 400-pixel title gives (437 - 400) / 2 = 18. One of 447 pixels wraps round to 65526 and
      // halves to 32763, which the comparison with the band's width catches.
      const WORD offset = LPOSTRCENTERSTRING(dc, GRP_TITLE_WIDTH, state.title);
      // A title wider than its band starts at the band's left edge instead of off the dialog.
      state.titleX = offset > GRP_TITLE_WIDTH ? 0 : offset;
      TEXTMETRIC metrics{};
      GetTextMetrics(dc, &metrics);
      // A font taller than the band gives a small negative offset, hence the signed arithmetic;
      // the margin added when drawing absorbs it.
      state.titleY = (GRP_TITLE_BAND - static_cast<int>(metrics.tmHeight)) / 2;
      state.titleMeasured = TRUE;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    TextOut(dc, state.titleX + GRP_TITLE_MARGIN, state.titleY + GRP_TITLE_MARGIN, state.title, lstrlen(state.title));
  }
  LPOSBOPAINT(state.listWindow, dc);
  if (state.shadowRight != 0) LPOBMPDRAWBITMAP(dc, state.shadowRight, GRP_BACKGROUND_WIDTH, 0, SRCCOPY);
  if (state.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, state.shadowBottom, 0, GRP_BACKGROUND_HEIGHT, SRCCOPY);
  EndPaint(dialog, &paint);
  LPOFPOINVALIDATECHILDREN(dialog);
}

}  // namespace

void GrpDrawSunkenFrame(HDC dc, int x, int y, int width, int height) {
  // LineTo leaves out its end point. The grey line therefore runs to right + 1 to cover the top
  // right corner, and the white one stops short of the bottom left pixel, which stays grey.
  const int right = x + width - 1, bottom = y + height - 1;
  const HPEN grey = CreatePen(PS_SOLID, 1, kGrey);
  const HPEN white = CreatePen(PS_SOLID, 1, kWhite);
  {
    HoldSelection penHeld(dc, grey);
    MoveTo(dc, x, bottom);
    LineTo(dc, x, y);
    LineTo(dc, right + 1, y);
    SelectObject(dc, white);
    MoveTo(dc, right, y + 1);
    LineTo(dc, right, bottom);
    LineTo(dc, x, bottom);
  }
  DeleteObject(grey);
  DeleteObject(white);
}

GrpMain& GrpMainState(void) {
  static GrpMain state{};
  return state;
}

// Clearing the handle makes a second call for the same picture do nothing.
void GrpDeletePicture(HBITMAP& picture) {
  if (picture != 0) DeleteObject(picture);
  picture = 0;
}

// Reached from the Cancel or Done button and from GroupDialogShow when a report unwinds the
// dialog.
void GrpCloseMain(void) {
  GrpMain& state = GrpMainState();
  if (state.cursorConfined) LPORESCLIPCURSOR(nullptr);
  state.cursorConfined = FALSE;
  GrpButton& options = state.buttons[GRP_BUTTON_OPTIONS];
  GrpDeletePicture(options.on);
  GrpDeletePicture(options.off);
  // The second button shows either Cancel's pictures (kept in the state) or Done's.
  GrpButton& second = state.buttons[GRP_BUTTON_CANCEL];
  // While Cancel is showing, these handles equal the state's own and are left to the loop below;
  // Done's pictures are held only by the button and are deleted here.
  if (second.on != state.cancelOn) GrpDeletePicture(second.on);
  if (second.off != state.cancelOff) GrpDeletePicture(second.off);
  // A paint that still arrives before the window goes finds no picture, and GrpPaintButton returns
  // without using a deleted one.
  second.on = second.off = 0;
  for (HBITMAP* picture :
       {&state.cancelOn, &state.cancelOff, &state.background, &state.well, &state.shadowRight, &state.shadowBottom})
    GrpDeletePicture(*picture);
  if (state.listWindow != 0) LPOSBOFREE(state.listWindow);
  const HWND dialog = state.dialog;
  // A zero list window also tells the catch in GroupDialogShow that closing has already been done.
  // EndDialog only marks the dialog as finished; DialogBox returns later.
  state.listWindow = 0;
  if (dialog != 0) EndDialog(dialog, 0);
}

void GroupDialogShow(ShellGroupItemList* list) {
  if (list == nullptr) ErReport(GRP_UNIT_OPEN, GRP_FN_OPEN, kCheckNullList, 0);
  GrpMain& state = GrpMainState();
  // Clears handles and flags left by the previous dialog. The list is kept by pointer, so it must
  // stay valid until DialogBox returns.
  state = GrpMain{};
  state.list = list;
  const HINSTANCE instance = Fpo().instance;
  const FARPROC procedure = MakeProcInstance(reinterpret_cast<FARPROC>(GRPDBWNDPROC), instance);
  if (procedure == nullptr) ErReport(GRP_UNIT_OPEN, GRP_FN_OPEN, kCheckDialogProc, 0);
  // Both classes must exist before DialogBox, because InitDialog creates windows of them.
  // CS_DBLCLKS is what makes Windows send double-click messages to the list.
  DlgRegisterClass(GRP_BUTTON_CLASS, GRPBUTTONWNDPROC, 0, GRP_UNIT_OPEN, GRP_FN_OPEN, kCheckButtonClass);
  DlgRegisterClass(GRP_LIST_CLASS, GRPLISTBOXWNDPROC, CS_DBLCLKS, GRP_UNIT_OPEN, GRP_FN_OPEN, kCheckListClass);
  // Shared by the normal and the unwinding way out, after the dialog has stopped needing the
  // classes and the procedure instance.
  const auto finish = [&] {
    UnregisterClass(GRP_BUTTON_CLASS, instance);
    UnregisterClass(GRP_LIST_CLASS, instance);
    FreeProcInstance(procedure);
    state.dialog = 0;
  };
  try {
    DialogBox(instance, GRP_DIALOG_TEMPLATE, Fpo().frame, reinterpret_cast<DLGPROC>(procedure));
  } catch (...) {
    // A report unwinding the dialog still gives back the cursor, the bar and the pictures.
    if (state.dialog != 0 && state.listWindow != 0) GrpCloseMain();
    finish();
    throw;
  }
  finish();
}

BOOL CALLBACK GRPDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  // The message parameters are not passed on, so InitDialog and PaintDialog work from the dialog
  // handle and the shared state alone.
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, TRUE);
}
