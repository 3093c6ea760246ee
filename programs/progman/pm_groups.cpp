// The groups of the program manager: PROGMAN.INI's list of group files, and the changes
// the user and the DDE commands make to groups and items, each written to the group's file
// at once. A group whose file is damaged is listed and shown as it is, but never written.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pm_program.h"
#include "shared/hold_gdi.h"

namespace {

constexpr char kGroupsSection[] = "Groups";
constexpr char kOrderKey[] = "Order";
constexpr int kOrderTextSize = 256;
constexpr int kGroupPathSize = PM_PATH_MAX + 1;
constexpr int kMessageSize = 256;
constexpr int kGridX = 75;       // pixels between item places, across
constexpr int kGridY = 60;       // and down
constexpr int kGridColumns = 4;  // places in a row of a new group window
constexpr int kGridLeft = 20;
constexpr int kGridTop = 4;
constexpr size_t kStemMax = 8;

// Used for group names, item names and paths alike, so none of them can differ by case alone.
bool SameName(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

std::string GroupKey(int number) { return "Group" + std::to_string(number); }

// `format` must hold exactly one %s, for the path. An overlong message is cut to the buffer.
void Report(const char* format, const std::string& path) {
  char text[kMessageSize];
  std::snprintf(text, sizeof text, format, path.c_str());
  MessageBox(Pm().frame, text, "Program Manager", MB_OK | MB_ICONEXCLAMATION);
}

// Reads one listed group; a damaged file is reported and kept listed.
std::unique_ptr<PmOpenGroup> LoadListed(int number, const std::string& path, BOOL report) {
  auto open = std::make_unique<PmOpenGroup>();
  open->number = number;
  open->path = path;
  bool missing = false;
  open->status = PmReadGroupFile(path, open->group, &missing);
  // The contents are reset so that nothing half read is shown, and the file's own name serves as
  // the title: "C:\WINDOWS\MAIN.GRP" appears as "MAIN.GRP". The status stays bad, and the
  // operations that change items test it before writing.
  if (open->status != PM_GROUP_OK) {
    open->group = PmGroup();
    const size_t slash = path.find_last_of("\\:");
    open->group.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (report)
      Report(missing ? "The group file %s cannot be read. It stays listed; nothing is written to it."
                     : "The group file %s is damaged. It is kept as it is and shown empty.",
             path);
  }
  return open;
}

// Gives the lowest unused number, so one freed by a deleted group is used again; 0 means that all
// are taken.
int FreeNumber(void) {
  for (int n = 1; n <= PM_GROUPS_MAX; ++n)
    if (std::none_of(Pm().groups.begin(), Pm().groups.end(), [n](const auto& g) { return g->number == n; })) return n;
  return 0;
}

// The next place of a grid that no item of the group takes yet.
void NextPlace(const PmGroup& group, int16_t& x, int16_t& y) {
  // The loop ends because n items can block at most n places. Place 0 is (20, 4) and place 4
  // starts the second row at (20, 64). Only an exact match blocks a place, so an item moved by one
  // pixel no longer holds it.
  for (int place = 0;; ++place) {
    const int px = kGridLeft + (place % kGridColumns) * kGridX;
    const int py = kGridTop + (place / kGridColumns) * kGridY;
    if (std::none_of(group.items.begin(), group.items.end(), [&](const PmItem& i) { return i.x == px && i.y == py; })) {
      x = static_cast<int16_t>(px);
      y = static_cast<int16_t>(py);
      return;
    }
  }
}

// Searches the current group only and returns the first match. `index` is meaningful only when the
// result is not null.
PmOpenGroup* FindItem(const std::string& name, size_t& index) {
  PmOpenGroup* open = Pm().current;
  if (open == nullptr) return nullptr;
  for (index = 0; index < open->group.items.size(); ++index)
    if (SameName(open->group.items[index].name, name)) return open;
  return nullptr;
}

}  // namespace

PmState& Pm(void) {
  static PmState state;
  return state;
}

void PmInitialize(HINSTANCE instance) {
  PmState& pm = Pm();
  pm.instance = instance;
  char windows[PM_PATH_MAX + 1] = {};
  GetWindowsDirectory(windows, sizeof windows);
  pm.windowsDirectory = windows;
  std::string folder = pm.windowsDirectory;
  // A root such as "C:\" already ends in a backslash and must not get a second one.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  pm.iniPath = folder + PM_INI_FILE;
}

void PmLoadGroups(BOOL report) {
  PmState& pm = Pm();
  // Everything loaded before is freed first, so pointers to earlier groups are invalid after this
  // call.
  PmFreeGroups();
  char order[kOrderTextSize] = {};
  GetPrivateProfileString(kGroupsSection, kOrderKey, "", order, sizeof order, pm.iniPath.c_str());
  std::vector<int> numbers;
  for (const char* p = order; *p != '\0';) {
    char* end = nullptr;
    const long n = std::strtol(p, &end, 10);
    // strtol leaves `end` at `p` when no number starts there; stepping over one character keeps
    // the loop from standing still. "3,1 x 3" gives 3 and 1: the comma and the x are skipped and
    // the second 3 is dropped as a repeat.
    if (end == p) {
      ++p;
      continue;
    }
    if (n >= 1 && n <= PM_GROUPS_MAX && std::find(numbers.begin(), numbers.end(), n) == numbers.end())
      numbers.push_back(static_cast<int>(n));
    p = end;
  }
  // Groups listed but missing from Order= come after the ordered ones.
  for (int n = 1; n <= PM_GROUPS_MAX; ++n)
    if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
  for (int n : numbers) {
    char path[kGroupPathSize] = {};
    GetPrivateProfileString(kGroupsSection, GroupKey(n).c_str(), "", path, sizeof path, pm.iniPath.c_str());
    // Most numbers may have no entry, and an empty path marks them as unused.
    if (path[0] == '\0') continue;
    pm.groups.push_back(LoadListed(n, path, report));
  }
}

// Writes the entries of the groups in memory but removes none, so a deleted group's key has to be
// cleared separately, as PmDeleteGroup does.
void PmSaveGroupList(void) {
  PmState& pm = Pm();
  std::string order;
  for (const auto& open : pm.groups) {
    WritePrivateProfileString(kGroupsSection, GroupKey(open->number).c_str(), open->path.c_str(), pm.iniPath.c_str());
    order += (order.empty() ? "" : " ") + std::to_string(open->number);
  }
  WritePrivateProfileString(kGroupsSection, kOrderKey, order.c_str(), pm.iniPath.c_str());
}

void PmFreeGroups(void) {
  PmState& pm = Pm();
  // The windows go while their PmOpenGroup objects still exist. `current` points into the list and
  // is reset with it, together with the slot a replaced item left.
  for (auto& open : pm.groups) PmDestroyGroupWindow(*open);
  pm.groups.clear();
  pm.current = nullptr;
  pm.replaceSlot = -1;
}

PmOpenGroup* PmFindGroup(const std::string& name) {
  for (auto& open : Pm().groups)
    if (SameName(open->group.name, name)) return open.get();
  return nullptr;
}

// Builds an eight-character name from the letters and digits of the group's name, and "GROUP" when
// it has none. Nothing is created or reserved here; the caller makes the file.
std::string PmNewGroupPath(const std::string& name) {
  std::string stem;
  for (char c : name) {
    if (stem.size() >= kStemMax) break;
    if (std::isalnum(static_cast<unsigned char>(c)))
      stem += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (stem.empty()) stem = "GROUP";
  std::string folder = Pm().windowsDirectory;
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  for (int n = 0;; ++n) {
    std::string candidate = stem;
    if (n > 0) {
      const std::string digits = std::to_string(n);
      // The number takes the place of the last characters so that the stem stays within eight:
      // "ACCESSOR" becomes "ACCESSO1", and at 10 "ACCESS10".
      candidate = stem.substr(0, kStemMax - std::min(kStemMax - 1, digits.size())) + digits;
    }
    const std::string path = folder + candidate + ".GRP";
    WORD attributes = 0;
    const bool listed =
        std::any_of(Pm().groups.begin(), Pm().groups.end(), [&](const auto& g) { return SameName(g->path, path); });
    // A listed path is passed over even when its file is gone, or two groups would share one file.
    if (!listed && DosGetAttributes(path.c_str(), &attributes) != 0) return path;
  }
}

PmResult PmCreateGroup(const std::string& name, const std::string& path) {
  PmState& pm = Pm();
  if (name.empty() || name.size() > PM_NAME_MAX || path.size() > PM_PATH_MAX) return PM_BAD_ARGUMENT;
  // An existing name counts as success: the group becomes current, so items added next go into it.
  // A waiting replacement slot is dropped because it may belong to another group.
  if (PmOpenGroup* existing = PmFindGroup(name)) {
    pm.current = existing;
    pm.replaceSlot = -1;
    if (existing->window != 0) PmShowGroupWindow(*existing, SW_SHOWNORMAL);
    return PM_DONE;
  }
  const int number = FreeNumber();
  if (number == 0) return PM_TOO_MANY_GROUPS;
  auto open = std::make_unique<PmOpenGroup>();
  open->number = number;
  open->path = path.empty() ? PmNewGroupPath(name) : path;
  // A group file that is there already (an earlier installation) is taken up, not replaced.
  bool missing = false;
  const PmGroupStatus status = PmReadGroupFile(open->path, open->group, &missing);
  // A file that could be read but is no valid group is refused, so it is not overwritten. Only one
  // that could not be read at all leads on to a new, empty group.
  if (status == PM_GROUP_DAMAGED || (status == PM_GROUP_NOT_A_GROUP && !missing)) return PM_GROUP_IS_DAMAGED;
  if (status != PM_GROUP_OK) {
    open->group = PmGroup();
    // A new group records the screen's colour format and resolution.
    HoldWindowDC screen(0);
    if (screen.Get() != 0) {
      open->group.bitsPerPixel = static_cast<uint8_t>(GetDeviceCaps(screen, BITSPIXEL));
      open->group.planes = static_cast<uint8_t>(GetDeviceCaps(screen, PLANES));
      open->group.logPixelsX = static_cast<uint16_t>(GetDeviceCaps(screen, LOGPIXELSX));
      open->group.logPixelsY = static_cast<uint16_t>(GetDeviceCaps(screen, LOGPIXELSY));
    }
  }
  // A file taken up keeps its items but gets the requested name.
  open->group.name = name;
  // The file is written before the group is listed, so a failure leaves the list and PROGMAN.INI
  // as they were.
  if (PmWriteGroupFile(open->path, open->group) != 0) return PM_WRITE_FAILED;
  // Taken before the move: the list then owns the object, whose address does not change.
  PmOpenGroup* made = open.get();
  pm.groups.push_back(std::move(open));
  PmSaveGroupList();
  pm.current = made;
  pm.replaceSlot = -1;
  // Groups can be made before the frame exists; they are then not shown here.
  if (pm.frame != 0) PmShowGroupWindow(*made, SW_SHOWNORMAL);
  return PM_DONE;
}

PmResult PmDeleteGroup(const std::string& name) {
  PmState& pm = Pm();
  PmOpenGroup* open = PmFindGroup(name);
  if (open == nullptr) return PM_NO_SUCH_GROUP;
  PmDestroyGroupWindow(*open);
  // A damaged file is kept: only the listing goes.
  if (open->status == PM_GROUP_OK) DosDelete(open->path.c_str());
  // A null value removes the key. Without this the next PmLoadGroups would list the group again,
  // because it tries every number and not just those in Order.
  WritePrivateProfileString(kGroupsSection, GroupKey(open->number).c_str(), nullptr, pm.iniPath.c_str());
  if (pm.current == open) pm.current = nullptr;
  // Found by address and not by name; `open` is invalid from here on.
  pm.groups.erase(std::find_if(pm.groups.begin(), pm.groups.end(), [open](const auto& g) { return g.get() == open; }));
  PmSaveGroupList();
  return PM_DONE;
}

PmResult PmReloadGroup(const std::string& name) {
  PmState& pm = Pm();
  // An empty name reloads the whole list, which replaces every PmOpenGroup. A given name refreshes
  // one group in place, so its window, and pointers to it, stay valid.
  if (name.empty()) {
    PmLoadGroups(FALSE);
    if (pm.frame != 0)
      for (auto& open : pm.groups) PmShowGroupWindow(*open, SW_SHOWNORMAL);
    return PM_DONE;
  }
  PmOpenGroup* open = PmFindGroup(name);
  if (open == nullptr) return PM_NO_SUCH_GROUP;
  auto fresh = LoadListed(open->number, open->path, FALSE);
  open->group = std::move(fresh->group);
  open->status = fresh->status;
  // The old selection is an index into items that have just been replaced.
  open->selected = -1;
  if (open->window != 0) PmRefreshGroupWindow(*open);
  return PM_DONE;
}

// Takes the first word, with spaces as the only separators: "  WRITE.EXE A.WRI" gives "WRITE.EXE".
// A blank command gives an empty string.
std::string PmProgramOfCommand(const std::string& command) {
  const size_t start = command.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  const size_t end = command.find(' ', start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "C:\WINDOWS\WRITE.EXE A.WRI" gives "Write". The folder is removed before the dot is looked for,
// so a dot in a folder name, as in "C:\A.B\EDIT", does not cut the text short.
std::string PmDefaultItemName(const std::string& command) {
  std::string program = PmProgramOfCommand(command);
  const size_t slash = program.find_last_of("\\:");
  if (slash != std::string::npos) program.erase(0, slash + 1);
  const size_t dot = program.rfind('.');
  if (dot != std::string::npos) program.erase(dot);
  for (size_t i = 0; i < program.size(); ++i)
    program[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(program[i]))
                                          : std::tolower(static_cast<unsigned char>(program[i])));
  return program;
}

namespace {

// The item as it is to be kept: its limits checked, its name and icon taken from its
// command when it has none.
PmResult CompleteItem(PmItem& item) {
  if (item.command.empty() || item.command.size() > PM_COMMAND_MAX || item.name.size() > PM_NAME_MAX ||
      item.iconPath.size() > PM_PATH_MAX || item.directory.size() > PM_PATH_MAX)
    return PM_BAD_ARGUMENT;
  if (item.name.empty()) item.name = PmDefaultItemName(item.command);
  if (item.iconPath.empty()) item.iconPath = PmProgramOfCommand(item.command);
  // An icon already present is kept. If the named file yields none, the first icon of the
  // command's program is tried, unless that is the same file. Finding no icon at all is not an
  // error.
  if (item.icon.Empty() && !PmIconBitsFromFile(item.iconPath, item.iconIndex, item.icon) &&
      !SameName(item.iconPath, PmProgramOfCommand(item.command)))
    PmIconBitsFromFile(PmProgramOfCommand(item.command), 0, item.icon);
  return PM_DONE;
}

// Writes `changed` as the group's new contents; the group stays as it was when that fails.
PmResult Commit(PmOpenGroup& open, PmGroup&& changed) {
  std::vector<uint8_t> bytes;
  // Built once here only to tell a group that is too large from a failed write, since
  // PmWriteGroupFile returns a disk error for both.
  if (!PmBuildGroup(changed, bytes)) return PM_GROUP_FULL;
  if (PmWriteGroupFile(open.path, changed) != 0) return PM_WRITE_FAILED;
  open.group = std::move(changed);
  if (open.window != 0) PmRefreshGroupWindow(open);
  return PM_DONE;
}

}  // namespace

// `placed` means that the item brings its own position. Otherwise it gets that of the item just
// replaced, or the next free place of the grid.
PmResult PmAddItem(PmItem item, bool placed) {
  PmState& pm = Pm();
  PmOpenGroup* open = pm.current;
  if (open == nullptr) return PM_NO_SUCH_GROUP;
  if (open->status != PM_GROUP_OK) return PM_GROUP_IS_DAMAGED;
  if (open->group.items.size() >= PM_GROUP_ITEMS_MAX) return PM_GROUP_FULL;
  const PmResult complete = CompleteItem(item);
  if (complete != PM_DONE) return complete;
  const bool replacing = pm.replaceSlot >= 0;
  if (!placed && replacing) {
    item.x = pm.replaceX;
    item.y = pm.replaceY;
  } else if (!placed) {
    NextPlace(open->group, item.x, item.y);
  }
  PmGroup changed = open->group;
  // The slot is limited to the list's end, because the current group may have fewer items than the
  // slot's number: slot 5 in a group of 3 inserts at 3.
  const size_t slot = replacing ? std::min<size_t>(pm.replaceSlot, changed.items.size()) : changed.items.size();
  changed.items.insert(changed.items.begin() + static_cast<std::ptrdiff_t>(slot), std::move(item));
  const PmResult result = Commit(*open, std::move(changed));
  // The slot serves one successful addition; after a failure it stays for another try.
  if (result == PM_DONE) pm.replaceSlot = -1;
  return result;
}

PmResult PmChangeItem(PmOpenGroup& open, int index, PmItem item) {
  if (open.status != PM_GROUP_OK) return PM_GROUP_IS_DAMAGED;
  if (index < 0 || static_cast<size_t>(index) >= open.group.items.size()) return PM_NO_SUCH_ITEM;
  const PmResult complete = CompleteItem(item);
  if (complete != PM_DONE) return complete;
  PmGroup changed = open.group;
  changed.items[index] = std::move(item);
  return Commit(open, std::move(changed));
}

PmResult PmArrangeItems(PmOpenGroup& open, int width) {
  if (open.status != PM_GROUP_OK) return PM_GROUP_IS_DAMAGED;
  // A width of 320 gives (320 - 20) / 75 = 4 columns, which puts the item at index 5 at (95, 64).
  // Windows too narrow for one column still get one, which also avoids a division by zero.
  const size_t columns = static_cast<size_t>(std::max(1, (width - kGridLeft) / kGridX));
  PmGroup arranged = open.group;
  for (size_t i = 0; i < arranged.items.size(); ++i) {
    arranged.items[i].x = static_cast<int16_t>(kGridLeft + (i % columns) * kGridX);
    arranged.items[i].y = static_cast<int16_t>(kGridTop + (i / columns) * kGridY);
  }
  return Commit(open, std::move(arranged));
}

PmResult PmDeleteItem(const std::string& name) {
  size_t index = 0;
  PmOpenGroup* open = FindItem(name, index);
  // FindItem returns null both when there is no current group and when the name is not in it; this
  // tells the two apart.
  if (open == nullptr) return Pm().current == nullptr ? PM_NO_SUCH_GROUP : PM_NO_SUCH_ITEM;
  if (open->status != PM_GROUP_OK) return PM_GROUP_IS_DAMAGED;
  PmGroup changed = open->group;
  changed.items.erase(changed.items.begin() + static_cast<std::ptrdiff_t>(index));
  // Cleared before Commit refreshes the window, as the index may no longer fit the shortened list.
  open->selected = -1;
  return Commit(*open, std::move(changed));
}

PmResult PmReplaceItem(const std::string& name) {
  size_t index = 0;
  PmOpenGroup* open = FindItem(name, index);
  // Read before the deletion, after which this index belongs to the next item or to none.
  const int16_t x = open != nullptr ? open->group.items[index].x : 0;
  const int16_t y = open != nullptr ? open->group.items[index].y : 0;
  const PmResult result = PmDeleteItem(name);
  if (result == PM_DONE) {
    // The next AddItem takes the item's slot and place.
    Pm().replaceSlot = static_cast<int>(index);
    Pm().replaceX = x;
    Pm().replaceY = y;
  }
  return result;
}
