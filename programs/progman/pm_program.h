// The program manager's own state and the operations on its groups, shared by its windows,
// its DDE server and its settings: the open groups (each a group file listed in
// PROGMAN.INI), the group that AddItem and the other item commands work on, and where the
// settings live.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pm_grp.h"
#include "windows.h"

#define PM_FRAME_CLASS "PROGMAN"  // installers find the server by this class
#define PM_GROUP_CLASS "PMGroup"
#define PM_INI_FILE "PROGMAN.INI"  // in the Windows directory
#define PM_GROUPS_MAX 40           // GroupN numbers in use at once

// One group window's group and where it is kept.
struct PmOpenGroup {
  PmGroup group;
  std::string path;                    // the group file, a DOS path
  int number = 0;                      // N of "GroupN" in [Groups]
  PmGroupStatus status = PM_GROUP_OK;  // not OK: the file is damaged and kept as it is
  HWND window = 0;
  std::vector<HICON> icons;  // per item, made from its bits (0: the stock icon stands in)
  int selected = -1;         // the selected item, -1 for none
};

struct PmState {
  HINSTANCE instance = 0;
  HWND frame = 0;
  std::vector<std::unique_ptr<PmOpenGroup>> groups;  // in the order of [Groups] Order=
  PmOpenGroup* current = nullptr;                    // the group DDE item commands work on
  int replaceSlot = -1;                              // slot that ReplaceItem freed for the next AddItem
  int16_t replaceX = 0;                              // and the place of the item it deleted
  int16_t replaceY = 0;
  std::string iniPath;           // C:\WINDOWS\PROGMAN.INI
  std::string windowsDirectory;  // without a trailing backslash unless a root
  bool isShell = false;
  bool quitting = false;
};
PmState& Pm(void);

// ---- results of the group operations (pm_groups.cpp) -----------------------------------------
enum PmResult {
  PM_DONE = 0,
  PM_NO_SUCH_GROUP,
  PM_NO_SUCH_ITEM,
  PM_GROUP_FULL,        // PM_GROUP_ITEMS_MAX items, or the file would pass 64 KB
  PM_GROUP_IS_DAMAGED,  // its file is kept as it is: nothing is changed in it
  PM_BAD_ARGUMENT,
  PM_WRITE_FAILED,
  PM_TOO_MANY_GROUPS,
};

// Starts the state for the Windows directory of this machine (PROGMAN.INI there).
void PmInitialize(HINSTANCE instance);
// Reads PROGMAN.INI's [Groups] and every group file it lists (in the Order= order first);
// a damaged or missing group file is reported (when `report`) and kept in the list.
void PmLoadGroups(BOOL report);
// Writes [Groups] Order= and every GroupN= line.
void PmSaveGroupList(void);
// Closes every group window and forgets the groups.
void PmFreeGroups(void);

PmOpenGroup* PmFindGroup(const std::string& name);
// Creates the group `name` kept in `path` ("" chooses a file in the Windows directory); an
// existing group of that name is made current instead. The group becomes current.
PmResult PmCreateGroup(const std::string& name, const std::string& path);
PmResult PmDeleteGroup(const std::string& name);
// Reads the group's file again (all groups for an empty name).
PmResult PmReloadGroup(const std::string& name);
// Adds `item` to the current group; its icon bits are taken from its icon path when it
// has none. `placed` false: the next free place in the window.
PmResult PmAddItem(PmItem item, bool placed);
PmResult PmDeleteItem(const std::string& name);
// Puts `item` in the place of item `index` of the group.
PmResult PmChangeItem(PmOpenGroup& open, int index, PmItem item);
// Deletes the item and keeps its slot for the next AddItem.
PmResult PmReplaceItem(const std::string& name);
// Puts the items in rows of places across a window `width` pixels wide.
PmResult PmArrangeItems(PmOpenGroup& open, int width);

// The item's default name and icon path from its command line.
std::string PmProgramOfCommand(const std::string& command);
std::string PmDefaultItemName(const std::string& command);
// A new group file path in the Windows directory for `name` (first 8 letters, digits added
// when the name is taken).
std::string PmNewGroupPath(const std::string& name);

// ---- files (pm_files.cpp) ---------------------------------------------------------------------
// Reads the group file; PM_GROUP_OK, or why not (a file that cannot be read is NOT_A_GROUP
// with `missing` set).
PmGroupStatus PmReadGroupFile(const std::string& path, PmGroup& group, bool* missing);
// 0, or the DOS error that kept the file from being written; the file as it stood is kept
// then.
WORD PmWriteGroupFile(const std::string& path, const PmGroup& group);

// ---- icons (pm_icon.cpp) ------------------------------------------------------------------------
// The icon `index` of the program or icon file `path` as device bits of the screen; false
// when none can be had.
bool PmIconBitsFromFile(const std::string& path, int index, PmIconBits& bits);
// An icon made from the bits, 0 when they cannot make one.
HICON PmIconFromBits(const PmIconBits& bits);

// ---- DDE (pm_dde.cpp) -----------------------------------------------------------------------
// Carries out every command of an execute string; TRUE when all were carried out.
BOOL PmExecuteCommands(const char* text);
// The text answered to a request for `item`: the group list for "PROGMAN" (or "Groups"),
// a group's description and items for a group's name; false for anything else.
bool PmRequestText(const std::string& item, std::string& text);
// The frame's DDE messages; TRUE when `message` was one.
BOOL PmDdeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// ---- windows (pm_frame.cpp, pm_groupwnd.cpp) ----------------------------------------------------
BOOL PmRegisterClasses(HINSTANCE instance);
HWND PmCreateFrame(int show);
// Makes (or remakes) the window of the group, with its icons.
void PmShowGroupWindow(PmOpenGroup& open, int show);
void PmDestroyGroupWindow(PmOpenGroup& open);
// The group's icons made again from its items and its window repainted.
void PmRefreshGroupWindow(PmOpenGroup& open);
// Draws the names of the minimised groups under their icons (the frame's WM_PAINT).
void PmPaintIconTitles(HWND frame, HDC dc);
// The group whose window is active in the frame, null when none.
PmOpenGroup* PmActiveGroup(void);
// Starts an item as a double-click does: WinExec in its working directory.
UINT PmStartItem(const PmItem& item);
// TRUE when SYSTEM.INI's [boot] shell= names PROGMAN.EXE (in any folder).
BOOL PmIsNamedShell(void);
// Runs the items of the start-up group ([Settings] Startup=, default "StartUp").
void PmRunStartupGroup(void);

EXPORT LRESULT CALLBACK PROGMANWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
EXPORT LRESULT CALLBACK PMGROUPWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
