// `brightfell install`: puts the programs of this build into the machine's C:\QUILMERE, so that
// a rebuilt program reaches a machine made earlier (a new machine gets them when it is made).
//
// Copied: what a new machine gets (DosMachineInstallPrograms): the program modules that exist
// beside the `brightfell` command, the applets, QUILMERE.FON, QUILMERE.HLP and the progress
// pictures, with the folders every machine has. Settings files are never touched.
#pragma once

// The arguments after "install" (none); the exit code: 0, or 1 when the machine cannot be used.
int InstallCommandMain(int argc, char** argv);
