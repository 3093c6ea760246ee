// The Properties dialog of a group item: its run file name, command, working directory and
// description in four white-on-blue fields, the Run Minimized box, and Save, which writes the
// item as a run file, or Cancel.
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
#include "win_dialog.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// GrpRunProperties prepares texts, window classes, procedure instances and pictures, runs the
// dialog modally and gives them back when it ends; only the texts stay loaded. InitDialog makes
// the child windows, but the fields are filled at the first paint. The four edit controls share
// one subclass procedure, which keeps the text lengths that decide whether Save is enabled. Save
// gathers the fields into a GrpRunEntry for GrpSaveRunFile, so the item in the group list is read
// but not changed. All of this goes through the single GrpPropertiesState, so one such dialog can
// be open at a time.
constexpr WORD kCheckNoSelection = 1;
constexpr WORD kCheckButtonClass = 2;
constexpr WORD kCheckEditParentClass = 3;
constexpr WORD kCheckCheckClass = 4;
constexpr WORD kCheckDialogProc = 5;
constexpr WORD kCheckEditProc = 6;
// The numbers start again at 1 because ErReport also gets a function id: these go with
// GRP_FN_PROPERTIES_INIT, while 2 to 6 above go with GRP_FN_PROPERTIES_OPEN.
constexpr WORD kCheckFieldParent = 1;
constexpr WORD kCheckField = 2;
constexpr WORD kCheckButton = 3;
constexpr WORD kCheckCheckBox = 4;
constexpr WORD kShowMinimised = 7;
constexpr WORD kShowNormal = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr char kRunFolder[] = "Run\\";
// In field order, like the labels below. EM_LIMITTEXT restricts what the user types, not what
// SetWindowText puts in, so a longer text from the item still appears whole.
constexpr WORD kFieldLimits[GRP_FIELD_COUNT] = {79, 128, 79, 19};
constexpr char kDefaultTitle[] = "Properties";
constexpr const char* kDefaultLabels[GRP_FIELD_COUNT] = {
    "Run File Name:", "Command:", "Working Directory:", "Description:"};
constexpr char kDefaultRunMinimized[] = "Run Minimized";

// Procedure instances for the dialog and the subclassed edit controls. A null member means not
// made, which lets FreeProcedures run after a partial setup.
struct Procedures {
  FARPROC dialog;
  FARPROC edit;
};
Procedures gProcedures{};

// Indexes without a check: GrpRunProperties tests the selection before the dialog opens. The
// result refers to the list's own entry, not to a copy.
ShellGroupItem& SelectedItem() {
  GrpMain& main = GrpMainState();
  return main.list->items[main.selected];
}

void LoadText(UINT id, LPCSTR fallback, LPSTR output) {
  // LoadString returns 0 when the string is not in the resources. `output` must hold
  // GRP_PU_STRING_SIZE bytes on either path.
  if (LoadString(Fpo().instance, id, output, GRP_PU_STRING_SIZE) == 0) lstrcpyn(output, fallback, GRP_PU_STRING_SIZE);
}

// The six texts and the run-files folder, once a run of the program.
void LoadTexts() {
  GrpTexts& texts = GrpTextsState();
  if (texts.loaded) return;
  LoadText(IDS_GRP_PROPERTIES, kDefaultTitle, texts.title);
  for (int i = 0; i < GRP_FIELD_COUNT; ++i) LoadText(IDS_GRP_LABEL_FIRST + i, kDefaultLabels[i], texts.labels[i]);
  LoadText(IDS_GRP_RUN_MINIMIZED, kDefaultRunMinimized, texts.runMinimized);
  char directory[GRP_RUN_PATH_SIZE];
  // Leaves room for the folder: sizeof kRunFolder is 5, so at most GRP_RUN_PATH_SIZE - 6
  // characters are kept, and with the four of "Run\" and the closing zero the path takes at most
  // GRP_RUN_PATH_SIZE - 1 bytes. No separator is put between the two, so programDirectory has to
  // bring its own backslash.
  lstrcpyn(directory, Fpo().programDirectory, sizeof directory - sizeof kRunFolder);
  GrpCapitalise(directory);
  wsprintf(texts.runDirectory, "%s%s", directory, kRunFolder);
  texts.loaded = TRUE;
}

// Windows refuses to unregister a class that still has windows, so this comes after the dialog is
// gone. The next opening then registers the classes afresh.
void UnregisterClasses() {
  const HINSTANCE instance = Fpo().instance;
  UnregisterClass(GRP_PU_BUTTON_CLASS, instance);
  UnregisterClass(GRP_PU_EDIT_PARENT_CLASS, instance);
  UnregisterClass(GRP_PU_CHECK_CLASS, instance);
}

// The dialog and its fields are called through these instances, so they must outlive both.
// Clearing the struct makes a second call do nothing.
void FreeProcedures() {
  if (gProcedures.dialog != nullptr) FreeProcInstance(gProcedures.dialog);
  if (gProcedures.edit != nullptr) FreeProcInstance(gProcedures.edit);
  gProcedures = Procedures{};
}

void FreePictures(GrpProperties& state) {
  GrpButton& save = state.buttons[GRP_PU_BUTTON_SAVE];
  GrpDeletePicture(save.on);
  GrpDeletePicture(save.off);
  // Cancel shows the main dialog's pictures, which the main dialog deletes.
  state.buttons[GRP_PU_BUTTON_CANCEL].on = state.buttons[GRP_PU_BUTTON_CANCEL].off = 0;
  for (HBITMAP* picture : {&state.checkOn, &state.checkOff, &state.shadowRight, &state.shadowBottom})
    GrpDeletePicture(*picture);
}

HWND MakeChild(LPCSTR className, DWORD style, int x, int y, int width, int height, HWND parent) {
  // The children all get id 0, so they are told apart by window handle, as FieldOf does.
  return CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0, Fpo().instance,
                      nullptr);
}

int FieldOf(HWND edit) {
  const GrpProperties& state = GrpPropertiesState();
  for (int i = 0; i < GRP_FIELD_COUNT; ++i)
    if (state.fields[i] == edit) return i;
  return -1;
}

void InitDialog(HWND dialog) {
  GrpProperties& state = GrpPropertiesState();
  state.dialog = dialog;
  const FpoProgram& program = Fpo();
  // Without a frame window the rectangle stays zero, and the dialog is placed from the corner of
  // the screen.
  RECT frame{};
  if (program.frame != 0) GetWindowRect(program.frame, &frame);
  // The window is BMP_SHADOW_WIDTH larger each way than the dialog's face; PaintDialog draws the
  // two shadow pictures in those strips.
  SetWindowPos(dialog, 0, frame.left + GRP_PROPERTIES_OFFSET_X,
               frame.top + program.captionHeight + GRP_PROPERTIES_OFFSET_Y, GRP_PROPERTIES_WIDTH + BMP_SHADOW_WIDTH,
               GRP_PROPERTIES_HEIGHT + BMP_SHADOW_WIDTH, SWP_NOZORDER);
  LPOBMPCREATESHADOWBITMAPS(dialog, &state.shadowRight, &state.shadowBottom);
  const HFONT normal = FpoDialogFont(program.normalFont);
  for (int i = 0; i < GRP_FIELD_COUNT; ++i) {
    const int y = GRP_FIELD_Y + GRP_FIELD_STEP * i;
    // Each field sits in a small window of its own because an edit control asks its parent for its
    // colours, and this parent's procedure answers with white on navy.
    state.parents[i] =
        MakeChild(GRP_PU_EDIT_PARENT_CLASS, 0, GRP_FIELD_X, y, GRP_FIELD_WIDTH, GRP_FIELD_HEIGHT, dialog);
    if (state.parents[i] == 0)
      ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_INIT, kCheckFieldParent, static_cast<DWORD>(i));
    state.fields[i] =
        MakeChild("EDIT", ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, GRP_FIELD_WIDTH, GRP_FIELD_HEIGHT, state.parents[i]);
    if (state.fields[i] == 0) ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_INIT, kCheckField, static_cast<DWORD>(i));
    // One variable serves the four fields, since they are of the same class and return the same
    // procedure. It must be set before the messages below, which already pass through the new
    // procedure and on to this one.
    state.previousEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLong(state.fields[i], GWL_WNDPROC, reinterpret_cast<LPARAM>(gProcedures.edit)));
    SendMessage(state.fields[i], WM_SETFONT, static_cast<WPARAM>(normal), 0);
    SendMessage(state.fields[i], EM_LIMITTEXT, kFieldLimits[i], 0);
  }
  const GrpMain& main = GrpMainState();
  for (int i = 0; i < GRP_PU_BUTTON_COUNT; ++i) {
    GrpButton& button = state.buttons[i];
    button.window = MakeChild(GRP_PU_BUTTON_CLASS, 0, GRP_PU_BUTTON_X + GRP_PU_BUTTON_STEP * i, GRP_PU_BUTTON_Y,
                              GRP_BUTTON_WIDTH, GRP_BUTTON_HEIGHT, dialog);
    if (button.window == 0) ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_INIT, kCheckButton, static_cast<DWORD>(i));
    button.pressed = FALSE;
    button.enabled = TRUE;
  }
  state.buttons[GRP_PU_BUTTON_SAVE].on = LoadBitmap(program.instance, "NITBUTSAVEON");
  state.buttons[GRP_PU_BUTTON_SAVE].off = LoadBitmap(program.instance, "NITBUTSAVEOFF");
  // Borrowed from the main dialog, so these two must not be deleted with this dialog's own
  // pictures.
  state.buttons[GRP_PU_BUTTON_CANCEL].on = main.cancelOn;
  state.buttons[GRP_PU_BUTTON_CANCEL].off = main.cancelOff;
  state.checkBox = MakeChild(GRP_PU_CHECK_CLASS, 0, GRP_CHECK_X, GRP_CHECK_Y, GRP_CHECK_SIZE, GRP_CHECK_SIZE, dialog);
  if (state.checkBox == 0) ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_INIT, kCheckCheckBox, 0);
  // The check box works on this copy, so Cancel leaves the item's value as it was.
  state.show = SelectedItem().show;
  state.firstPaint = TRUE;
}

void SetField(HWND field, LPCSTR text) {
  SetWindowText(field, text);
  const int length = lstrlen(text);
  // Equal start and end select nothing and put the caret behind the last character: for "abc" both
  // are 3.
  SendMessage(field, EM_SETSEL, 0, MAKELPARAM(length, length));
}

// Save is on exactly while the run file name and the command both hold something.
void UpdateSave(GrpProperties& state) {
  GrpButton& save = state.buttons[GRP_PU_BUTTON_SAVE];
  // Entries 0 and 1 are the run file name and the command. Emptying the command makes lengths[1] 0
  // and turns Save off; further keys that leave it empty return below without repainting the
  // button.
  const BOOL enabled = state.lengths[0] != 0 && state.lengths[1] != 0;
  if (save.enabled == enabled) return;
  save.enabled = enabled;
  GrpPaintButton(save);
}

void FillFields(GrpProperties& state) {
  const ShellGroupItem& item = SelectedItem();
  char runFile[GRP_RUN_PATH_SIZE];
  GrpRunFileName(GrpTextsState().runDirectory, item.command, runFile);
  char directory[SHELL_ITEM_DIRECTORY_SIZE];
  // Capitalised in a copy, because GrpCapitalise works in place and would otherwise alter the
  // group list.
  lstrcpyn(directory, item.directory, sizeof directory);
  GrpCapitalise(directory);
  SetField(state.fields[GRP_FIELD_RUN_FILE], runFile);
  SetField(state.fields[GRP_FIELD_COMMAND], item.command);
  SetField(state.fields[GRP_FIELD_DIRECTORY], directory);
  SetField(state.fields[GRP_FIELD_DESCRIPTION], item.description);
  // Text set by the program does not come with a key press, so no GRPPUM_TEXTCHANGED follows and
  // the lengths have to be read here before UpdateSave.
  state.lengths[0] = static_cast<WORD>(GetWindowTextLength(state.fields[GRP_FIELD_RUN_FILE]));
  state.lengths[1] = static_cast<WORD>(GetWindowTextLength(state.fields[GRP_FIELD_COMMAND]));
  SetFocus(state.fields[GRP_FIELD_RUN_FILE]);
  UpdateSave(state);
}

void PaintDialog(HWND dialog) {
  GrpProperties& state = GrpPropertiesState();
  const FpoProgram& program = Fpo();
  if (state.firstPaint) {
    // Cleared before the filling, so that a paint caused by it does not fill again. Later paints
    // must not either, or they would overwrite what the user has typed.
    state.firstPaint = FALSE;
    FillFields(state);
  }
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(dialog, &paint);
  if (program.dialogBackground != 0) LPOBMPDRAWBITMAP(dc, program.dialogBackground, 0, 0, SRCCOPY);
  const GrpTexts& texts = GrpTextsState();
  {
    HoldSelection fontHeld(dc, FpoDialogFont(program.boldFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const WORD offset = LPOSTRCENTERSTRING(dc, GRP_PU_TITLE_WIDTH, texts.title);
    // An offset beyond the title's width is taken as 0, which also catches a negative one held in
    // a WORD: -10 reads as 65526. The title then starts at the margin.
    TextOut(dc, (offset > GRP_PU_TITLE_WIDTH ? 0 : offset) + GRP_TITLE_MARGIN,
            (GRP_TITLE_BAND - static_cast<int>(metrics.tmHeight)) / 2 + GRP_TITLE_MARGIN, texts.title,
            lstrlen(texts.title));
    TextOut(dc, GRP_CHECK_TEXT_X, GRP_CHECK_TEXT_Y, texts.runMinimized, lstrlen(texts.runMinimized));
    for (int i = 0; i < GRP_FIELD_COUNT; ++i) {
      const int y = GRP_FIELD_Y + GRP_FIELD_STEP * i;
      TextOut(dc, GRP_LABEL_X, y, texts.labels[i], lstrlen(texts.labels[i]));
      GrpDrawSunkenFrame(dc, GRP_FIELD_FRAME_X, y - 2, GRP_FIELD_FRAME_WIDTH, GRP_FIELD_FRAME_HEIGHT);
    }
  }
  const GrpMain& main = GrpMainState();
  if (main.well != 0) LPOBMPDRAWBITMAP(dc, main.well, GRP_PU_WELL_X, GRP_PU_WELL_Y, SRCCOPY);
  const WORD icon = SelectedItem().icon;
  const HICON shown = icon != 0 ? static_cast<HICON>(icon) : main.noIcon;
  if (shown != 0) DrawIcon(dc, GRP_PU_WELL_X + GRP_ICON_INSET, GRP_PU_WELL_Y + GRP_ICON_INSET, shown);
  if (state.shadowRight != 0) LPOBMPDRAWBITMAP(dc, state.shadowRight, GRP_PROPERTIES_WIDTH, 0, SRCCOPY);
  if (state.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, state.shadowBottom, 0, GRP_PROPERTIES_HEIGHT, SRCCOPY);
  EndPaint(dialog, &paint);
  LPOFPOINVALIDATECHILDREN(dialog);
}

void Close(GrpProperties& state) {
  if (state.cursorConfined) LPORESCLIPCURSOR(nullptr);
  state.cursorConfined = FALSE;
  // EndDialog only marks the dialog as finished; DialogBox returns afterwards, and
  // GrpRunProperties does the freeing then. With no dialog nothing is ended.
  const HWND dialog = state.dialog;
  if (dialog != 0) EndDialog(dialog, 0);
}

void FieldText(const GrpProperties& state, int field, LPSTR output, int size) {
  // Leaves an empty string should GetWindowText deliver nothing. Longer text is cut to size - 1
  // characters.
  output[0] = '\0';
  GetWindowText(state.fields[field], output, size);
}

// Save: the dialog closes when the run file was written, and stays open otherwise.
void Save(GrpProperties& state) {
  GrpRunEntry entry{};
  // Taken from the windows rather than from the item, so the user's edits are what is saved.
  // GrpSaveRunFile may still change the entry: it capitalises the path in place.
  FieldText(state, GRP_FIELD_RUN_FILE, entry.path, sizeof entry.path);
  FieldText(state, GRP_FIELD_COMMAND, entry.command, sizeof entry.command);
  FieldText(state, GRP_FIELD_DIRECTORY, entry.directory, sizeof entry.directory);
  FieldText(state, GRP_FIELD_DESCRIPTION, entry.description, sizeof entry.description);
  entry.show = state.show;
  entry.icon = static_cast<HICON>(SelectedItem().icon);
  LPOFPOSETWINDOWSTATE(state.dialog, FALSE);
  BOOL saved = FALSE;
  try {
    saved = GrpSaveRunFile(entry);
  } catch (...) {
    // The window state is put back before the exception goes on, as on the normal path, since the
    // dialog was set to FALSE for the time of the saving.
    LPOFPOSETWINDOWSTATE(state.dialog, TRUE);
    throw;
  }
  LPOFPOSETWINDOWSTATE(state.dialog, TRUE);
  // FALSE comes for a name without ".run", for an existing file the user does not want replaced
  // and for a failed write; the typed texts then remain for another try.
  if (saved) Close(state);
}

}  // namespace

GrpProperties& GrpPropertiesState(void) {
  static GrpProperties state{};
  return state;
}

// Unlike GrpPropertiesState, which is reset at each opening, these texts stay for the whole run
// and are guarded by `loaded`.
GrpTexts& GrpTextsState(void) {
  static GrpTexts texts{};
  return texts;
}

void GrpPropertiesButtonUp(int which) {
  GrpProperties& state = GrpPropertiesState();
  if (which == GRP_PU_BUTTON_SAVE)
    Save(state);
  else
    Close(state);
}

void GrpRunProperties(void) {
  GrpMain& main = GrpMainState();
  if (main.selected == GRP_NO_ITEM || main.selected >= main.list->count)
    ErReport(GRP_UNIT_MAIN, GRP_FN_MAIN, kCheckNoSelection, 0);
  // Needed before the dialog appears: FillFields builds the proposed file name from runDirectory,
  // and PaintDialog draws the title and labels.
  LoadTexts();
  DlgRegisterClass(GRP_PU_BUTTON_CLASS, GRPPUBUTTONWNDPROC, 0, GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_OPEN,
                   kCheckButtonClass);
  DlgRegisterClass(GRP_PU_EDIT_PARENT_CLASS, GRPPUEDITPARENTWNDPROC, 0, GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_OPEN,
                   kCheckEditParentClass);
  DlgRegisterClass(GRP_PU_CHECK_CLASS, GRPPUCHECKBOXWNDPROC, 0, GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_OPEN,
                   kCheckCheckClass);
  const HINSTANCE instance = Fpo().instance;
  gProcedures.dialog = MakeProcInstance(reinterpret_cast<FARPROC>(GRPPUDBWNDPROC), instance);
  if (gProcedures.dialog == nullptr) ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_OPEN, kCheckDialogProc, 0);
  gProcedures.edit = MakeProcInstance(reinterpret_cast<FARPROC>(GRPPUNEWEDITWNDPROC), instance);
  if (gProcedures.edit == nullptr) ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_OPEN, kCheckEditProc, 0);
  GrpProperties& state = GrpPropertiesState();
  // Drops the handles, lengths and flags of the previous opening. It has to come before the
  // pictures are loaded, or their handles would be lost.
  state = GrpProperties{};
  state.checkOn = LoadBitmap(instance, "FDBCHKON");
  state.checkOff = LoadBitmap(instance, "FDBCHKOF");
  // Shared by the normal and the exception path, so both give back the procedure instances,
  // classes and pictures.
  const auto finish = [&] {
    FreeProcedures();
    UnregisterClasses();
    FreePictures(state);
    state.dialog = 0;
  };
  try {
    // Owned by the frame like every dialog of the program; the main dialog is disabled meanwhile.
    DialogBox(instance, GRP_DIALOG_TEMPLATE, Fpo().frame, reinterpret_cast<DLGPROC>(gProcedures.dialog));
  } catch (...) {
    // Close did not run in this case, so a cursor still confined by this dialog is released here.
    if (state.cursorConfined) LPORESCLIPCURSOR(nullptr);
    finish();
    throw;
  }
  finish();
}

BOOL CALLBACK GRPPUDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  // FALSE at WM_INITDIALOG: the focus goes into the run file's field at the first paint.
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, FALSE);
}

LRESULT CALLBACK GRPPUEDITPARENTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_EDIT) {
    const HDC dc = static_cast<HDC>(wParam);
    // The text colours cover the character cells and the returned brush the rest of the field;
    // both are navy so that no band shows behind the text. The brush still belongs to the program
    // or to the system.
    SetBkColor(dc, kNavy);
    SetTextColor(dc, kWhite);
    return Fpo().navyBrush != 0 ? static_cast<LRESULT>(Fpo().navyBrush)
                                : static_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK GRPPUCHECKBOXWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  GrpProperties& state = GrpPropertiesState();
  switch (message) {
    case WM_PAINT: {
      HoldPaint dc(window);
      // Only the value 7 shows as checked. An item with another value, such as 3, appears
      // unchecked and is saved with it unless the box is clicked.
      const HBITMAP picture = state.show == kShowMinimised ? state.checkOn : state.checkOff;
      if (picture != 0) LPOBMPDRAWBITMAP(dc, picture, 0, 0, SRCCOPY);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // A click on 3 gives 7 and the next one gives 1, so a value other than these two is not
      // restored by clicking twice.
      state.show = state.show == kShowMinimised ? kShowNormal : kShowMinimised;
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK GRPPUNEWEDITWNDPROC(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  GrpProperties& state = GrpPropertiesState();
  switch (message) {
    // One test serves both messages, because the key codes of Escape and Enter equal their
    // character codes, 27 and 13.
    case WM_KEYDOWN:
    case WM_CHAR:
      // Escape is swallowed. So is Enter: the fields are one line each, and a line break in a
      // command or a description could not be kept in the run file's settings.
      if (wParam == VK_ESCAPE || wParam == VK_RETURN) return 0;
      break;
    case GRPPUM_TEXTCHANGED: {
      // The four fields share this procedure, so the window handle tells which length to refresh.
      // Only the run file name and the command have one; another field is reported and ignored.
      const int field = FieldOf(edit);
      if (field != GRP_FIELD_RUN_FILE && field != GRP_FIELD_COMMAND) {
        ErReport(GRP_UNIT_PROPERTIES, GRP_FN_PROPERTIES_INIT, kCheckFieldParent, 0);
        return 0;
      }
      state.lengths[field] = static_cast<WORD>(GetWindowTextLength(edit));
      UpdateSave(state);
      return 0;
    }
    default:
      break;
  }
  // The original edit procedure acts first, so a key such as Delete has already changed the text
  // when the length is asked for. For a typed letter, WM_CHAR is already queued when WM_KEYDOWN
  // arrives, and the message posted below lands behind it: the first letter in an empty command is
  // counted as length 1 and can turn Save on. Sent directly, the message would still find 0.
  const LRESULT result = CallWindowProc(state.previousEditProc, edit, message, wParam, lParam);
  if (message == WM_KEYDOWN) {
    const int field = FieldOf(edit);
    // After the key's character has reached the field.
    if (field == GRP_FIELD_RUN_FILE || field == GRP_FIELD_COMMAND) PostMessage(edit, GRPPUM_TEXTCHANGED, 0, 0);
  }
  return result;
}
