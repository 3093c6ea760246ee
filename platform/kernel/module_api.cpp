// The module functions of the API: loading and freeing libraries, module handles and file
// names, entry points by name and ordinal, procedure instances.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "dos/dos_machine.h"
#include "kernel/module.h"
#include "kernel/module_internal.h"

namespace {

constexpr const char* kLibMainEntry = "LibMain";
constexpr const char* kExitEntry = "WEP";
constexpr const char* kDefaultLibraryExtension = ".DLL";
constexpr int kMaxOrdinals = 65535;  // bounds the walk of a module's ordinal table

// DOS errors of path resolution as LoadLibrary reports them.
HINSTANCE LoadErrorFromDos(int dosError) {
  switch (dosError) {
    case 2:
      return LL_ERROR_FILE_NOT_FOUND;
    case 5:
      return LL_ERROR_ACCESS_DENIED;
    case 21:
      return LL_ERROR_FILE_NOT_FOUND;  // drive not ready: nothing could be read
    default:
      return LL_ERROR_PATH_NOT_FOUND;  // 3, invalid drive, invalid names
  }
}

// The DOS path with ".DLL" added when its last part has no extension.
std::string WithDefaultExtension(const char* path) {
  std::string p = path;
  size_t cut = p.find_last_of("\\:");
  std::string last = cut == std::string::npos ? p : p.substr(cut + 1);
  if (!last.empty() && last.find('.') == std::string::npos) p += kDefaultLibraryExtension;
  return p;
}

void* ExportOf(const ModuleRecord& m, const char* name) {
  auto exact = m.exports.find(name);
  if (exact != m.exports.end()) return exact->second;
  auto upper = m.exportsUpper.find(ModuleUpper(name));
  return upper == m.exportsUpper.end() ? nullptr : upper->second;
}

const char* OrdinalName(const ModuleRecord& m, WORD ordinal) {
  if (!m.ordinals || ordinal == 0) return nullptr;
  for (int i = 0; i < kMaxOrdinals && m.ordinals[i].ordinal != 0; ++i)
    if (m.ordinals[i].ordinal == ordinal) return m.ordinals[i].name;
  return nullptr;
}

}  // namespace

extern "C" {

HINSTANCE WINAPI LoadLibrary(LPCSTR path) {
  if (!path || !*path) return LL_ERROR_FILE_NOT_FOUND;
  std::string hostPath;
  std::string dosPath;
  if (path[0] == '/') {
    hostPath = path;
  } else {
    DosResolvedPath resolved;
    int error = DosResolve(WithDefaultExtension(path).c_str(), resolved);
    if (error != 0) return LoadErrorFromDos(error);
    if (!resolved.exists) return LL_ERROR_FILE_NOT_FOUND;
    hostPath = resolved.hostPath;
    dosPath = resolved.dosPath;
  }
  struct stat st {};
  if (stat(hostPath.c_str(), &st) != 0) return LL_ERROR_FILE_NOT_FOUND;
  if (S_ISDIR(st.st_mode)) return LL_ERROR_ACCESS_DENIED;

  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  if (ModuleRecord* loaded = ModuleFindFile(st.st_dev, st.st_ino)) {
    ++loaded->usage;
    return loaded->handle;
  }
  switch (ElfCheckFile(hostPath)) {
    case ElfFileCheck::Missing:
      return LL_ERROR_FILE_NOT_FOUND;
    case ElfFileCheck::NotSharedObject:
      return LL_ERROR_INVALID_EXE;
    case ElfFileCheck::Loadable:
      break;
  }
  // Local binding keeps the same entry names of two libraries apart.
  void* dl = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    std::fprintf(stderr, "LoadLibrary: %s: %s\n", hostPath.c_str(), why ? why : "cannot load");
    return LL_ERROR_INVALID_EXE;
  }
  auto owned = std::make_unique<ModuleRecord>();
  owned->kind = ModuleKind::Library;
  owned->usage = 1;
  owned->dosPath = dosPath;
  if (!ModuleAdopt(*owned, dl, hostPath)) {
    dlclose(dl);
    return LL_ERROR_OUT_OF_MEMORY;
  }
  ModuleRecord* record = ModuleRegister(std::move(owned));
  HMODULE handle = record->handle;
  if (auto libMain = reinterpret_cast<LIBMAINPROC>(ExportOf(*record, kLibMainEntry))) {
    char noCommandLine[] = "";
    if (libMain(handle, 0, 0, noCommandLine) == 0) {
      ModuleUnregister(record);
      dlclose(dl);
      return LL_ERROR_INVALID_DLL;
    }
  }
  return handle;
}

void WINAPI FreeLibrary(HINSTANCE module) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRecord* record = ModuleFind(module);
  if (!record || record->kind != ModuleKind::Library || record->unloading || record->usage <= 0) return;
  if (--record->usage > 0) return;
  record->unloading = true;
  if (auto exitRoutine = reinterpret_cast<WEPPROC>(ExportOf(*record, kExitEntry))) exitRoutine(WEP_FREE_DLL);
  void* dl = record->dl;
  ModuleUnregister(record);
  dlclose(dl);
}

HMODULE WINAPI GetModuleHandle(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  if (!name) return ModuleTaskModule();
  if (IS_INTRESOURCE(name)) {
    ModuleRecord* record = ModuleFind(static_cast<HMODULE>(reinterpret_cast<uintptr_t>(name)));
    return record && !record->unloading ? record->handle : 0;
  }
  ModuleRecord* record = ModuleFindName(name);
  return record ? record->handle : 0;
}

int WINAPI GetModuleFileName(HINSTANCE module, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::string path;
  std::string hostPath;
  {
    std::lock_guard<std::recursive_mutex> guard(ModuleLock());
    ModuleRecord* record = ModuleFindOrTask(module);
    if (!record) {
      buffer[0] = '\0';
      return 0;
    }
    path = record->dosPath;
    hostPath = record->hostPath;
  }
  // The DOS view is asked outside the registry's lock: it has locks of its own.
  if (path.empty()) path = DosPathFromHost(hostPath);
  if (path.empty()) path = hostPath;
  size_t n = std::min(path.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, path.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int WINAPI GetModuleUsage(HINSTANCE module) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRecord* record = ModuleFind(module);
  return record ? record->usage : 0;
}

FARPROC WINAPI GetProcAddress(HINSTANCE module, LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRecord* record = ModuleFindOrTask(module);
  if (!record) return nullptr;
  if (IS_INTRESOURCE(name)) {
    name = OrdinalName(*record, static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    if (!name) return nullptr;
  }
  if (record->kind == ModuleKind::System && record->name == "KERNEL" && ModuleNameEquals(name, KERNEL_LOW_MEMORY_ENTRY))
    return reinterpret_cast<FARPROC>(KernelLowMemory());
  return reinterpret_cast<FARPROC>(ExportOf(*record, name));
}

FARPROC WINAPI MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }

void WINAPI FreeProcInstance(FARPROC) {}

}  // extern "C"
