// Programs of this machine: a Windows program here is a module (a host shared object) whose
// icons the module loader holds in the resource table compiled into it. A loaded module's
// groups and images are read from that table, as a new-executable program's are from its
// file.
#include <cstring>
#include <string>

#include "icons/idb_internal.h"
#include "win_resource_image.h"
#include "win_kernel.h"
#include "win_module.h"

namespace {

constexpr uint16_t kGroupIconType = 14;  // RT_GROUP_ICON
constexpr uint16_t kIconType = 3;        // RT_ICON
constexpr uint32_t kResourceCountMax = 65535;
constexpr int kModulePathSize = 260;

// The module's resource table, exported as the prefix followed by its build target, which
// is the module's file name without its extension.
const ResourceImage* ModuleTable(HINSTANCE module) {
  char path[kModulePathSize];
  if (GetModuleFileName(module, path, sizeof path) == 0) return nullptr;
  std::string name = path;
  size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  std::string symbol = std::string(kResourceImageSymbolPrefix) + "_" + name;
  auto* table = reinterpret_cast<const ResourceImage*>(GetProcAddress(module, symbol.c_str()));
  if (table == nullptr || table->magic != kResourceImageMagic || table->version != kResourceImageVersion ||
      table->count > kResourceCountMax || (table->count != 0 && table->entries == nullptr))
    return nullptr;
  return table;
}

}  // namespace

HINSTANCE IdbLoadedModule(LPCSTR path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  HMODULE module = GetModuleHandle(name);
  if (module == 0) return 0;
  char loaded[kModulePathSize];
  if (GetModuleFileName(module, loaded, sizeof loaded) == 0 || lstrcmpi(loaded, path) != 0) return 0;
  return module;
}

void IdbModuleIcons(HINSTANCE module, IdbProgramIcons& icons) {
  icons.groups.clear();
  icons.images.clear();
  const ResourceImage* table = ModuleTable(module);
  if (table == nullptr) return;
  for (uint32_t i = 0; i < table->count; ++i) {
    const ResourceImageEntry& entry = table->entries[i];
    if (entry.typeName != nullptr || entry.data == nullptr || entry.size == 0 || entry.size > kIdbImageMax) continue;
    if (entry.typeId == kGroupIconType) {
      // A group is found by what it lists; its own name plays no part.
      icons.groups.push_back({entry.nameId, 0, entry.size, entry.data});
    } else if (entry.typeId == kIconType && entry.name == nullptr) {
      icons.images.push_back({entry.nameId, 0, entry.size, entry.data});
    }
  }
}
