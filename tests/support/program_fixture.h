// What the fixtures that run parts of the program over a test machine share: the file layer
// and the directory instances started quietly with the program's settings file, the
// program record afresh for the test program, and a frame of a recording class that stands
// in for the program's frame. Header-only: it needs the program's parts, which the tests
// link and the support library does not.
#pragma once

#include "filesystem/fdb_instance.h"
#include "filesystem/file_layer.h"
#include "filesystem/rm_bridge.h"
#include "services/fpo_program.h"
#include "win_kernel.h"
#include "win_module.h"
#include "win_user.h"

// The DOS machine's bridge, the file layer and the directory instances, with `settingsFile`
// as the settings file of both; the file layer's messages go to `messages`.
inline void StartFileServices(LPCSTR settingsFile, FileMessageProc messages) {
  FileSetMessageProc(messages);
  FileSetSettingsFile(settingsFile);
  FdbSetSettingsFile(settingsFile);
  RealModeInitialize();
  FileInitialize();
  FdbInitialize();
}

inline void StopFileServices() {
  FdbTerminate();
  FileTerminate();
  FileSetMessageProc(nullptr);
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
