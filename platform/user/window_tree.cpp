// The window tree: parent, child, sibling and owner walks, Z-order links, enumeration and
// the searches (FindWindow, WindowFromPoint).
#include <strings.h>

#include <algorithm>

#include "kernel/task.h"
#include "user/user_window.h"

namespace {

bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The deepest shown window at screen point `p` among the children of `parent`, descending
// into enabled windows only.
Window* DeepestAt(Window* parent, POINT p) {
  for (Window* child : parent->children) {
    if (!(child->style & WS_VISIBLE) || !Contains(child->rect, p)) continue;
    if ((child->style & WS_DISABLED) && (child->style & WS_CHILD)) return parent;
    if ((child->style & WS_MINIMIZE) || (child->style & WS_DISABLED) || !Contains(child->client, p)) return child;
    Window* inner = DeepestAt(child, p);
    return inner != nullptr ? inner : child;
  }
  return nullptr;
}

void CollectDescendants(Window* w, std::vector<Window*>& out) {
  for (Window* child : w->children) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

// Snapshot of handles, so that enumeration survives windows destroyed by the callback.
std::vector<HWND> Handles(const std::vector<Window*>& windows) {
  std::vector<HWND> out;
  out.reserve(windows.size());
  for (Window* w : windows) out.push_back(w->handle);
  return out;
}

bool Enumerate(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM lParam) {
  for (HWND h : handles) {
    if (UserLiveWindow(h) == nullptr) continue;
    if (!proc(h, lParam)) return false;
  }
  return true;
}

}  // namespace

bool UserIsTopLevel(const Window* w) { return w != nullptr && w->parent == UserDesktop(); }

Window* UserTopLevelOf(Window* w) {
  while (w != nullptr && w->parent != nullptr && w->parent != UserDesktop()) w = w->parent;
  return w;
}

bool UserIsDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w != nullptr ? w->parent : nullptr; p != nullptr; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

bool UserIsShown(const Window* w) {
  for (const Window* p = w; p != nullptr; p = p->parent) {
    if (!(p->style & WS_VISIBLE)) return false;
    if (p != w && (p->style & WS_MINIMIZE)) return false;
  }
  return true;
}

void UserUnlink(Window* w) {
  if (w->parent != nullptr) std::erase(w->parent->children, w);
}

void UserLinkAfter(Window* w, Window* after) {
  auto& siblings = w->parent->children;
  std::erase(siblings, w);
  auto it = std::find(siblings.begin(), siblings.end(), after);
  siblings.insert(it == siblings.end() ? siblings.end() : it + 1, w);
}

void UserLinkTop(Window* w) {
  auto& siblings = w->parent->children;
  std::erase(siblings, w);
  auto it = siblings.begin();
  // Topmost windows stay above the others.
  if (!(w->exStyle & WS_EX_TOPMOST))
    while (it != siblings.end() && ((*it)->exStyle & WS_EX_TOPMOST)) ++it;
  siblings.insert(it, w);
}

void UserLinkBottom(Window* w) {
  auto& siblings = w->parent->children;
  std::erase(siblings, w);
  siblings.push_back(w);
}

std::vector<Window*> UserDescendants(Window* root) {
  std::vector<Window*> out;
  CollectDescendants(root, out);
  return out;
}

std::vector<Window*> UserTaskWindows(Task* task) {
  std::vector<Window*> out;
  for (Window* w : UserDescendants(UserDesktop()))
    if (w->task == task) out.push_back(w);
  return out;
}

extern "C" {

HWND WINAPI GetParent(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  if (w->style & WS_CHILD) return UserHandle(w->parent);
  return UserHandle(w->owner);
}

HWND WINAPI SetParent(HWND childHandle, HWND newParentHandle) {
  TaskCurrent();
  Window* child = UserLiveWindow(childHandle);
  Window* parent = newParentHandle == 0 ? UserDesktop() : UserLiveWindow(newParentHandle);
  if (child == nullptr || parent == nullptr || child == UserDesktop()) return 0;
  if (parent == child || UserIsDescendant(child, parent)) return 0;
  Window* old = child->parent;
  const bool shown = (child->style & WS_VISIBLE) != 0;
  if (shown) ShowWindow(childHandle, SW_HIDE);
  if ((child = UserLiveWindow(childHandle)) == nullptr) return 0;
  // The window keeps its position relative to its parent's client area.
  const POINT before = UserParentOrigin(child);
  UserUnlink(child);
  child->parent = parent;
  UserLinkTop(child);
  const POINT after = UserParentOrigin(child);
  UserOffsetTree(child, after.x - before.x, after.y - before.y);
  if (shown) ShowWindow(childHandle, SW_SHOWNA);
  return UserHandle(old);
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  if (relation == GW_OWNER) return UserHandle(w->owner);
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front()->handle;
  if (w->parent == nullptr) return 0;
  const auto& siblings = w->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front()->handle;
    case GW_HWNDLAST:
      return siblings.back()->handle;
    case GW_HWNDNEXT:
      return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : (*(it + 1))->handle;
    case GW_HWNDPREV:
      return (it == siblings.begin() || it == siblings.end()) ? 0 : (*(it - 1))->handle;
    default:
      return 0;
  }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
  TaskCurrent();
  Window* w = hwnd == 0 ? UserDesktop() : UserLiveWindow(hwnd);
  if (w == nullptr || w->children.empty()) return 0;
  return w->children.front()->handle;
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT relation) {
  if (relation != GW_HWNDNEXT && relation != GW_HWNDPREV) return 0;
  return GetWindow(hwnd, relation);
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  TaskCurrent();
  Window* w = UserLiveWindow(parent);
  if (w == nullptr || proc == nullptr) return FALSE;
  return Enumerate(Handles(UserDescendants(w)), proc, lParam);
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  TaskCurrent();
  if (proc == nullptr) return FALSE;
  return Enumerate(Handles(UserDesktop()->children), proc, lParam);
}

BOOL WINAPI EnumTaskWindows(HTASK taskHandle, WNDENUMPROC proc, LPARAM lParam) {
  TaskCurrent();
  Task* task = TaskFromHandle(taskHandle);
  if (task == nullptr || proc == nullptr) return FALSE;
  std::vector<Window*> tops;
  for (Window* w : UserDesktop()->children)
    if (w->task == task) tops.push_back(w);
  return Enumerate(Handles(tops), proc, lParam);
}

HWND WINAPI FindWindow(LPCSTR className, LPCSTR windowName) {
  TaskCurrent();
  for (Window* w : UserDesktop()->children) {
    if (w->destroying) continue;
    if (className != nullptr) {
      if (IS_INTRESOURCE(className)) {
        if (w->windowClass->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) continue;
      } else if (strcasecmp(w->windowClass->name.c_str(), className) != 0) {
        continue;
      }
    }
    if (windowName != nullptr && strcasecmp(w->text.c_str(), windowName) != 0) continue;
    return w->handle;
  }
  return 0;
}

HWND WINAPI WindowFromPoint(POINT point) {
  TaskCurrent();
  Window* w = DeepestAt(UserDesktop(), point);
  return UserHandle(w != nullptr ? w : UserDesktop());
}

HWND WINAPI ChildWindowFromPoint(HWND parentHandle, POINT point) {
  TaskCurrent();
  Window* parent = UserLiveWindow(parentHandle);
  if (parent == nullptr) return 0;
  POINT screen{point.x + parent->client.left, point.y + parent->client.top};
  if (!Contains(parent->client, screen)) return 0;
  for (Window* child : parent->children)
    if (Contains(child->rect, screen)) return child->handle;
  return parentHandle;
}

HWND WINAPI GetLastActivePopup(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  if (w == nullptr) return 0;
  Window* active = UserActiveWindow();
  if (active != nullptr && active->owner == w) return active->handle;
  for (Window* top : UserDesktop()->children)
    if (top->owner == w && (top->style & WS_VISIBLE) && !top->destroying) return top->handle;
  return hwnd;
}

BOOL WINAPI AnyPopup(void) {
  TaskCurrent();
  for (Window* top : UserDesktop()->children)
    if (top->owner != nullptr && (top->style & WS_VISIBLE)) return TRUE;
  return FALSE;
}

HTASK WINAPI GetWindowTask(HWND hwnd) {
  TaskCurrent();
  Window* w = UserLiveWindow(hwnd);
  return (w != nullptr && w->task != nullptr) ? w->task->handle : 0;
}

}  // extern "C"
