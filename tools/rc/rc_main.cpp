// rc: compiles a resource script into the C++ source of a module's resource table.
//
//   rc [-I DIR]... [-D NAME[=VALUE]]... [--symbol NAME] -o OUTPUT.cpp [--depfile OUTPUT.d]
//      SCRIPT.rc
//
// --symbol names the exported table: "BrightfellResources" followed by letters, digits or
// '_' (default "BrightfellResources"); each module of a process needs a name of its own.
// Errors go to standard error as "file:line: error: message"; the exit code is then 1 and
// no output is written.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "rc_compile.h"

namespace {

constexpr const char* kUsage =
    "usage: rc [-I DIR]... [-D NAME[=VALUE]]... [--symbol NAME] -o OUTPUT.cpp\n"
    "          [--depfile OUTPUT.d] SCRIPT.rc\n";
constexpr const char* kSymbolPrefix = "BrightfellResources";

bool ValidSymbol(const std::string& symbol) {
  if (symbol.rfind(kSymbolPrefix, 0) != 0) return false;
  for (char c : symbol)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Writes through a temporary file so that a failed run never leaves half an output.
bool WriteWhole(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    if (!file.flush()) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  RcOptions options;
  std::string output, depfile, script, symbol = kSymbolPrefix;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "-o") {
      if (!value(output)) return std::fputs(kUsage, stderr), 2;
    } else if (arg == "--symbol") {
      if (!value(symbol) || !ValidSymbol(symbol)) return std::fputs(kUsage, stderr), 2;
    } else if (arg == "--depfile") {
      if (!value(depfile)) return std::fputs(kUsage, stderr), 2;
    } else if (arg == "-I") {
      if (!value(v)) return std::fputs(kUsage, stderr), 2;
      options.includeDirs.push_back(v);
    } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
      options.includeDirs.push_back(arg.substr(2));
    } else if (arg == "-D" || (arg.rfind("-D", 0) == 0 && arg.size() > 2)) {
      if (arg == "-D") {
        if (!value(v)) return std::fputs(kUsage, stderr), 2;
      } else {
        v = arg.substr(2);
      }
      size_t eq = v.find('=');
      options.defines.emplace_back(v.substr(0, eq), eq == std::string::npos ? "" : v.substr(eq + 1));
    } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
      script = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (script.empty() || output.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  RcResult result;
  if (!RcCompileFile(script, options, result)) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return 1;
  }
  std::string name = script.substr(script.find_last_of('/') == std::string::npos ? 0 : script.find_last_of('/') + 1);
  if (!WriteWhole(output, RcGenerateSource(result, name, symbol)) ||
      (!depfile.empty() && !WriteWhole(depfile, RcGenerateDepfile(result, output)))) {
    std::fprintf(stderr, "rc: cannot write %s\n", output.c_str());
    return 1;
  }
  return 0;
}
