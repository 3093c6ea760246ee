// Reading a run file: up to ten "Run Entry" sections of a settings file, each a command, the
// folder it starts in and a show command. Outside input: any bytes are read safely.
#pragma once

#include "services/path_text.h"
#include "win_types.h"

#define AE_RUN_ENTRIES_MAX 10
#define AE_RUN_COMMAND_SIZE 128              // at most 127 characters
#define AE_RUN_DIRECTORY_SIZE PATH_DOS_SIZE  // at most 79 characters

struct AeRunEntry {
  char command[AE_RUN_COMMAND_SIZE];
  char directory[AE_RUN_DIRECTORY_SIZE];
  WORD show;  // a show command (0 to 10); a value out of range reads as normal
};

// The entries of the run file `path` in their order ("Run Entry", "Run Entry 1" to "Run
// Entry 9"), each with a command; sections without one are left out. The count.
int AeReadRunFile(LPCSTR path, AeRunEntry entries[AE_RUN_ENTRIES_MAX]);
