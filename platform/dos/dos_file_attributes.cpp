// The attributes that creating and writing through DOS leave on host files.
#include "dos/dos_file_attributes.h"

#include "dos/dos_attr.h"

void DosFileApplyCreateAttributes(const std::string& hostPath, uint8_t attributes) {
  DosAttributesWrite(hostPath, attributes & kDosAttrChangeable);
}

void DosFileMarkArchive(int fd, const std::string& hostPath) { DosAttributesMarkArchiveOpen(fd, hostPath); }
