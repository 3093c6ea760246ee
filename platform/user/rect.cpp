// Rectangle arithmetic of the window system. A rectangle includes its left and top edges
// and excludes its right and bottom edges; it is empty when it has no width or no height.
#include <algorithm>

#include "win_user.h"

extern "C" {

void WINAPI SetRect(RECT* rect, int left, int top, int right, int bottom) {
  if (rect != nullptr) *rect = RECT{left, top, right, bottom};
}

void WINAPI SetRectEmpty(RECT* rect) {
  if (rect != nullptr) *rect = RECT{0, 0, 0, 0};
}

void WINAPI CopyRect(RECT* dest, const RECT* source) {
  if (dest != nullptr && source != nullptr) *dest = *source;
}

BOOL WINAPI IsRectEmpty(const RECT* rect) {
  return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT p) {
  return rect != nullptr && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

void WINAPI OffsetRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
}

void WINAPI InflateRect(RECT* rect, int dx, int dy) {
  if (rect == nullptr) return;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
}

BOOL WINAPI IntersectRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr) return FALSE;
  if (a == nullptr || b == nullptr || IsRectEmpty(a) || IsRectEmpty(b)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL WINAPI UnionRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  const bool aEmpty = IsRectEmpty(a);
  const bool bEmpty = IsRectEmpty(b);
  if (aEmpty && bEmpty) {
    SetRectEmpty(dest);
    return FALSE;
  }
  if (aEmpty) {
    *dest = *b;
  } else if (bEmpty) {
    *dest = *a;
  } else {
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
  }
  return TRUE;
}

BOOL WINAPI SubtractRect(RECT* dest, const RECT* a, const RECT* b) {
  if (dest == nullptr || a == nullptr || b == nullptr) return FALSE;
  RECT r = *a;
  RECT overlap;
  if (IntersectRect(&overlap, a, b)) {
    // Only a cut through the whole width or height leaves a rectangle.
    if (overlap.left == r.left && overlap.right == r.right) {
      if (overlap.top == r.top)
        r.top = overlap.bottom;
      else if (overlap.bottom == r.bottom)
        r.bottom = overlap.top;
    } else if (overlap.top == r.top && overlap.bottom == r.bottom) {
      if (overlap.left == r.left)
        r.left = overlap.right;
      else if (overlap.right == r.right)
        r.right = overlap.left;
    }
  }
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dest);
    return FALSE;
  }
  *dest = r;
  return TRUE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
  return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
         a->bottom == b->bottom;
}

}  // extern "C"
