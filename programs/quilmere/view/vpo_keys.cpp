/*
 * Turns keys into a new focus entry, a scroll position or a folder change, and finds the directory
 * that holds the selection. VpoKeyMove and VpoKeyTopFor are plain arithmetic on the caller's
 * numbers, while VpoKeyFolder acts by sending messages to the panel window.
 * VPOGetSelectionInstance asks the active view for its displayed links and recounts them.
 */
#include "view/vpo_keys.h"

#include <cstring>

#include "view/vpo_chain.h"
#include "view/vpo_internal.h"
#include "view/vpo_messages.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr WORD kLinkCapacity = 8;

// Needs `total` above 0, which VpoKeyMove tests before any call.
int Clamp(int entry, int total) { return entry < 0 ? 0 : (entry >= total ? total - 1 : entry); }

}  // namespace

int VpoKeyMove(WPARAM key, int focus, int total, int columns, int pageRows) {
  if (total <= 0) return VPO_KEY_NO_MOVE;
  // A page is one row less than is visible, so one row stays as context: 4 columns and 5 rows give
  // 16 entries. With one row or none it still moves by a row.
  const int page = columns * (pageRows > 1 ? pageRows - 1 : 1);
  // A focus past the end, such as one kept from a longer list, counts as no focus.
  const bool none = focus < 0 || focus >= total;
  switch (key) {
    case VK_UP:
      return none ? 0 : Clamp(focus - columns, total);
    case VK_DOWN:
      return none ? 0 : Clamp(focus + columns, total);
    case VK_LEFT:
      if (columns <= 1) return VPO_KEY_NO_MOVE;
      return none ? 0 : Clamp(focus - 1, total);
    case VK_RIGHT:
      if (columns <= 1) return VPO_KEY_NO_MOVE;
      return none ? 0 : Clamp(focus + 1, total);
    case VK_HOME:
      return 0;
    case VK_END:
      return total - 1;
    case VK_PRIOR:
      return none ? 0 : Clamp(focus - page, total);
    case VK_NEXT:
      return none ? total - 1 : Clamp(focus + page, total);
    default:
      return VPO_KEY_NO_MOVE;
  }
}

WORD VpoKeyTopFor(int row, WORD top, int pageRows, int rowTotal) {
  int first = top;
  if (row < first) first = row;
  if (row >= first + pageRows) first = row - pageRows + 1;
  const int last = rowTotal > pageRows ? rowTotal - pageRows : 0;
  // Pulls back a `top` that is too large for the list: 12 rows shown 5 at a time allow at most 7.
  if (first > last) first = last;
  return static_cast<WORD>(first < 0 ? 0 : first);
}

BOOL VpoKeyFolder(WPARAM key, LPFDBINSTANCE instance) {
  if (key != VK_BACK && key != VK_F5) return FALSE;
  const HWND panel = VPOGetWindow();
  // TRUE means the key belongs here, even when there is nothing to open.
  if (instance == nullptr || panel == 0) return TRUE;
  if (key == VK_F5) {
    SendMessage(panel, VPOM_OPENINSTANCE, 0, reinterpret_cast<LPARAM>(instance));
    return TRUE;
  }
  // "C:\DOCS\LETTERS" goes to "C:\DOCS", "C:\DOCS" to "C:"; a root has no parent.
  char parent[FDB_PATH_SIZE];
  lstrcpyn(parent, instance->path, sizeof parent);
  char* cut = std::strrchr(parent, '\\');
  // "C:" has no backslash and "C:\" ends in one; both count as a root.
  if (cut == nullptr || cut[1] == '\0') return TRUE;
  *cut = '\0';
  // `parent` is a local buffer, so the message has to be sent and handled before this function
  // returns.
  SendMessage(panel, VPOM_OPENPATH, 0, reinterpret_cast<LPARAM>(parent));
  return TRUE;
}

BOOL VpoKeyExtends(void) { return GetKeyState(VK_SHIFT) < 0; }

LPFDBINSTANCE VPOGetSelectionInstance(void) {
  const VpoView* view = VpoActiveView();
  if (view == nullptr || view->displayedLinks == nullptr) return nullptr;
  VpoLinkState links[kLinkCapacity];
  const WORD count = view->displayedLinks(links, kLinkCapacity);
  // The view fills the links from the root side, so counting down meets the deepest selection
  // first.
  for (WORD i = count; i > 0; --i) {
    VpoLinkState now = links[i - 1];
    if (now.instance == nullptr) continue;
    VpoRecount(&now);
    if (now.selectionCount > 0) return now.instance;
  }
  return nullptr;
}
