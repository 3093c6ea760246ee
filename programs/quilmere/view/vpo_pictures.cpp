// The pictures the three views share: file kinds and attributes (ON selected, OF/OFF not),
// the empty-folder picture and the frame pieces. Loaded at start-up, deleted at shut-down.
#include <cstring>

#include "view/vpo_internal.h"
#include "win_gdi.h"
#include "win_icon.h"
#include "win_kernel.h"

namespace {

constexpr const char* kPictureNames[] = {
    "VPOSFOLDEROPENON", "VPOSFOLDEROPENOFF", "VPOSFOLDERCLOSEON", "VPOSFOLDERCLOSEOFF", "VPOSASSON",
    "VPOSASSOF",        "VPOSBATON",         "VPOSBATOF",         "VPOSCOMON",          "VPOSCOMOF",
    "VPOSDATAON",       "VPOSDATAOF",        "VPOSDOSEXEON",      "VPOSDOSEXEOF",       "VPOSWINEXEON",
    "VPOSWINEXEOF",     "VPOSPIFON",         "VPOSPIFOF",         "VPOSRUNON",          "VPOSRUNOF",
    "VPOSAPPLETON",     "VPOSAPPLETOF",      "VPOSGROUPON",       "VPOSGROUPOF",        "VPOSQUOON",
    "VPOSQUOOF",        "VPOSFRMON",         "VPOSFRMOF",         "VPOSFAARCON",        "VPOSFAARCOF",
    "VPOSFAHIDON",      "VPOSFAHIDOF",       "VPOSFAROON",        "VPOSFAROOF",         "VPOSFASYSON",
    "VPOSFASYSOF",      "VPOSFANOTEON",      "VPOSFANOTEOF",      "VPOEMPTYFOLDER",     "VPOTOP",
    "VPOBOTTOM",        "VPOLEFT",           "VPOMIDDLE",         "VPORIGHT",           "VPOONE",
    "VPOFOUR",
};
// The table holds 46 names for 48 places. VpoLoadPictures does not test the bound itself, so a
// longer list must raise VPO_PICTURE_MAX.
static_assert(sizeof kPictureNames / sizeof kPictureNames[0] <= VPO_PICTURE_MAX);

}  // namespace

// Expects `pictureCount` to be 0, as it is at program start and after VpoDeletePictures, because
// it appends to the array.
BOOL VpoLoadPictures(HINSTANCE instance) {
  VpoState& vpo = Vpo();
  for (const char* name : kPictureNames) {
    const HBITMAP bitmap = LoadBitmap(instance, name);
    if (bitmap == 0) return FALSE;
    // The count rises only after a successful load, so after a failure VpoDeletePictures frees
    // exactly the bitmaps that were loaded. The names are string literals, so keeping the pointer
    // is enough.
    vpo.pictures[vpo.pictureCount++] = VpoPicture{name, bitmap};
  }
  return TRUE;
}

void VpoDeletePictures(void) {
  VpoState& vpo = Vpo();
  for (int i = 0; i < vpo.pictureCount; ++i) DeleteObject(vpo.pictures[i].bitmap);
  // With the count at 0, VPOGetPicture finds nothing and cannot hand out a deleted bitmap.
  vpo.pictureCount = 0;
}

// Searches the loaded entries in order and ignores case. The bitmap stays the table's own: callers
// must not delete it, and must not use it after VpoDeletePictures.
HBITMAP VPOGetPicture(LPCSTR name) {
  if (name == nullptr) return 0;
  const VpoState& vpo = Vpo();
  for (int i = 0; i < vpo.pictureCount; ++i)
    if (lstrcmpi(vpo.pictures[i].name, name) == 0) return vpo.pictures[i].bitmap;
  return 0;
}
