// DOS attributes of host files and folders. Read-only is the host's owner write bit; hidden,
// system and archive live in the extended attribute `user.brightfell.dosattr` (one byte),
// or, where the host file system has none, in the folder's sidecar (dos_sidecar.h).
// An entry without a record is archived when it is a file, and hidden when its host name
// starts with a dot.
#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>

constexpr uint8_t kDosAttrReadOnly = 0x01;
constexpr uint8_t kDosAttrHidden = 0x02;
constexpr uint8_t kDosAttrSystem = 0x04;
constexpr uint8_t kDosAttrVolume = 0x08;
constexpr uint8_t kDosAttrDirectory = 0x10;
constexpr uint8_t kDosAttrArchive = 0x20;
// The bits a program may change (4301h).
constexpr uint8_t kDosAttrChangeable = kDosAttrReadOnly | kDosAttrHidden | kDosAttrSystem | kDosAttrArchive;

// The attributes of the existing host entry `hostPath` (directory bit included). 0, or the
// DOS error when it cannot be looked at (2 missing).
uint16_t DosAttributesRead(const std::string& hostPath, uint8_t& attributes);

// As DosAttributesRead, for an entry whose status (links followed) was just taken.
uint8_t DosAttributesOf(const std::string& hostPath, const struct stat& info);

// Gives `hostPath` the changeable bits of `attributes`. 0, or 5 when the host refuses.
uint16_t DosAttributesWrite(const std::string& hostPath, uint8_t attributes);

// Sets (or clears) only the archive bit, keeping the others.
uint16_t DosAttributesMarkArchive(const std::string& hostPath);

// As DosAttributesMarkArchive, for the file open as `fd` at `hostPath`: the record is read
// and written through the descriptor where it can be.
uint16_t DosAttributesMarkArchiveOpen(int fd, const std::string& hostPath);

// The entry at `fromHostPath` is now at `toHostPath` (renamed or moved): its sidecar
// record, when it has one, follows it. Extended attributes travel with the file by themselves.
void DosAttributesMoved(const std::string& fromHostPath, const std::string& toHostPath);

// The entry at `hostPath` is gone: its sidecar record goes too.
void DosAttributesForget(const std::string& hostPath);

// How many times the platform has written a record of attributes (extended attribute or
// sidecar) so far: while the count stands still, a file known to have had no record still
// has none, as far as the platform's own changes go.
uint64_t DosAttributesWrites();
