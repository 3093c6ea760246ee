// `brightfell dos copy` and `type`: file contents through DOS handles.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/dos_command_internal.h"
#include "win_dos.h"
#include "win_dosfile.h"

namespace {

constexpr WORD kChunk = 32768;          // bytes per read and write
constexpr DWORD kHostChunk = 1u << 30;  // bytes per host copy call
constexpr WORD kDiskFull = 39;
constexpr WORD kAccessDenied = 5;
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

bool IsZero(const char* bytes, size_t count) {
  return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// A DOS name in `folder` that nothing has: where a copy is written before it takes its
// target's name. "" when none is free.
std::string FreeTemporary(const std::string& folder) {
  for (unsigned n = 0; n < 0x1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "~BFC%04X.$$$", n);
    const std::string path = Join(folder, name);
    WORD attributes = 0;
    if (DosGetAttributes(path.c_str(), &attributes) == 2) return path;
  }
  return "";
}

// Copies one file. The copy is written under a temporary name beside the target and renamed
// into place when it is whole; an old target is set aside until then and comes back on a
// failure, so a failing copy neither leaves a partial file nor loses the old one. With
// `hostName`, the target takes that host name (its DOS name stays the one asked for). 0 or
// the DOS code, with the failing path in `failedPath`.
uint16_t CopyFile(const std::string& source, const std::string& target, const char* hostName, std::string& failedPath) {
  failedPath = source;
  // A file is never copied onto itself, by whatever path it is named.
  DosFileIdentity from{}, to{};
  if (DosGetFileIdentity(source.c_str(), &from) == 0 && DosGetFileIdentity(target.c_str(), &to) == 0 &&
      from.deviceLow == to.deviceLow && from.deviceHigh == to.deviceHigh && from.fileLow == to.fileLow &&
      from.fileHigh == to.fileHigh) {
    failedPath = target;
    return kAccessDenied;
  }
  HFILE in = 0, out = 0;
  if (WORD code = DosOpenFile(source.c_str(), kReadDenyWrite, &in)) return code;
  WORD date = 0, time = 0;
  WORD code = DosGetFileDateTime(in, &date, &time);
  failedPath = target;
  const std::string folder = target.substr(0, target.find_last_of("\\:") + 1);
  const std::string temporary = code == 0 ? FreeTemporary(folder.empty() ? std::string(".\\") : folder) : "";
  if (code == 0 && temporary.empty()) code = kAccessDenied;
  if (code == 0) code = DosCreateFile(temporary.c_str(), 0, &out);
  if (code) {
    DosCloseFile(in);
    return code;
  }
  // Files over 4 GB are read and written whole.
  DosAllowExtendedSize(in);
  DosAllowExtendedSize(out);
  // The host copies the data where it can (plain drives, a source without holes); the reads
  // and writes below take what is left and give each failure its own answer.
  for (DWORD done = 0; DosCopyFileData(in, out, kHostChunk, &done) == 0 && done > 0;) {
  }
  // A source with holes (a disk image): a block that reads as zeros, a hole as a rule, is
  // passed over in the copy instead of written, so that the copy keeps its holes.
  DosHostEntry figures{};
  const bool sparse = DosGetOpenFileHostEntry(in, &figures) == 0 && figures.allocatedBytes < figures.size;
  bool pastEnd = false;  // the copy's pointer has passed over a hole at its end
  std::vector<char> buffer(kChunk);
  for (;;) {
    WORD got = 0, put = 0;
    if ((code = DosReadFile(in, buffer.data(), kChunk, &got)) != 0) {
      failedPath = source;
      break;
    }
    if (got == 0) break;
    if (sparse && IsZero(buffer.data(), got)) {
      if ((code = DosSeekFile(out, got, DOS_SEEK_CUR, nullptr)) != 0) break;
      pastEnd = true;
      continue;
    }
    pastEnd = false;
    if ((code = DosWriteFile(out, buffer.data(), got, &put)) != 0) break;
    if (put < got) {  // DOS's way of saying the disk is full
      code = kDiskFull;
      break;
    }
  }
  // A copy that ends in a hole gets its last byte written: it then has its whole size, and a
  // drive's room is asked for it as for any write.
  if (code == 0 && pastEnd) {
    const char zero = 0;
    WORD put = 0;
    code = DosSeekFile(out, -1, DOS_SEEK_CUR, nullptr);
    if (code == 0) code = DosWriteFile(out, &zero, 1, &put);
    if (code == 0 && put < 1) code = kDiskFull;
  }
  if (code == 0) code = DosSetFileDateTime(out, date, time);
  WORD closed = DosCloseFile(out);
  if (code == 0) code = closed;
  DosCloseFile(in);
  WORD attributes = 0;
  const bool present = code == 0 && DosGetAttributes(target.c_str(), &attributes) == 0;
  std::string aside;
  if (present) {
    aside = FreeTemporary(folder.empty() ? std::string(".\\") : folder);
    code = aside.empty() ? kAccessDenied : DosRename(target.c_str(), aside.c_str());
  }
  if (code == 0) {
    code = hostName ? DosRenameWithHostName(temporary.c_str(), target.c_str(), hostName)
                    : DosRename(temporary.c_str(), target.c_str());
    if (code && present) DosRename(aside.c_str(), target.c_str());
  }
  if (code) {
    DosDelete(temporary.c_str());
    return code;
  }
  if (present) DosDelete(aside.c_str());
  return 0;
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
    if (arg == "-r" || arg == "-R" || arg == "/S" || arg == "/s")
      recursive = true;
    else
      paths.push_back(arg);
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "brightfell dos: copy takes a source and a target (and -r for a folder)\n");
    return kDosCommandUsageExit;
  }
  std::string source = paths[0], target = paths[1];
  const bool host = DosCommandIsHostPath(source) || DosCommandIsHostPath(target);
  if (host || recursive) {
    if (!DosCommandHasWildcards(source) || DosCommandIsHostPath(source))
      return DosCommandTransfer(source, target, recursive);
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
  // Into a folder a file keeps its host name too; a name typed for the copy is the copy's.
  auto copyOne = [&](const std::string& file) -> uint16_t {
    DosHostEntry host{};
    const bool named = toFolder && DosGetHostEntry(file.c_str(), &host) == 0 && host.hostName[0] != '\0';
    return CopyFile(file, toFolder ? Join(target, LastPart(file)) : target, named ? host.hostName : nullptr,
                    failedPath);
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
