// The module registry: records of loaded modules, the system modules standing for the
// platform library, the host executable's module and the task's current module.
#include "kernel/module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "kernel/handle_table.h"
#include "kernel/module_internal.h"

namespace {

struct ModuleRegistry {
  std::vector<std::unique_ptr<ModuleRecord>> modules;  // in load order
  bool systemMade = false;
  HMODULE program = 0;
};

ModuleRegistry& Registry() {
  static ModuleRegistry* registry = new ModuleRegistry();  // used until process exit
  return *registry;
}

thread_local HMODULE taskModule = 0;

struct SystemModuleName {
  const char* name;
  const char* fileName;
};
constexpr SystemModuleName kSystemModules[] = {
    {"KERNEL", "KERNEL.EXE"}, {"USER", "USER.EXE"}, {"GDI", "GDI.EXE"}, {"DISPLAY", "DISPLAY.DRV"}};

// Any function of the platform library, to find the library's own loaded object.
void PlatformAnchor() {}

void* PlatformObject() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&PlatformAnchor), &info) || !info.dli_fname) return nullptr;
  if (void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD)) return library;
  // Linked into an executable (the platform's own tests and tools link its objects), the
  // platform is part of the main program, which dlopen does not find by its file name.
  return dlopen(nullptr, RTLD_NOW);
}

void MakeSystemModules(ModuleRegistry& registry) {
  registry.systemMade = true;
  void* platform = PlatformObject();
  if (!platform) return;
  for (const SystemModuleName& s : kSystemModules) {
    auto record = std::make_unique<ModuleRecord>();
    record->kind = ModuleKind::System;
    record->name = s.name;
    record->fileName = s.fileName;
    record->usage = 1;
    if (ModuleAdopt(*record, platform, ElfObjectPath(platform))) registry.modules.push_back(std::move(record));
  }
}

void EnsureSystemModules() {
  ModuleRegistry& registry = Registry();
  if (!registry.systemMade) MakeSystemModules(registry);
}

std::string FileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::recursive_mutex& ModuleLock() {
  static std::recursive_mutex* lock = new std::recursive_mutex();
  return *lock;
}

bool ModuleNameEquals(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = std::toupper(static_cast<unsigned char>(*a));
    int cb = std::toupper(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (!ca) return true;
  }
}

std::string ModuleUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool ModuleAdopt(ModuleRecord& record, void* dl, const std::string& hostPath) {
  record.dl = dl;
  record.hostPath = hostPath;
  if (record.fileName.empty()) record.fileName = ModuleUpper(FileNamePart(hostPath));
  struct stat st {};
  if (!hostPath.empty() && stat(hostPath.c_str(), &st) == 0) {
    record.device = st.st_dev;
    record.inode = st.st_ino;
  }
  std::vector<ElfExport> exports;
  ElfReadExports(dl, exports);
  for (const ElfExport& e : exports) {
    record.exports.emplace(e.name, e.address);
    record.exportsUpper.emplace(ModuleUpper(e.name), e.address);
  }
  auto own = [&](const char* symbol) -> void* {
    auto it = record.exports.find(symbol);
    return it == record.exports.end() ? nullptr : it->second;
  };
  for (const ElfExport& e : exports) {
    if (e.name.rfind(kResourceImageSymbolPrefix, 0) != 0) continue;
    auto* image = static_cast<const ResourceImage*>(e.address);
    if (image->magic == kResourceImageMagic && image->version == kResourceImageVersion) {
      record.resources = image;
      record.resourceHandles.assign(image->count, 0);
      break;
    }
  }
  record.ordinals = static_cast<const MODULEORDINAL*>(own(kModuleOrdinalsSymbol));
  if (record.name.empty()) {
    if (auto* declared = static_cast<const char*>(own(kModuleNameSymbol)); declared && *declared) {
      record.name = ModuleUpper(declared);
    } else {
      std::string base = record.fileName;
      size_t dot = base.rfind('.');
      record.name = dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
    }
  }
  record.handle = HandleAllocate(HandleKind::Module, &record);
  return record.handle != 0;
}

ModuleRecord* ModuleRegister(std::unique_ptr<ModuleRecord> record) {
  EnsureSystemModules();
  ModuleRecord* raw = record.get();
  Registry().modules.push_back(std::move(record));
  return raw;
}

void ModuleUnregister(ModuleRecord* record) {
  auto& modules = Registry().modules;
  for (HRSRC h : record->resourceHandles) ModuleReleaseResourceHandle(h);
  HandleRelease(record->handle, HandleKind::Module);
  modules.erase(std::remove_if(modules.begin(), modules.end(),
                               [&](const std::unique_ptr<ModuleRecord>& m) { return m.get() == record; }),
                modules.end());
}

ModuleRecord* ModuleFindFile(dev_t device, ino_t inode) {
  for (auto& m : Registry().modules)
    if (m->kind == ModuleKind::Library && !m->unloading && m->device == device && m->inode == inode) return m.get();
  return nullptr;
}

ModuleRecord* ModuleFindName(const char* name) {
  EnsureSystemModules();
  ModuleProgram();
  auto& modules = Registry().modules;
  for (auto& m : modules)
    if (!m->unloading && ModuleNameEquals(m->name.c_str(), name)) return m.get();
  std::string file = FileNamePart(name);
  if (file.find('.') == std::string::npos) return nullptr;
  for (auto& m : modules)
    if (!m->unloading && ModuleNameEquals(m->fileName.c_str(), file.c_str())) return m.get();
  return nullptr;
}

bool ModuleFileInUse(dev_t device, ino_t inode) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  for (const auto& m : Registry().modules)
    if (!m->unloading && m->kind != ModuleKind::System && m->device == device && m->inode == inode) return true;
  return false;
}

ModuleRecord* ModuleFind(HMODULE module) {
  EnsureSystemModules();
  return HandleGet<ModuleRecord>(module, HandleKind::Module);
}

ModuleRecord* ModuleFindOrTask(HMODULE module) { return ModuleFind(module ? module : ModuleTaskModule()); }

HMODULE ModuleProgram() {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRegistry& registry = Registry();
  if (registry.program) return registry.program;
  EnsureSystemModules();
  void* self = dlopen(nullptr, RTLD_NOW);
  auto record = std::make_unique<ModuleRecord>();
  record->kind = ModuleKind::Program;
  record->usage = 1;
  if (!self || !ModuleAdopt(*record, self, ElfObjectPath(self))) return 0;
  registry.program = record->handle;
  registry.modules.push_back(std::move(record));
  return registry.program;
}

void ModuleSetTaskModule(HMODULE module) { taskModule = module; }

HMODULE ModuleTaskModule() {
  if (taskModule) {
    std::lock_guard<std::recursive_mutex> guard(ModuleLock());
    if (HandleGet<ModuleRecord>(taskModule, HandleKind::Module)) return taskModule;
  }
  return ModuleProgram();
}

unsigned char* KernelLowMemory() {
  static unsigned char* memory = new unsigned char[kLowMemorySize]();  // lives until exit
  return memory;
}
