// `brightfell dos`: a small command in the manner of mtools for the files of the machine's
// drives, each action run through the platform's DOS services.
//
//   dir [PATTERN]          one line per entry: NAME.EXT, attributes RHSAD ("-" for each
//                          unset letter), size, YYYY-MM-DD, HH:MM:SS, separated by tabs
//   attrib [+R|-R|+H|-H|+S|-S|+A|-A]... PATH
//   type PATH              the file's bytes on standard output
//   copy SRC DST           DST may be a folder; the date and time are kept
//   del PATH   ren OLD NEW   mkdir PATH   rmdir PATH
//   free [X:]              free bytes, bytes per sector, free sectors, one a line
//
// Paths without a drive are taken on the machine's current drive (C:). A failure prints
// "brightfell dos: CODE TEXT (PATH)" on standard error, with the DOS code and its text, and
// the command exits with the DOS code; a usage mistake prints the usage and exits with 1.
#pragma once

// The arguments after "dos"; the exit code.
int DosCommandMain(int argc, char** argv);
