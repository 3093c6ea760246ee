// The `brightfell` command: `brightfell [PROGRAM [ARGUMENTS]]` runs a session (the shell of
// SYSTEM.INI without PROGRAM); a first argument that names a subcommand runs that instead.
#include <cstdio>
#include <cstring>

#include "session/dos_command.h"
#include "session/install_command.h"
#include "session/session.h"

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
  for (const Subcommand& s : kSubcommands) std::fprintf(out, "  %-8s %s\n", s.name, s.summary);
  std::fprintf(out,
               "\nenvironment: BRIGHTFELL_MACHINE, BRIGHTFELL_DISPLAY (headless|sdl),\n"
               "             BRIGHTFELL_SCRIPT, BRIGHTFELL_CLOCK\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) SessionMain(0, argv + 1);
  const char* name = argv[1];
  if (!std::strcmp(name, "help") || !std::strcmp(name, "--help") || !std::strcmp(name, "-h")) {
    PrintUsage(stdout);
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
