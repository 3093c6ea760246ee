// The module registry: every loaded module (libraries and programs loaded by LoadLibrary,
// the host executable, and the system modules that stand for the platform library itself)
// with its exports, ordinals and compiled-in resources. Internal to the platform; the API
// is in win_module.h.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/module_elf.h"
#include "win_resource_image.h"
#include "win_module.h"

enum class ModuleKind : uint8_t {
  Library,  // loaded by LoadLibrary; unloaded at its last FreeLibrary
  Program,  // the host executable of this process; never unloaded
  System,   // "KERNEL", "USER", "GDI", "DISPLAY": the platform library; never unloaded
};

struct ModuleRecord {
  HMODULE handle = 0;
  ModuleKind kind = ModuleKind::Library;
  std::string name;      // module name, upper case
  std::string fileName;  // last part of the file name, upper case ("QUILMERE.EXE")
  std::string hostPath;
  std::string dosPath;  // as resolved when loaded by DOS path; "" otherwise
  void* dl = nullptr;   // host handle of the loaded object
  dev_t device = 0;     // identity of the file, so that one file is loaded once
  ino_t inode = 0;
  int usage = 0;
  bool unloading = false;                               // inside its WEP
  std::unordered_map<std::string, void*> exports;       // by exact name
  std::unordered_map<std::string, void*> exportsUpper;  // by upper-case name, first wins
  const MODULEORDINAL* ordinals = nullptr;
  const ResourceImage* resources = nullptr;  // nullptr when the module has none
  std::vector<HRSRC> resourceHandles;        // per resource entry; 0 until first found
};

// Serialises the registry; recursive because start-up and exit routines of modules may call
// back into the module API.
std::recursive_mutex& ModuleLock();

// True when a loaded program or library module is the host file (device, inode): its code is
// mapped from that file, so the file must not be written while it is loaded.
bool ModuleFileInUse(dev_t device, ino_t inode);

// The live module `module` (instance and module handles are the same); nullptr otherwise.
// Call with ModuleLock held.
ModuleRecord* ModuleFind(HMODULE module);

// `module`, or for 0 the module of the running task. Call with ModuleLock held.
ModuleRecord* ModuleFindOrTask(HMODULE module);

// The module of the host executable (made on first use).
HMODULE ModuleProgram();

// Makes `module` the module of the task running on the calling host thread (0: back to the
// host executable). GetModuleHandle(NULL) and the NULL-module forms answer it.
void ModuleSetTaskModule(HMODULE module);
HMODULE ModuleTaskModule();

// The 64 KB image of the first 64 KB of real-mode memory that "KERNEL" exports as
// "__0000H" (see win_module.h). The DOS layer may fill it (interrupt table, BIOS data).
constexpr size_t kLowMemorySize = 0x10000;
unsigned char* KernelLowMemory();

// Compares ASCII letters without regard to case.
bool ModuleNameEquals(const char* a, const char* b);
std::string ModuleUpper(std::string text);
