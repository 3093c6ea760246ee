// The search box of the help viewer (see help_search.h), made from a template built here.
#include "help/help_search.h"

#include <cstring>
#include <map>

#include "help/help_list.h"
#include "kernel/resource_dialog.h"
#include "win_dialog.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr uint16_t kWordEdit = 10;
constexpr uint16_t kWordList = 11;
constexpr uint16_t kTopicList = 12;
constexpr size_t kWordMax = 80;

// What one box works on. The pointers are borrowed from the caller of HelpSearchRun and stay good
// because that call does not return while the box is up.
struct Search {
  const HelpFile* file = nullptr;
  const std::vector<HelpKeyword>* keywords = nullptr;
  HWND* open = nullptr;
  int shownWord = -1;  // the keyword whose topics the topic list holds
};

// The boxes that are up, one at most a viewer task.
std::map<HWND, Search>& Searches() {
  // A map keeps its entries in place when others come or go, so the reference SearchProc holds
  // survives boxes of other tasks opening and closing.
  static auto* searches = new std::map<HWND, Search>();
  return *searches;
}

// Fills in one control. Callers give a predefined class by its atom and the help list by name with
// atom 0; every control becomes a visible child.
DialogItemTemplate Item(uint8_t classAtom, const char* className, const char* text, uint16_t id, int16_t x, int16_t y,
                        int16_t cx, int16_t cy, uint32_t style) {
  DialogItemTemplate item;
  item.classAtom = classAtom;
  item.className = className;
  item.text = text;
  item.id = id;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.style = WS_CHILD | WS_VISIBLE | style;
  return item;
}

// In dialog units of the system font (a quarter and an eighth of its character cell).
std::vector<uint8_t> BoxTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = 20;
  t.y = 10;
  t.cx = 200;
  t.cy = 150;
  t.caption = "Search";
  const uint32_t border = WS_BORDER | WS_TABSTOP;
  // The order is the Tab order, and each label stands right before its control, because the dialog
  // passes a label's Alt letter on to the control that follows.
  t.items = {
      Item(kDialogClassStatic, "STATIC", "Type a &word, or select one from the list:", 0xFFFF, 6, 4, 188, 10, SS_LEFT),
      Item(kDialogClassEdit, "EDIT", "", kWordEdit, 6, 16, 188, 12, border | ES_AUTOHSCROLL),
      Item(0, kHelpListClass, "", kWordList, 6, 32, 188, 50, border),
      Item(kDialogClassStatic, "STATIC", "&Topics with this word:", 0xFFFF, 6, 88, 188, 10, SS_LEFT),
      Item(0, kHelpListClass, "", kTopicList, 6, 100, 188, 26, border),
      Item(kDialogClassButton, "BUTTON", "&Go To", IDOK, 86, 132, 52, 14, WS_TABSTOP | BS_DEFPUSHBUTTON),
      Item(kDialogClassButton, "BUTTON", "Cancel", IDCANCEL, 142, 132, 52, 14, WS_TABSTOP | BS_PUSHBUTTON),
  };
  std::vector<uint8_t> bytes;
  DialogTemplateEncode(t, bytes);
  return bytes;
}

// Fills the topic list in the order of the keyword's topics, so that a line's index is also an
// index into those topics, which IDOK relies on. An unchanged word returns early and keeps the
// line picked there; -1 or an index past the keywords empties the list.
void ShowTopicsOf(HWND dialog, Search& s, int word) {
  if (word == s.shownWord) return;
  s.shownWord = word;
  std::vector<std::string> titles;
  if (word >= 0 && static_cast<size_t>(word) < s.keywords->size())
    for (uint16_t topic : (*s.keywords)[static_cast<size_t>(word)].topics)
      titles.push_back(s.file->topics[topic].title);
  HelpListSetItems(GetDlgItem(dialog, kTopicList), std::move(titles));
}

// The first keyword that begins with `typed` (case aside), else the first one after it in
// the list's order: where the user's typing leads.
int KeywordFor(const std::vector<HelpKeyword>& keywords, const char* typed) {
  const size_t length = std::strlen(typed);
  for (size_t i = 0; i < keywords.size(); ++i) {
    // Comparing only as many characters as were typed makes a keyword that begins with them equal.
    // Among "Back", "Contents" and "Search", typing "co" finds index 1, "d" finds 2 as the next in
    // order, and an empty box finds 0.
    const std::string head = keywords[i].word.substr(0, length);
    if (lstrcmpi(head.c_str(), typed) >= 0) return static_cast<int>(i);
  }
  // Everything sorts before the typed text: the last keyword is nearest.
  return keywords.empty() ? -1 : static_cast<int>(keywords.size()) - 1;
}

BOOL CALLBACK SearchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    Search s = *reinterpret_cast<const Search*>(lParam);
    *s.open = dialog;
    // From here on the box is driven by this copy; messages before WM_INITDIALOG find no entry and
    // are left to the dialog's default handling.
    Searches()[dialog] = s;
    std::vector<std::string> words;
    for (const HelpKeyword& k : *s.keywords) words.push_back(k.word);
    HelpListSetItems(GetDlgItem(dialog, kWordList), std::move(words));
    // Passes the stored entry, not the local copy, since shownWord must be remembered there. The
    // call is needed because HelpListSetItems sends no notice.
    ShowTopicsOf(dialog, Searches()[dialog], s.keywords->empty() ? -1 : 0);
    // Keeps the text within the buffer used at EN_CHANGE, which has room for these characters and
    // the final zero.
    SendDlgItemMessage(dialog, kWordEdit, EM_LIMITTEXT, kWordMax, 0);
    SetFocus(GetDlgItem(dialog, kWordEdit));
    return FALSE;  // the focus is set
  }
  auto found = Searches().find(dialog);
  if (found == Searches().end()) return FALSE;
  Search& s = found->second;
  switch (message) {
    case WM_COMMAND: {
      // The control's id comes in wParam and its notification code in the high word of lParam.
      const WORD code = HIWORD(lParam);
      switch (wParam) {
        case kWordEdit:
          if (code == EN_CHANGE) {
            char typed[kWordMax + 1] = {};
            GetDlgItemText(dialog, kWordEdit, typed, sizeof typed);
            // This moves the selection alone; the word list's HELP_LIST_SELCHANGE then leads to
            // ShowTopicsOf.
            HelpListSelect(GetDlgItem(dialog, kWordList), KeywordFor(*s.keywords, typed));
          }
          return TRUE;
        case kWordList:
          if (code == HELP_LIST_SELCHANGE) ShowTopicsOf(dialog, s, HelpListSelection(GetDlgItem(dialog, kWordList)));
          if (code == HELP_LIST_DBLCLK) SetFocus(GetDlgItem(dialog, kTopicList));
          return TRUE;
        case kTopicList:
          // Posted rather than handled here, so the list is done with its mouse message before the
          // box ends.
          if (code == HELP_LIST_DBLCLK) PostMessage(dialog, WM_COMMAND, IDOK, 0);
          return TRUE;
        case IDOK: {
          const int word = HelpListSelection(GetDlgItem(dialog, kWordList));
          const int pick = HelpListSelection(GetDlgItem(dialog, kTopicList));
          // Without a keyword or a topic there is nowhere to go: the box beeps and stays open.
          if (word < 0 || pick < 0) {
            MessageBeep(0);
            return TRUE;
          }
          ShowTopicsOf(dialog, s, word);
          // The dialog's result is the topic's index in the file, which is never negative, so -1
          // is free to mean cancelled.
          EndDialog(dialog, (*s.keywords)[static_cast<size_t>(word)].topics[static_cast<size_t>(pick)]);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, -1);
          return TRUE;
        default:
          return FALSE;
      }
    }
    // The entry is erased last, because `s` refers into it.
    case WM_DESTROY:
      *s.open = 0;
      Searches().erase(found);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

// Runs the box from a template in a global memory block, as DialogBoxIndirectParam takes a handle
// and not a pointer. The block is freed once the modal call is back. A box that cannot get its
// memory gives -1, the same as a cancelled one.
int HelpSearchRun(HWND viewer, const HelpFile& file, const std::vector<HelpKeyword>& keywords, HWND* open) {
  const std::vector<uint8_t> bytes = BoxTemplate();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
  if (block == 0) return -1;
  if (void* at = GlobalLock(block)) {
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(block);
  }
  // Lives on this stack during the whole modal call; WM_INITDIALOG reads it through lParam.
  Search s{&file, &keywords, open, -1};
  const int result = DialogBoxIndirectParam(0, block, viewer, SearchProc, reinterpret_cast<LPARAM>(&s));
  GlobalFree(block);
  *open = 0;
  return result;
}
