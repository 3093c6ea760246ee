// Registry operations shared by the module API's files (not for the rest of the platform).
#pragma once

#include <memory>

#include "kernel/module.h"

constexpr const char* kModuleNameSymbol = "BrightfellModuleName";
constexpr const char* kModuleOrdinalsSymbol = "BrightfellOrdinals";

// Fills `record` from the loaded object `dl`: file identity, exports, resources, ordinals,
// module name (unless already set), and gives it a handle. False when no handle is left.
bool ModuleAdopt(ModuleRecord& record, void* dl, const std::string& hostPath);

// Adds a record to the registry (after the modules loaded before it); returns it.
ModuleRecord* ModuleRegister(std::unique_ptr<ModuleRecord> record);

// Removes a record: its resource handles and module handle end, the record is destroyed.
void ModuleUnregister(ModuleRecord* record);

// The library loaded from the file with this identity, nullptr when none.
ModuleRecord* ModuleFindFile(dev_t device, ino_t inode);

// The module with this module name or, for a name with an extension, file name.
ModuleRecord* ModuleFindName(const char* name);

// Ends a resource handle of an unloaded module (resource.cpp).
void ModuleReleaseResourceHandle(HRSRC resource);
