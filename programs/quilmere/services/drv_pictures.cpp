// Drive pictures: the table of 26 drive letters with their type, icons and cursor.
#include "services/drv_pictures.h"

#include <array>

#include "win_dosfile.h"
#include "win_icon.h"

namespace {

constexpr int kDriveCount = 26;

struct PictureNames {
  WORD type;
  const char* regular;
  const char* animated;
  const char* cursor;
};

constexpr PictureNames kPicturesByType[] = {
    {DRIVE_REMOVABLE, "RMDREGICO", "RMDANIICO", "RMDREGCUR"},
    {DRIVE_FIXED, "HDREGICO", "HDANIICO", "HDREGCUR"},
    {DRIVE_REMOTE, "NETREGICO", "NETANIICO", "NETREGCUR"},
    {DRV_RAMDISK, "RAMREGICO", "RAMANIICO", "RAMREGCUR"},
    {DRV_FIVEINCH, "FIVEDREGICO", "FIVEDANIICO", "FIVEDREGCUR"},
    {DRV_THREEINCH, "THREEDREGICO", "THREEDANIICO", "THREEDREGCUR"},
    {DRV_CDROM, "CDROMREGICO", "CDROMANIICO", "CDROMREGCUR"},
};
constexpr size_t kTypeCount = sizeof kPicturesByType / sizeof kPicturesByType[0];

struct DrivePictures {
  WORD type;  // 0: no usable drive
  HICON regularIcon;
  HICON animatedIcon;
  HCURSOR cursor;
};

struct DriveTable {
  std::array<DrivePictures, kDriveCount> drives{};
  std::array<DrivePictures, kTypeCount> loaded{};  // per type, loaded on first use
};

DriveTable& Table() {
  static DriveTable table;
  return table;
}

}  // namespace

BOOL DriveInitializePictures(HINSTANCE instance, DriveTypeQuery driveType) {
  DriveTable& table = Table();
  table = DriveTable{};
  if (driveType == nullptr) return FALSE;
  for (int drive = 0; drive < kDriveCount; ++drive) {
    const WORD type = driveType(static_cast<char>('A' + drive));
    size_t row = 0;
    while (row < kTypeCount && kPicturesByType[row].type != type) ++row;
    if (row == kTypeCount) continue;  // no pictures for this type: no usable drive
    DrivePictures& pictures = table.loaded[row];
    if (pictures.type == 0) {
      const PictureNames& names = kPicturesByType[row];
      pictures = DrivePictures{type, LoadIcon(instance, names.regular), LoadIcon(instance, names.animated),
                               LoadCursor(instance, names.cursor)};
      if (pictures.regularIcon == 0 || pictures.animatedIcon == 0 || pictures.cursor == 0) {
        table = DriveTable{};
        return FALSE;
      }
    }
    table.drives[drive] = pictures;
  }
  return TRUE;
}

void DriveTerminatePictures(void) { Table() = DriveTable{}; }

WORD DriveGetPictures(char letter, WORD* type, HICON* regularIcon, HICON* animatedIcon, HCURSOR* cursor) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 1;
  const DrivePictures& pictures = Table().drives[letter - 'A'];
  if (pictures.type <= 1) return 1;
  if (type != nullptr) *type = pictures.type;
  if (regularIcon != nullptr) *regularIcon = pictures.regularIcon;
  if (animatedIcon != nullptr) *animatedIcon = pictures.animatedIcon;
  if (cursor != nullptr) *cursor = pictures.cursor;
  return 0;
}
