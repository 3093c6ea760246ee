// The graphics device interface of the platform: device contexts, bitmaps and DIBs, raster
// operations, brushes, pens, regions, palettes, device capabilities and the display's system
// metrics. Coordinates are MM_TEXT: logical units are pixels from the DC's origin.
#pragma once

#include "win_types.h"

// ---- Colours --------------------------------------------------------------------------
#define PALETTERGB(r, g, b) (0x02000000u | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000u | (DWORD)(WORD)(i)))
#define CLR_INVALID 0xFFFFFFFFu

// ---- Ternary raster operations: the high word's low byte is the truth table over
// (pattern, source, destination), bit (P << 2 | S << 1 | D) giving the result. ----------
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// ---- Binary raster operations for pens (SetROP2) ----------------------------------------
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- Stretch modes ----------------------------------------------------------------------
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define STRETCH_ANDSCANS 1
#define STRETCH_ORSCANS 2
#define STRETCH_DELETESCANS 3

// ---- Background modes and text alignment ------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ---- Stock objects ----------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// ---- Brush, hatch and pen styles ----------------------------------------------------------
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// ---- DIBs ---------------------------------------------------------------------------------
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04u
#define BI_RGB 0u
#define BI_RLE8 1u
#define BI_RLE4 2u
#define BI_BITFIELDS 3u

// ---- Regions --------------------------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- Device capabilities (GetDeviceCaps indices and bits) -----------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_RASDISPLAY 1
#define CP_RECTANGLE 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- System metrics (GetSystemMetrics indices) ----------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMOUSEBUTTONS 43
#define SM_CMETRICS 44

// ---- Structures ------------------------------------------------------------------------------
struct BITMAP {
  int bmType;  // 0
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;  // bytes of one row of one plane, always even
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
};
typedef BITMAP* LPBITMAP;

// The DIB and bitmap-file records keep their on-disk layouts.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
struct RGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
};
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0: bottom-up rows; < 0: top-down (uncompressed only)
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;  // "BM"
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER keeps its file layout");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER keeps its file layout");
static_assert(sizeof(BITMAPCOREHEADER) == 12, "BITMAPCOREHEADER keeps its file layout");
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  intptr_t lbHatch;  // hatch style, or the pattern bitmap's handle for BS_PATTERN
};
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y is unused
  COLORREF lopnColor;
};
struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

extern "C" {

// ---- Device contexts -------------------------------------------------------------------------
// CreateDC answers the driver "DISPLAY" only: a DC for the whole screen.
EXPORT HDC WINAPI CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
EXPORT HDC WINAPI CreateCompatibleDC(HDC hdc);
EXPORT BOOL WINAPI DeleteDC(HDC hdc);
EXPORT int WINAPI SaveDC(HDC hdc);
EXPORT BOOL WINAPI RestoreDC(HDC hdc, int savedDc);  // savedDc < 0: relative to the latest save
EXPORT int WINAPI GetDeviceCaps(HDC hdc, int index);
EXPORT int WINAPI GetSystemMetrics(int index);

EXPORT COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
EXPORT COLORREF WINAPI GetTextColor(HDC hdc);
EXPORT COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
EXPORT COLORREF WINAPI GetBkColor(HDC hdc);
EXPORT int WINAPI SetBkMode(HDC hdc, int mode);
EXPORT int WINAPI GetBkMode(HDC hdc);
EXPORT UINT WINAPI SetTextAlign(HDC hdc, UINT align);
EXPORT UINT WINAPI GetTextAlign(HDC hdc);
EXPORT DWORD WINAPI SetBrushOrg(HDC hdc, int x, int y);  // the previous origin, x in the low word
EXPORT DWORD WINAPI GetBrushOrg(HDC hdc);
EXPORT int WINAPI SetStretchBltMode(HDC hdc, int mode);
EXPORT int WINAPI GetStretchBltMode(HDC hdc);
EXPORT int WINAPI SetROP2(HDC hdc, int rop2);
EXPORT int WINAPI GetROP2(HDC hdc);
EXPORT DWORD WINAPI MoveTo(HDC hdc, int x, int y);  // the previous position, x in the low word
EXPORT BOOL WINAPI MoveToEx(HDC hdc, int x, int y, POINT* previous);
EXPORT DWORD WINAPI GetCurrentPosition(HDC hdc);

// ---- Objects -----------------------------------------------------------------------------------
EXPORT HGDIOBJ WINAPI GetStockObject(int index);
// Bitmaps go into memory DCs only, and into one DC at a time. For a region the result is
// its kind (SIMPLEREGION ...) or ERROR, as the region becomes the clip region.
EXPORT HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
// FALSE for an object still selected into a DC (it stays valid) and for a stale handle;
// stock objects are never deleted.
EXPORT BOOL WINAPI DeleteObject(HGDIOBJ object);
EXPORT int WINAPI GetObject(HGDIOBJ object, int size, void* buffer);
EXPORT BOOL WINAPI UnrealizeObject(HGDIOBJ object);

EXPORT HBRUSH WINAPI CreateSolidBrush(COLORREF color);
EXPORT HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color);
EXPORT HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);  // the bitmap's top-left 8 x 8 pixels
EXPORT HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
EXPORT HPEN WINAPI CreatePen(int style, int width, COLORREF color);
EXPORT HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);

// ---- Device-dependent bitmaps ------------------------------------------------------------------
// Device bits: rows top-down, each row of each plane padded to 16 bits; planes x bits per
// pixel of 1 x 1 (monochrome, 1 = white), 4 x 1 (for each row: the planes of the 16-colour
// index in turn, plane 0 its lowest bit), 1 x 4 (packed 16-colour indices), 1 x 8 (system
// palette indices), 1 x 24 (blue, green, red) or 1 x 32 (blue, green, red, unused).
EXPORT HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
EXPORT HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bitmap);
EXPORT HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
EXPORT LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
EXPORT LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// ---- DIBs ---------------------------------------------------------------------------------------
EXPORT HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                     const BITMAPINFO* info, UINT usage);
EXPORT int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                            const BITMAPINFO* info, UINT usage);
// With bits == nullptr only the header is completed (biSizeImage included).
EXPORT int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
                            UINT usage);
EXPORT int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc, int ySrc,
                                int widthSrc, int heightSrc, const void* bits, const BITMAPINFO* info, UINT usage,
                                DWORD rop);
EXPORT int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                                    UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                                    UINT usage);

// ---- Raster operations ----------------------------------------------------------------------------
EXPORT BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
EXPORT BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                              int heightSrc, DWORD rop);
EXPORT BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// ---- Drawing --------------------------------------------------------------------------------------
EXPORT int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
EXPORT int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
EXPORT void WINAPI InvertRect(HDC hdc, const RECT* rect);
EXPORT BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
EXPORT BOOL WINAPI LineTo(HDC hdc, int x, int y);  // the end point is not drawn
EXPORT COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
EXPORT COLORREF WINAPI GetPixel(HDC hdc, int x, int y);  // CLR_INVALID outside the clip region
EXPORT BOOL WINAPI FillRgn(HDC hdc, HRGN region, HBRUSH brush);
EXPORT BOOL WINAPI PaintRgn(HDC hdc, HRGN region);
EXPORT BOOL WINAPI InvertRgn(HDC hdc, HRGN region);

// ---- Regions and clipping -------------------------------------------------------------------------
EXPORT HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
EXPORT HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
EXPORT void WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
EXPORT int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
EXPORT int WINAPI OffsetRgn(HRGN region, int dx, int dy);
EXPORT int WINAPI GetRgnBox(HRGN region, RECT* box);
EXPORT BOOL WINAPI EqualRgn(HRGN a, HRGN b);
EXPORT BOOL WINAPI PtInRegion(HRGN region, int x, int y);
EXPORT BOOL WINAPI RectInRegion(HRGN region, const RECT* rect);
EXPORT int WINAPI SelectClipRgn(HDC hdc, HRGN region);  // a copy is taken; 0 removes the clip region
EXPORT int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
EXPORT int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
EXPORT int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy);
EXPORT int WINAPI GetClipBox(HDC hdc, RECT* box);
EXPORT BOOL WINAPI PtVisible(HDC hdc, int x, int y);
EXPORT BOOL WINAPI RectVisible(HDC hdc, const RECT* rect);

// ---- Palettes ------------------------------------------------------------------------------------
EXPORT HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
EXPORT HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
EXPORT UINT WINAPI RealizePalette(HDC hdc);  // entries newly mapped into the system palette
EXPORT UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
EXPORT UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
EXPORT UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
EXPORT UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);
EXPORT COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);
EXPORT int WINAPI UpdateColors(HDC hdc);

}  // extern "C"
