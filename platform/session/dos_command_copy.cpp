// `brightfell dos copy` and `type`: file contents through DOS handles.
#include <cstdio>
#include <string>
#include <vector>

#include "session/dos_command_internal.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr WORD kChunk = 32768;  // bytes per read and write
constexpr WORD kDiskFull = 39;
constexpr BYTE kReadDenyWrite = DOS_ACCESS_READ | DOS_SHARE_DENYWRITE;

bool IsFolder(const std::string& path) {
  if (path.empty()) return false;
  char last = path.back();
  if (last == '\\' || last == '/' || last == ':') return true;
  WORD attributes = 0;
  return DosGetAttributes(path.c_str(), &attributes) == 0 && (attributes & DOS_ATTR_DIRECTORY);
}

std::string LastPart(const std::string& path) {
  size_t last = path.find_last_of("\\/:");
  return last == std::string::npos ? path : path.substr(last + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  char last = folder.back();
  return (last == '\\' || last == '/' || last == ':') ? folder + name : folder + "\\" + name;
}

// Copies one file; on any failure the partial target is removed. 0 or the DOS code, with the
// failing path in `failedPath`.
uint16_t CopyFile(const std::string& source, const std::string& target, std::string& failedPath) {
  failedPath = source;
  HFILE in = 0, out = 0;
  if (WORD code = DosOpenFile(source.c_str(), kReadDenyWrite, &in)) return code;
  WORD date = 0, time = 0;
  WORD code = DosGetFileDateTime(in, &date, &time);
  if (code == 0) {
    failedPath = target;
    code = DosCreateFile(target.c_str(), 0, &out);
  }
  if (code) {
    DosCloseFile(in);
    return code;
  }
  std::vector<char> buffer(kChunk);
  for (;;) {
    WORD got = 0, put = 0;
    if ((code = DosReadFile(in, buffer.data(), kChunk, &got)) != 0) {
      failedPath = source;
      break;
    }
    if (got == 0) break;
    if ((code = DosWriteFile(out, buffer.data(), got, &put)) != 0) break;
    if (put < got) {  // DOS's way of saying the disk is full
      code = kDiskFull;
      break;
    }
  }
  if (code == 0) code = DosSetFileDateTime(out, date, time);
  WORD closed = DosCloseFile(out);
  if (code == 0) code = closed;
  DosCloseFile(in);
  if (code) DosDelete(target.c_str());
  return code;
}

}  // namespace

int DosCommandType(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "brightfell dos: type takes one path\n");
    return kDosCommandUsageExit;
  }
  HFILE file = 0;
  if (WORD code = DosOpenFile(argv[0], kReadDenyWrite, &file)) return DosCommandFail(code, argv[0]);
  std::vector<char> buffer(kChunk);
  WORD code = 0, got = 0;
  while ((code = DosReadFile(file, buffer.data(), kChunk, &got)) == 0 && got > 0)
    std::fwrite(buffer.data(), 1, got, stdout);
  DosCloseFile(file);
  return code ? DosCommandFail(code, argv[0]) : 0;
}

int DosCommandCopy(int argc, char** argv) {
  bool recursive = false;
  std::vector<std::string> paths;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-r" || arg == "-R" || arg == "/S" || arg == "/s") recursive = true;
    else paths.push_back(arg);
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "brightfell dos: copy takes a source and a target (and -r for a folder)\n");
    return kDosCommandUsageExit;
  }
  std::string source = paths[0], target = paths[1];
  const bool host = DosCommandIsHostPath(source) || DosCommandIsHostPath(target);
  if (host || recursive) {
    if (!DosCommandHasWildcards(source) || DosCommandIsHostPath(source)) return DosCommandTransfer(source, target, recursive);
    // DOS wildcards: each file the pattern finds, into the target folder.
    std::string failedPath = source;
    int exitCode = 0;
    uint16_t code = DosCommandForEachFile(source, [&](const std::string& file) -> uint16_t {
      exitCode = DosCommandTransfer(file, target, recursive);
      return static_cast<uint16_t>(exitCode);
    });
    if (code == 2 && exitCode == 0) return DosCommandFail(code, source);
    return exitCode;
  }
  bool toFolder = IsFolder(target);
  std::string failedPath = source;
  auto copyOne = [&](const std::string& file) -> uint16_t {
    return CopyFile(file, toFolder ? Join(target, LastPart(file)) : target, failedPath);
  };
  uint16_t code = 0;
  if (DosCommandHasWildcards(source)) {
    if (!toFolder) {
      std::fprintf(stderr, "brightfell dos: copying several files needs a folder as the target\n");
      return kDosCommandUsageExit;
    }
    code = DosCommandForEachFile(source, copyOne);
  } else {
    code = copyOne(source);
  }
  return code ? DosCommandFail(code, failedPath) : 0;
}
