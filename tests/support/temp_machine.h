// A fresh machine for one test: a temporary directory opened as the process's machine
// (BRIGHTFELL_MACHINE points at it), closed and removed afterwards.
#pragma once

#include <string>

#include "support/temp_dir.h"

struct TempMachine {
  // `machineIni`: the text of machine.ini to start with; empty for the default machine.
  explicit TempMachine(const std::string& machineIni = "");
  ~TempMachine();

  // Host path of `relative` below drive C:'s host folder.
  std::string DrivePath(const std::string& relative = "") const;

  TempDir dir;
};
