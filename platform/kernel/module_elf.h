// The host side of modules: checking that a file is a loadable shared object and reading
// the symbols a loaded object exports itself (its ELF dynamic symbol table), since the
// host's own lookup also searches the libraries an object depends on and knows no case-
// insensitive search.
#pragma once

#include <string>
#include <vector>

struct ElfExport {
  std::string name;
  void* address = nullptr;
};

enum class ElfFileCheck { Loadable, Missing, NotSharedObject };

// Whether `hostPath` is an ELF shared object of this machine's class and architecture.
ElfFileCheck ElfCheckFile(const std::string& hostPath);

// The defined function and data symbols of the loaded object behind `dlHandle` (a handle
// from dlopen; dlopen(nullptr) for the main program), in table order. False when the
// object's dynamic section cannot be read.
bool ElfReadExports(void* dlHandle, std::vector<ElfExport>& out);

// The host path of the loaded object behind `dlHandle` ("" when the host does not say;
// the main program's comes from /proc/self/exe).
std::string ElfObjectPath(void* dlHandle);
