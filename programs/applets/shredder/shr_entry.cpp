// The entry-point work the shredder and the eraser share (see shr_entry.h).
#include "applets/shredder/shr_entry.h"

#include "win_icon.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

// Both applets' slate pictures carry these names in their own resources.
constexpr char kIconName[] = "lpoReg";
constexpr char kHoverIconName[] = "lpoAni";

}  // namespace

void ShrStartApplet(ShrApplet* applet, LPLPOSERVICES table, LPLPOSHAREDRECORD record, HINSTANCE self) {
  *applet = ShrApplet{};
  applet->table = table;
  applet->record = record;
  applet->self = self;
  applet->icon = LoadIcon(self, kIconName);
  applet->hoverIcon = LoadIcon(self, kHoverIconName);
}

WORD ShrGetInfo(const ShrApplet& applet, LPCSTR appletName, LPSTR name, HICON* icon, HICON* hoverIcon) {
  if (name != nullptr) lstrcpyn(name, appletName, LPO_APPLET_NAME_SIZE);
  if (icon != nullptr) *icon = applet.icon;
  if (hoverIcon != nullptr) *hoverIcon = applet.hoverIcon;
  return 0;
}

WORD ShrDropped(const ShrApplet& applet, const ShrProfile& profile, LPCPSOURCE source, DWORD entryCount,
                DWORD totalSize) {
  ClipCursor(nullptr);
  return ShrDropSelection(applet, profile, source, entryCount, totalSize);
}
