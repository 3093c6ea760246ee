#include "kernel/handle_table.h"

#include <array>
#include <mutex>

namespace {

struct HandleSlot {
  HandleKind kind = HandleKind::Free;
  void* object = nullptr;
};

struct HandleTable {
  std::mutex lock;
  std::array<HandleSlot, 65536> slots{};
  uint32_t next = kFirstHandleValue;  // where the round-robin search resumes
  int live = 0;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();  // never destroyed: used until process exit
  return *table;
}

}  // namespace

HANDLE HandleAllocate(HandleKind kind, void* object) {
  if (kind == HandleKind::Free) return 0;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  constexpr uint32_t span = 65536 - kFirstHandleValue;
  if (t.live >= static_cast<int>(span)) return 0;
  for (uint32_t step = 0; step < span; ++step) {
    uint32_t value = t.next;
    t.next = value + 1 > 0xFFFF ? kFirstHandleValue : value + 1;
    HandleSlot& slot = t.slots[value];
    if (slot.kind == HandleKind::Free) {
      slot.kind = kind;
      slot.object = object;
      ++t.live;
      return static_cast<HANDLE>(value);
    }
  }
  return 0;
}

void* HandleLookup(HANDLE handle, HandleKind kind) {
  if (handle < kFirstHandleValue || kind == HandleKind::Free) return nullptr;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  const HandleSlot& slot = t.slots[handle];
  return slot.kind == kind ? slot.object : nullptr;
}

HandleKind HandleKindOf(HANDLE handle) {
  if (handle < kFirstHandleValue) return HandleKind::Free;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.slots[handle].kind;
}

bool HandleRelease(HANDLE handle, HandleKind kind) {
  if (handle < kFirstHandleValue || kind == HandleKind::Free) return false;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  HandleSlot& slot = t.slots[handle];
  if (slot.kind != kind) return false;
  slot = HandleSlot{};
  --t.live;
  return true;
}

int HandleCount(HandleKind kind) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  int count = 0;
  for (uint32_t value = kFirstHandleValue; value <= 0xFFFF; ++value)
    if (t.slots[value].kind == kind) ++count;
  return count;
}
