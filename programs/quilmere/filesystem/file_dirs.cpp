// Directories and drives: make and remove directories, the current drive and the current
// directory of each drive.
#include <cstring>

#include "filesystem/file_internal.h"
#include "filesystem/file_strings.h"
#include "win_kernel.h"

namespace {

constexpr char kBackslash = '\\';

// Selects drive `number` (0 = A:), checked with 19h: 0 or 15.
WORD SelectDrive(int number) {
  // A negative number would turn into a high drive number in the cast to BYTE.
  if (number < 0) return FILE_ERROR_INVALID_DRIVE;
  DosSelectDrive(static_cast<BYTE>(number));
  return DosGetCurrentDrive() == number ? 0 : FILE_ERROR_INVALID_DRIVE;
}

// The letter doubles as the name shown in the message, and each try selects the drive anew.
WORD SelectDriveWithRetry(char letter) {
  char name[2] = {letter, 0};
  return FileRetry(
      name, IDS_FILE_SETTING_DRIVE, [&] { return SelectDrive(FileDriveNumber(letter)); }, true);
}

// "X:\DIR" for drive `number`: 0 or the code of 47h (the output then empty).
WORD CurrentDirectory(int number, char* out) {
  char below[DOS_CURRENT_DIRECTORY_SIZE];
  // 47h counts drives from 1 and takes 0 as the current drive, so A: (0 here) is passed as 1.
  WORD code = DosGetCurrentDirectory(static_cast<BYTE>(number + 1), below);
  if (code != 0) {
    out[0] = 0;
    return code;
  }
  // 47h leaves out the drive and the leading backslash. They are put in front here, and a root
  // directory comes out as "C:\". The caller's buffer must hold FILE_PATH_SIZE bytes.
  out[0] = static_cast<char>('A' + number);
  out[1] = ':';
  out[2] = kBackslash;
  lstrcpyn(out + 3, below, FILE_PATH_SIZE - 3);
  return 0;
}

// Make and remove: the same steps with a different service, message and notice.
template <typename Service>
WORD DirectoryOperation(LPCSTR path, WORD function, WORD messageId, WORD kind, Service service) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, function, 1);
  char copy[FILE_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) {
    // No DOS call has failed here, so the extended error would describe something else; the
    // own-error report does not ask for it.
    FileReportOwnError(path, FILE_ERROR_PATH_TOO_LONG, messageId);
    return FILE_ERROR_PATH_TOO_LONG;
  }
  WORD code = FileRetry(copy, messageId, [&] { return service(copy); });
  // Only a success is noted, so a failed or abandoned attempt announces no change.
  if (code == 0) FileNoteChange(copy, 1, kind);
  return code;
}

// DOS keeps a folder's path below the drive in DOS_CURRENT_DIRECTORY_SIZE bytes and refuses
// a deeper folder with "path not found"; the user is told the path is too long, which is
// what happened.
WORD MakeDirectory(LPCSTR path) {
  const WORD code = DosMakeDirectory(path);
  const bool withDrive = path[0] != 0 && path[1] == ':';
  // The length is looked at only after DOS has refused, so a folder DOS accepts is never turned
  // down here. A short path with a missing parent keeps "path not found". The drive test also
  // guarantees the two characters that are subtracted.
  if (code == FILE_ERROR_PATH_NOT_FOUND && withDrive && std::strlen(path) - 2 >= DOS_CURRENT_DIRECTORY_SIZE)
    return FILE_ERROR_PATH_TOO_LONG;
  return code;
}

}  // namespace

WORD LPOFILECREATEDIRECTORY(LPCSTR path) {
  return DirectoryOperation(path, 301, IDS_FILE_CREATE_FOLDER, FILE_CHANGE_CREATED, MakeDirectory);
}

// Shares function number and message with LPOFILECREATEDIRECTORY, but calls its service directly,
// so MakeDirectory's change to "path too long" does not apply.
WORD FileCreateDirectoryKeepingHostName(LPCSTR path, LPCSTR hostName) {
  return DirectoryOperation(path, 301, IDS_FILE_CREATE_FOLDER, FILE_CHANGE_CREATED,
                            [hostName](const char* p) { return DosMakeDirectoryWithHostName(p, hostName); });
}

WORD LPOFILEDELETEDIRECTORY(LPCSTR path) {
  return DirectoryOperation(path, 302, IDS_FILE_DELETING, FILE_CHANGE_REMOVED, DosRemoveDirectory);
}

WORD LPOFILEGETDIRECTORY(LPSTR path) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, 303, 1);
  return CurrentDirectory(DosGetCurrentDrive(), path);
}

// Selects no drive itself, and reduces every failure to "path not found".
WORD LPOFILESETDIRECTORY(LPCSTR path) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, 304, 1);
  char copy[FILE_LONG_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) {
    FileReportOwnError(path, FILE_ERROR_PATH_NOT_FOUND, IDS_FILE_SETTING_PATH);
    return FILE_ERROR_PATH_NOT_FOUND;
  }
  WORD code = FileRetry(copy, IDS_FILE_SETTING_PATH, [&] { return DosChangeDirectory(copy); });
  return code == 0 ? 0 : FILE_ERROR_PATH_NOT_FOUND;
}

// The returned code covers the drive selection only; a failure of 47h shows as an empty path.
WORD LPOFILEGETPATH(char driveLetter, LPSTR path) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, 305, 1);
  path[0] = 0;
  BYTE remembered = DosGetCurrentDrive();
  WORD code = SelectDriveWithRetry(driveLetter);
  if (code == 0) CurrentDirectory(FileDriveNumber(driveLetter), path);
  // Done after a failure too, since the attempts may have moved the current drive.
  DosSelectDrive(remembered);
  return code;
}

// With "d:\work\" and stayOnDrive 0, drive D is selected, its directory becomes "\work", and the
// earlier drive is selected again. A path without a drive applies to the current one.
WORD LPOFILESETPATH(LPCSTR path, WORD stayOnDrive) {
  FileQuietEnd quietEnd;
  if (!path) FsAbnormality(FILE_UNIT_DIRECTORIES, 306, 1);
  char copy[FILE_LONG_PATH_SIZE];
  if (!FileCopyPath(path, copy, sizeof copy)) {
    FileReportOwnError(path, FILE_ERROR_PATH_NOT_FOUND, IDS_FILE_SETTING_PATH);
    return FILE_ERROR_PATH_NOT_FOUND;
  }
  BYTE remembered = DosGetCurrentDrive();
  char letter = static_cast<char>('A' + remembered);
  const char* directory = copy;
  if (copy[0] && copy[1] == ':') {
    letter = copy[0];
    directory = copy + 2;
  }
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  WORD code = SelectDriveWithRetry(letter);
  if (code != 0) {
    if (!stayOnDrive) DosSelectDrive(remembered);
    return FILE_ERROR_INVALID_DRIVE;
  }
  char target[FILE_LONG_PATH_SIZE];
  // A bare "D:" or an empty path means the root.
  lstrcpyn(target, *directory ? directory : "\\", sizeof target);
  size_t length = std::strlen(target);
  // The trailing backslash is dropped, but a lone one is kept because it is the root itself.
  if (length > 1 && target[length - 1] == kBackslash) target[length - 1] = 0;
  // The target carries no drive, so it acts on the current one: the drive must be selected before
  // this and restored only afterwards.
  code = FileRetry(target, IDS_FILE_SETTING_PATH, [&] { return DosChangeDirectory(target); });
  if (!stayOnDrive) DosSelectDrive(remembered);
  return code == 0 ? 0 : FILE_ERROR_PATH_NOT_FOUND;
}

char LPOFILEGETDRIVE(char* driveLetter) {
  if (!driveLetter) FsAbnormality(FILE_UNIT_DIRECTORIES, 303, 1);
  *driveLetter = static_cast<char>('A' + DosGetCurrentDrive());
  return *driveLetter;
}

WORD LPOFILESETDRIVE(char driveLetter) {
  int number = FileDriveNumber(driveLetter);
  if (number < 0) return FILE_ERROR_BEYOND_LAST_DRIVE;
  BYTE lastDrive = DosSelectDrive(static_cast<BYTE>(number));
  // DOS answers with a count of drives while numbers start at 0: with a count of 5, E: (4) passes
  // and F: (5) is refused. Unlike SelectDrive, nothing is read back and no retry is offered.
  return number < lastDrive ? 0 : FILE_ERROR_BEYOND_LAST_DRIVE;
}

// GetTempDrive returns the letter in its low byte, which the cast keeps.
char LPOFILEGETTEMPDRIVE(char* driveLetter) {
  if (!driveLetter) FsAbnormality(FILE_UNIT_DIRECTORIES, 307, 1);
  *driveLetter = static_cast<char>(GetTempDrive(0));
  return *driveLetter;
}
