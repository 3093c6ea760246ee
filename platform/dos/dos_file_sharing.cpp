// DOS's file-sharing rules: whether a second open of a file may go ahead beside a first.
//
// The table is DOS's own (versions 3 to 6.22 with file sharing loaded), indexed by the first
// open's sharing mode and access and the second open's. Its entries:
//   Y  the open succeeds;
//   N  it fails with 5 (access denied);
//   C  it fails with a critical error, which the platform fails at once (the programs run
//      with critical errors failed): 32 (sharing violation);
//   1  it succeeds when the file is read-only, otherwise fails with 5;
//   2  it succeeds when the file is read-only, otherwise fails as C.
// Compatibility-mode opens go together among themselves: the whole session counts as one
// program, since all its tasks share one machine.
#include "dos/dos_file_table.h"

#include "dos/dos_error.h"

namespace {

constexpr int kModes = 5;     // compatibility, deny all, deny write, deny read, deny none
constexpr int kAccesses = 3;  // read, write, read/write

// Rows: first open (mode, access); columns: second open (mode, access), in the order above.
constexpr const char* kSharingTable[kModes * kAccesses] = {
    // second: Compat  DenyAll DenyWrite DenyRead DenyNone
    "YYY"
    "NNN"
    "1NN"
    "NNN"
    "1NN",  // compatibility, read
    "YYY"
    "NNN"
    "NNN"
    "NNN"
    "NNN",  // compatibility, write
    "YYY"
    "NNN"
    "NNN"
    "NNN"
    "NNN",  // compatibility, read/write
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "NNN",  // deny all, read
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "NNN",  // deny all, write
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "NNN",  // deny all, read/write
    "2CC"
    "NNN"
    "YNN"
    "NNN"
    "YNN",  // deny write, read
    "CCC"
    "NNN"
    "NNN"
    "YNN"
    "YNN",  // deny write, write
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "YNN",  // deny write, read/write
    "CCC"
    "NNN"
    "NYN"
    "NNN"
    "NYN",  // deny read, read
    "CCC"
    "NNN"
    "NNN"
    "NYN"
    "NYN",  // deny read, write
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "NYN",  // deny read, read/write
    "2CC"
    "NNN"
    "YYY"
    "NNN"
    "YYY",  // deny none, read
    "CCC"
    "NNN"
    "NNN"
    "YYY"
    "YYY",  // deny none, write
    "CCC"
    "NNN"
    "NNN"
    "NNN"
    "YYY",  // deny none, read/write
};

int Index(DosSharing sharing, DosAccess access) {
  return static_cast<int>(sharing) * kAccesses + static_cast<int>(access);
}

}  // namespace

uint16_t DosSharingCheck(const DosSystemFile& existing, DosAccess access, DosSharing sharing, bool readOnlyFile) {
  char verdict = kSharingTable[Index(existing.sharing, existing.access)][Index(sharing, access)];
  switch (verdict) {
    case 'Y':
      return kDosOk;
    case '1':
      return readOnlyFile ? kDosOk : kDosAccessDenied;
    case '2':
      return readOnlyFile ? kDosOk : kDosSharingViolation;
    case 'C':
      return kDosSharingViolation;
    default:
      return kDosAccessDenied;
  }
}
