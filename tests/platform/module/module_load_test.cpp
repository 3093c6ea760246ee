// Loading and freeing library modules: error codes, usage counts, the start-up and exit
// routines, module handles and file names, entries by name and ordinal.
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/module.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"
#include "windows.h"

namespace {

std::vector<int> exitCalls;
void RecordExit(int exitType) { exitCalls.push_back(exitType); }

using SetHookProc = void (*)(void (*)(int));
using IntProc = int (*)();

// An entry of `module` as the function type it has.
template <typename F>
F Entry(HINSTANCE module, LPCSTR name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The test library copied onto drive C: of a fresh machine.
struct MachineWithLibrary {
  TempMachine machine;
  MachineWithLibrary() {
    std::filesystem::create_directories(machine.DrivePath("APPLETS"));
    std::filesystem::copy_file(MODULE_TEST_LIBRARY, machine.DrivePath("APPLETS/TEST.APP"));
    std::filesystem::copy_file(MODULE_TEST_REFUSING, machine.DrivePath("APPLETS/REFUSE.APP"));
    machine.dir.WriteFile("drive_c/APPLETS/TEXT.APP", "not a library\n");
    std::filesystem::create_directories(machine.DrivePath("APPLETS/DIR.APP"));
  }
};

TEST(LoadLibrary, ErrorCodesForFilesThatAreNoLibrary) {
  MachineWithLibrary m;
  struct Case {
    const char* path;
    HINSTANCE expected;
  };
  const Case cases[] = {
      {"C:\\APPLETS\\MISSING.APP", LL_ERROR_FILE_NOT_FOUND},
      {"C:\\NOFOLDER\\TEST.APP", LL_ERROR_PATH_NOT_FOUND},
      {"C:\\APPLETS\\TEXT.APP", LL_ERROR_INVALID_EXE},
      {"C:\\APPLETS\\DIR.APP", LL_ERROR_ACCESS_DENIED},
      {"C:\\APPLETS\\REFUSE.APP", LL_ERROR_INVALID_DLL},
      {"C:\\APPLETS\\TEST", LL_ERROR_FILE_NOT_FOUND},  // TEST.DLL: ".DLL" is added
      {"", LL_ERROR_FILE_NOT_FOUND},
      {"/nonexistent/host/file.so", LL_ERROR_FILE_NOT_FOUND},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadLibrary(c.path), c.expected) << c.path;
  EXPECT_EQ(GetModuleHandle("Refuser"), 0) << "a refused library must not stay registered";
}

TEST(LoadLibrary, UsageCountsAndExitRoutineRunOnceAtTheLastFree) {
  MachineWithLibrary m;
  exitCalls.clear();
  HINSTANCE first = LoadLibrary("c:\\applets\\test.app");
  ASSERT_GE(first, 32);
  auto setHook = Entry<SetHookProc>(first, "TestSetExitHook");
  ASSERT_NE(setHook, nullptr);
  setHook(RecordExit);
  auto startInstance = Entry<HINSTANCE (*)()>(first, "TestStartInstance");
  EXPECT_EQ(startInstance(), first) << "LibMain gets the module's own instance handle";

  // The same file by another spelling, and by its host path, is the same module.
  EXPECT_EQ(LoadLibrary("C:\\APPLETS\\..\\APPLETS\\TEST.APP"), first);
  EXPECT_EQ(LoadLibrary(m.machine.DrivePath("APPLETS/TEST.APP").c_str()), first);
  EXPECT_EQ(GetModuleUsage(first), 3);
  FreeLibrary(first);
  FreeLibrary(first);
  EXPECT_TRUE(exitCalls.empty());
  EXPECT_EQ(GetModuleUsage(first), 1);
  FreeLibrary(first);
  EXPECT_EQ(exitCalls, std::vector<int>{WEP_FREE_DLL});
  EXPECT_EQ(GetModuleUsage(first), 0);
  EXPECT_EQ(GetProcAddress(first, "WEP"), nullptr) << "a freed handle is stale";
  FreeLibrary(first);  // a stale handle is ignored
  EXPECT_EQ(exitCalls.size(), 1u);
}

TEST(Module, HandleAndFileNameOfALoadedLibrary) {
  MachineWithLibrary m;
  HINSTANCE lib = LoadLibrary("C:\\APPLETS\\TEST.APP");
  ASSERT_GE(lib, 32);
  EXPECT_EQ(GetModuleHandle("MULCHTEST"), lib);
  EXPECT_EQ(GetModuleHandle("mulchTest"), lib);
  EXPECT_EQ(GetModuleHandle("test.app"), lib) << "a name with an extension is a file name";
  EXPECT_EQ(GetModuleHandle("TEST"), 0) << "the declared module name replaces the file's";
  EXPECT_EQ(GetModuleHandle(MAKEINTRESOURCE(lib)), lib);

  char path[80];
  EXPECT_EQ(GetModuleFileName(lib, path, sizeof path), 19);
  EXPECT_STREQ(path, "C:\\APPLETS\\TEST.APP");
  // Truncated to the buffer, always terminated.
  char shortBuffer[8];
  EXPECT_EQ(GetModuleFileName(lib, shortBuffer, sizeof shortBuffer), 7);
  EXPECT_STREQ(shortBuffer, "C:\\APPL");
  EXPECT_EQ(GetModuleFileName(0x7777, path, sizeof path), 0);
  FreeLibrary(lib);
  EXPECT_EQ(GetModuleHandle("MULCHTEST"), 0);
}

TEST(GetProcAddress, FindsEntriesWithoutRegardToCaseAndByOrdinal) {
  HINSTANCE lib = LoadLibrary(MODULE_TEST_LIBRARY);
  ASSERT_GE(lib, 32);
  auto call = [&](LPCSTR name) {
    auto proc = Entry<IntProc>(lib, name);
    return proc ? proc() : -1;
  };
  EXPECT_EQ(call("LPOINITIALIZE"), 11);
  EXPECT_EQ(call("LPOInitialize"), 11);
  EXPECT_EQ(call("lpoinitialize"), 11);
  EXPECT_EQ(call("LPOVERSION"), 21) << "exact spelling first";
  EXPECT_EQ(call("LpoVersion"), 22) << "exact spelling first";
  EXPECT_NE(call("lpoVERSION"), -1);
  EXPECT_EQ(call(MAKEINTRESOURCE(2)), 11);
  EXPECT_EQ(GetProcAddress(lib, "LPOTERMINATE"), nullptr);
  EXPECT_EQ(GetProcAddress(lib, "LPOINITIALIZ"), nullptr);
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(9)), nullptr) << "ordinal of a missing entry";
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(3)), nullptr) << "undeclared ordinal";
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(0)), nullptr);
  EXPECT_EQ(GetProcAddress(lib, "GetProcAddress"), nullptr)
      << "only the module's own exports, not those of the libraries it uses";
  FARPROC wep = GetProcAddress(lib, "WEP");
  EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(1)), wep);
  EXPECT_EQ(MakeProcInstance(wep, lib), wep);
  FreeLibrary(lib);
}

TEST(Module, SystemModulesAreThePlatform) {
  HMODULE kernel = GetModuleHandle("KERNEL");
  ASSERT_GE(kernel, 32);
  for (const char* name : {"USER", "gdi", "Display"}) {
    HMODULE m = GetModuleHandle(name);
    EXPECT_GE(m, 32) << name;
    EXPECT_NE(m, kernel) << name;
    EXPECT_EQ(GetModuleUsage(m), 1);
  }
  EXPECT_NE(GetProcAddress(kernel, "LoadLibrary"), nullptr);
  auto low = reinterpret_cast<unsigned char*>(GetProcAddress(kernel, "__0000H"));
  ASSERT_NE(low, nullptr);
  low[0xFFFF] = 1;  // the whole first 64 KB is addressable
  EXPECT_EQ(GetProcAddress(GetModuleHandle("USER"), "__0000H"), nullptr);
  FreeLibrary(kernel);
  EXPECT_EQ(GetModuleHandle("KERNEL"), kernel) << "system modules are never unloaded";
}

TEST(Module, TheRunningProgramIsAModule) {
  HMODULE self = GetModuleHandle(NULL);
  ASSERT_GE(self, 32);
  EXPECT_EQ(GetModuleHandle("PLATFORM_MODULE_TESTS"), self);
  TempMachine machine;
  char path[512];
  ASSERT_GT(GetModuleFileName(0, path, sizeof path), 0);
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_module_tests")
      << "the host path when the program lies on no drive";
  FreeLibrary(self);
  EXPECT_EQ(GetModuleHandle(NULL), self);

  // A task's module stands in for the program on the task's thread.
  HINSTANCE lib = LoadLibrary(MODULE_TEST_LIBRARY);
  ASSERT_GE(lib, 32);
  ModuleSetTaskModule(lib);
  EXPECT_EQ(GetModuleHandle(NULL), lib);
  char text[32];
  EXPECT_EQ(LoadString(0, 1, text, sizeof text), 14);
  EXPECT_STREQ(text, "Library string");
  ModuleSetTaskModule(0);
  EXPECT_EQ(GetModuleHandle(NULL), self);
  FreeLibrary(lib);
}

// A loaded library's file is mapped into the program: writing it would change the code under
// the program (the shredder overwriting its own module crashed the session). It opens for
// reading while loaded, for writing again once freed.
TEST(LoadLibrary, ALoadedLibrarysFileIsNotWrittenWhileItIsLoaded) {
  MachineWithLibrary m;
  HINSTANCE lib = LoadLibrary("C:\\APPLETS\\TEST.APP");
  ASSERT_GE(lib, 32);
  HFILE file = 0;
  EXPECT_EQ(DosOpenFile("C:\\APPLETS\\TEST.APP", DOS_ACCESS_WRITE, &file), 32);
  EXPECT_EQ(DosOpenFile("C:\\APPLETS\\TEST.APP", DOS_ACCESS_READWRITE, &file), 32);
  EXPECT_EQ(DosCreateFile("C:\\APPLETS\\TEST.APP", 0, &file), 32);
  ASSERT_EQ(DosOpenFile("C:\\APPLETS\\TEST.APP", DOS_ACCESS_READ, &file), 0);
  EXPECT_EQ(DosCloseFile(file), 0);
  FreeLibrary(lib);
  ASSERT_EQ(DosOpenFile("C:\\APPLETS\\TEST.APP", DOS_ACCESS_READWRITE, &file), 0);
  EXPECT_EQ(DosCloseFile(file), 0);
}

}  // namespace
