// The tree view's painting: the panel composed in the off-screen image (frames, the tree's
// rows with their outline pieces, the file rows with size, date, time and flags) and copied
// to the screen, a single file row, and the scroll bars' totals.
#include "view/vpto_internal.h"

#include "filesystem/cu_track.h"
#include "filesystem/file_layer.h"
#include "services/fpo_program.h"
#include "services/str_format.h"
#include "icons/ae_launch.h"
#include "services/er_report.h"
#include "shared/hold_gdi.h"
#include "view/sbo_messages.h"
#include "view/sbo_scrollbar.h"
#include "view/vplbo_internal.h"
#include "view/vpo_chain.h"
#include "view/vpo_drag.h"
#include "view/vpo_draw.h"
#include "view/vpo_internal.h"
#include "view/vpo_keys.h"
#include "view/vpo_messages.h"
#include "view/vpto_files.h"
#include "view/vpto_tree.h"
#include "win_gdi.h"
#include "win_kernel.h"
#include "win_profile.h"
#include "windows.h"

namespace {

// Looks for the picture among those VPOGetPicture holds first and falls back to loading the
// program's bitmap resource. A name found in neither place draws nothing, so callers need no check
// of their own. `pieces` is a scratch memory DC that lends itself as the copy source.
void DrawPicture(HDC target, HDC pieces, const char* name, int x, int y) {
  HBITMAP bitmap = VPOGetPicture(name);
  BOOL loaded = FALSE;
  if (bitmap == 0) {
    bitmap = LoadBitmap(Fpo().instance, name);
    // Remembers who owns the bitmap: one loaded here is deleted below, while one from
    // VPOGetPicture is shared and must survive.
    loaded = bitmap != 0;
  }
  if (bitmap == 0) return;
  BITMAP info{};
  GetObject(bitmap, sizeof info, &info);
  {
    // The inner block ends the selection before DeleteObject runs, because GDI does not delete a
    // bitmap that is still selected into a DC.
    HoldSelection held(pieces, bitmap);
    BitBlt(target, x, y, info.bmWidth, info.bmHeight, pieces, 0, 0, SRCCOPY);
  }
  if (loaded) DeleteObject(bitmap);
}

// A dark blue frame with a black outline, gray on its left and top, white on the others.
void DrawFrame(HDC dc, int left, int right) {
  // The order of the four fills makes the edges: each one covers the last except for a one-pixel
  // strip. With left = 28, column 28 stays black, column 29 stays gray and the dark blue starts at
  // 30.
  VpoFill(dc, left, kFrameTop, right, kFrameTop + kFrameHeight, RGB(0, 0, 0));
  VpoFill(dc, left + 1, kFrameTop + 1, right - 1, kFrameTop + kFrameHeight - 1, RGB(128, 128, 128));
  VpoFill(dc, left + 2, kFrameTop + 2, right - 1, kFrameTop + kFrameHeight - 1, RGB(255, 255, 255));
  VpoFill(dc, left + 2, kFrameTop + 2, right - 2, kFrameTop + kFrameHeight - 2, FPO_NAVY_RGB);
}

void DrawText(HDC dc, const char* text, int x, int y, HFONT font) {
  HoldSelection held(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, x, y, text, lstrlen(text));
}

// A file row's name, cut `kColumnGap` columns before the widest size text would start.
void DrawFileName(HDC dc, const char* name, int x, int y) {
  // Saves the DC because two fonts, the text colour and the background mode change below; all of
  // them go back together on return.
  HoldSavedDC saved(dc);
  if (Fpo().normalFont != 0) SelectObject(dc, Fpo().normalFont);
  // Must be measured in the normal font, since DrawRightAligned writes the size column in it. The
  // bold font for the name itself is selected afterwards; measuring with that one would move the
  // cut.
  const int sizeStart = kSizeRight - LOWORD(GetTextExtent(dc, kWidestSize, lstrlen(kWidestSize)));
  if (Fpo().boldFont != 0) SelectObject(dc, Fpo().boldFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const RECT cut{x + kFileNameX, y, x + sizeStart - kColumnGap, y + VPTO_ROW_HEIGHT};
  ExtTextOut(dc, x + kFileNameX, y, ETO_CLIPPED, &cut, name, static_cast<UINT>(lstrlen(name)), nullptr);
}

// Keeps what a row draws inside its `width` x 13 pixels at (x, y) while the caller holds the
// DC's saved state.
void ClipToRow(HDC dc, int x, int y, int width) { IntersectClipRect(dc, x, y, x + width, y + VPTO_ROW_HEIGHT); }

// Paints from back to front: background, outline pieces, folder picture, name. Everything after
// the background is laid over it, so the fill has to come first.
void PaintTreeRow(HDC dc, HDC pieces, const TreeNode* node, int x, int y) {
  HoldSavedDC saved(dc);
  ClipToRow(dc, x, y, VptoTreeWindowWidth());
  VpoFill(dc, x, y, x + VptoTreeWindowWidth(), y + VPTO_ROW_HEIGHT, node->current ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  BOOL ending[64] = {};
  // `ending` has room for 64 levels and VptoOutlinePieces writes one value per level, so a deeper
  // node is drawn without outline pieces instead of overrunning the array.
  if (node->depth <= 64) {
    VptoOutlinePieces(node, ending);
    for (int level = node->depth; level >= 1; --level) {
      const char* piece =
          ending[level - 1] ? (node->current ? "VPOOLBON" : "VPOOLBOF") : (node->current ? "VPOOLON" : "VPOOLOF");
      // Level 1 sits at the row's left edge and each further level one VPTO_LEVEL_WIDTH to the
      // right. A node of depth 2 has pieces in columns 0 and 1, and its folder picture follows in
      // column 2.
      DrawPicture(dc, pieces, piece, x + (level - 1) * VPTO_LEVEL_WIDTH, y);
    }
  }
  DrawPicture(dc, pieces, VptoFolderPicture(node), x + node->depth * VPTO_LEVEL_WIDTH, y + 1);
  DrawText(dc, node->name, x + node->depth * VPTO_LEVEL_WIDTH + kTreeNameGap, y, Fpo().boldFont);
}

void DrawRightAligned(HDC dc, const char* text, int right, int y) {
  HoldSelection font(dc, Fpo().normalFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  // With TA_RIGHT the x given to TextOut is the text's right edge, so no width has to be measured.
  // The old alignment is put back by hand because the held selection covers just the font.
  const UINT align = SetTextAlign(dc, TA_RIGHT);
  TextOut(dc, right, y, text, lstrlen(text));
  SetTextAlign(dc, align);
}

// `position` is a place in the displayed order, not an index into `entries`; `order` translates
// it. A position past the last one, or an instance without positions, is reported and leaves the
// row unpainted.
void PaintFileRow(HDC dc, HDC pieces, LPFDBINSTANCE instance, WORD position, int x, int y) {
  if (position > instance->lastPosition || instance->lastPosition == FDB_NO_POSITION) {
    ErReport(VPTO_REPORT_UNIT_PAINT, VPTO_REPORT_PAINT_ROW, VPTO_CHECK_ROW_OUTSIDE, position);
    return;
  }
  const FdbEntry& entry = instance->entries[instance->order[position]];
  const bool selected = entry.selection != 0;
  HoldSavedDC saved(dc);
  ClipToRow(dc, x, y, VptoFileWindowWidth());
  VpoFill(dc, x, y, x + VptoFileWindowWidth(), y + VPTO_ROW_HEIGHT, selected ? FPO_BLUE_RGB : FPO_NAVY_RGB);
  const bool directory = (entry.attribute & DOS_ATTR_DIRECTORY) != 0;
  // The open entry is kept as a display position too, so it is compared with `position` and not
  // with the entry's index.
  const bool open = directory && Vpto().current.openEntry == static_cast<SHORT>(position);
  const char* picture = directory ? (open ? (selected ? "VPOSFOLDEROPENON" : "VPOSFOLDEROPENOFF")
                                          : (selected ? "VPOSFOLDERCLOSEON" : "VPOSFOLDERCLOSEOFF"))
                                  : VptoKindPicture(VptoFileKind(instance, position), selected);
  DrawPicture(dc, pieces, picture, x + 2, y + 1);
  DrawFileName(dc, entry.name, x, y);
  // A directory keeps these dots in its size column; a file overwrites them. The same buffer then
  // serves for the date and the time, so each text must be drawn before the next is formatted.
  char text[kFieldTextSize] = "...";
  if (!directory) StrCreateKbString64(entry.size, text);
  DrawRightAligned(dc, text, x + kSizeRight, y);
  LPOSTRFORMATDATE(entry.date, text);
  DrawRightAligned(dc, text, x + kDateRight, y);
  LPOSTRFORMATTIME(entry.time, text);
  DrawRightAligned(dc, text, x + kTimeRight, y);
  const char* flags[VPTO_FLAG_PICTURE_MAX];
  const int count = VptoFlagPictures(entry, selected, flags);
  for (int i = 0; i < count; ++i) DrawPicture(dc, pieces, flags[i], x + kFlagsX + i * kFlagStep, y + 1);
}

}  // namespace

// The three functions below derive the layout from the divider alone. With dividerX = 200 the file
// rows start at 229 and are 400 wide, ending at 629, and the tree rows are 166 wide. The right end
// stays at 629 wherever the divider stands.
int VptoFileWindowX() { return Vpto().dividerX + 29; }

int VptoFileWindowWidth() { return 600 - Vpto().dividerX; }

int VptoTreeWindowWidth() { return Vpto().dividerX - 34; }

// Composes the whole panel into the off-screen image and copies it to the screen.
void VptoPaintPanel(void) {
  VptoState& view = Vpto();
  const HWND panel = VPOGetWindow();
  const HBITMAP offScreen = VPOGetImage();
  if (panel == 0 || offScreen == 0) return;
  HoldWindowDC screen(panel);
  HoldMemoryDC image(screen);
  HoldMemoryDC pieces(screen);
  // The image stays selected until the function returns. GDI allows a bitmap in one memory DC at a
  // time, so no other DC may hold it while this runs.
  HoldSelection picture(image, offScreen);
  const int d = view.dividerX;
  DrawPicture(image, pieces, "VPOTOP", 0, 0);
  DrawPicture(image, pieces, "VPOLEFT", 0, kFrameTop);
  DrawPicture(image, pieces, "VPOBOTTOM", 0, kFrameTop + kFrameHeight);
  DrawPicture(image, pieces, "VPOONE", 27, kFrameTop);
  DrawFrame(image, 28, d);
  DrawPicture(image, pieces, "VPOFOUR", d, kFrameTop);
  DrawPicture(image, pieces, "VPOONE", d + 25, kFrameTop);
  DrawFrame(image, d + 26, kRightBorderX);
  DrawPicture(image, pieces, "VPORIGHT", kRightBorderX, kFrameTop);
  if (view.tree != 0) LPOSBOPAINT(view.tree, image);
  if (view.files != 0) LPOSBOPAINT(view.files, image);

  // File list.
  if (view.hasCurrent && view.current.instance != nullptr) {
    const LPFDBINSTANCE instance = view.current.instance;
    const WORD total = static_cast<WORD>(instance->fileCount + instance->directoryCount);
    // An empty directory shows a picture centred in the file window; the row loop below then ends
    // at once.
    if (total == 0) {
      BITMAP info{};
      GetObject(VPOGetPicture("VPOEMPTYFOLDER"), sizeof info, &info);
      DrawPicture(image, pieces, "VPOEMPTYFOLDER", VptoFileWindowX() + (VptoFileWindowWidth() - info.bmWidth) / 2,
                  kEmptyFolderY);
    }
    // Stops at the page's end or the list's end, whichever comes first: with top = 10 and 12
    // entries, rows 0 and 1 are painted.
    for (WORD row = 0; row < VPTO_PAGE_ROWS && view.current.top + row < total; ++row)
      PaintFileRow(image, pieces, instance, static_cast<WORD>(view.current.top + row), VptoFileWindowX(),
                   kWindowY + row * VPTO_ROW_HEIGHT);
  }
  // Tree.
  const VptoDriveTree* tree = VptoTree(view.treeDrive);
  // VptoTree gives null when the drive is not a letter, and the rows stay empty until
  // VptoBuildRows has run; both cases show the picture for no folders.
  if (tree == nullptr || tree->rows.empty()) {
    DrawPicture(image, pieces, "VPONOFOLDER", kTreeWindowX + (VptoTreeWindowWidth() - 64) / 2, kNoFolderY);
  } else {
    for (size_t row = 0; row < VPTO_PAGE_ROWS && tree->top + row < tree->rows.size(); ++row)
      PaintTreeRow(image, pieces, tree->rows[tree->top + row], kTreeWindowX,
                   kWindowY + static_cast<int>(row) * VPTO_ROW_HEIGHT);
  }
  BitBlt(screen, 0, 0, VPO_WIDTH, VPO_HEIGHT, image, 0, 0, SRCCOPY);
  for (HWND child : {view.tree, view.files}) {
    if (child == 0) continue;
    RECT place;
    GetWindowRect(child, &place);
    // The image is laid out in the panel's client coordinates, so the child's corner converted to
    // them is also where its part of the image begins.
    POINT origin = {place.left, place.top};
    ScreenToClient(panel, &origin);
    {
      HoldWindowDC dc(child);
      BitBlt(dc, 0, 0, place.right - place.left, place.bottom - place.top, image, origin.x, origin.y, SRCCOPY);
    }
    // The child's content has just been copied, so its pending paint request is dropped; the same
    // is done for the panel at the end.
    ValidateRect(child, nullptr);
  }
  ValidateRect(panel, nullptr);
}

// Call it after VptoBuildRows, which stores the earlier row count in previousCount. Without
// `always`, the bar is left alone when the count is unchanged or when both counts fit on one page.
void VptoUpdateTreeBar(BOOL always) {
  VptoDriveTree* tree = VptoTree(Vpto().treeDrive);
  if (tree == nullptr || Vpto().tree == 0) return;
  const WORD count = static_cast<WORD>(tree->rows.size() > 0xFFFF ? 0xFFFF : tree->rows.size());
  if (!always && (count == tree->previousCount || (count <= VPTO_PAGE_ROWS && tree->previousCount <= VPTO_PAGE_ROWS)))
    return;
  // Keeps the last page full when rows have gone: with 20 rows and top = 8, 8 + 15 reaches past
  // the end, so top becomes 5.
  if (count > VPTO_PAGE_ROWS && tree->top + VPTO_PAGE_ROWS >= count)
    tree->top = static_cast<WORD>(count - VPTO_PAGE_ROWS);
  if (count <= VPTO_PAGE_ROWS) tree->top = 0;
  // An empty tree is passed on as a total of 1, as VptoUpdateFileBar does for an empty list.
  LPOSBOCHANGEITEMTOTAL(Vpto().tree, count == 0 ? 1 : count, tree->top);
}

void VptoUpdateFileBar(void) {
  VptoState& view = Vpto();
  if (view.files == 0 || !view.hasCurrent) return;
  LPOSBOCHANGEITEMTOTAL(view.files, view.current.total == 0 ? 1 : view.current.total, view.current.top);
}

// One file row drawn into the off-screen image and copied to the file list window.
void VptoDrawFileRow(int entry) {
  VptoState& view = Vpto();
  // `entry` is a display position; less the top it gives the row on the page. One scrolled out of
  // view needs no drawing, as VptoPaintPanel will paint it when it comes into view.
  const int row = entry - view.current.top;
  if (row < 0 || row >= VPTO_PAGE_ROWS || view.files == 0 || VPOGetImage() == 0) return;
  HoldWindowDC screen(view.files);
  HoldMemoryDC image(screen);
  HoldMemoryDC pieces(screen);
  HoldSelection picture(image, VPOGetImage());
  const int y = kWindowY + row * VPTO_ROW_HEIGHT;
  PaintFileRow(image, pieces, view.current.instance, static_cast<WORD>(entry), VptoFileWindowX(), y);
  // The source uses the panel's coordinates and the target the child window's own, which is why x
  // and y differ between the two.
  BitBlt(screen, 0, row * VPTO_ROW_HEIGHT, VptoFileWindowWidth(), VPTO_ROW_HEIGHT, image, VptoFileWindowX(), y,
         SRCCOPY);
}
