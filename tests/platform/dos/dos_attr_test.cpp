// Attributes on host files: read-only as permission bits, the others kept across machine
// openings in an extended attribute or, without one, in the sidecar.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "dos/dos_machine.h"
#include "dos/dos_sidecar.h"
#include "support/temp_machine.h"
#include "windows.h"

namespace {

WORD Attributes(const char* path) {
  WORD attributes = 0xFFFF;
  EXPECT_EQ(DosGetAttributes(path, &attributes), 0) << path;
  return attributes;
}

TEST(DosAttributes, DefaultsAndRefusals) {
  TempMachine machine;
  machine.dir.WriteFile("drive_c/FILE.TXT", "");
  machine.dir.WriteFile("drive_c/.profile", "");
  EXPECT_EQ(Attributes("C:\\FILE.TXT"), DOS_ATTR_ARCHIVE);
  EXPECT_EQ(Attributes("C:\\WINDOWS"), DOS_ATTR_DIRECTORY);
  std::string dotName = DosPathFromHost(machine.DrivePath(".profile"));
  ASSERT_FALSE(dotName.empty());
  EXPECT_EQ(Attributes(dotName.c_str()), DOS_ATTR_HIDDEN | DOS_ATTR_ARCHIVE);
  WORD ignored;
  EXPECT_EQ(DosGetAttributes("C:\\MISSING", &ignored), 2);
  EXPECT_EQ(DosSetAttributes("C:\\MISSING", 0), 2);
  EXPECT_EQ(DosSetAttributes("C:\\FILE.TXT", DOS_ATTR_VOLUME), 5);
  EXPECT_EQ(DosSetAttributes("C:\\FILE.TXT", DOS_ATTR_DIRECTORY), 5);
  EXPECT_EQ(DosSetAttributes("C:\\WINDOWS", DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN), 0);
  EXPECT_EQ(Attributes("C:\\WINDOWS"), DOS_ATTR_DIRECTORY | DOS_ATTR_HIDDEN);
}

TEST(DosAttributes, PersistWithAndWithoutExtendedAttributes) {
  for (bool sidecar : {false, true}) {
    SCOPED_TRACE(sidecar ? "sidecar" : "extended attribute");
    DosSidecarForce(sidecar);
    TempMachine machine;
    machine.dir.WriteFile("drive_c/DIR/FILE.TXT", "");
    const WORD all = DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE;
    for (WORD bits : {all, WORD(DOS_ATTR_HIDDEN), WORD(0), WORD(DOS_ATTR_SYSTEM | DOS_ATTR_READONLY)}) {
      ASSERT_EQ(DosSetAttributes("C:\\DIR\\FILE.TXT", bits), 0) << bits;
      DosMachineClose();  // a new run reads them back from the host
      EXPECT_EQ(Attributes("C:\\DIR\\FILE.TXT"), bits);
    }
    struct stat info {};
    ASSERT_EQ(stat(machine.DrivePath("DIR/FILE.TXT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u) << "read-only is the host's permission bits";
    char value;
    bool inAttribute = getxattr(machine.DrivePath("DIR/FILE.TXT").c_str(), "user.brightfell.dosattr", &value, 1) == 1;
    EXPECT_EQ(inAttribute, !sidecar);
    // A rename carries the attributes along; the sidecar is never listed.
    ASSERT_EQ(DosRename("C:\\DIR\\FILE.TXT", "C:\\MOVED.TXT"), 0);
    EXPECT_EQ(Attributes("C:\\MOVED.TXT"), DOS_ATTR_SYSTEM | DOS_ATTR_READONLY);
    ASSERT_EQ(DosSetAttributes("C:\\MOVED.TXT", 0), 0);
    ASSERT_EQ(DosDelete("C:\\MOVED.TXT"), 0);
    EXPECT_EQ(DosRemoveDirectory("C:\\DIR"), 0) << "a folder with only its sidecar is empty";
  }
  DosSidecarForce(false);
}

}  // namespace
