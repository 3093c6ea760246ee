// `brightfell install`: puts the programs of this build into the machine's C:\QUILMERE, so that
// a rebuilt program reaches a machine made earlier (a new machine gets them when it is made).
//
// Copied: the program modules that exist beside the `brightfell` command (QUILMERE.EXE,
// ONDRASET.EXE, DOSPROBE.EXE, APPLETS\*.APP), the font file QUILMERE.FON from `fonts/`, and
// the progress pictures into WIP\BMP16 and WIP\BMP256. Settings files are never touched.
#pragma once

// The arguments after "install" (none); the exit code: 0, or 1 when the machine cannot be used.
int InstallCommandMain(int argc, char** argv);
