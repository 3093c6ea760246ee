// Reading machine.ini: display, Windows version, drives with their options, host programs.
// A value that does not parse keeps its default and is reported with its file and line.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sys/statfs.h>

#include "dos/dos_error.h"
#include "dos/dos_machine_internal.h"
#include "kernel/ini_document.h"

namespace {

constexpr int kMinScreenSide = 160;
constexpr int kMaxScreenSide = 4096;
constexpr int kMaxPlanes = 4;
constexpr int kMaxScale = 8;
constexpr int kDriveC = 2;

// Host file-system magic numbers (statfs f_type) that decide a drive's type.
constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = static_cast<long>(0xFF534D42);
constexpr long kSmb2Magic = static_cast<long>(0xFE534D42);
constexpr long kAfsMagic = 0x5346414F;
constexpr long kCodaMagic = 0x73757245;
constexpr long kNinePMagic = 0x01021997;
constexpr long kFuseMagic = 0x65735546;
constexpr long kTmpfsMagic = 0x01021994;
constexpr long kRamfsMagic = static_cast<long>(0x858458F6);
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;

struct Reader {
  std::string file;  // host path, for messages
  IniDocument document;

  // The 1-based line of `key` in `section` (0 when not found), for messages.
  int LineOf(std::string_view section, std::string_view key) const;
  void Complain(std::string_view section, std::string_view key, std::string_view what) const;
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

int Reader::LineOf(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (size_t i = 0; i < document.lines.size(); ++i) {
    std::string_view line = Trim(document.lines[i]);
    if (!line.empty() && line.front() == '[') {
      size_t close = line.find(']');
      inSection = close != std::string_view::npos && EqualNoCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    size_t equals = line.find('=');
    if (inSection && equals != std::string_view::npos && EqualNoCase(Trim(line.substr(0, equals)), key))
      return static_cast<int>(i + 1);
  }
  return 0;
}

void Reader::Complain(std::string_view section, std::string_view key, std::string_view what) const {
  std::fprintf(stderr, "%s:%d: [%.*s] %.*s: %.*s; the default is used\n", file.c_str(), LineOf(section, key),
               static_cast<int>(section.size()), section.data(), static_cast<int>(key.size()), key.data(),
               static_cast<int>(what.size()), what.data());
}

// A value with an inline comment ("8 ; bits") cut off.
bool GetValue(const Reader& reader, std::string_view section, std::string_view key, std::string& value) {
  if (!IniGetValue(reader.document, section, key, value)) return false;
  size_t comment = value.find(';');
  if (comment != std::string::npos) value = std::string(Trim(std::string_view(value).substr(0, comment)));
  return true;
}

bool ParseUnsigned(std::string_view text, uint64_t& number) {
  if (text.empty() || text.size() > 19) return false;
  number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

void ReadInt(const Reader& reader, std::string_view section, std::string_view key, int low, int high, int& target) {
  std::string value;
  if (!GetValue(reader, section, key, value)) return;
  uint64_t number = 0;
  if (!ParseUnsigned(value, number) || number < static_cast<uint64_t>(low) || number > static_cast<uint64_t>(high)) {
    reader.Complain(section, key,
                    "\"" + value + "\" is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return;
  }
  target = static_cast<int>(number);
}

void ReadFlag(const Reader& reader, std::string_view section, std::string_view key, bool& target) {
  int flag = target ? 1 : 0;
  ReadInt(reader, section, key, 0, 1, flag);
  target = flag != 0;
}

void ReadDisplay(const Reader& reader, DosDisplaySettings& display) {
  ReadInt(reader, "Display", "Width", kMinScreenSide, kMaxScreenSide, display.width);
  ReadInt(reader, "Display", "Height", kMinScreenSide, kMaxScreenSide, display.height);
  ReadInt(reader, "Display", "Planes", 1, kMaxPlanes, display.planes);
  int bits = display.bitsPerPixel;
  ReadInt(reader, "Display", "BitsPerPixel", 1, 24, bits);
  if (bits == 1 || bits == 4 || bits == 8 || bits == 24)
    display.bitsPerPixel = bits;
  else
    reader.Complain("Display", "BitsPerPixel", "only 1, 4, 8 and 24 are known");
  ReadFlag(reader, "Display", "Mouse", display.mouse);
  ReadInt(reader, "Display", "Scale", 0, kMaxScale, display.scale);
  ReadFlag(reader, "Display", "FullScreen", display.fullScreen);
}

// "3.10" (or "3.1", read as 3.10): major in the low byte, minor in the high byte.
void ReadVersion(const Reader& reader, uint16_t& version) {
  std::string value;
  if (!GetValue(reader, "Windows", "Version", value)) return;
  size_t dot = value.find('.');
  uint64_t major = 0, minor = 0;
  std::string_view minorText = dot == std::string::npos ? std::string_view() : std::string_view(value).substr(dot + 1);
  if (dot == std::string::npos || !ParseUnsigned(std::string_view(value).substr(0, dot), major) ||
      !ParseUnsigned(minorText, minor) || major < 1 || major > 9 || minorText.size() > 2) {
    reader.Complain("Windows", "Version", "\"" + value + "\" is not a version such as 3.10");
    return;
  }
  if (minorText.size() == 1) minor *= 10;
  version = static_cast<uint16_t>(major | (minor << 8));
}

bool ParseDriveType(std::string_view text, DosDriveType& type) {
  static constexpr std::pair<std::string_view, DosDriveType> kTypes[] = {
      {"fixed", DosDriveType::Fixed},       {"removable", DosDriveType::Removable},
      {"floppy35", DosDriveType::Floppy35}, {"floppy525", DosDriveType::Floppy525},
      {"network", DosDriveType::Network},   {"ramdisk", DosDriveType::RamDisk},
      {"cdrom", DosDriveType::CdRom}};
  for (const auto& [name, value] : kTypes)
    if (EqualNoCase(text, name)) {
      type = value;
      return true;
    }
  return false;
}

// The error a fault rule fails with when machine.ini names none.
uint16_t DefaultFaultCode(DosFaultOp op) {
  switch (op) {
    case DosFaultOp::Read:
      return kDosReadFault;
    case DosFaultOp::Write:
      return kDosWriteFault;
    default:
      return kDosAccessDenied;
  }
}

void ReadFault(const Reader& reader, const std::string& section, std::string_view key, DosFaultOp op,
               DosFaultRule& rule) {
  std::string value;
  if (!GetValue(reader, section, key, value)) return;
  std::string_view text = value;
  size_t comma = text.find(',');
  uint64_t nth = 0, code = DefaultFaultCode(op);
  bool good = ParseUnsigned(Trim(text.substr(0, comma)), nth) && nth <= UINT32_MAX;
  if (good && comma != std::string_view::npos)
    good = ParseUnsigned(Trim(text.substr(comma + 1)), code) && code >= 1 && code <= 0xFF;
  if (!good) {
    reader.Complain(section, key, "\"" + value + "\" is not N or N,code");
    return;
  }
  rule.nth = static_cast<uint32_t>(nth);
  rule.code = static_cast<uint16_t>(code);
  rule.seen = 0;
}

void ReadDriveOptions(const Reader& reader, DosDrive& drive) {
  std::string section = std::string("Drive ") + drive.letter, value;
  if (GetValue(reader, section, "Type", value)) {
    if (!ParseDriveType(value, drive.type)) reader.Complain(section, "Type", "\"" + value + "\" is no drive type");
  } else {
    drive.type = DosDetectDriveType(drive.hostRoot);
  }
  ReadFlag(reader, section, "ReadOnly", drive.readOnly);
  ReadFlag(reader, section, "NotReady", drive.notReady);
  if (GetValue(reader, section, "Capacity", value)) {
    uint64_t capacity = 0;
    if (ParseUnsigned(value, capacity))
      drive.capacity = capacity;
    else
      reader.Complain(section, "Capacity", "\"" + value + "\" is not a number of bytes");
  }
  static constexpr std::pair<std::string_view, DosFaultOp> kFaultKeys[] = {
      {"FailRead", DosFaultOp::Read},     {"FailWrite", DosFaultOp::Write},   {"FailCreate", DosFaultOp::Create},
      {"FailRename", DosFaultOp::Rename}, {"FailDelete", DosFaultOp::Delete}, {"FailMkDir", DosFaultOp::MkDir},
      {"FailRmDir", DosFaultOp::RmDir}};
  for (const auto& [key, op] : kFaultKeys) ReadFault(reader, section, key, op, drive.faults[static_cast<size_t>(op)]);
}

// The host directory of a [Drives] value: relative to the machine or absolute, no trailing "/".
std::string DriveHostRoot(const std::string& machineDirectory, std::string_view value) {
  std::string root =
      !value.empty() && value.front() == '/' ? std::string(value) : machineDirectory + "/" + std::string(value);
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

void ReadDrives(const Reader& reader, DosMachine& machine) {
  std::vector<std::string> keys = IniKeyNames(reader.document, "Drives");
  for (const std::string& key : keys) {
    std::string value;
    GetValue(reader, "Drives", key, value);
    char letter = key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
    if (letter < 'A' || letter > 'Z') {
      reader.Complain("Drives", key, "a drive is named by one letter from A to Z");
      continue;
    }
    if (value.empty()) {
      reader.Complain("Drives", key, "no host directory given");
      continue;
    }
    DosDrive& drive = machine.drives[static_cast<size_t>(letter - 'A')];
    drive.present = true;
    drive.letter = letter;
    drive.hostRoot = DriveHostRoot(machine.directory, value);
  }
  // Every machine has its C:, at drive_c unless machine.ini puts it elsewhere.
  DosDrive& driveC = machine.drives[kDriveC];
  if (!driveC.present) {
    driveC.present = true;
    driveC.letter = 'C';
    driveC.hostRoot = machine.directory + "/drive_c";
  }
  for (DosDrive& drive : machine.drives)
    if (drive.present) ReadDriveOptions(reader, drive);
}

void ReadPrograms(const Reader& reader, DosMachine& machine) {
  for (const std::string& key : IniKeyNames(reader.document, "Programs")) {
    std::string value;
    IniGetValue(reader.document, "Programs", key, value);
    std::string name;
    for (char c : key) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!value.empty()) machine.programs.emplace_back(name, value);
  }
}

}  // namespace

DosDriveType DosDetectDriveType(const std::string& hostRoot) {
  struct statfs info {};
  if (statfs(hostRoot.c_str(), &info) != 0) return DosDriveType::Fixed;
  long type = static_cast<long>(info.f_type);
  switch (type) {
    case kNfsMagic:
    case kSmbMagic:
    case kCifsMagic:
    case kSmb2Magic:
    case kAfsMagic:
    case kCodaMagic:
    case kNinePMagic:
      return DosDriveType::Network;
    case kTmpfsMagic:
    case kRamfsMagic:
      return DosDriveType::RamDisk;
    case kIso9660Magic:
    case kUdfMagic:
      return DosDriveType::CdRom;
    default:
      break;
  }
  if (type != kFuseMagic) return DosDriveType::Fixed;
  // FUSE carries both local and remote file systems: the mount's own type says which.
  std::ifstream mounts("/proc/self/mounts");
  std::string device, mountPoint, fsType, rest, best, bestType;
  while (mounts >> device >> mountPoint >> fsType && std::getline(mounts, rest)) {
    bool under = hostRoot.compare(0, mountPoint.size(), mountPoint) == 0 &&
                 (hostRoot.size() == mountPoint.size() || hostRoot[mountPoint.size()] == '/' || mountPoint == "/");
    if (under && mountPoint.size() >= best.size()) {
      best = mountPoint;
      bestType = fsType;
    }
  }
  for (std::string_view remote : {"sshfs", "rclone", "smb", "cifs", "davfs", "ftp", "gvfs", "s3fs", "gcsfuse"})
    if (bestType.find(remote) != std::string::npos) return DosDriveType::Network;
  return DosDriveType::Fixed;
}

void DosMachineReadSettings(const std::string& directory, DosMachine& machine) {
  Reader reader;
  reader.file = directory + "/" + kMachineIniName;
  if (!IniLoadFile(reader.file, reader.document))
    std::fprintf(stderr, "%s: cannot be read; the machine's defaults are used\n", reader.file.c_str());
  for (const IniProblem& problem : IniProblems(reader.document))
    std::fprintf(stderr, "%s:%d: \"%s\" is neither a section nor a key; it is ignored\n", reader.file.c_str(),
                 problem.line, problem.text.c_str());
  ReadDisplay(reader, machine.display);
  ReadVersion(reader, machine.windowsVersion);
  ReadDrives(reader, machine);
  ReadPrograms(reader, machine);
}
