// Finding the platform's files beside the library, in a build tree or an installed tree.
#include "kernel/install_layout.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string LibraryDirectory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&InstallLayoutGet), &info) || !info.dli_fname) return ".";
  std::error_code error;
  fs::path library = fs::canonical(info.dli_fname, error);
  if (error) library = info.dli_fname;
  return library.parent_path().string();
}

}  // namespace

InstallLayout InstallLayoutFor(const std::string& libraryDir) {
  const fs::path lib(libraryDir);
  const fs::path share = lib.parent_path().parent_path() / "share" / "brightfell";
  std::error_code error;
  InstallLayout layout;
  layout.modules = lib.string();
  if (lib.filename() == "brightfell" && fs::is_directory(share, error)) {
    layout.installed = true;
    layout.fonts = (share / "fonts").string();
    layout.pictures = (share / "wip").string();
    layout.help = (share / "help").string();
    layout.data = share.string();
  } else {
    layout.fonts = (lib / "fonts").string();
    layout.pictures = (lib.parent_path() / "resources" / "quilmere" / "wip").string();
    layout.help = lib.string();
    layout.data = lib.parent_path().string();
  }
  return layout;
}

const InstallLayout& InstallLayoutGet() {
  static const InstallLayout layout = InstallLayoutFor(LibraryDirectory());
  return layout;
}
