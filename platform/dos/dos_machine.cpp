// The machine of this process: opening it (making it when new), its drives and their checks.
#include "dos/dos_machine.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

#include "dos/dos_directory.h"
#include "dos/dos_error.h"
#include "dos/dos_machine_internal.h"
#include "dos/dos_open_files.h"
#include "win_dosfile.h"

namespace {

struct MachineState {
  std::unique_ptr<DosMachine> machine;
  bool existingOnly = false;  // a missing machine is not made (DosUseExistingMachineOnly)
  DosMachineClosingHook closing = nullptr;
};

MachineState& State() {
  static MachineState state;
  return state;
}

// Missing, or there with nothing in it.
bool IsMissingOrEmpty(const std::string& directory) {
  DIR* dir = opendir(directory.c_str());
  if (!dir) return true;
  bool empty = true;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(dir);
  return empty;
}

bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool IsWritingOperation(DosFaultOp op) { return op != DosFaultOp::Read; }

int OpenMachine(const std::string& hostDirectory, bool isDefault) {
  auto machine = std::make_unique<DosMachine>();
  std::string directory = hostDirectory;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory.empty()) return kDosPathNotFound;
  machine->directory = directory;
  if (IsMissingOrEmpty(directory)) {
    if (State().existingOnly) return kDosPathNotFound;
    if (!MakeDirectories(directory) || !DosMachineCreate(directory, isDefault)) {
      std::fprintf(stderr, "brightfell: cannot make the machine in %s\n", directory.c_str());
      return kDosAccessDenied;
    }
  }
  DosMachineReadSettings(directory, *machine);
  if (State().machine) DosMachineClose();
  State().machine = std::move(machine);
  return kDosOk;
}

}  // namespace

std::string DosMachineDefaultDirectory() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return std::string(dataHome) + "/brightfell/machine";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/brightfell/machine";
}

DosMachine& DosMachineGet() {
  MachineState& state = State();
  if (!state.machine) {
    const char* named = std::getenv("BRIGHTFELL_MACHINE");
    bool isDefault = !named || !*named;
    if (OpenMachine(isDefault ? DosMachineDefaultDirectory() : std::string(named), isDefault) != kDosOk) {
      // A machine without drives: every service then answers "invalid drive".
      state.machine = std::make_unique<DosMachine>();
    }
  }
  return *state.machine;
}

int DosMachineOpen(const std::string& hostDirectory) { return OpenMachine(hostDirectory, false); }

void DosUseExistingMachineOnly(void) { State().existingOnly = true; }

void DosMachineSetClosingHook(DosMachineClosingHook hook) { State().closing = hook; }

void DosMachineClose() {
  MachineState& state = State();
  if (!state.machine) return;
  if (state.closing) state.closing();
  DosCloseAllFiles();
  DosDirectoryForgetAll();
  state.machine.reset();
}

DosDrive* DosMachineDrive(int drive) {
  if (drive < 0 || drive >= 26) return nullptr;
  DosDrive& found = DosMachineGet().drives[static_cast<size_t>(drive)];
  return found.present ? &found : nullptr;
}

uint16_t DosDriveReady(const DosDrive& drive) {
  struct stat info {};
  if (drive.notReady || stat(drive.hostRoot.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kDosNotReady;
  return kDosOk;
}

uint16_t DosDriveCheck(DosDrive& drive, DosFaultOp op) {
  // Reads and writes go to a file that is open already: its host folder is not looked at
  // again on every call, only the drive's state.
  bool onOpenFile = op == DosFaultOp::Read || op == DosFaultOp::Write;
  if (!onOpenFile)
    if (uint16_t ready = DosDriveReady(drive)) return ready;
  return DosDriveCheckSeen(drive, op);
}

uint16_t DosDriveCheckSeen(DosDrive& drive, DosFaultOp op) {
  if (drive.notReady) return kDosNotReady;
  if (drive.readOnly && IsWritingOperation(op)) return kDosWriteProtected;
  DosFaultRule& rule = drive.faults[static_cast<size_t>(op)];
  if (rule.nth == 0) return kDosOk;
  // Only the nth operation fails; the ones after it go ahead again (a retry succeeds).
  if (++rule.seen == rule.nth) return rule.code;
  return kDosOk;
}
