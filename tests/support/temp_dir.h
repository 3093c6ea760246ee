// A fresh host directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Host path of `relative` inside the directory.
  std::string Path(const std::string& relative = "") const;
  // Writes `contents` to `relative` (parent folders made as needed); its host path.
  std::string WriteFile(const std::string& relative, const std::string& contents) const;
  // The contents of `relative`, or "" when it cannot be read.
  std::string ReadFile(const std::string& relative) const;

  std::string root;
};
