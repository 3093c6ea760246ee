// A machine with the session test program installed as C:\TESTPROG.EXE, and waiting that
// lets the tasks run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "kernel/exec.h"
#include "kernel/task.h"
#include "session_test_record.h"
#include "support/temp_machine.h"
#include "win_module.h"
#include "win_session.h"
#include "win_user.h"

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SessionResetEnd();
    TaskCurrent();  // the test's thread is a task, as a program calling WinExec is
    std::filesystem::copy_file(SESSION_TEST_PROGRAM, machine.DrivePath("TESTPROG.EXE"));
  }

  void TearDown() override {
    // The programs end with their windows, so that nothing runs when the machine goes.
    for (HWND hwnd; (hwnd = FindWindow("SessionTestWindow", nullptr)) != 0;) {
      PostMessage(hwnd, WM_CLOSE, 0, 0);
      if (!RunUntil([hwnd] { return !IsWindow(hwnd); })) break;
    }
    RunUntil([] { return SessionLiveTaskCount() == 0; });
  }

  // Lets the other tasks run until `done` holds or `timeoutMs` passed; `done`'s last answer.
  static bool RunUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    TaskCurrent();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      MSG msg;
      while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessage(&msg);
      TaskSleep(SessionWakeCount(), 5);
    }
    return true;
  }

  // The record of the test program this test's machine ran (loaded once WinExec started
  // it). A program stays loaded after its run, so the modules of earlier tests' machines,
  // of the same name, are still there: the module is looked up by its file.
  SessionTestRecord& Record() const {
    const std::string file = machine.DrivePath("TESTPROG.EXE");
    HMODULE module = LoadLibrary(file.c_str());
    EXPECT_GE(module, 32u);
    FreeLibrary(module);  // the run's own reference keeps it loaded
    return *reinterpret_cast<SessionTestRecord*>(GetProcAddress(module, "SessionTestRecordData"));
  }

  TempMachine machine;
};
