// The `brightfell` command: `brightfell [PROGRAM [ARGUMENTS]]` runs a session (the shell of
// SYSTEM.INI without PROGRAM); a first argument that names a subcommand runs that instead.
#include <cstdio>
#include <cstring>

#include "session/brightfell_version.h"
#include "session/dos_command.h"
#include "session/install_command.h"
#include "session/session.h"
#include "win_session.h"

namespace {

struct Subcommand {
  const char* name;
  int (*run)(int argc, char** argv);  // the arguments after the subcommand's name
  const char* summary;
};

constexpr Subcommand kSubcommands[] = {
    {"dos", DosCommandMain, "work with the files of the machine's drives (brightfell dos help)"},
    {"install", InstallCommandMain, "put the programs of this build into the machine's C:\\QUILMERE"},
};

void PrintUsage(FILE* out) {
  std::fprintf(out,
               "usage: brightfell [PROGRAM [ARGUMENTS]]   run a session (the shell of SYSTEM.INI\n"
               "                                          without PROGRAM, a DOS path or name)\n"
               "       brightfell COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const Subcommand& s : kSubcommands) std::fprintf(out, "  %-10s %s\n", s.name, s.summary);
  std::fprintf(out, "  %-10s %s\n  %-10s %s\n", "help", "this text (also --help, -h)", "--version",
               "the version of brightfell");
  std::fprintf(out,
               "\nenvironment:\n"
               "  BRIGHTFELL_MACHINE   the machine folder (default $XDG_DATA_HOME/brightfell/machine)\n"
               "  BRIGHTFELL_DISPLAY   sdl (a window) or headless\n"
               "  BRIGHTFELL_SCRIPT    input commands for the headless display\n"
               "  BRIGHTFELL_CLOCK     YYYY-MM-DDTHH:MM:SS the session's clock starts at\n"
               "  BRIGHTFELL_FONTS     a folder of font files to use instead of the installed ones\n"
               "\nSee brightfell(1) for the machine, the exit codes and examples.\n");
}

}  // namespace

EXPORT int BrightfellMain(int argc, char** argv) {
  if (argc < 2) SessionMain(0, argv + 1);
  const char* name = argv[1];
  if (!std::strcmp(name, "help") || !std::strcmp(name, "--help") || !std::strcmp(name, "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  if (!std::strcmp(name, "--version") || !std::strcmp(name, "version")) {
    std::printf("brightfell %s\n", kBrightfellVersion);
    return 0;
  }
  for (const Subcommand& s : kSubcommands)
    if (!std::strcmp(name, s.name)) return s.run(argc - 2, argv + 2);
  if (name[0] == '-') {
    std::fprintf(stderr, "brightfell: unknown option \"%s\"\n", name);
    PrintUsage(stderr);
    return kSessionCannotStart;
  }
  SessionMain(argc - 1, argv + 1);
}
