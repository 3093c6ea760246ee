// Ondraset, the DOS part: the same file started from a DOS prompt (a terminal) instead of
// Windows prints how to run it from Windows and ends with exit code 0.
//
// The module is a host shared object that the session loads for its WinMain; started
// directly, the host's dynamic loader runs it as a program and enters OndrasetDosEntry,
// with the C library and the platform initialised but no C main: the entry never returns.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "ondraset_text.h"
#include "win_dos.h"

// The loader enters with the stack as the kernel left it, not as a call would: x86 code
// realigns it on entry.
#if defined(__x86_64__) || defined(__i386__)
#define ONDRASET_ENTRY_ALIGN __attribute__((force_align_arg_pointer))
#else
#define ONDRASET_ENTRY_ALIGN
#endif

#if defined(__x86_64__)
#define ONDRASET_INTERPRETER "/lib64/ld-linux-x86-64.so.2"
#elif defined(__aarch64__)
#define ONDRASET_INTERPRETER "/lib/ld-linux-aarch64.so.1"
#elif defined(__i386__)
#define ONDRASET_INTERPRETER "/lib/ld-linux.so.2"
#else
#error "the host's dynamic loader is not known for this architecture"
#endif

// The loader that runs this file when it is started as a program.
extern "C" const char kOndrasetInterpreter[] __attribute__((section(".interp"), used)) = ONDRASET_INTERPRETER;

namespace {

constexpr int kExitDone = 0;

// A DOS program starts in the folder the prompt is in: the terminal's folder, when it lies
// on a drive of the machine.
void EnterTerminalFolder() {
  char host[PATH_MAX];
  if (getcwd(host, sizeof host) == nullptr) return;
  char dos[OFS_MAXPATHNAME];  // a DOS path and its NUL
  const UINT length = DosGetPathFromHost(host, dos, sizeof dos);
  if (length < 2 || length >= sizeof dos) return;
  const char letter = dos[0];
  DosSelectDrive(static_cast<BYTE>((letter >= 'a' ? letter - 'a' : letter - 'A')));
  DosChangeDirectory(dos);
}

// "X:\DIR\SUB" of the current drive.
std::string CurrentDirectory() {
  char folder[DOS_CURRENT_DIRECTORY_SIZE] = {};
  const BYTE drive = DosGetCurrentDrive();
  if (DosGetCurrentDirectory(0, folder) != 0) folder[0] = '\0';
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + folder;
}

}  // namespace

extern "C" [[noreturn]] ONDRASET_ENTRY_ALIGN __attribute__((used)) void OndrasetDosEntry() {
  EnterTerminalFolder();
  const std::string text = OndrasetDosInstructions(OndrasetRunPath(CurrentDirectory()));
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  _exit(kExitDone);
}
