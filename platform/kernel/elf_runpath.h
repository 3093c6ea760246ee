// The run path of the machine's host programs. DOSPROBE.EXE and ONDRASET.EXE are host
// executables that link libplatform.so; their copies in a machine's C:\QUILMERE cannot find
// it relative to themselves, so the copy's run path is set to the library folder of the
// installation (or build) that made it, and `brightfell install` sets it again after that
// folder moved. The programs are linked with a run path padded to kElfRunPathReserve bytes,
// which is the room there is for the new one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The room the build reserves: "$ORIGIN" followed by slashes up to this length.
constexpr size_t kElfRunPathReserve = 512;

enum class ElfRunPath {
  Rewritten,  // the run path now reads `path`
  NotElf,     // not a 64-bit little-endian ELF file, or one without a run path: untouched
  NoRoom,     // the new path is longer than the run path there is (untouched)
  Damaged,    // offsets point outside the file (untouched)
};

// Rewrites the DT_RUNPATH (or DT_RPATH) string of the ELF image in `bytes` in place to
// `path`, padding the rest of the old string with NULs.
ElfRunPath ElfRewriteRunPath(std::vector<char>& bytes, const std::string& path);
