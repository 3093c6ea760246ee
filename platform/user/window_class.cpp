// Window classes: registration, lookup by name or atom, class words and longs.
//
// A class belongs to the instance that registered it; other instances see it only when it
// was registered with CS_GLOBALCLASS. Names compare without regard to case. A class that
// is unregistered while windows of it live is refused, as on the original.
#include <strings.h>

#include <cstring>

#include "kernel/task.h"
#include "user/user_window.h"

namespace {

constexpr int kMaxExtraBytes = 255;       // larger extra sizes were refused
constexpr ATOM kFirstClassAtom = 0xC000;  // string atoms start here

struct ClassRegistry {
  std::vector<WindowClass*> classes;
  ATOM nextAtom = kFirstClassAtom;
};

ClassRegistry& Registry() {
  static ClassRegistry* registry = new ClassRegistry();
  return *registry;
}

bool NameMatches(const WindowClass* c, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return strcasecmp(c->name.c_str(), name) == 0;
}

WindowClass* FindExact(LPCSTR name, HINSTANCE instance) {
  for (WindowClass* c : Registry().classes)
    if (!c->unregistered && !c->system && c->instance == instance && NameMatches(c, name)) return c;
  return nullptr;
}

WindowClass* ClassOf(HWND hwnd) {
  Window* w = UserWindow(hwnd);
  return w != nullptr ? w->windowClass : nullptr;
}

// Reads or writes `size` bytes of the class extra bytes at `offset`; false when outside.
bool ExtraRange(const std::vector<BYTE>& extra, int offset, int size) {
  return offset >= 0 && static_cast<size_t>(offset) + size <= extra.size();
}

void FreeIfUnused(WindowClass* c) {
  if (!c->unregistered || c->windowCount > 0) return;
  std::erase(Registry().classes, c);
  delete c;
}

}  // namespace

WindowClass* UserFindClass(LPCSTR name, HINSTANCE instance) {
  if (name == nullptr) return nullptr;
  if (!IS_INTRESOURCE(name) && name[0] == '\0') return nullptr;
  if (WindowClass* c = FindExact(name, instance)) return c;
  for (WindowClass* c : Registry().classes)
    if (!c->unregistered && !c->system && (c->style & CS_GLOBALCLASS) && NameMatches(c, name)) return c;
  for (WindowClass* c : Registry().classes)
    if (!c->unregistered && c->system && NameMatches(c, name)) return c;
  return nullptr;
}

WindowClass* UserRegisterSystemClass(const char* name, UINT style, WNDPROC proc, int windowExtraBytes, HCURSOR cursor,
                                     HBRUSH background) {
  for (WindowClass* c : Registry().classes)
    if (c->system && strcasecmp(c->name.c_str(), name) == 0) return c;
  auto* c = new WindowClass();
  c->name = name;
  c->atom = Registry().nextAtom++;
  c->style = style | CS_GLOBALCLASS;
  c->proc = proc;
  c->windowExtraBytes = windowExtraBytes;
  c->cursor = cursor;
  c->background = background;
  c->system = true;
  Registry().classes.push_back(c);
  return c;
}

void UserForgetInstanceClasses(HINSTANCE instance) {
  if (instance == 0) return;
  for (WindowClass* c : std::vector<WindowClass*>(Registry().classes)) {
    if (c->system || c->instance != instance) continue;
    c->unregistered = true;
    FreeIfUnused(c);
  }
}

void UserClassWindowGone(WindowClass* windowClass) {
  --windowClass->windowCount;
  FreeIfUnused(windowClass);
}

extern "C" {

ATOM WINAPI RegisterClass(const WNDCLASS* wc) {
  TaskCurrent();
  if (wc == nullptr || wc->lpfnWndProc == nullptr || wc->lpszClassName == nullptr) return 0;
  if (IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == '\0') return 0;
  if (wc->cbClsExtra < 0 || wc->cbClsExtra > kMaxExtraBytes) return 0;
  if (wc->cbWndExtra < 0 || wc->cbWndExtra > kMaxExtraBytes) return 0;
  if (FindExact(wc->lpszClassName, wc->hInstance) != nullptr) return 0;
  for (WindowClass* c : Registry().classes)
    if (!c->unregistered && !c->system && (c->style & CS_GLOBALCLASS) && NameMatches(c, wc->lpszClassName)) return 0;
  auto* c = new WindowClass();
  c->name = wc->lpszClassName;
  c->atom = Registry().nextAtom++;
  if (Registry().nextAtom == 0) Registry().nextAtom = kFirstClassAtom;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->classExtraBytes = wc->cbClsExtra;
  c->windowExtraBytes = wc->cbWndExtra;
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  if (wc->lpszMenuName != nullptr && !IS_INTRESOURCE(wc->lpszMenuName)) {
    c->menuNameText = wc->lpszMenuName;
    c->menuName = c->menuNameText.c_str();
  } else {
    c->menuName = wc->lpszMenuName;
  }
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  Registry().classes.push_back(c);
  return c->atom;
}

BOOL WINAPI UnregisterClass(LPCSTR className, HINSTANCE instance) {
  TaskCurrent();
  if (className == nullptr) return FALSE;
  WindowClass* c = FindExact(className, instance);
  if (c == nullptr || c->windowCount > 0) return FALSE;
  c->unregistered = true;
  FreeIfUnused(c);
  return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc) {
  TaskCurrent();
  WindowClass* c = UserFindClass(className, instance);
  if (c == nullptr || wc == nullptr) return FALSE;
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->classExtraBytes;
  wc->cbWndExtra = c->windowExtraBytes;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menuName;
  wc->lpszClassName = c->name.c_str();
  return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size) {
  TaskCurrent();
  WindowClass* c = ClassOf(hwnd);
  if (c == nullptr || buffer == nullptr || size <= 0) return 0;
  const size_t n = std::min(c->name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, c->name.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

WORD WINAPI GetClassWord(HWND hwnd, int offset) {
  TaskCurrent();
  WindowClass* c = ClassOf(hwnd);
  if (c == nullptr) return 0;
  switch (offset) {
    case GCW_HBRBACKGROUND:
      return c->background;
    case GCW_HCURSOR:
      return c->cursor;
    case GCW_HICON:
      return c->icon;
    case GCW_HMODULE:
      return c->instance;
    case GCW_CBWNDEXTRA:
      return static_cast<WORD>(c->windowExtraBytes);
    case GCW_CBCLSEXTRA:
      return static_cast<WORD>(c->classExtraBytes);
    case GCW_STYLE:
      return static_cast<WORD>(c->style);
    case GCW_ATOM:
      return c->atom;
    default:
      break;
  }
  if (!ExtraRange(c->extra, offset, 2)) return 0;
  WORD value;
  std::memcpy(&value, c->extra.data() + offset, 2);
  return value;
}

WORD WINAPI SetClassWord(HWND hwnd, int offset, WORD value) {
  TaskCurrent();
  WindowClass* c = ClassOf(hwnd);
  if (c == nullptr) return 0;
  WORD old = 0;
  auto swap = [&](auto& field) {
    old = static_cast<WORD>(field);
    field = static_cast<std::remove_reference_t<decltype(field)>>(value);
    return old;
  };
  switch (offset) {
    case GCW_HBRBACKGROUND:
      return swap(c->background);
    case GCW_HCURSOR:
      return swap(c->cursor);
    case GCW_HICON:
      return swap(c->icon);
    case GCW_STYLE:
      return swap(c->style);
    case GCW_HMODULE:
    case GCW_CBWNDEXTRA:
    case GCW_CBCLSEXTRA:
    case GCW_ATOM:
      return 0;  // fixed at registration
    default:
      break;
  }
  if (!ExtraRange(c->extra, offset, 2)) return 0;
  std::memcpy(&old, c->extra.data() + offset, 2);
  std::memcpy(c->extra.data() + offset, &value, 2);
  return old;
}

LPARAM WINAPI GetClassLong(HWND hwnd, int offset) {
  TaskCurrent();
  WindowClass* c = ClassOf(hwnd);
  if (c == nullptr) return 0;
  if (offset == GCL_WNDPROC) return reinterpret_cast<LPARAM>(c->proc);
  if (offset == GCL_MENUNAME) return reinterpret_cast<LPARAM>(c->menuName);
  if (!ExtraRange(c->extra, offset, 4)) return 0;
  LONG value;
  std::memcpy(&value, c->extra.data() + offset, 4);
  return value;
}

LPARAM WINAPI SetClassLong(HWND hwnd, int offset, LPARAM value) {
  TaskCurrent();
  WindowClass* c = ClassOf(hwnd);
  if (c == nullptr) return 0;
  if (offset == GCL_WNDPROC) {
    if (value == 0) return 0;
    LPARAM old = reinterpret_cast<LPARAM>(c->proc);
    c->proc = reinterpret_cast<WNDPROC>(value);
    return old;
  }
  if (!ExtraRange(c->extra, offset, 4)) return 0;
  LONG old;
  std::memcpy(&old, c->extra.data() + offset, 4);
  const LONG narrow = static_cast<LONG>(value);
  std::memcpy(c->extra.data() + offset, &narrow, 4);
  return old;
}

}  // extern "C"
