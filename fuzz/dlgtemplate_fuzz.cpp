// Fuzz target of the resource readers for untrusted module data: dialog templates and icon
// and cursor group directories. An accepted template must survive encoding and parsing
// again unchanged; nothing may crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kernel/resource_dialog.h"
#include "kernel/resource_group.h"

namespace {

bool SameItems(const DialogTemplate& a, const DialogTemplate& b) {
  if (a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    const DialogItemTemplate &x = a.items[i], &y = b.items[i];
    if (x.x != y.x || x.y != y.y || x.cx != y.cx || x.cy != y.cy || x.id != y.id || x.style != y.style ||
        x.className != y.className || x.textIsOrdinal != y.textIsOrdinal || x.text != y.text ||
        x.textOrdinal != y.textOrdinal || x.creationData != y.creationData)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  DialogTemplate dialog;
  if (DialogTemplateParse(bytes, dialog)) {
    std::vector<uint8_t> encoded;
    if (DialogTemplateEncode(dialog, encoded)) {
      DialogTemplate again;
      if (!DialogTemplateParse(encoded, again) || again.caption != dialog.caption ||
          again.className != dialog.className || again.style != dialog.style || !SameItems(dialog, again))
        std::abort();
    }
  }
  std::vector<ResourceGroupEntry> entries;
  ResourceGroupParse(bytes, kGroupTypeIcon, entries);
  ResourceGroupParse(bytes, kGroupTypeCursor, entries);
  return 0;
}
