// Rolling the command pad down over the pad and back: 13 steps of 6 pixels each, drawn
// inside the one message, with the bundle's own painting held off meanwhile.
#include "services/fpo_program.h"
#include "panels/bpo_internal.h"
#include "panels/ipo_info.h"
#include "shared/hold_gdi.h"
#include "view/vpo_panel.h"
#include "win_gdi.h"
#include "win_user.h"

namespace {

constexpr int kRollSteps = 13;
constexpr int kRollStep = 6;        // pixels per step
constexpr int kComposeWidth = 524;  // the saved pad picture, as the pad composes it

// Copies rows [sourceY, sourceY + height) of `bitmap` to the bundle at y.
void CopyRows(HDC dc, HBITMAP bitmap, int sourceY, int height, int y) {
  if (bitmap == 0 || height <= 0) return;
  HoldMemoryDC memory(dc);
  HoldSelection held(memory, bitmap);
  BitBlt(dc, 0, y, BPO_WIDTH, height, memory, 0, sourceY, SRCCOPY);
}

// Draws the Rename button's picture (ON while the clock panel holds an item) into the
// command pad picture.
void DrawRenameState(HDC reference, BOOL enabled) {
  BpoState& bpo = Bpo();
  const BpoCommand& rename = kBpoCommands[BPO_RENAME_COMMAND];
  const HBITMAP picture =
      enabled ? bpo.pictures.commandOn[BPO_RENAME_COMMAND] : bpo.pictures.commandOff[BPO_RENAME_COMMAND];
  if (picture == 0 || bpo.pictures.commandPad == 0) return;
  HoldMemoryDC target(reference);
  HoldMemoryDC from(reference);
  HoldSelection targetPicture(target, bpo.pictures.commandPad);
  HoldSelection fromPicture(from, picture);
  BitBlt(target, rename.x, rename.y, BPO_COMMAND_WIDTH, BPO_COMMAND_HEIGHT, from, 0, 0, SRCCOPY);
}

}  // namespace

void BpoRollOut(void) {
  BpoState& bpo = Bpo();
  const HWND window = bpo.window;
  if (window == 0) return;
  UpdateWindow(window);
  {
    HoldWindowDC dc(window);
    if (bpo.savedPad != 0) DeleteObject(bpo.savedPad);
    bpo.savedPad = CreateCompatibleBitmap(dc, kComposeWidth, BPO_HEIGHT);
    BpoComposePad(dc, bpo.savedPad);
  }
  BpoDestroyPadWindows();

  bpo.commandEnabled[BPO_RENAME_COMMAND] = OdpoHoldsItem();
  for (int i = 0; i < BPO_COMMAND_BUTTONS; ++i)
    if (i != BPO_RENAME_COMMAND) bpo.commandEnabled[i] = TRUE;

  // From here the bundle paints the command pad; the animation draws every step itself.
  bpo.state = BPO_STATE_COMMANDS;
  {
    HoldWindowDC dc(window);
    DrawRenameState(dc, bpo.commandEnabled[BPO_RENAME_COMMAND]);
    for (int k = 1; k <= kRollSteps; ++k) {
      const int shown = kRollStep * k;
      // The pad slides down by one step while the command pad's top rows come in above it.
      CopyRows(dc, bpo.savedPad, 0, BPO_HEIGHT - shown, shown);
      CopyRows(dc, bpo.pictures.commandPad, 0, shown, 0);
    }
    CopyRows(dc, bpo.pictures.commandPad, 0, BPO_HEIGHT, 0);
  }
  ValidateRect(window, nullptr);

  BpoCreateCommandButtons();
  BpoTellInformation(IPOM_PADROLLEDOUT);
}

void BpoRollBack(void) {
  BpoState& bpo = Bpo();
  const HWND window = bpo.window;
  if (window == 0) return;
  BpoDestroyCommandButtons();
  {
    HoldWindowDC dc(window);
    if (bpo.savedPad == 0) {
      bpo.savedPad = CreateCompatibleBitmap(dc, kComposeWidth, BPO_HEIGHT);
      BpoComposePad(dc, bpo.savedPad);
    }
    for (int k = 1; k <= kRollSteps; ++k) {
      const int shown = kRollStep * k;
      // The pad's top rows come up from the bottom edge, growing to its full height.
      CopyRows(dc, bpo.savedPad, 0, shown, BPO_HEIGHT - 1 - shown);
    }
    CopyRows(dc, bpo.savedPad, 0, BPO_HEIGHT, 0);
  }
  DeleteObject(bpo.savedPad);
  bpo.savedPad = 0;
  ValidateRect(window, nullptr);

  BpoCreatePadWindows();
  bpo.state = BPO_STATE_PAD;
  // The view tells the trail what it shows now; the batch repaints the strip.
  VPORebuildBundle();
  BpoPaintFull();
}
