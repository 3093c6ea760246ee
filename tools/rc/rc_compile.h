// The resource compiler: classic resource scripts (.rc) compiled into the resource table
// of a module (see platform/include/win_resource_image.h), written as C++ source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RcOptions {
  std::vector<std::string> includeDirs;                      // searched after the file's own
  std::vector<std::pair<std::string, std::string>> defines;  // -D NAME[=VALUE]
};

struct RcResource {
  std::string typeName;  // upper case; empty when typeId names the type
  uint16_t typeId = 0;
  std::string name;  // upper case; empty when nameId names the resource
  uint16_t nameId = 0;
  std::vector<uint8_t> data;
};

struct RcResult {
  std::vector<RcResource> resources;
  std::vector<std::string> dependencies;  // every file read (script, includes, pictures)
  std::string error;                      // "file:line: error: message" when compiling failed
};

// Compiles the script in `path`. False with result.error set on the first error.
bool RcCompileFile(const std::string& path, const RcOptions& options, RcResult& result);

// Compiles `text` as if it were the file `path` (files it names are found from there).
bool RcCompileText(const std::string& text, const std::string& path, const RcOptions& options, RcResult& result);

// The C++ source of the module's resource table, exported as `symbol` (which must start
// with "BrightfellResources").
std::string RcGenerateSource(const RcResult& result, const std::string& scriptName, const std::string& symbol);

// A make-style dependency file: `output` depends on every file in result.dependencies.
std::string RcGenerateDepfile(const RcResult& result, const std::string& output);
