// What the fixtures that run parts of the program over a test machine share: the file layer
// and the directory instances started quietly with the program's settings file, the
// program record afresh for the test program, and a frame of a recording class that stands
// in for the program's frame. Header-only: it needs the program's parts, which the tests
// link and the support library does not.
#pragma once

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/file_strings.h"
#include "filesystem/rm_bridge.h"
#include "services/ee_message.h"
#include "services/fpo_program.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

// Whether the message engine was asked `message` by the file layer: a failed call on a file,
// folder or drive named in it.
inline bool IsFileLayerMessage(const EeMessage* message) {
  if (message->titleId != IDS_FILE_TITLE) return false;
  switch (message->messageId) {
    case IDS_FILE_RENAMING:
    case IDS_FILE_CREATE_FOLDER:
    case IDS_FILE_READING:
    case IDS_FILE_WRITING:
    case IDS_FILE_CLOSING:
    case IDS_FILE_DELETING:
    case IDS_FILE_READING_DRIVE:
    case IDS_FILE_SETTING_PATH:
    case IDS_FILE_SETTING_DRIVE:
      return true;
    default:
      return false;
  }
}

// The DOS machine's bridge, the file layer and the directory instances, with `settingsFile`
// as the settings file of both; the engine's messages go to `messages` (its message
// procedure) until StopFileServices.
inline void StartFileServices(LPCSTR settingsFile, EeMessageProc messages) {
  EESetMessageProc(messages);
  FileSetSettingsFile(settingsFile);
  FdbSetSettingsFile(settingsFile);
  RealModeInitialize();
  FileInitialize();
  FdbInitialize();
}

inline void StopFileServices() {
  FdbTerminate();
  FileTerminate();
  EESetMessageProc(nullptr);
}

// The program record afresh, for the test program itself with `settingsFile`.
inline FpoProgram& ResetTestProgram(LPCSTR settingsFile) {
  FpoResetProgram();
  FpoProgram& program = Fpo();
  program.instance = GetModuleHandle(nullptr);
  lstrcpyn(program.settingsFile, settingsFile, sizeof program.settingsFile);
  return program;
}

// A visible 640 x 420 pop-up of the class `className` (registered here with `procedure`),
// standing in for the program's frame.
inline HWND MakeRecorderFrame(LPCSTR className, WNDPROC procedure) {
  WNDCLASS recorder{};
  recorder.lpfnWndProc = procedure;
  recorder.hInstance = Fpo().instance;
  recorder.lpszClassName = className;
  RegisterClass(&recorder);
  return CreateWindow(className, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 640, 420, 0, 0, Fpo().instance, nullptr);
}

inline void DestroyRecorderFrame(HWND frame, LPCSTR className) {
  DestroyWindow(frame);
  UnregisterClass(className, Fpo().instance);
}
