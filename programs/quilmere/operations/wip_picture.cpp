// The work-in-progress dialog's start-up and shut-down: the run's reveal order, the picture
// chosen from the program's progress pictures, the dialog's own pictures and brush.
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/bmp_draw.h"
#include "services/fpo_program.h"
#include "services/path_text.h"
#include "operations/wip_dialog.h"
#include "operations/wip_state.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

namespace {

constexpr int kMostPictureFiles = 50;
constexpr int kDeepScreenDepth = 4;  // planes x bits per pixel above this: 256-colour pictures
constexpr char kDeepFolder[] = "wip\\bmp256\\";
constexpr char kVgaFolder[] = "wip\\bmp16\\";
constexpr char kPicturePattern[] = "*.bmp";
constexpr WORD kNormalFiles = 0;
constexpr int kRandomRange = 32768;
constexpr char kDefaultPicture[] = "WIPDEFAULTPICTURE";
constexpr char kBackgroundPicture[] = "WIPDB";
constexpr char kDisplayModule[] = "DISPLAY";
constexpr char kCheckCursorEntry[] = "CHECKCURSOR";
// A point inside the percentage's box of "WIPDB": the colour the box is cleared with.
constexpr int kBoxColourX = WIP_PERCENT_LEFT + 1;
constexpr int kBoxColourY = WIP_PERCENT_BOTTOM - 1;

int NextRandom(void) { return RandomNext(); }

bool IsDeepScreen() {
  HoldWindowDC screen(0);
  const int depth = GetDeviceCaps(screen, PLANES) * GetDeviceCaps(screen, BITSPIXEL);
  return depth > kDeepScreenDepth;
}

// A path the file layer takes (a folder with its backslash and what follows it); a piece
// that would make it too long is refused.
typedef PathText<FILE_PATH_SIZE> WipPath;

// The names of the first 50 normal *.bmp files of `folder` (with its backslash).
int FindPictureFiles(const char* folder, char names[kMostPictureFiles][sizeof(FileFindRecord::name)]) {
  WipPath pattern;
  if (pattern.Set(folder) != PATH_OK || pattern.Append(kPicturePattern) != PATH_OK) return 0;
  FileFindRecord record{};
  int count = 0;
  // A folder that is missing or cannot be read is no error: the default picture shows.
  LPOFILESETQUIET();
  WORD code = FileFindFirst(pattern, kNormalFiles, &record);
  while (code == 0 && count < kMostPictureFiles) {
    std::memcpy(names[count], record.name, sizeof record.name);
    names[count][sizeof record.name - 1] = '\0';
    ++count;
    LPOFILESETQUIET();
    code = FileFindNext(&record);
  }
  return count;
}

// The top-left 250 x 175 pixels of `loaded` into a new bitmap compatible with the screen,
// the palette (if any) selected on both sides; 0 when it cannot be made.
HBITMAP CopyTopLeft(HBITMAP loaded, HPALETTE palette) {
  HoldWindowDC screen(0);
  const HBITMAP picture = CreateCompatibleBitmap(screen, WIP_PICTURE_WIDTH, WIP_PICTURE_HEIGHT);
  HoldMemoryDC source(screen);
  HoldMemoryDC target(screen);
  if (picture != 0 && source != 0 && target != 0) {
    HoldSelection sourcePicture(source, loaded);
    HoldSelection targetPicture(target, picture);
    HPALETTE oldSourcePalette = 0;
    HPALETTE oldTargetPalette = 0;
    if (palette != 0) {
      oldSourcePalette = SelectPalette(source, palette, FALSE);
      RealizePalette(source);
      oldTargetPalette = SelectPalette(target, palette, FALSE);
      RealizePalette(target);
    }
    BitBlt(target, 0, 0, WIP_PICTURE_WIDTH, WIP_PICTURE_HEIGHT, source, 0, 0, SRCCOPY);
    if (palette != 0) {
      SelectPalette(source, oldSourcePalette, FALSE);
      SelectPalette(target, oldTargetPalette, FALSE);
    }
  }
  return picture;
}

// One picture file chosen at random from the folder for the screen's depth, copied; 0 (and
// no palette) when there is none or it does not serve.
HBITMAP PictureFromFiles(bool deep, HPALETTE* palette, char* chosen, size_t chosenSize) {
  *palette = 0;
  WipPath folder;
  if (folder.Set(Fpo().programDirectory) != PATH_OK || folder.Append(deep ? kDeepFolder : kVgaFolder) != PATH_OK)
    return 0;
  static char names[kMostPictureFiles][sizeof(FileFindRecord::name)];
  const int count = FindPictureFiles(folder, names);
  if (count == 0) return 0;
  const int index = count * NextRandom() / kRandomRange;
  WipPath path;
  if (index < 0 || index >= count || path.Set(folder) != PATH_OK || path.Append(names[index]) != PATH_OK) return 0;

  HPALETTE loadedPalette = 0;
  const HBITMAP loaded = DibLoadFile(path, deep ? &loadedPalette : nullptr);
  if (loaded == 0) return 0;
  BITMAP info{};
  HBITMAP picture = 0;
  if (GetObject(loaded, sizeof info, &info) != 0 && info.bmWidth >= WIP_PICTURE_WIDTH &&
      info.bmHeight >= WIP_PICTURE_HEIGHT)
    picture = CopyTopLeft(loaded, loadedPalette);
  DeleteObject(loaded);
  if (picture == 0) {
    if (loadedPalette != 0) DeleteObject(loadedPalette);
    return 0;
  }
  *palette = loadedPalette;
  std::strncpy(chosen, path, chosenSize - 1);
  chosen[chosenSize - 1] = '\0';
  return picture;
}

HBRUSH BrushOfBoxIn(HBITMAP background) {
  COLORREF colour = 0;
  {
    HoldMemoryDC memory(0);
    HoldSelection picture(memory, background);
    colour = GetPixel(memory, kBoxColourX, kBoxColourY);
  }
  return CreateSolidBrush(colour);
}

void DeleteIf(HGDIOBJ& object) {
  if (object != 0) DeleteObject(object);
  object = 0;
}

}  // namespace

WipRun& WipRunState(void) {
  static WipRun run{};
  return run;
}

BOOL WipInitialize(void) {
  WipRun& run = WipRunState();
  if (run.started) WipTerminate();
  run = WipRun{};
  run.instance = ErGetEnvironment()->instance;
  WipShuffle(NextRandom, run.order);

  run.picture = PictureFromFiles(IsDeepScreen(), &run.palette, run.pictureFile, sizeof run.pictureFile);
  if (run.picture == 0) run.picture = LoadBitmap(run.instance, kDefaultPicture);
  run.background = LoadBitmap(run.instance, kBackgroundPicture);
  run.stopRaised = LoadBitmap(run.instance, "EEBUTSTOPON");
  run.stopPressed = LoadBitmap(run.instance, "EEBUTSTOPOFF");
  if (run.background != 0) run.backgroundBrush = BrushOfBoxIn(run.background);
  run.dialogProc = MakeProcInstance(reinterpret_cast<FARPROC>(&WIPDBDLGPROC), run.instance);
  const HMODULE display = GetModuleHandle(kDisplayModule);
  if (display != 0) run.checkCursor = GetProcAddress(display, kCheckCursorEntry);
  run.started = TRUE;
  return run.picture != 0 && run.background != 0 && run.stopRaised != 0 && run.stopPressed != 0 &&
                 run.backgroundBrush != 0 && run.dialogProc != nullptr
             ? TRUE
             : FALSE;
}

void WipTerminate(void) {
  WipRun& run = WipRunState();
  if (!run.started) return;
  if (WipShownState().open) LPOWIPFREE();
  HGDIOBJ objects[] = {run.palette, run.background, run.picture, run.backgroundBrush, run.stopRaised, run.stopPressed};
  for (HGDIOBJ& object : objects) DeleteIf(object);
  if (run.dialogProc != nullptr) FreeProcInstance(run.dialogProc);
  run = WipRun{};
}
