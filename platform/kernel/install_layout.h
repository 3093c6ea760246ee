// Where the files that come with the platform are found: the program modules, the font
// files, the progress pictures and the other shared data. Two layouts are known, told
// apart by what lies around libplatform.so:
//
//   build tree:      <build>/bin/            libplatform.so, brightfell, the modules
//                    <build>/bin/fonts/      the font files
//                    <build>/resources/      generated pictures (quilmere/wip/...)
//   installed tree:  <prefix>/lib/brightfell/   libplatform.so, the modules
//                    <prefix>/share/brightfell/ fonts/, wip/, help/
//
// (In a build tree the help files lie beside the modules in bin/.)
//
// Only relative positions are used, so a build or an installation moved elsewhere keeps
// working.
#pragma once

#include <string>

struct InstallLayout {
  bool installed = false;  // the installed tree, not a build tree
  std::string modules;     // QUILMERE.EXE, the applets, DOSPROBE.EXE, ...
  std::string fonts;       // SYSTEM.FON, QUILMERE.FON, ...
  std::string pictures;    // the progress pictures: bmp16/, bmp256/
  std::string help;        // the help files (QUILMERE.HLP)
  std::string data;        // the shared data folder (share/brightfell, or the build folder)
};

// The layout around the running libplatform.so (computed once).
const InstallLayout& InstallLayoutGet();

// The layout around a libplatform.so folder `libraryDir`, for tests.
InstallLayout InstallLayoutFor(const std::string& libraryDir);
