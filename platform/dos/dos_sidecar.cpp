// The per-directory sidecar of DOS attributes and alias probes.
#include "dos/dos_sidecar.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "dos/dos_directory.h"

namespace {

std::string SidecarPath(const std::string& hostDir) { return hostDir + "/" + std::string(kDosSidecarName); }

}  // namespace

namespace {
bool sidecarForced = false;
}  // namespace

bool DosSidecarForced() { return sidecarForced; }
void DosSidecarForce(bool forced) {
  sidecarForced = forced;
  // The views were named from records kept in the other place.
  DosDirectoryForgetAll();
}

std::string DosEscapeName(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c == '\\')
      text += "\\\\";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  return text;
}

bool DosUnescapeName(std::string_view text, std::string& name) {
  name.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == '\\')
      name += '\\';
    else if (text[i] == 'n')
      name += '\n';
    else
      return false;
  }
  return !name.empty();
}

DosSidecar DosSidecarLoad(const std::string& hostDir) {
  DosSidecar sidecar;
  std::ifstream in(SidecarPath(hostDir), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    size_t valueEnd = line.find(' ', 2);
    if (line.size() < 4 || line[1] != ' ' || valueEnd == std::string::npos) continue;
    std::string value = line.substr(2, valueEnd - 2), name;
    if (!DosUnescapeName(std::string_view(line).substr(valueEnd + 1), name)) continue;
    char* end = nullptr;
    unsigned long number = std::strtoul(value.c_str(), &end, line[0] == 'A' ? 16 : 10);
    if (value.empty() || *end != '\0') continue;
    if (line[0] == 'A' && number <= 0xFF)
      sidecar.attributes[name] = static_cast<uint8_t>(number);
    else if (line[0] == 'N' && number <= 0xFFFF)
      sidecar.probes[name] = static_cast<unsigned>(number);
  }
  return sidecar;
}

namespace {
std::atomic<uint64_t> sidecarSaves{0};
}  // namespace

uint64_t DosSidecarSaves() { return sidecarSaves.load(std::memory_order_relaxed); }

bool DosSidecarSave(const std::string& hostDir, const DosSidecar& sidecar) {
  sidecarSaves.fetch_add(1, std::memory_order_relaxed);
  std::string path = SidecarPath(hostDir);
  if (sidecar.attributes.empty() && sidecar.probes.empty()) {
    return unlink(path.c_str()) == 0 || errno == ENOENT;
  }
  std::ostringstream text;
  for (const auto& [name, attribute] : sidecar.attributes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X", attribute);
    text << "A " << hex << ' ' << DosEscapeName(name) << '\n';
  }
  for (const auto& [name, probe] : sidecar.probes) text << "N " << probe << ' ' << DosEscapeName(name) << '\n';
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.flush();
    if (!out) {
      unlink(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}
