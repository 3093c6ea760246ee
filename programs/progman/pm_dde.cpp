// The DDE server of application and topic "PROGMAN": the frame answers the initiate, carries
// out the commands of each execute and acknowledges it (positively only when every command
// was carried out), answers requests for the group list and for a group's items with text,
// and ends conversations when asked.
#include <cstdlib>
#include <cstring>

#include "pm_dde_parse.h"
#include "pm_program.h"

namespace {

// Turns DDE messages that reach a window into program manager actions and posts or sends the
// replies. PmDdeMessage is the entry: an execute goes through PmExecuteCommands, which parses the
// text and hands the commands one by one to Execute, while a request goes to PmRequestText.
// Changes land in the shared state behind Pm(), which also carries the wish to quit from a command
// back to the message handler. No record of open conversations is kept here, so a message is
// answered to whichever window its wParam names.
constexpr char kService[] = "PROGMAN";
constexpr char kGroupsItem[] = "Groups";
constexpr WORD kAckPositive = 0x8000;
constexpr WORD kDataResponse = 0x1000;  // DDEDATA flags: an answer to a request
constexpr WORD kDataRelease = 0x2000;   // the client frees the data
constexpr WORD kFormatText = 1;         // CF_TEXT
constexpr size_t kDataHeaderSize = 4;   // flags and format, then the text
constexpr int kAtomNameSize = 256;
// Exclusive bound: ShowGroup takes 1 to 9.
constexpr int kShowMax = 10;

// Ignores case, so the installer's "[creategroup(...)]" matches "CreateGroup".
bool Is(const std::string& a, const char* b) { return lstrcmpi(a.c_str(), b) == 0; }

// Atom 0 yields an empty name, which the initiate treats as "any".
std::string AtomName(ATOM atom) {
  char name[kAtomNameSize] = {};
  if (atom != 0) GlobalGetAtomName(atom, name, sizeof name);
  return name;
}

// A decimal argument; false for anything else (an empty one gives `fallback`).
bool Number(const std::string& text, long fallback, long& value) {
  if (text.empty()) {
    value = fallback;
    return true;
  }
  // The number must fill the whole argument: "12" passes, while "12x" leaves `end` at the "x" and
  // is refused.
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end != nullptr && *end == '\0';
}

// The argument `i`, "" when the command has fewer.
std::string Arg(const PmDdeCommand& c, size_t i) { return i < c.arguments.size() ? c.arguments[i] : std::string(); }

PmResult AddItemCommand(const PmDdeCommand& c) {
  // Arguments by position: command, name, icon path, icon index, x, y, directory, hot key,
  // minimised. Only the first must be present; missing ones read as empty text or 0.
  if (c.arguments.empty() || c.arguments.size() > 9) return PM_BAD_ARGUMENT;
  PmItem item;
  item.command = Arg(c, 0);
  item.name = Arg(c, 1);
  item.iconPath = Arg(c, 2);
  long index = 0, x = 0, y = 0, hotKey = 0, minimised = 0;
  if (!Number(Arg(c, 3), 0, index) || !Number(Arg(c, 4), 0, x) || !Number(Arg(c, 5), 0, y) ||
      !Number(Arg(c, 7), 0, hotKey) || !Number(Arg(c, 8), 0, minimised))
    return PM_BAD_ARGUMENT;
  // A place needs both coordinates.
  const bool placed = !Arg(c, 4).empty() && !Arg(c, 5).empty();
  if (!Arg(c, 4).empty() != !Arg(c, 5).empty()) return PM_BAD_ARGUMENT;
  // Checked while the values are still long, because the casts below would wrap: an index of 70000
  // would turn into 4464.
  if (index < 0 || index > 0xFFFF || x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX || hotKey < 0 ||
      hotKey > 0xFFFF)
    return PM_BAD_ARGUMENT;
  item.iconIndex = static_cast<uint16_t>(index);
  item.x = static_cast<int16_t>(x);
  item.y = static_cast<int16_t>(y);
  item.directory = Arg(c, 6);
  item.hotKey = static_cast<uint16_t>(hotKey);
  item.minimised = minimised != 0;
  // `placed` travels separately since x and y are 0 both when omitted and when the client asks for
  // 0,0.
  return PmAddItem(std::move(item), placed);
}

// Checks the argument count before acting on a command. An unknown name falls through to
// PM_BAD_ARGUMENT.
PmResult Execute(const PmDdeCommand& c) {
  PmState& pm = Pm();
  const size_t n = c.arguments.size();
  if (Is(c.name, "CreateGroup")) {
    if (n < 1 || n > 2) return PM_BAD_ARGUMENT;
    return PmCreateGroup(Arg(c, 0), Arg(c, 1));
  }
  if (Is(c.name, "ShowGroup")) {
    long show = 0;
    // An empty show argument becomes 0 and is refused by the range check, so there is no default
    // show state.
    if (n != 2 || !Number(Arg(c, 1), 0, show) || show < 1 || show >= kShowMax) return PM_BAD_ARGUMENT;
    PmOpenGroup* open = PmFindGroup(Arg(c, 0));
    if (open == nullptr) return PM_NO_SUCH_GROUP;
    // The group becomes current even without a frame window; only the showing depends on the
    // frame.
    pm.current = open;
    pm.replaceSlot = -1;
    if (pm.frame != 0) PmShowGroupWindow(*open, static_cast<int>(show));
    return PM_DONE;
  }
  if (Is(c.name, "AddItem")) return AddItemCommand(c);
  if (Is(c.name, "DeleteItem")) return n == 1 ? PmDeleteItem(Arg(c, 0)) : PM_BAD_ARGUMENT;
  if (Is(c.name, "ReplaceItem")) return n == 1 ? PmReplaceItem(Arg(c, 0)) : PM_BAD_ARGUMENT;
  if (Is(c.name, "DeleteGroup")) return n == 1 ? PmDeleteGroup(Arg(c, 0)) : PM_BAD_ARGUMENT;
  // Without an argument, the reload is called with an empty group name.
  if (Is(c.name, "Reload")) return n <= 1 ? PmReloadGroup(Arg(c, 0)) : PM_BAD_ARGUMENT;
  if (Is(c.name, "ExitProgman")) {
    long save = 0;
    if (n > 1 || !Number(Arg(c, 0), 0, save)) return PM_BAD_ARGUMENT;
    // The shell stays: ending it would end the session under the installer.
    if (pm.isShell) return PM_BAD_ARGUMENT;
    // Only a flag is set here. PmDdeMessage posts WM_CLOSE after the acknowledgement, so the
    // client's answer is posted before the window is asked to close.
    pm.quitting = true;
    return PM_DONE;
  }
  return PM_BAD_ARGUMENT;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The whole text is parsed before anything runs, so a parse failure changes nothing. A command
// that fails later stops the run, but those before it stay carried out: if the second of three
// fails, the first remains in effect and the third is not tried.
BOOL PmExecuteCommands(const char* text) {
  std::vector<PmDdeCommand> commands;
  if (text == nullptr || !PmParseDdeCommands(text, commands)) return FALSE;
  for (const PmDdeCommand& command : commands)
    if (Execute(command) != PM_DONE) return FALSE;
  return TRUE;
}

// The two fixed names are tested before group names, so a group called "Groups" cannot be asked
// for its items. An unknown name returns false with `text` empty, which the caller turns into a
// negative acknowledgement.
bool PmRequestText(const std::string& item, std::string& text) {
  text.clear();
  if (Is(item, kService) || Is(item, kGroupsItem)) {
    for (const auto& open : Pm().groups) text += open->group.name + "\r\n";
    return true;
  }
  const PmOpenGroup* open = PmFindGroup(item);
  if (open == nullptr) return false;
  // The group, then each item in the order of AddItem's arguments.
  text = Quoted(open->group.name) + "," + open->path + "," + std::to_string(open->group.items.size()) + "\r\n";
  for (const PmItem& i : open->group.items)
    text += Quoted(i.command) + "," + Quoted(i.name) + "," + i.iconPath + "," + std::to_string(i.iconIndex) + "," +
            std::to_string(i.x) + "," + std::to_string(i.y) + "," + i.directory + "," + std::to_string(i.hotKey) + "," +
            (i.minimised ? "1" : "0") + "\r\n";
  return true;
}

// TRUE means the message was dealt with, even when the reply was a refusal or no reply was due;
// FALSE leaves it to the caller.
BOOL PmDdeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const HWND client = static_cast<HWND>(wParam);
  *result = 0;
  switch (message) {
    case WM_DDE_INITIATE: {
      const std::string application = AtomName(LOWORD(lParam));
      const std::string topic = AtomName(HIWORD(lParam));
      // An empty application or topic matches as a wildcard. The reply is sent, not posted,
      // because the client recognises it by its arriving while its own initiate is still in
      // progress. Both atoms are added afresh for the reply, and the receiving client deletes
      // them.
      if ((application.empty() || Is(application, kService)) && (topic.empty() || Is(topic, kService)))
        SendMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd),
                    MAKELPARAM(GlobalAddAtom(kService), GlobalAddAtom(kService)));
      return TRUE;
    }
    case WM_DDE_EXECUTE: {
      // The block belongs to the client: it is read here, named again in the acknowledgement, and
      // left for the client to free.
      const auto memory = static_cast<HGLOBAL>(HIWORD(lParam));
      BOOL done = FALSE;
      if (const char* text = static_cast<const char*>(GlobalLock(memory))) {
        // The block's size bounds the search for the NUL, so text without one is not read past its
        // end. Working on a copy allows the block to be unlocked before the commands run.
        const std::string commands(text, strnlen(text, GlobalSize(memory)));
        GlobalUnlock(memory);
        done = PmExecuteCommands(commands.c_str());
      }
      // Posted after the commands have run, so a positive status reports finished work. A block
      // that cannot be locked also gets status 0.
      PostMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd), MAKELPARAM(done ? kAckPositive : 0, memory));
      if (Pm().quitting) PostMessage(hwnd, WM_CLOSE, 0, 0);
      return TRUE;
    }
    case WM_DDE_REQUEST: {
      const WORD format = LOWORD(lParam);
      const ATOM item = HIWORD(lParam);
      std::string text;
      HGLOBAL data = 0;
      if (format == kFormatText && PmRequestText(AtomName(item), text)) {
        // Header, text and closing NUL: the single group "Main" gives "Main\r\n", 6 characters,
        // hence 4 + 6 + 1 = 11 bytes.
        data = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, kDataHeaderSize + text.size() + 1);
        if (auto* bytes = static_cast<uint8_t*>(GlobalLock(data))) {
          // The release flag hands the block to the client, so it is not freed here once posted.
          const WORD flags = kDataResponse | kDataRelease;
          std::memcpy(bytes, &flags, sizeof flags);
          std::memcpy(bytes + 2, &format, sizeof format);
          std::memcpy(bytes + kDataHeaderSize, text.c_str(), text.size() + 1);
          GlobalUnlock(data);
        } else if (data != 0) {
          GlobalFree(data);
          data = 0;
        }
      }
      // A zero handle covers a format other than text, an unknown item and lack of memory alike;
      // each is answered with a negative acknowledgement naming the item.
      if (data != 0) {
        PostMessage(client, WM_DDE_DATA, static_cast<WPARAM>(hwnd), MAKELPARAM(data, item));
      } else {
        PostMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd), MAKELPARAM(0, item));
      }
      return TRUE;
    }
    case WM_DDE_TERMINATE:
      // A terminate is answered with a terminate, and there is no conversation record to clear.
      PostMessage(client, WM_DDE_TERMINATE, static_cast<WPARAM>(hwnd), 0);
      return TRUE;
    // An incoming acknowledgement is taken without a reply, while the other three are refused with
    // status 0.
    case WM_DDE_ACK:
    case WM_DDE_ADVISE:
    case WM_DDE_UNADVISE:
    case WM_DDE_POKE:
      // Nothing is offered to advise on or to poke into: refused.
      if (message != WM_DDE_ACK)
        PostMessage(client, WM_DDE_ACK, static_cast<WPARAM>(hwnd), MAKELPARAM(0, HIWORD(lParam)));
      return TRUE;
    default:
      return FALSE;
  }
}
