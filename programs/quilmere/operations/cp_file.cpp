// Copying one file. The copy is written to a temporary file beside the target and takes the
// target's name only once it is complete and closed, so that a failed or stopped copy never
// destroys a file already at the target: the old target is set aside, the new copy renamed
// in, and the old one deleted last (or put back when the rename fails).
#include <cstdio>
#include <cstring>

#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "services/str_format.h"
#include "operations/cp_internal.h"
#include "services/ee_message.h"
#include "win_dosfile.h"
#include "win_kernel.h"

namespace {

constexpr WORD kBlock = CP_BUFFER_SIZE;
constexpr DWORD kHostCopyStep = 1024 * 1024;  // bytes the host copies between two progress reports
constexpr BYTE kKeptAttributes = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE;

// A name in the target's directory that nothing uses yet ("~CP0001.$$$"), into `out`.
// FALSE when the directory's path leaves no room for one.
BOOL TemporaryBeside(LPCSTR target, LPSTR out) {
  WORD& counter = CpGetState().copyTemporaryCounter;
  char directory[CP_PATH_SIZE];
  lstrcpyn(directory, target, CP_PATH_SIZE);
  char* slash = std::strrchr(directory, '\\');
  if (slash == nullptr) return FALSE;
  slash[1] = '\0';
  for (WORD tries = 0; tries < CP_TEMPORARY_TRIES; ++tries) {
    char name[16];
    counter = static_cast<WORD>((counter + 1) & CP_TEMPORARY_NUMBER_MASK);
    std::snprintf(name, sizeof name, "~CP%04X.$$$", counter);
    if (!CpJoin(directory, name, out)) return FALSE;
    if (!CpLookUp(out, nullptr, nullptr, nullptr)) return TRUE;
  }
  return FALSE;
}

BOOL QuietDelete(LPCSTR path) {
  LPOFILESETQUIET();
  LPOFILECHANGEATTRIBUTES(path, 0);
  LPOFILESETQUIET();
  return LPOFILEDELETE(path) == 0;
}

// Creates the temporary `temporary` for the copy of `target`. A single failing create is
// tried again at once; a failure after that is put to the user under the target's name
// (Retry/Stop), since the temporary is no name of theirs. The record's messages (write,
// close) name the target too.
BOOL CreateCopy(LPCSTR temporary, LPCSTR target, WORD attributes, LPFILERECORD* out) {
  const auto createQuietly = [&] {
    LPOFILESETQUIET();
    return LPOFILECREATE(temporary, attributes, out);
  };
  for (;;) {
    WORD code = createQuietly();
    if (code != 0) code = createQuietly();
    if (code == 0) {
      LPOSTRFORMATPATH(target, (*out)->displayName, FILE_DISPLAY_NAME_MAX);
      return TRUE;
    }
    char shown[FILE_DISPLAY_NAME_SIZE];
    LPOSTRFORMATPATH(target, shown, FILE_DISPLAY_NAME_MAX);
    if (!FileReportError(shown, code, IDS_FILE_WRITING)) return FALSE;
  }
}

void Fail(BOOL interrupted) {
  CpOperation& operation = CpGetState().operation;
  operation.abort = 1;
  if (interrupted) operation.interrupted = 1;
}

// Asks about a read-only file at the target; TRUE to go on.
BOOL MayReplaceReadOnly(LPCSTR target) {
  CpOperation& operation = CpGetState().operation;
  if (operation.askReadOnly == 0) return TRUE;
  char shown[CP_PATH_SIZE];
  CpAbbreviate(target, shown);
  switch (CpAsk(operation.titleId, IDS_CP_READ_ONLY, static_cast<LPCSTR>(shown))) {
    case EE_YES:
      return TRUE;
    case EE_ALL:
      operation.askReadOnly = 0;
      return TRUE;
    case EE_STOP:
      operation.abort = 1;
      return FALSE;
    default:  // No: neither file changes
      return FALSE;
  }
}

// The steps of one file's copy form one batch of DOS calls (DosBatchBegin).
struct DosBatch {
  DosBatch() { DosBatchBegin(); }
  ~DosBatch() { DosBatchEnd(); }
  DosBatch(const DosBatch&) = delete;
  DosBatch& operator=(const DosBatch&) = delete;
};

bool AllZero(const BYTE* bytes, WORD count) {
  // Each byte equal to the one before it, and the first zero.
  return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1u) == 0);
}

// Copies the open source into the open temporary file. TRUE when every byte arrived. A
// sparse source stays sparse: its blocks of zeros are passed over, not written.
BOOL Transfer(LPFILERECORD in, LPFILERECORD out, LPCSTR target, bool sparse) {
  CpOperation& operation = CpGetState().operation;
  // The host copies the data itself where it can, a step at a time for the progress and the
  // Stop button; where it cannot, or a step fails, the reads and writes below go on from
  // where it stopped and give any failure its answer.
  if (!sparse) {
    for (;;) {
      DWORD got = 0;
      if (LPOFILECOPYDATA(in, out, kHostCopyStep, &got) != 0) break;
      if (got == 0) return TRUE;  // the end of the source
      operation.progress += got;
      if (CpProgressUpdate()) {
        operation.abort = 1;
        return FALSE;
      }
    }
  }
  bool holeAtEnd = false;
  for (;;) {
    WORD got = 0;
    if (LPOFILEREAD(in, operation.buffer, kBlock, &got) != 0) {
      Fail(TRUE);
      return FALSE;
    }
    WORD written = 0;
    if (got == 0) {
      // A write of nothing sets the end of the copy after its last hole.
      if (holeAtEnd && LPOFILEWRITE(out, operation.buffer, 0, &written) != 0) {
        Fail(TRUE);
        return FALSE;
      }
      return TRUE;
    }
    DWORD position = 0;
    holeAtEnd = sparse && AllZero(operation.buffer, got);
    if (holeAtEnd) {
      if (LPOFILELSEEK(out, got, DOS_SEEK_CUR, &position) != 0) {
        Fail(TRUE);
        return FALSE;
      }
      written = got;
    } else if (LPOFILEWRITE(out, operation.buffer, got, &written) != 0) {
      Fail(TRUE);
      return FALSE;
    }
    operation.progress += written;
    if (written < got) {
      char shown[CP_PATH_SIZE];
      CpAbbreviate(target, shown);
      CpAsk(operation.titleId, IDS_CP_WRITE_SHORT, static_cast<int>(target[0]), static_cast<LPCSTR>(shown));
      Fail(TRUE);
      return FALSE;
    }
    if (CpProgressUpdate()) {
      operation.abort = 1;
      return FALSE;
    }
  }
}

// Creates the unnamed copy for the new file `target` (see FileCreateUnnamed), with the
// failures of CreateCopy's answers. kMade, kRefused (the host cannot: a named copy is made
// instead) or kFailed (the user has been told).
enum class Unnamed { kMade, kRefused, kFailed };
Unnamed CreateUnnamedCopy(LPCSTR target, LPFILERECORD* out) {
  for (;;) {
    WORD code = FileCreateUnnamed(target, out);
    if (code != 0 && code != FILE_UNNAMED_REFUSED) code = FileCreateUnnamed(target, out);
    if (code == 0) {
      LPOSTRFORMATPATH(target, (*out)->displayName, FILE_DISPLAY_NAME_MAX);
      return Unnamed::kMade;
    }
    if (code == FILE_UNNAMED_REFUSED) return Unnamed::kRefused;
    char shown[FILE_DISPLAY_NAME_SIZE];
    LPOSTRFORMATPATH(target, shown, FILE_DISPLAY_NAME_MAX);
    if (!FileReportError(shown, code, IDS_FILE_WRITING)) return Unnamed::kFailed;
  }
}

// Gives the complete unnamed copy `out` the name `target` (under `hostName` where it can);
// a failure is put to the user under the target's name, Retry/Stop. TRUE when named.
BOOL LinkCopy(LPFILERECORD out, LPCSTR target, LPCSTR hostName) {
  for (;;) {
    const WORD code = FileLinkUnnamed(out, target, hostName);
    if (code == 0) return TRUE;
    char shown[FILE_DISPLAY_NAME_SIZE];
    LPOSTRFORMATPATH(target, shown, FILE_DISPLAY_NAME_MAX);
    if (!FileReportError(shown, code, IDS_FILE_RENAMING)) return FALSE;
  }
}

// The copy of `in` to the new file `target` through the unnamed `out`: the copy takes its
// name only when it is complete and stamped with the source's host time, and a copy that
// fails is never seen at all. TRUE when copied.
BOOL CopyUnnamed(LPFILERECORD in, LPFILERECORD out, LPCSTR target, const DosHostEntry& host) {
  BOOL copied = Transfer(in, out, target, host.allocatedBytes < host.size);
  LPOFILESETQUIET();
  LPOFILECLOSE(in, 0);
  // As the stamp of a close, its own result is not a reason to fail the copy.
  if (copied) FileStampHostTime(out, host);
  if (copied && !LinkCopy(out, target, host.hostName)) {
    Fail(TRUE);
    copied = FALSE;
  }
  // A failing close of the copy is a failed copy, and the user hears of it; closed without
  // its name, the copy is gone.
  if (LPOFILECLOSE(out, 0) != 0 && copied) {
    Fail(TRUE);
    CpRemoveOwnFile(target, target, IDS_CP_PART_KEPT);
    copied = FALSE;
  }
  return copied;
}

// Puts the complete copy `temporary` in the place of `target`, under the host name
// `hostName` where the platform can give it that (null: the DOS name). TRUE when it is there.
BOOL Replace(LPCSTR temporary, LPCSTR target, LPCSTR hostName) {
  char aside[CP_PATH_SIZE] = "";
  const BOOL present = CpLookUp(target, nullptr, nullptr, nullptr);
  // The old file goes back under its own host name if the copy cannot take its place.
  DosHostEntry old{};
  const bool oldKnown = present && FileGetHostEntry(target, &old) == 0;
  if (present) {
    if (!TemporaryBeside(target, aside) || !CpRenameOwn(target, aside, target)) return FALSE;
  }
  if (!CpRenameOwn(temporary, target, target, hostName)) {
    if (present) CpPutBack(aside, target, oldKnown ? old.hostName : nullptr);
    return FALSE;
  }
  if (present) CpRemoveOwnFile(aside, target, IDS_CP_OLD_KEPT);
  return TRUE;
}

}  // namespace

BOOL CpRenameOwn(LPCSTR from, LPCSTR to, LPCSTR target, LPCSTR hostName) {
  for (;;) {
    LPOFILESETQUIET();
    const WORD code =
        hostName != nullptr ? FileRenameKeepingHostName(from, to, 0, hostName) : LPOFILERENAME(from, to, 0);
    if (code == 0) return TRUE;
    char shown[FILE_DISPLAY_NAME_SIZE];
    LPOSTRFORMATPATH(target, shown, FILE_DISPLAY_NAME_MAX);
    if (!FileReportError(shown, code, IDS_FILE_RENAMING)) return FALSE;
  }
}

void CpPutBack(LPCSTR aside, LPCSTR target, LPCSTR hostName) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    LPOFILESETQUIET();
    if ((hostName != nullptr ? FileRenameKeepingHostName(aside, target, 0, hostName)
                             : LPOFILERENAME(aside, target, 0)) == 0)
      return;
  }
  char shownTarget[CP_PATH_SIZE];
  char shownAside[CP_PATH_SIZE];
  CpAbbreviate(target, shownTarget);
  CpAbbreviate(aside, shownAside);
  CpAsk(CpGetState().operation.titleId, IDS_CP_OLD_ASIDE, static_cast<LPCSTR>(shownTarget),
        static_cast<LPCSTR>(shownAside));
}

void CpRemoveOwnFile(LPCSTR path, LPCSTR target, UINT keptId) {
  if (QuietDelete(path) || QuietDelete(path) || LPOFILEDELETE(path) == 0) return;
  char shownTarget[CP_PATH_SIZE];
  char shownPath[CP_PATH_SIZE];
  CpAbbreviate(target, shownTarget);
  CpAbbreviate(path, shownPath);
  CpAsk(CpGetState().operation.titleId, keptId, static_cast<LPCSTR>(shownTarget), static_cast<LPCSTR>(shownPath));
}

BOOL CpCopyFile(LPCSTR source, LPCSTR target, DWORD dateTime, BYTE attribute) {
  DosBatch batch;
  CpOperation& operation = CpGetState().operation;
  LPFILERECORD in = nullptr;
  if (LPOFILEOPEN(source, CP_OPEN_READ_DENY_WRITE, &in) != 0) {
    operation.abort = 1;
    return FALSE;
  }
  // The source's own name, time and allocation on the host, as it was opened: the copy keeps
  // them.
  DosHostEntry host{};
  const bool known = FileGetRecordHostEntry(in, &host) == 0;
  BYTE present = 0;
  const BOOL exists = CpLookUp(target, &present, nullptr, nullptr);
  if (exists && (present & DOS_ATTR_READONLY) != 0 && !MayReplaceReadOnly(target)) {
    LPOFILESETQUIET();
    LPOFILECLOSE(in, 0);
    return FALSE;
  }
  // Read-only is set once the copy holds the target's name, so the copy can replace it.
  const WORD attributes = attribute & kKeptAttributes & ~DOS_ATTR_READONLY;
  LPFILERECORD out = nullptr;
  // A new target is written unnamed and linked into place once complete, where the host can
  // (a plain file, whose host figures are known): nothing to set aside, rename or clear.
  if (!exists && known && (attributes & ~DOS_ATTR_ARCHIVE) == 0) {
    switch (CreateUnnamedCopy(target, &out)) {
      case Unnamed::kMade:
        if (!CopyUnnamed(in, out, target, host)) return FALSE;
        if ((attribute & DOS_ATTR_READONLY) != 0) {
          LPOFILESETQUIET();
          LPOFILECHANGEATTRIBUTES(target, attribute & kKeptAttributes);
        }
        return TRUE;
      case Unnamed::kFailed:
        LPOFILESETQUIET();
        LPOFILECLOSE(in, 0);
        Fail(TRUE);
        return FALSE;
      case Unnamed::kRefused:
        break;  // the named way
    }
  }
  char temporary[CP_PATH_SIZE];
  BOOL created = TemporaryBeside(target, temporary);
  if (created) {
    created = CreateCopy(temporary, target, attributes, &out);
  } else {
    char shown[CP_PATH_SIZE];
    CpAbbreviate(target, shown);
    CpAsk(operation.titleId, IDS_CP_TOO_LONG, static_cast<LPCSTR>(shown));
  }
  if (!created) {
    LPOFILESETQUIET();
    LPOFILECLOSE(in, 0);
    Fail(TRUE);
    return FALSE;
  }
  BOOL copied = Transfer(in, out, target, known && host.allocatedBytes < host.size);
  LPOFILESETQUIET();
  LPOFILECLOSE(in, 0);
  // A failing close of the copy is a failed copy, and the user hears of it. The DOS stamp
  // of a close holds 2-second steps from 1980 on; the host's own time is kept where known.
  if ((known ? FileCloseWithHostTime(out, host) : LPOFILECLOSE(out, dateTime)) != 0) {
    if (copied) Fail(TRUE);
    copied = FALSE;
  }
  if (copied && !Replace(temporary, target, known ? host.hostName : nullptr)) {
    Fail(TRUE);
    copied = FALSE;
  }
  if (!copied) {
    CpRemoveOwnFile(temporary, target, IDS_CP_PART_KEPT);
    return FALSE;
  }
  if ((attribute & DOS_ATTR_READONLY) != 0) {
    LPOFILESETQUIET();
    LPOFILECHANGEATTRIBUTES(target, attribute & kKeptAttributes);
  }
  return TRUE;
}

BOOL CpMakeDirectory(LPCSTR source, LPCSTR target) {
  DosHostEntry host{};
  const bool known = FileGetHostEntry(source, &host) == 0;
  return FileCreateDirectoryKeepingHostName(target, known ? host.hostName : nullptr) == 0;
}
