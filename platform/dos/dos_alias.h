// The DOS names of the entries of one host directory: 8.3 host names in upper case, every
// other name an alias, each DOS name given to exactly one host entry.
//
// Every host name has a fixed sequence of wanted names (probe 0, 1, 2, ...; see
// DosWantedName): probe 0 is its own upper-case name when it is an 8.3 name, else its
// hashed alias. Almost always probe 0 is unique in the directory and is the DOS name. When
// two entries want the same name, the one this process has already shown under it keeps
// it; failing that the one that has been in the directory longer (older status-change
// time), then the byte-wise smaller host name. The other takes its next free probe, and that
// probe is recorded for the directory (extended attribute `user.brightfell.dosnames`, or the
// sidecar) so that it keeps it in later runs, also when the first one goes away.
#pragma once

#include <map>
#include <string>
#include <vector>

struct DosNamedEntry {
  std::string hostName;
  std::string dosName;
};

// The DOS names of `hostNames` (the entries of `hostDir`, without "." and ".."), in the order
// given. Records newly needed probes for the directory when it can be written.
std::vector<DosNamedEntry> DosAliasAssign(const std::string& hostDir, const std::vector<std::string>& hostNames);

// The probe records of `hostDir` (host name -> probe).
std::map<std::string, unsigned> DosAliasLoadProbes(const std::string& hostDir);
bool DosAliasSaveProbes(const std::string& hostDir, const std::map<std::string, unsigned>& probes);

// Tells the rule of clashes that `hostName` of `hostDir` has been shown as `dosName`.
void DosAliasNoteShown(const std::string& hostDir, const std::string& hostName, const std::string& dosName);

// Drops the record of `hostName` (deleted, or renamed away); later entries keep theirs.
void DosAliasForget(const std::string& hostDir, const std::string& hostName);
