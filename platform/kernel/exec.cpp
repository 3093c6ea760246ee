// WinExec: finds the program of a command line and starts it, as a task of the session when
// it is a program module of the machine, as a host process otherwise.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <thread>

#include "dos/dos_machine.h"
#include "kernel/exec.h"
#include "kernel/module.h"
#include "kernel/module_elf.h"
#include "kernel/task.h"
#include "win_dos.h"
#include "win_module.h"
#include "win_session.h"

namespace {

typedef int(PASCAL* WINMAINPROC)(HINSTANCE instance, HINSTANCE prevInstance, LPSTR commandLine, int showCommand);

constexpr const char kProgramExtension[] = ".EXE";
constexpr const char kSystemFolder[] = "\\SYSTEM";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool HasFolderPart(const std::string& name) {
  return name.find('\\') != std::string::npos || name.find('/') != std::string::npos ||
         (name.size() >= 2 && name[1] == ':');
}

// The last part of a DOS name ("C:\A\B.EXE" -> "B.EXE").
std::string LastPart(const std::string& name) {
  size_t cut = name.find_last_of("\\/:");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string WithExtension(const std::string& name) {
  return LastPart(name).find('.') == std::string::npos ? name + kProgramExtension : name;
}

UINT WinExecErrorFromDos(int error) {
  switch (error) {
    case 2:
    case 21:
      return WINEXEC_FILE_NOT_FOUND;  // drive not ready: nothing could be read
    case 5:
      return WINEXEC_ACCESS_DENIED;
    default:
      return WINEXEC_PATH_NOT_FOUND;  // 3, invalid drive, invalid names
  }
}

bool IsRegularFile(const std::string& hostPath) {
  struct stat info {};
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The [Programs] alias of machine.ini for `fileName` (upper case), split into words.
bool FindAlias(const std::string& fileName, std::vector<std::string>& argv) {
  for (const auto& [name, command] : DosMachineGet().programs) {
    if (Upper(name) != fileName) continue;
    argv = ExecSplitCommandLine(command).words;
    return !argv.empty();
  }
  return false;
}

// `dosPath` when it names an existing file: 0 and `out` filled, else the DOS error.
int ResolveFile(const std::string& dosPath, ExecTarget& out) {
  DosResolvedPath resolved;
  const int error = DosResolve(dosPath.c_str(), resolved);
  if (error != 0) return error;
  if (!resolved.exists || !IsRegularFile(resolved.hostPath)) return 2;
  out.kind = ExecTargetKind::HostFile;
  out.dosPath = resolved.dosPath;
  out.hostPath = resolved.hostPath;
  return 0;
}

// The folders searched for a bare program name, in order.
std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  folders.push_back("");  // the current directory of the current drive
  char windows[kDosPathMax + 1] = {};
  if (GetWindowsDirectory(windows, sizeof windows) > 0) {
    folders.push_back(windows);
    folders.push_back(std::string(windows) + kSystemFolder);
  }
  char program[kDosPathMax + 1] = {};
  if (GetModuleFileName(0, program, sizeof program) > 0 && program[1] == ':') {
    std::string folder(program);
    folders.push_back(folder.substr(0, folder.rfind('\\')));
  }
  return folders;
}

// The host directory of the current DOS directory, where a host program starts.
std::string CurrentHostDirectory() {
  DosResolvedPath resolved;
  if (DosResolve(".", resolved) != 0 || !resolved.exists) return "";
  return resolved.hostPath;
}

UINT SpawnWithArguments(std::vector<std::string> argv, bool searchPath, const ExecCommandLine& line) {
  for (size_t i = 1; i < line.words.size(); ++i) argv.push_back(ExecHostArgument(line.words[i]));
  return ExecSpawnHost(argv, searchPath, CurrentHostDirectory());
}

// Starts the module's WinMain as a new task. A task caller lets it run up to its first wait,
// so that the windows it makes at start are there when WinExec returns.
UINT StartModuleTask(HMODULE module, WINMAINPROC winMain, const std::string& arguments, UINT show) {
  auto started = std::make_shared<std::atomic<bool>>(false);
  TaskStartInfo info;
  info.module = module;
  info.instance = module;
  info.commandLine = arguments;
  info.showCommand = static_cast<int>(show);
  info.entry = [module, winMain, started](HINSTANCE instance, HINSTANCE prevInstance, LPSTR commandLine,
                                          int showCommand) {
    ModuleSetTaskModule(module);
    started->store(true);
    return winMain(instance, prevInstance, commandLine, showCommand);
  };
  const HTASK task = TaskStart(std::move(info));
  if (task == 0) return WINEXEC_OUT_OF_MEMORY;
  if (TaskCurrentIfAny() != nullptr) {
    while (!started->load() && TaskFromHandle(task) != nullptr) {
      TaskYield();
      if (!started->load()) std::this_thread::yield();
    }
  }
  return module;
}

// A file found for WinExec: a program module becomes a task, an executable host file a
// host process.
UINT StartFile(const ExecTarget& target, const ExecCommandLine& line, UINT show) {
  const bool hostExecutable = access(target.hostPath.c_str(), X_OK) == 0;
  if (ElfCheckFile(target.hostPath) == ElfFileCheck::Loadable) {
    const HINSTANCE loaded = LoadLibrary(target.dosPath.c_str());
    if (loaded >= 32) {
      // One reference keeps a program loaded for every instance of it.
      if (GetModuleUsage(loaded) > 1) FreeLibrary(loaded);
      auto winMain = reinterpret_cast<WINMAINPROC>(GetProcAddress(loaded, "WinMain"));
      if (winMain != nullptr) return StartModuleTask(loaded, winMain, line.rest, show);
      if (GetModuleUsage(loaded) == 1) FreeLibrary(loaded);
      if (!hostExecutable) return WINEXEC_INVALID_EXE;
    } else if (loaded != LL_ERROR_INVALID_EXE || !hostExecutable) {
      return loaded;  // the loader's code is WinExec's
    }
  }
  if (!hostExecutable) return WINEXEC_INVALID_EXE;
  return SpawnWithArguments({target.hostPath}, false, line);
}

}  // namespace

UINT ExecFindProgram(const std::string& name, ExecTarget& out) {
  out = ExecTarget();
  if (name.empty() || name.size() > kDosPathMax) return WINEXEC_FILE_NOT_FOUND;
  const std::string fullName = WithExtension(name);
  const std::string fileName = Upper(LastPart(fullName));
  if (HasFolderPart(name)) {
    const int error = ResolveFile(fullName, out);
    if (error == 0) return 0;
    // A program of the original machine the host stands in for, wherever it was looked for.
    if (FindAlias(fileName, out.aliasArgv)) {
      out.kind = ExecTargetKind::Alias;
      return 0;
    }
    return WinExecErrorFromDos(error);
  }
  if (FindAlias(fileName, out.aliasArgv)) {
    out.kind = ExecTargetKind::Alias;
    return 0;
  }
  for (const std::string& folder : SearchFolders()) {
    const std::string path = folder.empty() ? fullName : folder + "\\" + fullName;
    if (ResolveFile(path, out) == 0) return 0;
  }
  return WINEXEC_FILE_NOT_FOUND;
}

UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
  if (commandLine == nullptr) return WINEXEC_FILE_NOT_FOUND;
  const ExecCommandLine line = ExecSplitCommandLine(commandLine);
  if (line.words.empty()) return WINEXEC_FILE_NOT_FOUND;
  ExecTarget target;
  const UINT error = ExecFindProgram(line.words[0], target);
  if (error != 0) return error;
  if (target.kind == ExecTargetKind::Alias) {
    const bool searchPath = target.aliasArgv[0].find('/') == std::string::npos;
    return SpawnWithArguments(target.aliasArgv, searchPath, line);
  }
  return StartFile(target, line, show);
}
