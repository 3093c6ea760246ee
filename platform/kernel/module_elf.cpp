// Reading ELF shared objects: the file check before loading and the export walk of a
// loaded object through its dynamic section (symbol table, string table, hash tables).
#include "kernel/module_elf.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
constexpr unsigned char kNativeClass = ELFCLASS64;
#else
constexpr unsigned char kNativeClass = ELFCLASS32;
#endif

#if defined(__x86_64__)
constexpr uint16_t kNativeMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kNativeMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr uint16_t kNativeMachine = EM_386;
#else
constexpr uint16_t kNativeMachine = EM_NONE;  // not checked
#endif

// Some hosts leave the dynamic section's addresses unrelocated; they are then below the
// object's load address.
template <typename T>
const T* DynamicPointer(const link_map* map, ElfW(Addr) value) {
  if (value < map->l_addr) value += map->l_addr;
  return reinterpret_cast<const T*>(value);
}

// Number of symbols described by a GNU hash table: one past the highest symbol in a chain.
size_t GnuHashSymbolCount(const uint32_t* table) {
  uint32_t bucketCount = table[0];
  uint32_t symbolOffset = table[1];
  uint32_t bloomSize = table[2];
  const ElfW(Addr)* bloom = reinterpret_cast<const ElfW(Addr)*>(table + 4);
  const uint32_t* buckets = reinterpret_cast<const uint32_t*>(bloom + bloomSize);
  const uint32_t* chains = buckets + bucketCount;
  uint32_t last = 0;
  for (uint32_t b = 0; b < bucketCount; ++b)
    if (buckets[b] > last) last = buckets[b];
  if (last < symbolOffset) return symbolOffset;
  while ((chains[last - symbolOffset] & 1) == 0) ++last;
  return last + 1;
}

}  // namespace

ElfFileCheck ElfCheckFile(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  if (!file) return access(hostPath.c_str(), F_OK) == 0 ? ElfFileCheck::NotSharedObject : ElfFileCheck::Missing;
  ElfW(Ehdr) header{};
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  if (file.gcount() != static_cast<std::streamsize>(sizeof header)) return ElfFileCheck::NotSharedObject;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return ElfFileCheck::NotSharedObject;
  if (header.e_ident[EI_CLASS] != kNativeClass || header.e_type != ET_DYN) return ElfFileCheck::NotSharedObject;
  if (kNativeMachine != EM_NONE && header.e_machine != kNativeMachine) return ElfFileCheck::NotSharedObject;
  return ElfFileCheck::Loadable;
}

bool ElfReadExports(void* dlHandle, std::vector<ElfExport>& out) {
  out.clear();
  link_map* map = nullptr;
  if (!dlHandle || dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld) return false;
  const ElfW(Sym)* symbols = nullptr;
  const char* strings = nullptr;
  size_t stringsSize = 0;
  size_t count = 0;
  const uint32_t* gnuHash = nullptr;
  for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
    switch (d->d_tag) {
      case DT_SYMTAB:
        symbols = DynamicPointer<ElfW(Sym)>(map, d->d_un.d_ptr);
        break;
      case DT_STRTAB:
        strings = DynamicPointer<char>(map, d->d_un.d_ptr);
        break;
      case DT_STRSZ:
        stringsSize = d->d_un.d_val;
        break;
      case DT_HASH:
        count = DynamicPointer<uint32_t>(map, d->d_un.d_ptr)[1];
        break;
      case DT_GNU_HASH:
        gnuHash = DynamicPointer<uint32_t>(map, d->d_un.d_ptr);
        break;
      default:
        break;
    }
  }
  if (!symbols || !strings) return false;
  if (count == 0 && gnuHash) count = GnuHashSymbolCount(gnuHash);
  for (size_t i = 1; i < count; ++i) {
    const ElfW(Sym)& s = symbols[i];
    unsigned type = ELF64_ST_TYPE(s.st_info);
    unsigned bind = ELF64_ST_BIND(s.st_info);
    if (s.st_shndx == SHN_UNDEF || s.st_name >= stringsSize) continue;
    if (type != STT_FUNC && type != STT_OBJECT) continue;
    if (bind != STB_GLOBAL && bind != STB_WEAK) continue;
    out.push_back({std::string(strings + s.st_name), reinterpret_cast<void*>(map->l_addr + s.st_value)});
  }
  return true;
}

std::string ElfObjectPath(void* dlHandle) {
  link_map* map = nullptr;
  if (dlHandle && dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0])
    return map->l_name;
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return std::string(buffer, static_cast<size_t>(n));
}
