// What the program's small skinned dialogs share: the picture button record and its press
// and release, placing a dialog over the frame, the centred bold title, the sunken frame of
// a field or list, class registration for one run and child windows that must exist.
#pragma once

#include "win_types.h"
#include "win_user.h"

// One picture button. It shows its off picture while pressed or disabled, else its on
// picture.
struct DlgButton {
  HWND window;
  HBITMAP on;
  HBITMAP off;
  WORD enabled;
  WORD pressed;
};

#define DLG_TITLE_Y 11     // the title's band starts here
#define DLG_TITLE_LEFT 11  // and the width it is centred over

// Loads the button's two pictures by name and marks it enabled and not pressed. FALSE when
// either picture is missing.
BOOL DlgLoadButton(DlgButton& button, LPCSTR onName, LPCSTR offName);
// Deletes the pictures and forgets the window.
void DlgFreeButton(DlgButton& button);
// The picture the button shows now, and drawing it into its window.
HBITMAP DlgButtonPicture(const DlgButton& button);
void DlgDrawButton(const DlgButton& button);
// WM_PAINT of a button window: validates it and draws its picture.
void DlgPaintButton(const DlgButton& button);
// A left-button press: on an enabled button the cursor is confined to it, the button is
// marked pressed and drawn pressed. TRUE when it was.
BOOL DlgPressButton(DlgButton& button);
// A left-button release: ends the confinement; TRUE (and the button no longer pressed,
// drawn at rest) when the press was on this button, so that the release acts.
BOOL DlgReleaseButton(DlgButton& button);
// Enables or disables the button and redraws it when it exists.
void DlgEnableButton(DlgButton& button, BOOL enabled);
// The record of `window` among `count` buttons, null when none.
DlgButton* DlgFindButton(DlgButton* buttons, int count, HWND window);

// Where a button of a dialog stands, how wide it is and its pictures' names.
#define DLG_BUTTON_HEIGHT 33
struct DlgButtonPlace {
  int x;
  int y;
  int width;
  LPCSTR on;
  LPCSTR off;
};
// The abnormality reports of a dialog's buttons: a missing picture of button i is
// (pictureUnit, pictureFunction, 2 + i), a window that cannot be made
// (windowUnit, windowFunction, firstWindowCheckpoint + i).
struct DlgButtonReports {
  WORD pictureUnit;
  WORD pictureFunction;
  WORD windowUnit;
  WORD windowFunction;
  WORD firstWindowCheckpoint;
};
// Loads the pictures of `count` buttons and makes their windows of `className` on `parent`.
void DlgMakeButtons(DlgButton* buttons, const DlgButtonPlace* places, int count, LPCSTR className, HWND parent,
                    const DlgButtonReports& reports);
void DlgFreeButtons(DlgButton* buttons, int count);
// The window procedure of a dialog's picture buttons: paints the button, presses it, and
// calls `act` with its index when a release acts. Windows not among `buttons` get the
// default handling.
using DlgButtonAction = void (*)(int which);
LRESULT DlgButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DlgButton* buttons, int count,
                      DlgButtonAction act);

// Moves and sizes `dialog` to (offsetX, offsetY) from the frame's left edge and below its
// caption.
void DlgPlace(HWND dialog, int offsetX, int offsetY, int width, int height);
// Draws `text` bold and white, centred over `width` pixels from `left`, at
// y = DLG_TITLE_Y + (band - font height) / 2.
void DlgDrawTitle(HDC dc, LPCSTR text, int left, int width, int band);
// Draws `text` in the bold (or normal) font, white, transparent, at (x, y).
void DlgDrawText(HDC dc, LPCSTR text, int x, int y, BOOL bold);
// A one-pixel sunken frame round (x, y, width, height): dark along the top and left, light
// along the bottom and right; `inside` (0: left as it is) fills what it encloses.
void DlgDrawSunkenFrame(HDC dc, int x, int y, int width, int height, HBRUSH inside);

// The string `id` of the program's table into `text` (`size` bytes); `fallback` when it is
// missing.
void DlgLoadString(UINT id, LPSTR text, int size, LPCSTR fallback);
// Registers a class of the program for one dialog run (a class left registered from before
// is taken as it is); a class that cannot be had is abnormality (unit, function, checkpoint).
void DlgRegisterClass(LPCSTR className, WNDPROC procedure, UINT style, WORD unit, WORD function, WORD checkpoint);
void DlgUnregisterClass(LPCSTR className);
// A visible child window of `parent`; one that cannot be made is abnormality
// (unit, function, checkpoint).
HWND DlgMakeChild(LPCSTR className, DWORD style, int x, int y, int width, int height, HWND parent, WORD unit,
                  WORD function, WORD checkpoint);
// The program's bold and normal fonts (the system font when they were not made).
HFONT DlgBoldFont(void);
HFONT DlgNormalFont(void);
// Removes the mouse presses and releases waiting for `window` (0: any window).
void DlgDiscardMouse(HWND window);

// A dialog's picture, title and shadow strips.
#define DLG_TITLE_SIZE 40
struct DlgSkin {
  HBITMAP background;
  HBITMAP shadowRight;
  HBITMAP shadowBottom;
  char title[DLG_TITLE_SIZE];
  int width;  // the background's size; the dialog is BMP_SHADOW_WIDTH larger each way
  int height;
  int titleLeft;  // the title is centred over titleWidth pixels from titleLeft
  int titleWidth;
  int titleBand;  // and centred vertically in this band from DLG_TITLE_Y
};
// A dialog's place over the frame, its background's size and its title's band.
struct DlgLayout {
  int offsetX;  // from the frame's left edge and below its caption
  int offsetY;
  int width;  // the background; the dialog is BMP_SHADOW_WIDTH larger each way
  int height;
  int titleLeft;
  int titleWidth;
  int titleBand;
};
// Sizes the skin after `layout` and loads its title, string `titleId` (`fallback` when it
// is missing).
void DlgSetSkin(DlgSkin& skin, const DlgLayout& layout, UINT titleId, LPCSTR fallback);
// Places `dialog` (background size plus the shadow) at the offsets, captures the shadow
// strips from the screen and loads the background. FALSE when the background is missing.
BOOL DlgOpenSkin(DlgSkin& skin, HWND dialog, int offsetX, int offsetY, LPCSTR background);
// Paints background, title and shadows into `dc`.
void DlgDrawSkin(HDC dc, const DlgSkin& skin);
// WM_PAINT of the dialog: the skin, then every child repaints.
void DlgPaintSkin(HWND dialog, const DlgSkin& skin);
void DlgFreeSkin(DlgSkin& skin);
