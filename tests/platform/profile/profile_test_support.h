// Shared by the profile tests: a settings file in a fresh folder, read and written through
// the host-path entries of the profile functions.
#pragma once

#include <string>

#include "kernel/profile.h"
#include "support/temp_dir.h"

struct ProfileFile {
  explicit ProfileFile(const std::string& text, const std::string& name = "TEST.INI") : name(name) {
    ProfileStoreForget();
    if (!text.empty()) dir.WriteFile(name, text);
  }
  std::string Path() const { return dir.Path(name); }
  ProfileTarget Target() const { return ProfileTargetFromHost(Path()); }
  std::string Text() const { return dir.ReadFile(name); }

  std::string Get(const char* section, const char* key, const char* fallback = "?", int size = 256) const {
    std::string buffer(static_cast<size_t>(size), '\x7f');
    int n = ProfileGetString(Target(), section, key, fallback, buffer.data(), size);
    return buffer.substr(0, static_cast<size_t>(n));
  }
  int GetInt(const char* section, const char* key, int fallback = 999) const {
    return ProfileGetInt(Target(), section, key, fallback);
  }
  bool Write(const char* section, const char* key, const char* value) const {
    return ProfileWriteString(Target(), section, key, value) != 0;
  }

  TempDir dir;
  std::string name;
};
