// The find-file dialog's start-up, shut-down and opening, its dialog procedure and its
// painting, and how it puts its messages to the user.
#include "dialogs/ff_find.h"

#include <cstdio>
#include <initializer_list>

#include "skin/dlg_run.h"
#include "skin/dlg_skin.h"
#include "dialogs/ff_state.h"
#include "filesystem/fdb_instance.h"
#include "services/bmp_draw.h"
#include "services/drv_pictures.h"
#include "services/fpo_exports.h"
#include "services/fpo_program.h"
#include "shared/hold_gdi.h"
#include "services/str_format.h"
#include "panels/fbpo_buttons.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "view/sbo_scrollbar.h"
#include "view/vpo_messages.h"
#include "view/vpo_panel.h"
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitStart = 350;
constexpr WORD kFnStart = 3501;
constexpr WORD kUnitDialog = 351;
constexpr WORD kFnDialog = 3502;
constexpr WORD kCheckEditParent = 1;
constexpr WORD kCheckEdit = 2;
// Start and Cancel are both made with this number, and the drive buttons share the next one, so it
// names a kind of control, not a single one.
constexpr WORD kCheckButtons = 3;
constexpr WORD kCheckDrive = 4;
constexpr WORD kCheckList = 5;
constexpr WORD kUnitClasses = 350;
constexpr WORD kFnClasses = 3502;

// The order must match the FF_PIC_ indexes: InitDialog loads name i into pictures[i], and
// PaintDialog picks the pictures by index.
const char* const kPictureNames[FF_PIC_COUNT] = {"FDBFFIND",      "FDBTV",          "FDBCHKON",    "FDBCHKOF",
                                                 "EEBUTSTARTON",  "EEBUTSTARTOFF",  "EEBUTSTOPON", "EEBUTSTOPOFF",
                                                 "EEBUTCANCELON", "EEBUTCANCELOFF", "EEBUTDONEON", "EEBUTDONEOFF"};

// Loads at the first opening and keeps the pictures in the module until FFTerminate. The last four
// slots take FFDBSTATIC1 to FFDBSTATIC4, the earlier ones FFDBANI1 upwards; slot
// FF_ANIMATION_COUNT - 4, for instance, gets FFDBSTATIC1.
void LoadAnimation(FfModule& module) {
  if (module.animationLoaded) return;
  char name[16];
  for (int i = 0; i < FF_ANIMATION_COUNT; ++i) {
    if (i < FF_ANIMATION_COUNT - 4)
      std::snprintf(name, sizeof name, "FFDBANI%d", i + 1);
    else
      std::snprintf(name, sizeof name, "FFDBSTATIC%d", i - (FF_ANIMATION_COUNT - 4) + 1);
    module.animation[i] = LoadBitmap(Fpo().instance, name);
  }
  // Set even when a picture could not be loaded; its slot then holds 0, which FfDrawAnimation
  // skips.
  module.animationLoaded = TRUE;
}

// Ticks the drive of the view panel's current directory when no drive is ticked.
void TickCurrentDrive(FfModule& module) {
  // Ticks last from one opening to the next, so a choice made earlier is left alone.
  if (module.tickedCount != 0) return;
  const HWND panel = VPOGetWindow();
  if (panel == 0) return;
  const LPFDBINSTANCE instance = reinterpret_cast<LPFDBINSTANCE>(SendMessage(panel, VPOM_GETINSTANCE, 0, 0));
  char path[FDB_PATH_SIZE] = "";
  if (instance == nullptr || !LPOFDBGETINSTANCEPATH(instance, path)) return;
  // Clearing bit 0x20 makes a lower-case letter a capital: 'c' (0x63) becomes 'C' (0x43), which
  // gives drive 2. An empty path gives -65, which the range check turns away.
  const int drive = (path[0] & ~0x20) - 'A';
  if (drive < 0 || drive >= FF_DRIVE_COUNT || !module.drives[drive].exists) return;
  module.drives[drive].ticked = TRUE;
  module.tickedCount = 1;
}

void InitDialog(HWND dialog) {
  FfModule& module = FfModuleState();
  FfOpening& opening = FfOpeningState();
  opening.dialog = dialog;
  // The size includes the shadow's width at the right and the bottom. The dialog is placed before
  // the strips are made, because they hold the screen at its final position.
  DlgPlace(dialog, FF_OFFSET_X, FF_OFFSET_Y, FF_WIDTH + BMP_SHADOW_WIDTH, FF_HEIGHT + BMP_SHADOW_WIDTH);
  // What the screen shows under the shadow's strips, before the dialog first paints.
  LPOBMPCREATESHADOWBITMAPS(dialog, &opening.shadowRight, &opening.shadowBottom);
  DlgLoadString(IDS_FF_TITLE, opening.title, sizeof opening.title, "Find File");
  DlgLoadString(IDS_FF_LABEL, opening.label, sizeof opening.label, "File to find:");
  for (int i = 0; i < FF_PIC_COUNT; ++i) opening.pictures[i] = LoadBitmap(Fpo().instance, kPictureNames[i]);
  LoadAnimation(module);

  opening.editParent = DlgMakeChild(FF_EDIT_PARENT_CLASS, 0, FF_FIELD_X, FF_FIELD_Y, FF_FIELD_WIDTH, FF_FIELD_HEIGHT,
                                    dialog, kUnitDialog, kFnDialog, kCheckEditParent);
  opening.edit = DlgMakeChild("EDIT", ES_AUTOHSCROLL, 0, 0, FF_FIELD_WIDTH, FF_FIELD_HEIGHT, opening.editParent,
                              kUnitDialog, kFnDialog, kCheckEdit);
  SendMessage(opening.edit, EM_LIMITTEXT, FF_PATTERN_SIZE - 1, 0);
  SendMessage(opening.edit, WM_SETFONT, static_cast<WPARAM>(DlgBoldFont()), 0);
  // Subclassed after the limit and the font are set, so those two messages still go to the
  // control's own procedure, whose address is kept here.
  opening.previousEditProc =
      reinterpret_cast<WNDPROC>(SetWindowLong(opening.edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(module.editProc)));

  opening.start = DlgMakeChild(FF_BUTTON_CLASS, 0, FF_START_X, FF_BUTTON_Y, FF_BUTTON_WIDTH, FF_BUTTON_HEIGHT, dialog,
                               kUnitDialog, kFnDialog, kCheckButtons);
  opening.cancel = DlgMakeChild(FF_BUTTON_CLASS, 0, FF_CANCEL_X, FF_BUTTON_Y, FF_BUTTON_WIDTH, FF_BUTTON_HEIGHT, dialog,
                                kUnitDialog, kFnDialog, kCheckButtons);
  // Counts just the drives that exist, so a missing one leaves no gap: with only A and C present,
  // C gets place 1, next after A.
  int place = 0;
  for (int drive = 0; drive < FF_DRIVE_COUNT; ++drive) {
    FfDrive& entry = module.drives[drive];
    entry.button = 0;
    if (!entry.exists) continue;
    const int x = FF_DRIVE_X + FF_DRIVE_STEP * (place % FF_DRIVES_PER_ROW);
    const int y = place < FF_DRIVES_PER_ROW ? FF_DRIVE_Y : FF_DRIVE_ROW_Y;
    entry.button = DlgMakeChild(FF_DISK_BUTTON_CLASS, 0, x, y, FF_DRIVE_SIZE, FF_DRIVE_SIZE, dialog, kUnitDialog,
                                kFnDialog, kCheckDrive);
    ++place;
  }
  TickCurrentDrive(module);
  opening.list = DlgMakeChild(FF_LIST_CLASS, 0, FF_LIST_X, FF_LIST_Y, FF_LIST_WIDTH, FF_LIST_HEIGHT, dialog,
                              kUnitDialog, kFnDialog, kCheckList);
  // LPOSBONEW returns 0 on success, and listBar records that for the later paint, total and free
  // calls. An empty list is given to the bar as one item, as ClearList does too.
  opening.listBar = LPOSBONEW(dialog, FF_SCROLL_X, FF_SCROLL_Y, opening.list, 1, 0, FF_ROWS) == 0;
  opening.animationIndex = FF_ANIMATION_LAST;
  opening.firstPaint = TRUE;
}

void PaintDialog(HWND dialog) {
  FfOpening& opening = FfOpeningState();
  if (opening.firstPaint) {
    // Cleared before the calls below, so that a paint arriving during them does not set the text
    // again and undo what the user typed.
    opening.firstPaint = FALSE;
    // The last pattern comes back selected, ready to be searched again or typed over.
    SetWindowText(opening.edit, FfModuleState().pattern);
    // The range is packed into lParam, start 0 in the low word and end -1 in the high word, which
    // selects the whole text.
    SendMessage(opening.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    SetFocus(opening.edit);
  }
  {
    const HoldPaint dc(dialog);
    // Drawn first because it covers the dialog; the title, frames, label and strips go on top of
    // it.
    LPOBMPDRAWBITMAP(dc, opening.pictures[FF_PIC_BACKGROUND], 0, 0, SRCCOPY);
    LPOBMPDRAWBITMAP(dc, opening.pictures[FF_PIC_TV], FF_PICTURE_X, FF_PICTURE_Y, SRCCOPY);
    DlgDrawTitle(dc, opening.title, FF_TITLE_LEFT, FF_TITLE_WIDTH, FF_TITLE_BAND);
    DlgDrawSunkenFrame(dc, FF_FIELD_FRAME_X, FF_FIELD_FRAME_Y, FF_FIELD_FRAME_WIDTH, FF_FIELD_FRAME_HEIGHT,
                       opening.field.brush);
    DlgDrawText(dc, opening.label, FF_LABEL_X, FF_LABEL_Y, TRUE);
    DlgDrawSunkenFrame(dc, FF_LIST_FRAME_X, FF_LIST_FRAME_Y, FF_LIST_FRAME_WIDTH, FF_LIST_FRAME_HEIGHT, 0);
    if (opening.listBar) LPOSBOPAINT(opening.list, dc);
    if (opening.shadowRight != 0) LPOBMPDRAWBITMAP(dc, opening.shadowRight, FF_WIDTH, 0, SRCCOPY);
    if (opening.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, opening.shadowBottom, 0, FF_HEIGHT, SRCCOPY);
  }
  // Drawn after the paint DC is released, since it takes its own DC. The background has just
  // covered the animation, so the current picture must be put back.
  FfDrawAnimation();
  LPOFPOINVALIDATECHILDREN(dialog);
}

void RegisterClasses(const FfModule&) {
  // The four classes must exist before DialogBox runs, because InitDialog creates windows of them.
  // The last argument, 1 to 4, tells the classes apart.
  DlgRegisterClass(FF_BUTTON_CLASS, FFBUTTONWNDPROC, 0, kUnitClasses, kFnClasses, 1);
  DlgRegisterClass(FF_DISK_BUTTON_CLASS, FFDISKBUTTONWNDPROC, 0, kUnitClasses, kFnClasses, 2);
  // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and a double click would not open a hit.
  DlgRegisterClass(FF_LIST_CLASS, FFLISTBOXWNDPROC, CS_DBLCLKS, kUnitClasses, kFnClasses, 3);
  DlgRegisterClass(FF_EDIT_PARENT_CLASS, FFEDITPARENTWNDPROC, 0, kUnitClasses, kFnClasses, 4);
}

void UnregisterClasses() {
  for (LPCSTR name : {FF_BUTTON_CLASS, FF_DISK_BUTTON_CLASS, FF_LIST_CLASS, FF_EDIT_PARENT_CLASS})
    DlgUnregisterClass(name);
}

// Everything the opening made that the close did not free (after an abnormality).
void FreeOpening(FfOpening& opening) {
  // Also runs after a normal close. FfClose sets each handle it deletes to 0, so nothing is
  // deleted twice here.
  for (HBITMAP& picture : opening.pictures) {
    if (picture != 0) DeleteObject(picture);
    picture = 0;
  }
  for (HBITMAP* strip : {&opening.shadowRight, &opening.shadowBottom}) {
    if (*strip != 0) DeleteObject(*strip);
    *strip = 0;
  }
  if (opening.listBar) LPOSBOFREE(opening.list);
  opening.listBar = FALSE;
  DlgFreeField(opening.field);
  FfFreeResults();
  // The drive entries belong to the module and outlive the dialog, so their window handles must
  // not be carried over.
  for (FfDrive& drive : FfModuleState().drives) drive.button = 0;
}

// For IDS_FF_NOT_READY the argument must hold at least the drive letter: "C" is passed on as the
// number 67, while the other messages get the string itself.
WORD EngineMessage(UINT titleId, UINT messageId, LPCSTR argument) {
  // The not-ready text names the drive with %c: the letter itself is its field.
  if (messageId == IDS_FF_NOT_READY)
    return EEShowMessage(titleId, messageId, static_cast<int>(static_cast<unsigned char>(argument[0])));
  return EEShowMessage(titleId, messageId, argument);
}

}  // namespace

// Holds what lasts from FFInitialize to FFTerminate: ticks, last pattern, animation, row bitmap
// and procedure instances.
FfModule& FfModuleState(void) {
  static FfModule module{};
  return module;
}

// Holds what belongs to one run of the dialog; FFOpen resets it before each run.
FfOpening& FfOpeningState(void) {
  static FfOpening opening{};
  return opening;
}

WORD FfShowMessage(UINT titleId, UINT messageId, LPCSTR argument) {
  return EngineMessage(titleId, messageId, argument);
}

BOOL FFInitialize(void) {
  FfModule& module = FfModuleState();
  const HINSTANCE instance = Fpo().instance;
  module.dialogProc = MakeProcInstance(reinterpret_cast<FARPROC>(FFDBWNDPROC), instance);
  if (module.dialogProc == nullptr) ErReport(kUnitStart, kFnStart, 1, 0);
  module.editProc = MakeProcInstance(reinterpret_cast<FARPROC>(FFNEWEDITWNDPROC), instance);
  if (module.editProc == nullptr) ErReport(kUnitStart, kFnStart, 2, 0);
  // The drives the drive table knows; each letter is centred in its button.
  {
    const HoldWindowDC dc(0);
    // The bold font must be selected before measuring, as both the text height and the centring
    // depend on the font in the DC.
    const HoldSelection font(dc, DlgBoldFont());
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    for (int drive = 0; drive < FF_DRIVE_COUNT; ++drive) {
      FfDrive& entry = module.drives[drive];
      WORD type = 0;
      HICON regular = 0;
      HICON animated = 0;
      HCURSOR cursor = 0;
      // Only the result matters here: 0 means the drive table knows the drive. The type and
      // pictures are not used.
      entry.exists = DriveGetPictures(static_cast<char>('A' + drive), &type, &regular, &animated, &cursor) == 0;
      entry.ticked = FALSE;
      const char letter[2] = {static_cast<char>('A' + drive), '\0'};
      const WORD offset = LPOSTRCENTERSTRING(dc, FF_DRIVE_SIZE, letter);
      // The offset is unsigned, so a negative one would show up as a huge number, -2 as 65534.
      // Anything beyond the button's width becomes 0, the left edge.
      entry.letterX = offset > FF_DRIVE_SIZE ? 0 : offset;
      entry.letterY = (FF_DRIVE_SIZE - static_cast<int>(metrics.tmHeight)) / 2;
      entry.button = 0;
    }
  }
  module.tickedCount = 0;
  module.pattern[0] = '\0';
  // FFOpen does nothing until this is set, so it comes after the procedure instances and the
  // drives.
  module.started = TRUE;
  return TRUE;
}

void FFTerminate(void) {
  FfModule& module = FfModuleState();
  FfFreeResults();
  if (module.rowPicture != 0) DeleteObject(module.rowPicture);
  for (HBITMAP& picture : module.animation) {
    if (picture != 0) DeleteObject(picture);
    picture = 0;
  }
  if (module.dialogProc != nullptr) FreeProcInstance(module.dialogProc);
  if (module.editProc != nullptr) FreeProcInstance(module.editProc);
  // Clears started and animationLoaded along with the freed handles, so FFOpen does nothing until
  // FFInitialize runs again, and the animation is then loaded afresh.
  module = FfModule{};
}

void FFOpen(void) {
  FfModule& module = FfModuleState();
  if (!module.started) return;
  FfOpening& opening = FfOpeningState();
  // Without this reset, ending would still be TRUE from the last run and FfClose would return at
  // once, leaving the dialog open. DlgOpenField must follow it, or its result would be wiped.
  opening = FfOpening{};
  DlgOpenField(opening.field);
  RegisterClasses(module);
  ClipCursor(nullptr);
  try {
    DialogBox(Fpo().instance, FF_DIALOG_TEMPLATE, Fpo().frame, reinterpret_cast<DLGPROC>(module.dialogProc));
  } catch (...) {
    // FfSearch confines the cursor to the Start button and captures the mouse. An exception thrown
    // during a search skips its own release, so both are undone here before it is passed on.
    ClipCursor(nullptr);
    ReleaseCapture();
    FreeOpening(opening);
    UnregisterClasses();
    throw;
  }
  FreeOpening(opening);
  UnregisterClasses();
  if (opening.searched) FbpoRestorePanels();
}

void FfClose(void) {
  FfOpening& opening = FfOpeningState();
  // A running search still adds to the results and draws in the dialog, so closing is refused
  // until it ends. The ending flag stops a second close.
  if (opening.ending || opening.searching) return;
  opening.ending = TRUE;
  for (HBITMAP& picture : opening.pictures) {
    if (picture != 0) DeleteObject(picture);
    picture = 0;
  }
  for (HBITMAP* strip : {&opening.shadowRight, &opening.shadowBottom}) {
    if (*strip != 0) DeleteObject(*strip);
    *strip = 0;
  }
  FfFreeResults();
  if (opening.listBar) LPOSBOFREE(opening.list);
  opening.listBar = FALSE;
  DlgDiscardMouse(0);
  // EndDialog just marks the dialog as finished; DialogBox then returns to FFOpen, which frees the
  // rest and unregisters the classes.
  EndDialog(opening.dialog, FF_RESULT);
}

BOOL CALLBACK FFDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  // FALSE at WM_INITDIALOG: the focus goes to the field at the first paint. Escape and the
  // cancel command are not handled, so they leave the dialog open.
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, FALSE);
}
