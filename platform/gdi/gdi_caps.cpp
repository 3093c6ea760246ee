// Device capabilities of the display and the system metrics of a VGA screen.
#include "gdi/gdi_dc.h"
#include "gdi/gdi_screen.h"
#include "win_gdi.h"

namespace {

constexpr int kDriverVersion = 0x0300;
constexpr int kLogPixels = 96;  // dots per logical inch of a VGA display
constexpr int kTenthsOfMmPerInch = 254;
constexpr int kAspect = 36;    // square pixels: ASPECTX = ASPECTY
constexpr int kAspectXY = 51;  // sqrt(36^2 + 36^2)

// VGA values; the screen size ones come from the screen.
constexpr int kCaptionHeight = 20;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 4;
constexpr int kFrame = 4;
constexpr int kScrollArrow = 17;
constexpr int kIconSide = 32;
constexpr int kCursorSide = 32;
constexpr int kMenuHeight = 18;
constexpr int kSizeBox = 18;
constexpr int kMinTrackWidth = 100;
constexpr int kMinTrackHeight = 27;
constexpr int kDoubleClickArea = 4;
constexpr int kIconSpacing = 68;
constexpr int kMouseButtons = 2;

}  // namespace

extern "C" {

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  if (!GdiDcGet(hdc)) return 0;
  const GdiScreenInfo& info = GdiScreenGetInfo();
  const bool palette = info.mode == GdiScreenMode::Colors256;
  switch (index) {
    case DRIVERVERSION:
      return kDriverVersion;
    case TECHNOLOGY:
      return DT_RASDISPLAY;
    case HORZSIZE:
      return info.width * kTenthsOfMmPerInch / (kLogPixels * 10);
    case VERTSIZE:
      return info.height * kTenthsOfMmPerInch / (kLogPixels * 10);
    case HORZRES:
      return info.width;
    case VERTRES:
      return info.height;
    case BITSPIXEL:
      return info.bitsPerPixel;
    case PLANES:
      return info.planes;
    case NUMBRUSHES:
      return -1;
    case NUMPENS:
      return -1;
    case NUMFONTS:
      return 0;
    case NUMCOLORS:
      switch (info.mode) {
        case GdiScreenMode::Mono:
          return 2;
        case GdiScreenMode::Colors16:
          return 16;
        case GdiScreenMode::Colors256:
          return 20;
        case GdiScreenMode::TrueColor:
          return -1;
      }
      return -1;
    case CLIPCAPS:
      return CP_RECTANGLE;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
             (palette ? RC_PALETTE : 0);
    case ASPECTX:
    case ASPECTY:
      return kAspect;
    case ASPECTXY:
      return kAspectXY;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return kLogPixels;
    case SIZEPALETTE:
      return palette ? 256 : 0;
    case NUMRESERVED:
      return palette ? 20 : 0;
    case COLORRES:
      return palette ? 18 : 24;
    default:
      return 0;
  }
}

int WINAPI GetSystemMetrics(int index) {
  const GdiScreenInfo& info = GdiScreenGetInfo();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return info.width;
    case SM_CYSCREEN:
      return info.height;
    case SM_CYFULLSCREEN:
      return info.height - kCaptionHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
      return kScrollArrow;
    case SM_CYCAPTION:
      return kCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kFrame;
    case SM_CXICON:
    case SM_CYICON:
      return kIconSide;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return kCursorSide;
    case SM_CYMENU:
      return kMenuHeight;
    case SM_MOUSEPRESENT:
      return info.mouse ? 1 : 0;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kSizeBox;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return kMinTrackWidth;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return kMinTrackHeight;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return kDoubleClickArea;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return kIconSpacing;
    case SM_CMOUSEBUTTONS:
      return info.mouse ? kMouseButtons : 0;
    default:
      return 0;  // SM_DEBUG, SM_SWAPBUTTON, SM_PENWINDOWS, SM_DBCSENABLED ...
  }
}

}  // extern "C"
