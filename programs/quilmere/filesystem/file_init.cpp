// The file layer's start-up and shut-down.
#include "filesystem/file_internal.h"
#include "filesystem/rm_bridge.h"
#include "services/er_report.h"
#include "win_kernel.h"

namespace {

constexpr char kLakeName[] = "FSLake";
constexpr WORD kLakeFlags = 2;
constexpr WORD kLakeDropFlags = 2;
constexpr WORD kLakeBlockSize = 16352;

}  // namespace

void FileSetSettingsFile(LPCSTR settingsFile) { FileGetState().settingsFile = settingsFile ? settingsFile : ""; }

BOOL FileInitialize(void) {
  FileState& state = FileGetState();
  state.previousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  state.dialogsOn = true;
  state.lake = LPOMEMCREATELAKE(kLakeName, kLakeFlags, kLakeDropFlags, kLakeBlockSize);
  if (!state.lake) ErReport(FILE_UNIT_INIT, 301, 1, 0);
  FileLoadDriveDirectories();
  state.cdromCount = RealModeCdromDrives(state.cdromDrives.data());
  return TRUE;
}

void FileTerminate(void) {
  FileState& state = FileGetState();
  SetErrorMode(state.previousErrorMode);
  FileSaveDriveDirectories();
  if (state.lake) LPOMEMDESTROYLAKE(state.lake);
  state.lake = 0;
}
