// The DOS extended-error table of the platform (service 59h) and the last-failure state.
//
// One table gives every code the platform can return its class, suggested action and locus,
// in DOS's own numbering. Callers decide on Retry from the action alone (1 retry or 2 delay
// and retry), so the table follows one rule:
//   - conditions that go away by themselves or by a user's hand - drive not ready (21),
//     write-protected disk (19), sharing (32) and lock (33) violations, a busy or paused
//     network - suggest a retry (1) or a delayed retry (2);
//   - conditions that a retry cannot change - not found (2, 3, 15, 18), access denied (5),
//     bad names and parameters - suggest re-entering the input (3) or aborting (4).
// DOS itself answers 7 (retry after user intervention) for 19 and 21; here the Retry
// button of the caller's message is that intervention, so the table says 1.
#include "dos/dos_error.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace {

enum ErrorClass : uint8_t {
  kClassOutOfResource = 1,
  kClassTemporary = 2,
  kClassAuthorization = 3,
  kClassInternal = 4,
  kClassHardware = 5,
  kClassSystem = 6,
  kClassApplication = 7,
  kClassNotFound = 8,
  kClassBadFormat = 9,
  kClassLocked = 10,
  kClassMedia = 11,
  kClassAlreadyExists = 12,
  kClassUnknown = 13,
};

enum ErrorAction : uint8_t {
  kActionRetry = 1,
  kActionDelayRetry = 2,
  kActionReenter = 3,
  kActionAbort = 4,
  kActionImmediateExit = 5,
};

enum ErrorLocus : uint8_t {
  kLocusUnknown = 1,
  kLocusBlockDevice = 2,
  kLocusNetwork = 3,
  kLocusMemory = 5,
};

struct ErrorEntry {
  uint16_t code;
  uint8_t errorClass;
  uint8_t action;
  uint8_t locus;
};

// Sorted by code.
constexpr ErrorEntry kErrorTable[] = {
    {1, kClassApplication, kActionAbort, kLocusUnknown},            // invalid function
    {2, kClassNotFound, kActionReenter, kLocusBlockDevice},         // file not found
    {3, kClassNotFound, kActionReenter, kLocusBlockDevice},         // path not found
    {4, kClassOutOfResource, kActionAbort, kLocusUnknown},          // too many open files
    {5, kClassAuthorization, kActionReenter, kLocusBlockDevice},    // access denied
    {6, kClassApplication, kActionAbort, kLocusUnknown},            // invalid handle
    {7, kClassApplication, kActionImmediateExit, kLocusMemory},     // memory blocks destroyed
    {8, kClassOutOfResource, kActionAbort, kLocusMemory},           // insufficient memory
    {9, kClassApplication, kActionAbort, kLocusMemory},             // invalid memory block
    {10, kClassApplication, kActionAbort, kLocusMemory},            // invalid environment
    {11, kClassBadFormat, kActionReenter, kLocusUnknown},           // invalid format
    {12, kClassApplication, kActionAbort, kLocusUnknown},           // invalid access code
    {13, kClassBadFormat, kActionAbort, kLocusUnknown},             // invalid data
    {14, kClassUnknown, kActionAbort, kLocusUnknown},               // reserved
    {15, kClassNotFound, kActionReenter, kLocusBlockDevice},        // invalid drive
    {16, kClassAuthorization, kActionReenter, kLocusBlockDevice},   // remove current directory
    {17, kClassUnknown, kActionReenter, kLocusBlockDevice},         // not the same device
    {18, kClassNotFound, kActionReenter, kLocusBlockDevice},        // no more files
    {19, kClassMedia, kActionRetry, kLocusBlockDevice},             // write-protected
    {20, kClassInternal, kActionImmediateExit, kLocusBlockDevice},  // unknown unit
    {21, kClassHardware, kActionRetry, kLocusBlockDevice},          // drive not ready
    {22, kClassInternal, kActionImmediateExit, kLocusBlockDevice},  // unknown command
    {23, kClassMedia, kActionAbort, kLocusBlockDevice},             // CRC error
    {24, kClassInternal, kActionImmediateExit, kLocusBlockDevice},  // bad request length
    {25, kClassHardware, kActionAbort, kLocusBlockDevice},          // seek error
    {26, kClassMedia, kActionAbort, kLocusBlockDevice},             // unknown media type
    {27, kClassMedia, kActionAbort, kLocusBlockDevice},             // sector not found
    {28, kClassTemporary, kActionDelayRetry, kLocusUnknown},        // printer out of paper
    {29, kClassHardware, kActionAbort, kLocusBlockDevice},          // write fault
    {30, kClassHardware, kActionAbort, kLocusBlockDevice},          // read fault
    {31, kClassHardware, kActionAbort, kLocusBlockDevice},          // general failure
    {32, kClassLocked, kActionDelayRetry, kLocusBlockDevice},       // sharing violation
    {33, kClassLocked, kActionDelayRetry, kLocusBlockDevice},       // lock violation
    {34, kClassMedia, kActionAbort, kLocusBlockDevice},             // invalid disk change
    {35, kClassOutOfResource, kActionAbort, kLocusUnknown},         // FCB unavailable
    {36, kClassOutOfResource, kActionAbort, kLocusUnknown},         // sharing buffer exceeded
    {39, kClassOutOfResource, kActionAbort, kLocusBlockDevice},     // disk full
    {50, kClassApplication, kActionAbort, kLocusNetwork},           // unsupported network request
    {51, kClassTemporary, kActionDelayRetry, kLocusNetwork},        // remote not listening
    {52, kClassAlreadyExists, kActionAbort, kLocusNetwork},         // duplicate name on network
    {53, kClassNotFound, kActionReenter, kLocusNetwork},            // network name not found
    {54, kClassTemporary, kActionDelayRetry, kLocusNetwork},        // network busy
    {55, kClassNotFound, kActionAbort, kLocusNetwork},              // device no longer exists
    {56, kClassOutOfResource, kActionAbort, kLocusNetwork},         // command limit exceeded
    {57, kClassHardware, kActionAbort, kLocusNetwork},              // adapter hardware error
    {58, kClassHardware, kActionAbort, kLocusNetwork},              // incorrect response
    {59, kClassHardware, kActionAbort, kLocusNetwork},              // unexpected network error
    {60, kClassHardware, kActionAbort, kLocusNetwork},              // remote adapter incompatible
    {64, kClassNotFound, kActionAbort, kLocusNetwork},              // network name deleted
    {65, kClassAuthorization, kActionReenter, kLocusNetwork},       // network access denied
    {66, kClassApplication, kActionAbort, kLocusNetwork},           // incorrect device type
    {67, kClassNotFound, kActionReenter, kLocusNetwork},            // network name not found
    {68, kClassOutOfResource, kActionAbort, kLocusNetwork},         // name limit exceeded
    {69, kClassOutOfResource, kActionAbort, kLocusNetwork},         // session limit exceeded
    {70, kClassTemporary, kActionDelayRetry, kLocusNetwork},        // sharing paused
    {71, kClassTemporary, kActionDelayRetry, kLocusNetwork},        // request not accepted
    {72, kClassTemporary, kActionDelayRetry, kLocusNetwork},        // redirection paused
    {80, kClassAlreadyExists, kActionReenter, kLocusBlockDevice},   // file exists
    {82, kClassOutOfResource, kActionAbort, kLocusBlockDevice},     // cannot make
    {83, kClassUnknown, kActionAbort, kLocusUnknown},               // fail on critical error
    {84, kClassOutOfResource, kActionAbort, kLocusNetwork},         // too many redirections
    {85, kClassAlreadyExists, kActionAbort, kLocusNetwork},         // duplicate redirection
    {86, kClassAuthorization, kActionReenter, kLocusUnknown},       // invalid password
    {87, kClassApplication, kActionAbort, kLocusUnknown},           // invalid parameter
    {88, kClassHardware, kActionAbort, kLocusNetwork},              // network device fault
    {89, kClassApplication, kActionAbort, kLocusNetwork},           // not supported by network
};

constexpr bool TableIsSorted() {
  for (size_t i = 1; i < std::size(kErrorTable); ++i)
    if (kErrorTable[i - 1].code >= kErrorTable[i].code) return false;
  return true;
}
static_assert(TableIsSorted(), "the error table must stay sorted by code");

// DOS keeps one extended-error state for the whole machine; the tasks of a session take
// turns, so one value serves them all. Atomic only so that host threads never race on it.
std::atomic<uint16_t> lastFailure{0};

}  // namespace

uint16_t DosFail(uint16_t code) {
  if (code != kDosOk) lastFailure.store(code, std::memory_order_relaxed);
  return code;
}

DosExtendedError DosDescribeError(uint16_t code) {
  if (code == kDosOk) return {0, 0, 0, 0};
  const auto* end = std::end(kErrorTable);
  const auto* it =
      std::lower_bound(std::begin(kErrorTable), end, code, [](const ErrorEntry& e, uint16_t c) { return e.code < c; });
  if (it != end && it->code == code) return {code, it->errorClass, it->action, it->locus};
  return {code, kClassUnknown, kActionAbort, kLocusUnknown};
}

DosExtendedError DosLastExtendedError() { return DosDescribeError(lastFailure.load(std::memory_order_relaxed)); }
