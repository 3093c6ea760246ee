// The note dialog's opening and its dialog procedure: reading the entry and its note,
// placing the dialog over the frame with its edit field and buttons, and painting the
// entry's properties beside the note.
#include <cstring>

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/bmp_draw.h"
#include "services/drv_pictures.h"
#include "services/fpo_dialog_proc.h"
#include "services/fpo_exports.h"
#include "services/str_format.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "notes/nit_dialog.h"
#include "notes/nit_state.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_dialog.h"
#include "win_dos.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

// Report numbers.
constexpr WORD kUnitStart = 360;
constexpr WORD kFnStart = 3601;
constexpr WORD kCheckDialogProc = 1;
constexpr WORD kCheckEditProc = 2;
constexpr WORD kFnClasses = 3603;
constexpr WORD kCheckButtonClass = 1;
constexpr WORD kCheckEditParentClass = 2;
constexpr WORD kUnitDialog = 361;
constexpr WORD kFnDialog = 3602;
constexpr WORD kCheckEditParent = 1;
constexpr WORD kCheckEdit = 2;
constexpr WORD kCheckButton = 3;

constexpr WORD kNetworkDrive = 4;
constexpr WORD kFindMask = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr char kEllipsis[] = "...";
constexpr char kDefaultTitle[] = "Create, Change, Read or Delete Note";
constexpr char kFolderIcon[] = "FOLDREGICO";

const char* const kPictureNames[NIT_PICTURE_COUNT] = {
    "NITDB",           "NITBUTSAVEON", "NITBUTSAVEOFF", "NITBUTCANCELON", "NITBUTCANCELOFF", "NITBUTDELETEON",
    "NITBUTDELETEOFF", "NITATTRARCH",  "NITATTRRDONLY", "NITATTRHIDDEN",  "NITATTRSYSTEM"};

HINSTANCE ProgramInstance() { return ErGetEnvironment()->instance; }

WORD DriveTypeOf(char letter) {
  WORD type = 0;
  HICON regular = 0;
  HICON animated = 0;
  HCURSOR cursor = 0;
  if (DriveGetPictures(letter, &type, &regular, &animated, &cursor) == 0) return type;
  return LPOFILEGETDRIVETYPE(letter);
}

// The note as the database has it: TRUE with the text or with none found; FALSE, after
// telling the user, when the notes cannot be read (the dialog then does not open, so
// that nothing is written over notes that could not be seen).
bool LookUpNote(NitShown& shown) {
  const WORD code = LPONDBGETTEXTOFNOTE(shown.fullPath, shown.text);
  switch (code) {
    case 0:
      shown.result = NIT_HAS_NOTE;
      shown.noNote = FALSE;
      return true;
    case 2:  // no notes directory on the drive
    case NDB_ERROR_NO_RECORD:
    case NDB_ERROR_NO_ENTRY:
      shown.text[0] = '\0';
      shown.result = NIT_NO_NOTE;
      shown.noNote = TRUE;
      return true;
    default: {
      char why[NIT_LINE_SIZE];
      NitErrorText(code, why, sizeof why);
      EEShowMessage(IDS_NIT_PROBLEM_TITLE, IDS_NIT_READ_FAILED, static_cast<LPCSTR>(shown.nameLine),
                    static_cast<LPCSTR>(why));
      return false;
    }
  }
}

void RegisterOne(LPCSTR className, WNDPROC procedure, WORD checkpoint) {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = procedure;
  wc.hInstance = ProgramInstance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = className;
  if (RegisterClass(&wc) != 0) return;
  WNDCLASS existing{};
  if (GetClassInfo(ProgramInstance(), className, &existing) != 0) return;  // left from before
  ErReport(kUnitStart, kFnClasses, checkpoint, 0);
}

void UnregisterClasses() {
  UnregisterClass(NIT_BUTTON_CLASS, ProgramInstance());
  UnregisterClass(NIT_EDIT_PARENT_CLASS, ProgramInstance());
}

void FreePictures(NitShown& shown) {
  for (HBITMAP& picture : shown.pictures) {
    if (picture != 0) DeleteObject(picture);
    picture = 0;
  }
  if (shown.shadowRight != 0) DeleteObject(shown.shadowRight);
  if (shown.shadowBottom != 0) DeleteObject(shown.shadowBottom);
  shown.shadowRight = 0;
  shown.shadowBottom = 0;
}

// Runs the modal dialog inside a change-tracking bracket, so that what the note and the
// date stamp change reaches the views afterwards.
void RunDialog(NitShown& shown) {
  const NitModule& module = NitModuleState();
  if (LoadString(ProgramInstance(), IDS_NIT_TITLE, shown.title, sizeof shown.title) == 0)
    lstrcpyn(shown.title, kDefaultTitle, sizeof shown.title);
  RegisterOne(NIT_BUTTON_CLASS, NITBUTTONWNDPROC, kCheckButtonClass);
  RegisterOne(NIT_EDIT_PARENT_CLASS, NITEDITPARENTWNDPROC, kCheckEditParentClass);
  CUBegin(1);
  try {
    DialogBox(ProgramInstance(), NIT_DIALOG_TEMPLATE, ErGetEnvironment()->frame,
              reinterpret_cast<DLGPROC>(module.dialogProc));
  } catch (...) {
    CUEnd();
    FreePictures(shown);
    UnregisterClasses();
    throw;
  }
  CUEnd();
  FreePictures(shown);
  UnregisterClasses();
}

HWND MakeChild(LPCSTR className, DWORD style, int x, int y, int width, int height, HWND parent, WORD checkpoint,
               DWORD extra) {
  const HWND child = CreateWindow(className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0,
                                  ProgramInstance(), nullptr);
  if (child == 0) ErReport(kUnitDialog, kFnDialog, checkpoint, extra);
  return child;
}

void InitDialog(HWND dialog) {
  NitShown& shown = NitShownState();
  const ErEnvironment* environment = ErGetEnvironment();
  shown.dialog = dialog;
  shown.typed = FALSE;
  RECT frame{};
  if (environment->frame != 0) GetWindowRect(environment->frame, &frame);
  SetWindowPos(dialog, 0, frame.left + NIT_DIALOG_OFFSET_X,
               frame.top + environment->captionHeight + NIT_DIALOG_OFFSET_Y, NIT_BACKGROUND_WIDTH + BMP_SHADOW_WIDTH,
               NIT_BACKGROUND_HEIGHT + BMP_SHADOW_WIDTH, SWP_NOZORDER);
  // What the screen shows under the shadow's strips, before the dialog first paints.
  LPOBMPCREATESHADOWBITMAPS(dialog, &shown.shadowRight, &shown.shadowBottom);

  shown.editParent = MakeChild(NIT_EDIT_PARENT_CLASS, 0, NIT_EDIT_X, NIT_EDIT_Y, NIT_EDIT_WIDTH, NIT_EDIT_HEIGHT,
                               dialog, kCheckEditParent, 0);
  // The field scrolls as lines are added, so that a note as long as the database keeps
  // can be typed and read whatever the font.
  shown.edit = MakeChild("EDIT", ES_MULTILINE | ES_NOHIDESEL | ES_AUTOVSCROLL, 0, 0, NIT_EDIT_WIDTH, NIT_EDIT_HEIGHT,
                         shown.editParent, kCheckEdit, 0);
  shown.previousEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLong(shown.edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(NitModuleState().editProc)));
  for (int i = 0; i < NIT_BUTTON_COUNT; ++i)
    shown.buttons[i] = MakeChild(NIT_BUTTON_CLASS, 0, NIT_BUTTON_X + NIT_BUTTON_STEP * i, NIT_BUTTON_Y,
                                 NIT_BUTTON_WIDTH, NIT_BUTTON_HEIGHT, dialog, kCheckButton, static_cast<DWORD>(i));
  SendMessage(shown.edit, WM_SETFONT, static_cast<WPARAM>(FpoDialogFont(environment->normalFont)), 0);
  // The field takes no more than a note keeps, so that nothing typed is cut off unseen.
  SendMessage(shown.edit, EM_LIMITTEXT, NDB_TEXT_MAX, 0);
  for (int i = 0; i < NIT_PICTURE_COUNT; ++i) shown.pictures[i] = LoadBitmap(environment->instance, kPictureNames[i]);
  shown.firstPaint = TRUE;
}

// x of `text` centred in `width` pixels from `left`. A text wider than the band starts at
// its left edge (the centring offset of such a text wraps past 32767), so that its start
// stays readable instead of being drawn off the dialog.
int CentredX(HDC dc, int left, int width, LPCSTR text) {
  const WORD offset = LPOSTRCENTERSTRING(dc, static_cast<WORD>(width), text);
  return left + (offset > static_cast<WORD>(width) ? 0 : offset);
}

void PaintDialog(HWND dialog) {
  NitShown& shown = NitShownState();
  const ErEnvironment* environment = ErGetEnvironment();
  if (shown.firstPaint) {
    // The note was read before the dialog opened; it goes into the field now.
    SetWindowText(shown.edit, shown.text);
    const int length = lstrlen(shown.text);
    SendMessage(shown.edit, EM_SETSEL, 0, MAKELPARAM(length, length));
    SetFocus(shown.edit);
    shown.firstPaint = FALSE;
  }
  {
    HoldWindowDC dc(dialog);
    LPOBMPDRAWBITMAP(dc, shown.pictures[NIT_PICTURE_BACKGROUND], 0, 0, SRCCOPY);
    HoldSelection fontHeld(dc, FpoDialogFont(environment->boldFont));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    TextOut(dc, CentredX(dc, 0, NIT_BACKGROUND_WIDTH, shown.title),
            NIT_TITLE_Y + (NIT_TITLE_BAND - static_cast<int>(metrics.tmHeight)) / 2, shown.title, lstrlen(shown.title));
    if (shown.shadowRight != 0) LPOBMPDRAWBITMAP(dc, shown.shadowRight, NIT_BACKGROUND_WIDTH, 0, SRCCOPY);
    if (shown.shadowBottom != 0) LPOBMPDRAWBITMAP(dc, shown.shadowBottom, 0, NIT_BACKGROUND_HEIGHT, SRCCOPY);
    if (shown.icon != 0) DrawIcon(dc, NIT_ICON_X, NIT_ICON_Y, shown.icon);
    SetTextColor(dc, kBlack);
    if (shown.hostLine[0] != '\0') {
      // The entry's own name on the host, which the user knows it by, in place of its DOS
      // path; cut at the right, with an ellipsis, to the line's width.
      char line[DOS_HOST_NAME_SIZE + sizeof kEllipsis];
      lstrcpyn(line, shown.hostLine, DOS_HOST_NAME_SIZE);
      for (int length = lstrlen(line); length > 0 && LOWORD(GetTextExtent(dc, line, lstrlen(line))) > NIT_TEXT_WIDTH;)
        std::memcpy(line + --length, kEllipsis, sizeof kEllipsis);
      TextOut(dc, CentredX(dc, NIT_TEXT_X, NIT_TEXT_WIDTH, line), NIT_NAME_Y, line, lstrlen(line));
    } else {
      TextOut(dc, CentredX(dc, NIT_TEXT_X, NIT_TEXT_WIDTH, shown.nameLine), NIT_NAME_Y, shown.nameLine,
              lstrlen(shown.nameLine));
    }

    NitPicture pictures[NIT_ATTRIBUTE_KINDS];
    int xs[NIT_ATTRIBUTE_KINDS];
    const int count = NitAttributePictures(shown.attribute, pictures, xs);
    for (int p = 0; p < count; ++p)
      LPOBMPDRAWBITMAP(dc, shown.pictures[pictures[p]], static_cast<WORD>(xs[p]), NIT_ATTRIBUTE_Y, SRCCOPY);

    SelectObject(dc, FpoDialogFont(environment->normalFont));
    TextOut(dc, CentredX(dc, NIT_TEXT_X, NIT_TEXT_WIDTH, shown.infoLine), NIT_INFO_Y, shown.infoLine,
            lstrlen(shown.infoLine));
  }

  ValidateRect(dialog, nullptr);
  LPOFPOINVALIDATECHILDREN(dialog);
  UpdateWindow(shown.edit);
}

}  // namespace

NitModule& NitModuleState(void) {
  static NitModule module{};
  return module;
}

NitShown& NitShownState(void) {
  static NitShown shown{};
  return shown;
}

BOOL NitInitialize(void) {
  NitModule& module = NitModuleState();
  const HINSTANCE instance = ProgramInstance();
  module.dialogProc = MakeProcInstance(reinterpret_cast<FARPROC>(NITDBWNDPROC), instance);
  if (module.dialogProc == nullptr) ErReport(kUnitStart, kFnStart, kCheckDialogProc, 0);
  module.editProc = MakeProcInstance(reinterpret_cast<FARPROC>(NITNEWEDITWNDPROC), instance);
  if (module.editProc == nullptr) ErReport(kUnitStart, kFnStart, kCheckEditProc, 0);
  module.yellowBrush = CreateSolidBrush(kYellow);
  module.started = TRUE;
  return TRUE;
}

void NitTerminate(void) {
  NitModule& module = NitModuleState();
  if (module.yellowBrush != 0) DeleteObject(module.yellowBrush);
  if (module.dialogProc != nullptr) FreeProcInstance(module.dialogProc);
  if (module.editProc != nullptr) FreeProcInstance(module.editProc);
  module = NitModule{};
}

WORD NitNoteDialog(LPFDBINSTANCE instance, WORD position) {
  NitShown& shown = NitShownState();
  shown = NitShown{};
  const WORD before = LPOFDBGETNOTESTATE(instance, position) != 0 ? NIT_HAS_NOTE : NIT_NO_NOTE;
  if (!NitModuleState().started) return before;

  char directory[FDB_PATH_SIZE] = {};
  if (!LPOFDBGETINSTANCEPATH(instance, directory) || directory[0] == '\0') return before;
  const WORD type = DriveTypeOf(directory[0]);
  if (type == kNetworkDrive || type == DRV_CDROM) {
    EEShowMessage(IDS_NIT_PROBLEM_TITLE, type == kNetworkDrive ? IDS_NIT_NETWORK_DRIVE : IDS_NIT_CD_DRIVE);
    return before;
  }
  if (!LPOFDBGETENTRYNAME(instance, position, shown.name) || shown.name[0] == '\0') return before;
  lstrcpyn(shown.directory, directory, sizeof shown.directory);
  char displayPath[NIT_PATH_SIZE];
  wsprintf(displayPath, "%s\\%s", shown.directory, shown.name);
  // The listing shows names in mixed case; DOS and the notes kept for its files know them
  // in upper case.
  lstrcpyn(shown.fullPath, displayPath, sizeof shown.fullPath);
  AnsiUpper(shown.fullPath);

  BYTE attribute = 0;
  WORD selection = 0;
  DWORD dateTime = 0;
  if (!LPOFDBGETENTRYATTRIBUTES(instance, position, &attribute, &selection)) return before;
  if (!LPOFDBGETENTRYDATETIME(instance, position, &dateTime)) return before;
  shown.attribute = attribute;
  const uint64_t size = (attribute & DOS_ATTR_DIRECTORY) == 0 ? FdbGetEntrySize64(instance, position) : 0;
  LPOSTRFORMATPATH(displayPath, shown.nameLine, NIT_NAME_LINE_MAX);
  NitBuildInfoLine(attribute, size, HIWORD(dateTime), LOWORD(dateTime), shown.infoLine);
  DosHostEntry host{};
  if (FileGetHostEntry(shown.fullPath, &host) == 0) NitBuildHostLine(host.hostName, shown.name, shown.hostLine);
  if (!LookUpNote(shown)) return before;

  FileFindRecord found{};
  LPOFILESETQUIET();
  if (FileFindFirst(shown.fullPath, kFindMask, &found) == 0 && (found.attribute & DOS_ATTR_DIRECTORY) != 0) {
    shown.icon = LoadIcon(ProgramInstance(), kFolderIcon);
  } else {
    HCURSOR cursor = 0;
    shown.icon = LPOIDBGETICON(ErGetEnvironment()->frame, ProgramInstance(), shown.fullPath, &cursor);
    shown.iconFromDatabase = TRUE;
  }
  try {
    RunDialog(shown);
  } catch (...) {
    if (shown.iconFromDatabase && shown.icon != 0) LPOIDBRELEASEICON(shown.fullPath, shown.icon);
    shown.icon = 0;
    throw;
  }
  if (shown.iconFromDatabase && shown.icon != 0) LPOIDBRELEASEICON(shown.fullPath, shown.icon);
  shown.icon = 0;
  return shown.result;
}

BOOL CALLBACK NITDBWNDPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  // Escape and the cancel command are not handled, so they leave the dialog open.
  return FpoPaintedDialogProc(dialog, message, InitDialog, PaintDialog, TRUE);
}
