// Resources of a module: finding an entry of the module's compiled-in table by type and
// name, resource handles, and string tables.
#include "kernel/resource.h"

#include <cstring>

#include "kernel/handle_table.h"
#include "kernel/module.h"
#include "kernel/module_internal.h"

namespace {

constexpr uint16_t kStringTableType = 6;  // RT_STRING
constexpr unsigned kStringsPerBlock = 16;

// A handle of one resource entry of one module; it lives until the module is unloaded.
struct ResourceRecord {
  HMODULE module = 0;
  const ResourceImageEntry* entry = nullptr;
  int loads = 0;
};

// A type or name as the API takes it: a number (MAKEINTRESOURCE or "#123") or a string.
struct ResourceKey {
  bool isNumber = false;
  uint16_t number = 0;
  const char* text = nullptr;
};

ResourceKey KeyOf(LPCSTR value) {
  ResourceKey key;
  if (IS_INTRESOURCE(value)) {
    key.isNumber = true;
    key.number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value));
    return key;
  }
  if (value[0] == '#' && value[1]) {
    uint32_t n = 0;
    const char* p = value + 1;
    while (*p >= '0' && *p <= '9' && n <= 0xFFFF) n = n * 10 + static_cast<uint32_t>(*p++ - '0');
    if (!*p && n <= 0xFFFF) {
      key.isNumber = true;
      key.number = static_cast<uint16_t>(n);
      return key;
    }
  }
  key.text = value;
  return key;
}

bool KeyMatches(const ResourceKey& key, const char* text, uint16_t number) {
  if (key.isNumber) return !text && number == key.number;
  return text && ModuleNameEquals(text, key.text);
}

// Index of the entry in the module's table, -1 when absent.
long FindEntry(const ModuleRecord& m, LPCSTR name, LPCSTR type) {
  if (!m.resources || !name || !type) return -1;
  ResourceKey nameKey = KeyOf(name);
  ResourceKey typeKey = KeyOf(type);
  if (nameKey.isNumber && nameKey.number == 0) return -1;
  for (uint32_t i = 0; i < m.resources->count; ++i) {
    const ResourceImageEntry& e = m.resources->entries[i];
    if (KeyMatches(typeKey, e.typeName, e.typeId) && KeyMatches(nameKey, e.name, e.nameId)) return static_cast<long>(i);
  }
  return -1;
}

// The record of `resource` when it belongs to `module` (0: to any module).
ResourceRecord* RecordOf(HMODULE module, HANDLE resource) {
  auto* r = HandleGet<ResourceRecord>(resource, HandleKind::Resource);
  if (!r || (module && ModuleFind(module) != ModuleFind(r->module))) return nullptr;
  return r;
}

}  // namespace

void ModuleReleaseResourceHandle(HRSRC resource) {
  if (!resource) return;
  delete HandleGet<ResourceRecord>(resource, HandleKind::Resource);
  HandleRelease(resource, HandleKind::Resource);
}

bool ResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, std::span<const uint8_t>& out) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRecord* m = ModuleFindOrTask(module);
  long index = m ? FindEntry(*m, name, type) : -1;
  if (index < 0) return false;
  const ResourceImageEntry& e = m->resources->entries[index];
  out = std::span<const uint8_t>(e.data, e.size);
  return true;
}

extern "C" {

HRSRC WINAPI FindResource(HINSTANCE module, LPCSTR name, LPCSTR type) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ModuleRecord* m = ModuleFindOrTask(module);
  long index = m ? FindEntry(*m, name, type) : -1;
  if (index < 0) return 0;
  HRSRC& handle = m->resourceHandles[static_cast<size_t>(index)];
  if (!handle) {
    auto* record = new ResourceRecord{m->handle, &m->resources->entries[index], 0};
    handle = HandleAllocate(HandleKind::Resource, record);
    if (!handle) delete record;
  }
  return handle;
}

HGLOBAL WINAPI LoadResource(HINSTANCE module, HRSRC resource) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ResourceRecord* r = RecordOf(module, resource);
  if (!r) return 0;
  ++r->loads;
  return resource;
}

LPVOID WINAPI LockResource(HGLOBAL loaded) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ResourceRecord* r = RecordOf(0, loaded);
  if (!r || r->loads == 0) return nullptr;
  return const_cast<uint8_t*>(r->entry->data);
}

BOOL WINAPI UnlockResource(HGLOBAL) { return FALSE; }

HGLOBAL WINAPI FreeResource(HGLOBAL loaded) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ResourceRecord* r = RecordOf(0, loaded);
  if (!r || r->loads == 0) return loaded;
  --r->loads;
  return 0;
}

DWORD WINAPI SizeofResource(HINSTANCE module, HRSRC resource) {
  std::lock_guard<std::recursive_mutex> guard(ModuleLock());
  ResourceRecord* r = RecordOf(module, resource);
  return r ? r->entry->size : 0;
}

int WINAPI LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  if (id > 0xFFFF) return 0;
  std::span<const uint8_t> block;
  UINT blockId = id / kStringsPerBlock + 1;
  if (!ResourceBytes(module, MAKEINTRESOURCE(blockId), MAKEINTRESOURCE(kStringTableType), block)) return 0;
  // Walk the block's length-prefixed strings up to ours; a short block means no string.
  size_t at = 0;
  for (UINT i = 0; i < id % kStringsPerBlock; ++i) {
    if (at >= block.size()) return 0;
    at += 1 + block[at];
  }
  if (at >= block.size()) return 0;
  size_t length = block[at];
  if (at + 1 + length > block.size()) length = block.size() - at - 1;
  size_t n = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(buffer, block.data() + at + 1, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

}  // extern "C"
