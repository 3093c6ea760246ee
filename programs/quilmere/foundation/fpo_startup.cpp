// The start-up sequence and the module tables. Each module's start-up is one row of the
// start table and its shut-down one row of the stop table; a module is stopped only when it
// was started, so a start-up given up part way ends exactly what it made.
#include "foundation/fpo_startup.h"

#include <ctime>
#include <initializer_list>

#include "dialogs/ff_find.h"
#include "filesystem/cu_track.h"
#include "foundation/cu_links.h"
#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/drv_pictures.h"
#include "foundation/fpo_checks.h"
#include "foundation/fpo_drag.h"
#include "services/fpo_exports.h"
#include "foundation/fpo_frame.h"
#include "foundation/fpo_intro.h"
#include "foundation/fpo_links.h"
#include "services/fpo_program.h"
#include "foundation/fpo_settings.h"
#include "services/str_format.h"
#include "foundation/svc_applets.h"
#include "icons/ae_launch.h"
#include "icons/idb_database.h"
#include "notes/ndb_database.h"
#include "notes/nit_dialog.h"
#include "operations/cp_engine.h"
#include "operations/wip_dialog.h"
#include "panels/bpo_bundle.h"
#include "panels/fbpo_buttons.h"
#include "panels/ipo_info.h"
#include "panels/odpo_clock.h"
#include "panels/spo_slate.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "services/mem_lake.h"
#include "shell/shell_startup.h"
#include "view/sbo_scrollbar.h"
#include "view/vpio_icons.h"
#include "view/vplbo_list.h"
#include "view/vpo_panel.h"
#include "view/vpto_view.h"
#include "win_font.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

enum FpoModule {
  MODULE_FONTS,
  MODULE_BRUSHES,
  MODULE_RANDOM,
  MODULE_MEMORY,
  MODULE_DATE_NAMES,
  MODULE_REAL_MODE,
  MODULE_COPY_ENGINE,
  MODULE_FILE_LAYER,
  MODULE_DRIVE_PICTURES,
  MODULE_MESSAGE_DIALOG,
  MODULE_DIRECTORY_INSTANCES,
  MODULE_NOTES,
  MODULE_PICTURES,
  MODULE_ICON_DATABASE,
  MODULE_ASSOCIATIONS,
  MODULE_CHANGE_TRACKER,
  MODULE_HELP,
  MODULE_SERVICES,
  MODULE_SCROLL_BAR,
  MODULE_STORAGE_SLATE,
  MODULE_CLOCK,
  MODULE_FUNCTION_BUTTONS,
  MODULE_BUNDLE,
  MODULE_VIEW_PANEL,
  MODULE_INFORMATION_PANEL,
  MODULE_WORK_IN_PROGRESS,
  MODULE_NOTE_DIALOG,
  MODULE_FIND_FILE,
  MODULE_SHELL,
  MODULE_COUNT
};

struct StartRow {
  FpoModule module;
  BOOL (*start)(void);
};

struct StopRow {
  FpoModule module;
  void (*stop)(void);
};

struct StartupState {
  bool started[MODULE_COUNT] = {};
  LPCSTR commandLine = nullptr;  // the program's own, for the shell start-up
  bool inProgress = false;
  bool abandoned = false;
  bool shutDown = false;
};

StartupState gState;

// --- the frame's own resources -----------------------------------------------------------

BOOL StartFonts(void) {
  FpoProgram& program = Fpo();
  char fontFile[FPO_FILE_PATH_SIZE];
  // The face is the program's own; without its file the system's nearest face stands in.
  if (FpoPathBeside(program.programDirectory, FPO_FONT_FILE_NAME, fontFile)) AddFontResource(fontFile);
  for (HFONT* font : {&program.boldFont, &program.normalFont}) {
    const int weight = font == &program.boldFont ? FPO_FONT_WEIGHT_BOLD : FPO_FONT_WEIGHT_NORMAL;
    *font = CreateFont(FPO_FONT_HEIGHT, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS | DEFAULT_PITCH, FPO_FONT_FACE);
    if (*font == 0) return FALSE;
  }
  return TRUE;
}

void StopFonts(void) {
  FpoProgram& program = Fpo();
  for (HFONT* font : {&program.boldFont, &program.normalFont}) {
    if (*font != 0) DeleteObject(*font);
    *font = 0;
  }
}

BOOL StartBrushes(void) {
  FpoProgram& program = Fpo();
  program.shadowBitmap = LoadBitmap(program.instance, "FDBSHADOW");
  if (program.shadowBitmap == 0) return FALSE;
  program.shadowBrush = CreatePatternBrush(program.shadowBitmap);
  program.navyBrush = CreateSolidBrush(FPO_NAVY_RGB);
  program.blueBrush = CreateSolidBrush(FPO_BLUE_RGB);
  return program.shadowBrush != 0 && program.navyBrush != 0 && program.blueBrush != 0;
}

void StopBrushes(void) {
  FpoProgram& program = Fpo();
  for (HGDIOBJ* object : {&program.shadowBitmap, &program.shadowBrush, &program.navyBrush, &program.blueBrush}) {
    if (*object != 0) DeleteObject(*object);
    *object = 0;
  }
}

// The work-in-progress dialog picks its pictures at random.
BOOL StartRandom(void) {
  RandomSeed(static_cast<UINT>(std::time(nullptr)));
  return TRUE;
}

BOOL StartMemory(void) { return MemInitialize(); }
BOOL StartDateNames(void) { return StrInitializeDateNames(Fpo().instance); }
// The bridge is off when the program does not run in protected mode; that is no failure.
BOOL StartRealMode(void) {
  RealModeInitialize();
  return TRUE;
}
void StopRealMode(void) { RealModeTerminate(); }

BOOL StartFileLayer(void) {
  FileSetSettingsFile(Fpo().settingsFile);
  return FileInitialize();
}

WORD DriveTypeOf(char letter) { return LPOFILEGETDRIVETYPE(letter); }
BOOL StartDrivePictures(void) { return DriveInitializePictures(Fpo().instance, DriveTypeOf); }

BOOL StartDirectoryInstances(void) {
  FdbSetSettingsFile(Fpo().settingsFile);
  return FdbInitialize();
}

// The dialog background and the file-kind icons and cursors.
BOOL StartPictures(void) {
  FpoProgram& program = Fpo();
  program.dialogBackground = LoadBitmap(program.instance, "FDBS1");
  return program.dialogBackground != 0 && FpoLoadKindPictures();
}

void StopPictures(void) {
  FpoProgram& program = Fpo();
  if (program.dialogBackground != 0) DeleteObject(program.dialogBackground);
  program.dialogBackground = 0;
}

// The scroll bar classes; a bar that cannot be made later reports itself, so the result of
// their start-up does not stop the program.
BOOL StartScrollBar(void) {
  SBOInitialize();
  return TRUE;
}
// The start-up group, the "load" and "run" lists and the command-line program, when the
// program is the shell; the command-line program alone otherwise.
BOOL StartShell(void) { return ShellStartup(gState.commandLine) == 1; }
// The clock lets go of a held item whose files an operation changed; the slate and the
// information panel join the tracker's links as they are built.
BOOL StartClock(void) {
  if ((FpoPanelWindows().clock = OdpoInitialize()) == 0) return FALSE;
  CuLinks links = CUDefaultLinks();
  links.markHeldItemForRelease = OdpoMarkHeldItemForRelease;
  links.refreshSlateDrive = SpoRefreshDrive;
  links.updateInformationDrive = IpoDriveChanged;
  CUSetLinks(&links);
  return TRUE;
}
// The function button panel; the view panel refuses clicks through its slider.
BOOL StartFunctionButtons(void) {
  if ((FpoPanelWindows().functionButtons = FbpoInitialize()) == 0) return FALSE;
  VPOSetSliderWindow(FbpoSliderWindow());
  return TRUE;
}
// The bundle; the view panel refuses clicks while its command pad is out.
BOOL StartBundle(void) {
  if ((FpoPanelWindows().bundle = BPOInitialize()) == 0) return FALSE;
  VPOSetBundleStateQuery(BPOIsNormal);
  return TRUE;
}
BOOL StartInformationPanel(void) { return (FpoPanelWindows().informationPanel = IpoInitialize()) != 0; }
// The storage slate; it refuses clicks through the function button panel's slider, which is
// made after it.
BOOL StartStorageSlate(void) {
  SpoLinks links{};
  links.slider = FbpoSliderWindow;
  SpoSetLinks(&links);
  return (FpoPanelWindows().storageSlate = SpoInitialize()) != 0;
}
// A right-click on an entry of any view opens its note and properties dialog.
WORD OpenNoteDialog(HWND, LPFDBINSTANCE instance, WORD position) { return NitNoteDialog(instance, position); }

// The views plug into the panel before it starts.
BOOL StartViewPanel(void) {
  VPLBOSetNoteDialogProc(OpenNoteDialog);
  VPIOSetNoteDialogProc(OpenNoteDialog);
  VPTOSetNoteDialogProc(OpenNoteDialog);
  VPORegisterView(VPO_MODE_LIST, VPLBOView());
  VPORegisterView(VPO_MODE_ICON, VPIOView());
  VPORegisterView(VPO_MODE_TREE, VptoView());
  return VPOInitialize();
}
// Both answer 0 for success, in the manner of the file layer's results.
BOOL StartIconDatabase(void) { return IdbInitialize() == 0; }
BOOL StartAssociations(void) { return AeInitialize() == 0; }
BOOL StartChangeTracker(void) { return CUInitialize(); }
void StopChangeTracker(void) { CUTerminate(); }

BOOL StartHelp(void) { return FpoPathBeside(Fpo().programDirectory, FPO_HELP_FILE_NAME, Fpo().helpFile); }

// --- the tables ----------------------------------------------------------------------------

// Module start-up, right after the frame is shown. The copy engine's Lake follows the
// real-mode bridge once it exists; the notes database follows the directory instances.
constexpr StartRow kModuleStart[] = {
    {MODULE_FONTS, StartFonts},
    {MODULE_BRUSHES, StartBrushes},
    {MODULE_RANDOM, StartRandom},
    {MODULE_MEMORY, StartMemory},
    {MODULE_DATE_NAMES, StartDateNames},
    {MODULE_REAL_MODE, StartRealMode},
    {MODULE_COPY_ENGINE, CpInitialize},
    {MODULE_FILE_LAYER, StartFileLayer},
    {MODULE_DRIVE_PICTURES, StartDrivePictures},
    {MODULE_MESSAGE_DIALOG, EEInitialize},
    {MODULE_DIRECTORY_INSTANCES, StartDirectoryInstances},
    {MODULE_NOTES, NdbInitialize},
};

// Picture start-up, after the intro is up: the icon database needs the kind pictures, and the
// launch associations register their association test with it.
constexpr StartRow kPictureStart[] = {
    {MODULE_PICTURES, StartPictures},
    {MODULE_ICON_DATABASE, StartIconDatabase},
    {MODULE_ASSOCIATIONS, StartAssociations},
    {MODULE_CHANGE_TRACKER, StartChangeTracker},
    {MODULE_HELP, StartHelp},
};

// After the pictures come the service table and the applets (once they exist), then the
// panels: the scroll bar classes first, then storage slate, clock, function buttons, bundle,
// view panel and information panel as they are built; then the dialogs that keep pictures
// (work in progress, note, keyboard selection, find file) and last the shell start-up with
// the command line.
constexpr StartRow kPanelStart[] = {
    {MODULE_SERVICES, SvcInitialize},
    {MODULE_SCROLL_BAR, StartScrollBar},
    {MODULE_STORAGE_SLATE, StartStorageSlate},
    {MODULE_CLOCK, StartClock},
    {MODULE_FUNCTION_BUTTONS, StartFunctionButtons},
    {MODULE_BUNDLE, StartBundle},
    {MODULE_VIEW_PANEL, StartViewPanel},
    {MODULE_INFORMATION_PANEL, StartInformationPanel},
};

// The dialogs that keep pictures: work in progress, the note dialog, then find file (the
// keyboard selection, views and sort dialogs load theirs for each run).
constexpr StartRow kDialogStart[] = {
    {MODULE_WORK_IN_PROGRESS, WipInitialize},
    {MODULE_NOTE_DIALOG, NitInitialize},
    {MODULE_FIND_FILE, FFInitialize},
};

// Last of all, the shell start-up with the command line.
constexpr StartRow kShellStart[] = {
    {MODULE_SHELL, StartShell},
};

// Shut-down, in this order: applets, dialogs and panels (once they exist), then the
// services, the frame's fonts, pictures and brushes, and last the bridge, the file layer and
// memory, so that every Lake is gone before memory ends.
constexpr StopRow kStop[] = {
    {MODULE_SERVICES, SvcTerminate},
    {MODULE_SHELL, ShellTerminate},
    {MODULE_FIND_FILE, FFTerminate},
    {MODULE_NOTE_DIALOG, NitTerminate},
    {MODULE_WORK_IN_PROGRESS, WipTerminate},
    {MODULE_INFORMATION_PANEL, IpoTerminate},
    {MODULE_VIEW_PANEL, VPOTerminate},
    {MODULE_BUNDLE, BPOTerminate},
    {MODULE_FUNCTION_BUTTONS, FbpoTerminate},
    {MODULE_CLOCK, OdpoTerminate},
    {MODULE_STORAGE_SLATE, SpoTerminate},
    {MODULE_SCROLL_BAR, SBOTerminate},
    {MODULE_HELP, FpoQuitHelp},
    {MODULE_CHANGE_TRACKER, StopChangeTracker},
    {MODULE_ASSOCIATIONS, AeTerminate},
    {MODULE_ICON_DATABASE, IdbTerminate},
    {MODULE_MESSAGE_DIALOG, EETerminate},
    {MODULE_DRIVE_PICTURES, DriveTerminatePictures},
    {MODULE_NOTES, NdbTerminate},
    {MODULE_DIRECTORY_INSTANCES, FdbTerminate},
    {MODULE_FONTS, StopFonts},
    {MODULE_PICTURES, StopPictures},
    {MODULE_BRUSHES, StopBrushes},
    {MODULE_COPY_ENGINE, CpTerminate},
    {MODULE_REAL_MODE, StopRealMode},
    {MODULE_FILE_LAYER, FileTerminate},
    {MODULE_MEMORY, MemTerminate},
};

// Runs the rows in order; FALSE at the first failure, or when start-up was given up while
// a row ran.
template <size_t N>
BOOL RunStartRows(const StartRow (&rows)[N]) {
  for (const StartRow& row : rows) {
    const BOOL ok = row.start();
    if (gState.abandoned) return FALSE;
    if (!ok) return FALSE;
    gState.started[row.module] = true;
  }
  return TRUE;
}

void PublishEnvironment(void) {
  const FpoProgram& program = Fpo();
  ErEnvironment environment{};
  environment.instance = program.instance;
  environment.frame = program.frame;
  environment.captionHeight = program.captionHeight;
  environment.boldFont = program.boldFont;
  environment.normalFont = program.normalFont;
  environment.shadowBrush = program.shadowBrush;
  environment.viewMode = VPOGetViewMode;
  ErSetEnvironment(&environment);
}

// Every step after the frame exists; FALSE on the first failure.
BOOL RunSequenceWithFrame(int showCommand) {
  FpoProgram& program = Fpo();
  if (!FpoCheckMachine(program.frame)) return FALSE;
  ShowWindow(program.frame, showCommand);

  const BOOL modulesStarted = RunStartRows(kModuleStart);
  PublishEnvironment();
  if (!modulesStarted) return FALSE;

  FpoDrawIntro(program.frame);
  if (!RunStartRows(kPictureStart)) return FALSE;
  if (!RunStartRows(kPanelStart)) return FALSE;
  FpoLinkPanels();
  if (!RunStartRows(kDialogStart)) return FALSE;
  if (!RunStartRows(kShellStart)) return FALSE;

  FpoAdjustSystemMenu(program.frame);
  FpoComputeDragRectangles();
  VPOOpenLastDrive();
  program.startupComplete = TRUE;
  ErSetStartupComplete(TRUE);

  const DWORD introSeconds = FpoReadIntroSeconds(program.settingsFile);
  const BOOL introLeft = FpoIntroTimeLeft(introSeconds);
  if (introLeft) FpoCoverWithIntro(program.frame);
  FpoWaitForIntro(introSeconds);
  // The panels that painted themselves under the intro paint again now.
  if (introLeft) LPOFPOINVALIDATECHILDREN(program.frame);
  UpdateWindow(program.frame);
  LPOFPOSETCURSOREVERYWHERE(program.arrowCursor);
  return TRUE;
}

// After a report during start-up: end what was made and the frame with it.
void GiveUp(void) {
  FpoShutDown();
  const HWND frame = Fpo().frame;
  if (frame != 0 && IsWindow(frame)) DestroyWindow(frame);
}

}  // namespace

BOOL FpoStartUp(HINSTANCE instance, LPSTR commandLine, int showCommand) {
  FpoProgram& program = Fpo();
  gState.commandLine = commandLine;
  gState.inProgress = true;
  FpoLinkLayers();
  program.instance = instance;
  program.waitCursor = LoadCursor(instance, "WAITCUR");
  program.netWaitCursor = LoadCursor(instance, "NETWAITCUR");
  if (program.waitCursor != 0) SetCursor(program.waitCursor);

  char modulePath[FPO_FILE_PATH_SIZE];
  GetModuleFileName(instance, modulePath, sizeof modulePath);
  BOOL ok = FpoProgramDirectoryOf(modulePath, program.programDirectory) &&
            FpoPathBeside(program.programDirectory, FPO_SETTINGS_FILE_NAME, program.settingsFile);
  if (ok) {
    program.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    const FpoScreenFit fit{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FPO_FRAME_WIDTH,
                           program.captionHeight};
    program.frame = FpoCreateFrame(FpoReadFramePosition(program.settingsFile, fit));
    PublishEnvironment();
    ok = program.frame != 0 && RunSequenceWithFrame(showCommand);
  }
  gState.inProgress = false;
  if (gState.abandoned) GiveUp();
  return ok && !gState.abandoned;
}

BOOL FpoStartupInProgress(void) { return gState.inProgress; }
void FpoAbandonStartup(void) { gState.abandoned = true; }

void FpoShutDown(void) {
  if (gState.shutDown) return;
  gState.shutDown = true;
  for (const StopRow& row : kStop) {
    if (!gState.started[row.module]) continue;
    gState.started[row.module] = false;
    row.stop();
  }
}

BOOL FpoHasShutDown(void) { return gState.shutDown; }

void FpoResetStartup(void) {
  gState = StartupState{};
  FpoPanelWindows() = FpoPanels{};
}
