// Holders of device contexts and of what is selected into them, for the programs: each takes
// a DC or selects an object when made and gives it back when its scope ends, so that every
// return path restores the DC, and in the reverse order of taking (the object selected last
// is put back first, a memory DC is deleted before the window DC it was made for is given
// back). A holder is neither copied nor moved.
//
//   HoldWindowDC screen(window);             // GetDC ... ReleaseDC
//   HoldMemoryDC memory(screen);             // CreateCompatibleDC ... DeleteDC
//   HoldSelection picture(memory, bitmap);   // SelectObject ... SelectObject(previous)
//   BitBlt(screen, 0, 0, w, h, memory, 0, 0, SRCCOPY);
#pragma once

#include "win_gdi.h"
#include "win_user.h"

// Selects `object` into `dc` and selects the object it replaced back at the end. A null
// object selects nothing and restores nothing (a font or brush that could not be made);
// nor is anything restored when the selection failed. Not for regions: SelectObject answers
// a region with the clip's kind, and SelectClipRgn takes a copy.
class HoldSelection {
 public:
  HoldSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != 0 ? SelectObject(dc, object) : 0) {}
  ~HoldSelection() {
    if (previous_ != 0) SelectObject(dc_, previous_);
  }
  HoldSelection(const HoldSelection&) = delete;
  HoldSelection& operator=(const HoldSelection&) = delete;

  // Selects another object in its place; the end still restores what was there first.
  void Switch(HGDIOBJ object) {
    if (object == 0) return;
    const HGDIOBJ replaced = SelectObject(dc_, object);
    if (previous_ == 0) previous_ = replaced;
  }
  // The object that was selected before (0: nothing was selected by this holder).
  HGDIOBJ Previous() const { return previous_; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// The DC of a window's client area (0: the whole screen), released at the end.
class HoldWindowDC {
 public:
  explicit HoldWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~HoldWindowDC() {
    if (dc_ != 0) ReleaseDC(window_, dc_);
  }
  HoldWindowDC(const HoldWindowDC&) = delete;
  HoldWindowDC& operator=(const HoldWindowDC&) = delete;

  operator HDC() const { return dc_; }
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory DC compatible with `dc` (0: with the screen), deleted at the end. What is still
// selected into it is released with it.
class HoldMemoryDC {
 public:
  explicit HoldMemoryDC(HDC dc) : dc_(CreateCompatibleDC(dc)) {}
  ~HoldMemoryDC() {
    if (dc_ != 0) DeleteDC(dc_);
  }
  HoldMemoryDC(const HoldMemoryDC&) = delete;
  HoldMemoryDC& operator=(const HoldMemoryDC&) = delete;

  operator HDC() const { return dc_; }
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// The painting of a window between BeginPaint and EndPaint: the DC and what to paint.
class HoldPaint {
 public:
  explicit HoldPaint(HWND window) : window_(window), paint_{}, dc_(BeginPaint(window, &paint_)) {}
  ~HoldPaint() { EndPaint(window_, &paint_); }
  HoldPaint(const HoldPaint&) = delete;
  HoldPaint& operator=(const HoldPaint&) = delete;

  operator HDC() const { return dc_; }
  HDC Get() const { return dc_; }
  const PAINTSTRUCT& Paint() const { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_;
  HDC dc_;
};

// The whole state of `dc` (selected objects, colours, modes, clip, origin), saved when made
// and restored at the end.
class HoldSavedDC {
 public:
  explicit HoldSavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~HoldSavedDC() {
    if (saved_ != 0) RestoreDC(dc_, saved_);
  }
  HoldSavedDC(const HoldSavedDC&) = delete;
  HoldSavedDC& operator=(const HoldSavedDC&) = delete;

 private:
  HDC dc_;
  int saved_;
};
