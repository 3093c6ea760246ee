// Fonts and text: bitmap font files added as resources, logical fonts matched to them, text
// metrics and extents, and text output (TextOut, ExtTextOut, DrawText). Only bitmap fonts
// exist; a font is drawn at the sizes its file holds (bold can be made from a normal face).
// Stock fonts come from GetStockObject (win_gdi.h). Text is Windows ANSI (code page 1252).
#pragma once

#include "win_types.h"

#define LF_FACESIZE 32

// ---- Weights, character sets, precisions, qualities, pitches and families -----------------
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily: bit 0 set means a VARIABLE-pitch font (the name is historical).
#define TMPF_FIXED_PITCH 0x01

// ---- ExtTextOut options ---------------------------------------------------------------
#define ETO_GRAYED 0x0001
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- DrawText formats ---------------------------------------------------------------------
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004  // DT_VCENTER and DT_BOTTOM need DT_SINGLELINE
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080  // the high byte of the format is the tab size in characters
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

// ---- Structures -----------------------------------------------------------------------------
struct LOGFONT {
  int lfHeight;  // > 0: cell height; < 0: character height (cell less internal leading)
  int lfWidth;
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

struct TEXTMETRIC {
  int tmHeight;
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

extern "C" {

// ---- Font resources -------------------------------------------------------------------------
// Adds the fonts of the .FON or .FNT file at the DOS path `fileName`: the number of fonts
// added, 0 when the file is missing, truncated or inconsistent (then nothing is added).
// Adding a file again counts one more use of it.
EXPORT int WINAPI AddFontResource(LPCSTR fileName);
// Ends one use of the file; its fonts go when the last use ends (fonts already made from
// them keep drawing). FALSE when the file was not added.
EXPORT BOOL WINAPI RemoveFontResource(LPCSTR fileName);

// ---- Logical fonts ----------------------------------------------------------------------------
EXPORT HFONT WINAPI CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                               BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outputPrecision, BYTE clipPrecision,
                               BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
EXPORT HFONT WINAPI CreateFontIndirect(const LOGFONT* logFont);

// ---- Metrics of the DC's font -------------------------------------------------------------------
EXPORT BOOL WINAPI GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// The face name of the font in use, at most `count` - 1 characters and a NUL: the number of
// characters copied (without the NUL); with `faceName` null, the size the name needs.
EXPORT int WINAPI GetTextFace(HDC hdc, int count, LPSTR faceName);
// Width in the low word, height in the high word (each at most 0xFFFF).
EXPORT DWORD WINAPI GetTextExtent(HDC hdc, LPCSTR text, int count);
EXPORT BOOL WINAPI GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
// The advances of characters first .. last.
EXPORT BOOL WINAPI GetCharWidth(HDC hdc, UINT first, UINT last, int* widths);
EXPORT int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
EXPORT int WINAPI GetTextCharacterExtra(HDC hdc);

// ---- Text output -------------------------------------------------------------------------------------
// Text at (x, y) as the DC's text alignment places it, in its text colour; in OPAQUE
// background mode the text's cell is filled with the background colour first.
EXPORT BOOL WINAPI TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// As TextOut; ETO_OPAQUE fills `rect` with the background colour, ETO_CLIPPED keeps the
// text inside `rect`; `dx` (optional) gives the advance after each character.
EXPORT BOOL WINAPI ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                              const int* dx);
// Formats `text` (`count` characters, -1: up to the NUL) in `rect`: the height of the text,
// or with DT_VCENTER / DT_BOTTOM the offset from rect->top to the bottom of the text. With
// DT_CALCRECT nothing is drawn and `rect` is widened or narrowed and its bottom set to fit.
EXPORT int WINAPI DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

}  // extern "C"
