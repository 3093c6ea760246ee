// Starting things: LPOAEEXECUTE decides how a file is opened, LPOAECOMMAND runs one command
// line in a working directory, and both explain a failed start to the user. The current
// drive and directory are set to the program's for the start (the program inherits them)
// and restored afterwards, whatever the start did.
#include <cctype>
#include <cstring>

#include "filesystem/file_layer.h"
#include "services/fpo_exports.h"
#include "icons/ae_internal.h"
#include "services/ee_message.h"
#include "services/er_report.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_session.h"
#include "win_user.h"

namespace {

// The extensions of programs run directly, as "/Ext/" in this text.
constexpr char kProgramExtensions[] = "/Exe/Com/";
constexpr char kBatchKey[] = "Bat";
constexpr char kPifKey[] = "Pif";
constexpr char kRunKey[] = "Run";
constexpr char kGroupKey[] = "Grp";
constexpr WORD kFindAttributes = 0x01 | 0x02 | 0x04;  // read-only, hidden, system

BOOL DefaultDriveCheck(char driveLetter) {
  for (;;) {
    DWORD freeBytes = 0;
    LPOFILESETQUIET();
    if (LPOFILEGETFREEDISKSPACE(driveLetter, &freeBytes, nullptr) == 0) return TRUE;
    const char letter[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(driveLetter))), 0};
    // The message formats the letter with %c: it is handed over as the code.
    if (AeShowMessage(IDS_AE_TITLE_PROBLEM, IDS_AE_DRIVE_NOT_READY, letter, letter[0]) != EE_RETRY) return FALSE;
  }
}

AeDriveCheckProc gDriveCheck = DefaultDriveCheck;

UINT TitleOf(WORD show) { return show == AE_SHOW_NORMAL ? IDS_AE_TITLE_RUN : IDS_AE_TITLE_LOAD; }

// `path` made full relative to the current drive and directory when it has no drive.
BOOL FullPath(LPCSTR path, LPSTR full, size_t size) {
  if (path[0] != 0 && path[1] == ':' && path[2] == '\\') {
    if (std::strlen(path) >= size) return FALSE;
    std::strcpy(full, path);
    return TRUE;
  }
  OFSTRUCT ofs{};
  ofs.cBytes = sizeof ofs;
  if (OpenFile(path, &ofs, OF_PARSE) == HFILE_ERROR) return FALSE;
  if (std::strlen(ofs.szPathName) >= size) return FALSE;
  std::strcpy(full, ofs.szPathName);
  return TRUE;
}

// The drive and directory of a full path: "C:\BIN\PROG.EXE" -> "C:\BIN", "C:\X" -> "C:\".
void DirectoryPart(LPCSTR full, LPSTR directory, size_t size) {
  directory[0] = 0;
  if (full[0] == 0 || full[1] != ':') return;
  LPCSTR last = std::strrchr(full, '\\');
  size_t length = last == nullptr ? 2 : static_cast<size_t>(last - full);
  if (length <= 2) length = last == nullptr ? 2 : 3;  // the root keeps its backslash
  if (length >= size) return;
  std::memcpy(directory, full, length);
  directory[length] = 0;
}

// The directory a program of `command` is started in: its own one.
void ProgramDirectory(LPCSTR command, LPSTR directory, size_t size) {
  char word[AE_LINE_SIZE];
  char full[AE_LINE_SIZE];
  AeFirstWord(command, word, sizeof word);
  directory[0] = 0;
  if (word[0] != 0 && FullPath(word, full, sizeof full)) DirectoryPart(full, directory, size);
}

// A program path as a command line: quoted when it holds blanks.
void CommandOfProgram(LPCSTR path, LPSTR command, size_t size) {
  const bool quote = std::strpbrk(path, " \t") != nullptr;
  char* out = command;
  if (quote) *out++ = '"';
  const size_t length = std::strlen(path);
  if (length + 3 > size) {
    command[0] = 0;
    return;
  }
  std::memcpy(out, path, length);
  out += length;
  if (quote) *out++ = '"';
  *out = 0;
}

}  // namespace

AeDriveCheckProc AeSetDriveCheckProc(AeDriveCheckProc proc) {
  AeDriveCheckProc before = gDriveCheck;
  gDriveCheck = proc != nullptr ? proc : DefaultDriveCheck;
  return before;
}

WORD AeShowMessage(UINT titleId, UINT messageId, LPCSTR name, int code) {
  // The not-ready text's one field is the letter (%c): the code, not the name, fills it.
  if (messageId == IDS_AE_DRIVE_NOT_READY) return EEShowMessage(titleId, messageId, code);
  return EEShowMessage(titleId, messageId, name, code);
}

BOOL AeDriveReady(char driveLetter) { return gDriveCheck(driveLetter); }

void AeDisplayName(LPCSTR path, LPSTR name, size_t size) {
  if (size == 0) return;
  LPCSTR last = std::strrchr(path, '\\');
  last = last != nullptr ? last + 1 : path;
  if (last[0] != 0 && last[1] == ':') last += 2;
  size_t i = 0;
  for (; last[i] != 0 && i + 1 < size; ++i) {
    const auto c = static_cast<unsigned char>(last[i]);
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  name[i] = 0;
}

void AeFirstWord(LPCSTR command, LPSTR word, size_t size) {
  size_t out = 0;
  LPCSTR c = command;
  while (*c == ' ' || *c == '\t') ++c;
  bool quoted = false;
  for (; *c != 0 && (quoted || (*c != ' ' && *c != '\t')); ++c) {
    if (*c == '"') {
      quoted = !quoted;
    } else if (out + 1 < size) {
      word[out++] = *c;
    }
  }
  word[out] = 0;
}

UINT AeRunIn(LPCSTR command, LPCSTR directory, UINT show) {
  const AeTable& table = AeGetTable();
  const HCURSOR before = LPOFPOSETCURSOREVERYWHERE(table.waitCursor);
  char currentDrive = 0;
  char currentPath[FILE_LONG_PATH_SIZE] = {};
  char programDrivePath[FILE_LONG_PATH_SIZE] = {};
  const bool changePath = directory[0] != 0 && directory[1] == ':';
  char programDrive = 0;
  if (changePath) {
    LPOFILEGETDRIVE(&currentDrive);
    programDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(directory[0])));
    LPOFILESETQUIET();
    LPOFILEGETPATH(currentDrive, currentPath);
    if (programDrive != currentDrive) {
      LPOFILESETQUIET();
      LPOFILEGETPATH(programDrive, programDrivePath);
    }
    LPOFILESETQUIET();
    LPOFILESETPATH(directory, TRUE);
  }
  const UINT result = WinExec(command, show);
  if (changePath) {
    if (programDrivePath[0] != 0) {
      LPOFILESETQUIET();
      LPOFILESETPATH(programDrivePath, TRUE);
    }
    LPOFILESETQUIET();
    if (currentPath[0] == 0 || LPOFILESETPATH(currentPath, TRUE) != 0) LPOFILESETDRIVE(currentDrive);
  }
  LPOFPOSETCURSOREVERYWHERE(before);
  return result;
}

void AeShowStartFailure(UINT titleId, LPCSTR name, UINT code) {
  if (code <= AE_START_FAILED_TEXT_LAST) {
    AeShowMessage(titleId, IDS_AE_START_FAILED + code, name, static_cast<int>(code));
  } else {
    AeShowMessage(titleId, IDS_AE_START_FAILED_CODE, name, static_cast<int>(code));
  }
}

WORD LPOAECOMMAND(HWND window, LPCSTR command, LPCSTR directory, WORD show) {
  if (command == nullptr || directory == nullptr) {
    ErReport(AE_UNIT_START, AE_FUNCTION_2, 1, 0);
    return 0;
  }
  char workDirectory[AE_LINE_SIZE];
  if (directory[0] != 0) {
    // The directory with a backslash, so that its own last part is kept.
    char full[AE_LINE_SIZE];
    char withSlash[AE_LINE_SIZE];
    const size_t length = strnlen(directory, sizeof withSlash - 2);
    std::memcpy(withSlash, directory, length);
    withSlash[length] = 0;
    if (length == 0 || withSlash[length - 1] != '\\') std::strcat(withSlash, "\\");
    workDirectory[0] = 0;
    if (FullPath(withSlash, full, sizeof full)) DirectoryPart(full, workDirectory, sizeof workDirectory);
  } else {
    ProgramDirectory(command, workDirectory, sizeof workDirectory);
  }
  const UINT result = AeRunIn(command, workDirectory, show);
  if (result >= AE_WINEXEC_SUCCESS_MIN) return 1;

  char word[AE_LINE_SIZE];
  char name[AE_LINE_SIZE];
  AeFirstWord(command, word, sizeof word);
  AeDisplayName(word, name, sizeof name);
  if (window != 0) LPOFPOSETWINDOWSTATE(window, FALSE);
  AeShowStartFailure(TitleOf(show), name, result);
  if (window != 0) LPOFPOSETWINDOWSTATE(window, TRUE);
  return 0;
}

WORD LPOAEEXECUTE(LPCSTR path, WORD* code) {
  if (path == nullptr) ErReport(AE_UNIT_START, AE_FUNCTION_2, 1, 0);
  if (code == nullptr) ErReport(AE_UNIT_START, AE_FUNCTION_2, 2, 0);
  if (path == nullptr || code == nullptr) return 0;
  const AeTable& table = AeGetTable();
  const UINT title = TitleOf(table.showMode);
  char name[AE_LINE_SIZE];

  // A path too long to be a DOS path is refused with a message, not as an abnormality:
  // callers compose paths from settings and listings.
  char full[AE_LINE_SIZE];
  const size_t length = strnlen(path, AE_PATH_MAX + 1);
  if (length > AE_PATH_MAX || !FullPath(path, full, sizeof full) || std::strlen(full) > AE_PATH_MAX) {
    AeDisplayName(path, name, sizeof name);
    AeShowMessage(title, IDS_AE_PATH_TOO_LONG, name, 0);
    return 0;
  }
  AeDisplayName(full, name, sizeof name);

  // drive "C:", directory "\DOCS\", file name "README", extension ".TXT" (or "")
  char drive[3] = {full[0], full[1], 0};
  LPCSTR fileName = std::strrchr(full, '\\');
  fileName = fileName != nullptr ? fileName + 1 : full + 2;
  char directory[AE_LINE_SIZE];
  const size_t directoryLength = static_cast<size_t>(fileName - (full + 2));
  std::memcpy(directory, full + 2, directoryLength);
  directory[directoryLength] = 0;
  char baseName[AE_LINE_SIZE];
  std::strcpy(baseName, fileName);
  char extension[AE_LINE_SIZE] = "";
  if (char* dot = std::strrchr(baseName, '.')) {
    std::strcpy(extension, dot);
    *dot = 0;
  }

  if (!AeDriveReady(drive[0])) return 0;
  FileFindRecord found{};
  LPOFILESETQUIET();
  if (LPOFILEFINDFIRST(full, kFindAttributes, &found) != 0) {
    AeShowMessage(title, IDS_AE_START_FAILED + WINEXEC_FILE_NOT_FOUND, name, WINEXEC_FILE_NOT_FOUND);
    return 0;
  }

  // ".txt" -> ".Txt"; no extension -> "."
  char normal[AE_LINE_SIZE] = ".";
  char key[AE_KEY_SIZE] = "";
  if (extension[0] != 0 && extension[1] != 0) {
    AeNormaliseKey(extension, key);
    std::strcpy(normal + 1, key);
  }
  char probe[AE_LINE_SIZE];
  const bool programKey = key[0] != 0 && [&] {
    char slashed[AE_KEY_SIZE + 2];
    std::strcpy(slashed, "/");
    std::strcat(slashed, key);
    std::strcat(slashed, "/");
    return std::strstr(kProgramExtensions, slashed) != nullptr;
  }();
  const bool batchKey = std::strcmp(key, kBatchKey) == 0 || std::strcmp(key, kPifKey) == 0;
  AeEntry entry;
  char command[AE_LINE_SIZE];
  bool throughAssociation = false;  // the command starts the document's program, not the file
  if ((batchKey && !AeLookUp(key, &entry)) || programKey) {
    CommandOfProgram(full, command, sizeof command);
  } else if (std::strcmp(key, kRunKey) == 0) {
    AeRunRunFile(full);
    *code = 0;
    return 1;
  } else if (std::strcmp(key, kGroupKey) == 0) {
    AeOpenGroupFile(full);
    *code = 0;
    return 1;
  } else {
    const WORD built =
        AeBuildDocumentCommand(drive, directory, baseName, key[0] ? normal : "", command, sizeof command);
    if (built == AE_CODE_NO_ASSOCIATION) {
      *code = AE_CODE_NO_ASSOCIATION;
      AeShowMessage(IDS_AE_TITLE_RUN, IDS_AE_NO_ASSOCIATION, name, AE_CODE_NO_ASSOCIATION);
      return 0;
    }
    if (built != 0) {
      AeShowMessage(IDS_AE_TITLE_RUN, IDS_AE_NAME_NOT_PASSABLE, name, 0);
      return 0;
    }
    throughAssociation = true;
  }
  ProgramDirectory(command, probe, sizeof probe);
  const UINT result = AeRunIn(command, probe, table.showMode);
  *code = static_cast<WORD>(result);
  if (result >= AE_WINEXEC_SUCCESS_MIN) return 1;
  // The document is there: what could not be started is its program, and the user is told
  // that program's name.
  if (throughAssociation) {
    char word[AE_LINE_SIZE];
    AeFirstWord(command, word, sizeof word);
    AeDisplayName(word, name, sizeof name);
  }
  AeShowStartFailure(IDS_AE_TITLE_RUN, name, result);
  return 0;
}
