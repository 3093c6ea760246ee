// Menu objects and the menu API: items by command or position, their states and texts.
#include "user/menu.h"

#include <cctype>
#include <cstring>

#include "kernel/handle_table.h"
#include "kernel/task.h"

namespace {

constexpr UINT kNotFound = 0xFFFFFFFFu;
// Pop-up menus hold pop-up menus; a menu that (by a program's mistake) holds itself must not
// send a search round forever.
constexpr int kMaxMenuDepth = 16;

// The item bits a program may set (kind and state).
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW | MF_POPUP |
                           MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_HELP | MF_HILITE;

int FindByCommand(Menu* menu, UINT id, Menu** owner, int depth) {
  if (depth > kMaxMenuDepth) return -1;
  for (size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& item = menu->items[i];
    if (item.flags & MF_POPUP) {
      if (Menu* sub = MenuFromHandle(item.popup)) {
        const int found = FindByCommand(sub, id, owner, depth + 1);
        if (found >= 0) return found;
      }
      continue;
    }
    if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      *owner = menu;
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool MakeItem(UINT flags, UINT id, LPCSTR text, MenuItem* out) {
  MenuItem item;
  item.flags = flags & kItemBits;
  if (item.flags & MF_SEPARATOR) {
    item.flags = MF_SEPARATOR;
    *out = item;
    return true;
  }
  if (item.flags & MF_POPUP) {
    if (MenuFromHandle(static_cast<HMENU>(id)) == nullptr) return false;
    item.popup = static_cast<HMENU>(id);
  } else {
    item.id = id & 0xFFFF;
  }
  // Bitmap and owner-drawn items carry a value, not a text.
  if (text != nullptr && !(item.flags & (MF_BITMAP | MF_OWNERDRAW))) item.text = text;
  *out = item;
  return true;
}

void DestroyTree(HMENU handle, int depth) {
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return;
  HandleRelease(handle, HandleKind::Menu);
  if (depth <= kMaxMenuDepth)
    for (const MenuItem& item : menu->items)
      if (item.flags & MF_POPUP) DestroyTree(item.popup, depth + 1);
  delete menu;
}

bool RemoveItem(HMENU handle, UINT item, UINT flags, bool destroyPopup) {
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return false;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, item, flags, &owner);
  if (index < 0) return false;
  const MenuItem gone = owner->items[static_cast<size_t>(index)];
  owner->items.erase(owner->items.begin() + index);
  if (destroyPopup && (gone.flags & MF_POPUP)) DestroyTree(gone.popup, 0);
  return true;
}

}  // namespace

Menu* MenuFromHandle(HMENU menu) { return HandleGet<Menu>(menu, HandleKind::Menu); }

Menu* MenuCreate(bool popup) {
  auto* menu = new Menu();
  menu->popup = popup;
  menu->handle = HandleAllocate(HandleKind::Menu, menu);
  if (menu->handle == 0) {
    delete menu;
    return nullptr;
  }
  return menu;
}

int MenuFindItem(Menu* menu, UINT item, UINT flags, Menu** owner) {
  *owner = menu;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return -1;
    return static_cast<int>(item);
  }
  return FindByCommand(menu, item & 0xFFFF, owner, 0);
}

char MenuMnemonic(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

extern "C" {

HMENU WINAPI CreateMenu(void) {
  TaskCurrent();
  Menu* menu = MenuCreate(false);
  return menu != nullptr ? menu->handle : 0;
}

HMENU WINAPI CreatePopupMenu(void) {
  TaskCurrent();
  Menu* menu = MenuCreate(true);
  return menu != nullptr ? menu->handle : 0;
}

BOOL WINAPI DestroyMenu(HMENU menu) {
  TaskCurrent();
  if (MenuFromHandle(menu) == nullptr) return FALSE;
  DestroyTree(menu, 0);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU menu) {
  TaskCurrent();
  return MenuFromHandle(menu) != nullptr ? TRUE : FALSE;
}

BOOL WINAPI AppendMenu(HMENU handle, UINT flags, UINT id, LPCSTR text) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  MenuItem item;
  if (menu == nullptr || !MakeItem(flags, id, text, &item)) return FALSE;
  menu->items.push_back(item);
  return TRUE;
}

BOOL WINAPI InsertMenu(HMENU handle, UINT position, UINT flags, UINT id, LPCSTR text) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  MenuItem item;
  if (menu == nullptr || !MakeItem(flags, id, text, &item)) return FALSE;
  Menu* owner = menu;
  int index = MenuFindItem(menu, position, flags, &owner);
  if (index < 0) {
    // Past the end by position appends; an unknown command is an error.
    if (!(flags & MF_BYPOSITION)) return FALSE;
    index = static_cast<int>(menu->items.size());
  }
  owner->items.insert(owner->items.begin() + index, item);
  return TRUE;
}

BOOL WINAPI ModifyMenu(HMENU handle, UINT position, UINT flags, UINT id, LPCSTR text) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return FALSE;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, position, flags, &owner);
  MenuItem item;
  if (index < 0 || !MakeItem(flags, id, text, &item)) return FALSE;
  MenuItem& slot = owner->items[static_cast<size_t>(index)];
  // A pop-up replaced by another item goes with it.
  if ((slot.flags & MF_POPUP) && slot.popup != item.popup) DestroyTree(slot.popup, 0);
  slot = item;
  return TRUE;
}

BOOL WINAPI DeleteMenu(HMENU menu, UINT item, UINT flags) {
  TaskCurrent();
  return RemoveItem(menu, item, flags, true) ? TRUE : FALSE;
}

BOOL WINAPI RemoveMenu(HMENU menu, UINT item, UINT flags) {
  TaskCurrent();
  return RemoveItem(menu, item, flags, false) ? TRUE : FALSE;
}

BOOL WINAPI ChangeMenu(HMENU menu, UINT item, LPCSTR text, UINT id, UINT flags) {
  const UINT itemFlags = flags & ~(MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  if (flags & MF_APPEND) return AppendMenu(menu, itemFlags, id, text);
  if (flags & MF_DELETE) return DeleteMenu(menu, item, itemFlags);
  if (flags & MF_REMOVE) return RemoveMenu(menu, item, itemFlags);
  if (flags & MF_CHANGE) return ModifyMenu(menu, item, itemFlags, id, text);
  return InsertMenu(menu, item, itemFlags, id, text);
}

int WINAPI GetMenuItemCount(HMENU handle) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU handle, int position) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return kNotFound;
  const MenuItem& item = menu->items[static_cast<size_t>(position)];
  if (item.flags & MF_POPUP) return kNotFound;
  return item.id;
}

int WINAPI GetMenuString(HMENU handle, UINT position, LPSTR buffer, int size, UINT flags) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr || buffer == nullptr || size <= 0) return 0;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, position, flags, &owner);
  if (index < 0) {
    buffer[0] = '\0';
    return 0;
  }
  const std::string& text = owner->items[static_cast<size_t>(index)].text;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

UINT WINAPI GetMenuState(HMENU handle, UINT position, UINT flags) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return kNotFound;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, position, flags, &owner);
  if (index < 0) return kNotFound;
  const MenuItem& item = owner->items[static_cast<size_t>(index)];
  if (item.flags & MF_POPUP) {
    const Menu* sub = MenuFromHandle(item.popup);
    const UINT count = sub != nullptr ? static_cast<UINT>(sub->items.size()) : 0;
    return (std::min(count, 0xFFu) << 8) | (item.flags & 0xFF);
  }
  return item.flags;
}

BOOL WINAPI EnableMenuItem(HMENU handle, UINT position, UINT enable) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return -1;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, position, enable, &owner);
  if (index < 0) return -1;
  MenuItem& item = owner->items[static_cast<size_t>(index)];
  const UINT before = item.flags & (MF_GRAYED | MF_DISABLED);
  item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(before);
}

DWORD WINAPI CheckMenuItem(HMENU handle, UINT position, UINT check) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr) return kNotFound;
  Menu* owner = menu;
  const int index = MenuFindItem(menu, position, check, &owner);
  if (index < 0) return kNotFound;
  MenuItem& item = owner->items[static_cast<size_t>(index)];
  const DWORD before = item.flags & MF_CHECKED;
  item.flags = (item.flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

HMENU WINAPI GetSubMenu(HMENU handle, int position) {
  TaskCurrent();
  Menu* menu = MenuFromHandle(handle);
  if (menu == nullptr || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return 0;
  const MenuItem& item = menu->items[static_cast<size_t>(position)];
  return (item.flags & MF_POPUP) ? item.popup : 0;
}

}  // extern "C"
