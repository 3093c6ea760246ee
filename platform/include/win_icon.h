// Icons, cursors and resource pictures: making icons and cursors from device bits, drawing
// icons, loading icons, cursors and bitmaps from a module's resources, and the system's own
// (stock) icons and cursors.
//
// An icon or cursor is two pictures of one size: the AND mask (monochrome) and the XOR image
// (device colours; a cursor's is monochrome). Drawing combines them with what is beneath:
// destination = (destination AND mask) XOR image, so that a mask bit of 1 with an image
// pixel of black leaves the destination alone (transparent), 1 with white inverts it, and a
// mask bit of 0 paints the image pixel.
//
// Loaded icons and cursors are shared: every LoadIcon / LoadCursor of one resource gives the
// same handle while the module stays loaded, and DestroyIcon / DestroyCursor leave them (and
// the stock ones) alone. Only what CreateIcon, CreateCursor and CopyIcon made is destroyed.
#pragma once

#include "win_types.h"

// Stock icons: LoadIcon(NULL, IDI_...).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Stock cursors: LoadCursor(NULL, IDC_...).
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)

extern "C" {

// An icon of width x height pixels. `andBits`: the mask as a monochrome bitmap's device bits
// (rows top-down, each padded to 16 bits, 1 = keep the destination). `xorBits`: the image in
// the device layout of `planes` x `bitsPerPixel`, exactly as GetBitmapBits gives it for such
// a bitmap (see CreateBitmap in win_gdi.h). Any layout CreateBitmap accepts is taken (and
// held in the screen's colours); 0 for another layout, a size outside 1..256, missing bits,
// or no free handle. `instance` is recorded as the owner only.
EXPORT HICON WINAPI CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPerPixel,
                               const void* andBits, const void* xorBits);

// A cursor of width x height pixels with its hot spot (the pixel that is the pointer's
// position) at (hotX, hotY), clamped into the picture. Both masks are monochrome device bits
// (rows top-down, padded to 16 bits). 0 as for CreateIcon.
EXPORT HCURSOR WINAPI CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height, const void* andBits,
                                   const void* xorBits);

// A new icon with the pictures of `icon`, a new cursor with those of `cursor` (hot spot
// included); 0 when the handle is not a live one of that kind.
EXPORT HICON WINAPI CopyIcon(HINSTANCE instance, HICON icon);
EXPORT HCURSOR WINAPI CopyCursor(HINSTANCE instance, HCURSOR cursor);

// Frees an icon made by CreateIcon or CopyIcon. TRUE for shared icons too (they stay);
// FALSE for anything that is not a live icon.
EXPORT BOOL WINAPI DestroyIcon(HICON icon);
// The same for cursors.
EXPORT BOOL WINAPI DestroyCursor(HCURSOR cursor);

// Draws `icon` (an icon or a cursor handle) with its top-left at logical (x, y):
// destination = (destination AND mask) XOR image, within the DC's clip. On a monochrome
// target a colour image counts white where it is white and black elsewhere (the colour ->
// monochrome rule of bitmaps with a white background); on a colour target a monochrome
// picture counts black for 0 and white for 1, whatever the DC's colours. FALSE for a bad DC
// or icon.
EXPORT BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);

// The icon `name` of the module (a group of images: the best image for the screen is taken,
// see below), scaled to SM_CXICON x SM_CYICON when no image has that size. `instance` NULL:
// a stock icon IDI_*. 0 when there is no such icon or its pictures are damaged.
//
// Best image: an image of the system size wins over any other size (otherwise the nearest
// size); among images of that size, the deepest whose colour depth (planes x bits per
// pixel) does not pass the screen's, else the shallowest; the first of equals.
EXPORT HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name);

// The cursor `name` of the module, chosen and scaled as LoadIcon does (to SM_CXCURSOR x
// SM_CYCURSOR, hot spot scaled with it). `instance` NULL: a stock cursor IDC_*.
EXPORT HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name);

// The bitmap resource `name` of the module as a new device-dependent bitmap compatible with
// the screen (1, 4, 8, 16, 24 and 32-bit DIBs, RLE4 and RLE8 too). The caller deletes it with
// DeleteObject. 0 when absent or damaged, and for `instance` NULL (no system bitmaps).
EXPORT HBITMAP WINAPI LoadBitmap(HINSTANCE instance, LPCSTR name);

}  // extern "C"
