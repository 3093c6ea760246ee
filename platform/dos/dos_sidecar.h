// The per-directory sidecar file `.brightfell-attrs`: where a host file system keeps no
// extended attributes, the DOS attributes of the directory's entries and the alias probes
// of its clashing names are kept here instead. The file itself is never listed by DOS.
//
// One line per record, "A <hex attribute> <name>" or "N <probe> <name>", the host name
// escaped ("\\" for a backslash, "\n" for a line end) so that any host name fits a line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

inline constexpr std::string_view kDosSidecarName = ".brightfell-attrs";

struct DosSidecar {
  std::map<std::string, uint8_t> attributes;  // host name -> DOS attribute bits
  std::map<std::string, unsigned> probes;     // host name -> alias probe
};

// Reads the sidecar of `hostDir`; an absent or unreadable one gives empty maps. Lines that
// do not parse are skipped.
DosSidecar DosSidecarLoad(const std::string& hostDir);

// Writes the sidecar beside itself and renames it into place (removing it when both maps
// are empty). False when it could not be written; the old one is then left as it was.
bool DosSidecarSave(const std::string& hostDir, const DosSidecar& sidecar);

// How many sidecars the platform has written or removed so far (DosSidecarSave calls): while
// the count stands still, a folder seen without a sidecar has none of the platform's making.
uint64_t DosSidecarSaves();

// True when the platform keeps its records in sidecars even where the host file system has
// extended attributes (set by tests of the fallback; otherwise never).
bool DosSidecarForced();
void DosSidecarForce(bool forced);

std::string DosEscapeName(std::string_view name);
// False when `text` is not a well-formed escaped name.
bool DosUnescapeName(std::string_view text, std::string& name);
