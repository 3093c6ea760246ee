// The command pad's buttons: File Find, Sort Folder, Rename and View Panel, each opening one
// of the program's dialogs. About, Launch, Notes and Icon are pictures of the command pad
// with no window behind them.
#include "services/res_cursor.h"
#include "operations/rn_rename.h"
#include "panels/bpo_internal.h"
#include "win_gdi.h"
#include "win_user.h"

const BpoCommand kBpoCommands[BPO_COMMAND_BUTTONS] = {
    {BPO_SLOT_FILE_FIND, 111, 41, "CBPOFILEFINDON", "CBPOFILEFINDOF"},
    {BPO_SLOT_SORT_FOLDER, 417, 6, "CBPOSORTFOLDERON", "CBPOSORTFOLDEROF"},
    {BPO_SLOT_RENAME, 315, 41, "CBPORENAMEON", "CBPORENAMEOF"},
    {BPO_SLOT_VIEW_PANEL, 417, 41, "CBPOVIEWPANELON", "CBPOVIEWPANELOF"},
};

void BPOSetCommands(const BpoCommands* commands) {
  Bpo().commandProcs = commands != nullptr ? *commands : BpoCommands{};
}

namespace {

int gPressed = -1;  // index of the button being pressed

int IndexOf(HWND window) {
  for (int i = 0; i < BPO_COMMAND_BUTTONS; ++i)
    if (Bpo().commands[i] == window) return i;
  return -1;
}

void Show(HWND window, int index, BOOL on) {
  const BpoPictures& pictures = Bpo().pictures;
  BpoShowPicture(window, on ? pictures.commandOn[index] : pictures.commandOff[index]);
}

void Run(int index) {
  const BpoCommands& procs = Bpo().commandProcs;
  switch (kBpoCommands[index].slot) {
    case BPO_SLOT_FILE_FIND:
      if (procs.findFile != nullptr) procs.findFile();
      break;
    case BPO_SLOT_SORT_FOLDER:
      if (procs.sortFolder != nullptr) procs.sortFolder();
      break;
    case BPO_SLOT_RENAME:
      if (procs.renameHeldItem != nullptr)
        procs.renameHeldItem();
      else
        RenameHeldItem();
      // The rename may have let go of the held item: nothing is left to rename then.
      if (!OdpoHoldsItem()) Bpo().commandEnabled[index] = FALSE;
      break;
    case BPO_SLOT_VIEW_PANEL:
      if (procs.views != nullptr) procs.views();
      break;
    default:
      break;
  }
}

void Press(HWND window, int index) {
  if (!Bpo().commandEnabled[index]) return;
  gPressed = index;
  Show(window, index, FALSE);
  RECT rect;
  GetWindowRect(window, &rect);
  LPORESCLIPCURSOR(&rect);
}

void Release(HWND window, int index) {
  if (gPressed != index) return;
  gPressed = -1;
  LPORESCLIPCURSOR(nullptr);
  Show(window, index, TRUE);
  Run(index);
  // The dialog may have rolled the pad back, which destroys the buttons.
  if (IsWindow(window) && Bpo().commands[index] == window) Show(window, index, Bpo().commandEnabled[index]);
}

}  // namespace

LRESULT CALLBACK CBPOPBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int index = IndexOf(window);
  if (index < 0) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      Show(window, index, Bpo().commandEnabled[index]);
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      Press(window, index);
      return 0;
    case WM_LBUTTONUP:
      Release(window, index);
      return 0;
    case WM_DESTROY:
      if (gPressed == index) {
        gPressed = -1;
        LPORESCLIPCURSOR(nullptr);
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
