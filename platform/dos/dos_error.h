// DOS error codes and the extended-error state (service 59h) shared by every DOS service of
// the platform. Every failing service records its code here before it returns it, so that
// an extended-error query right after the failure describes it.
#pragma once

#include <cstdint>

// The codes of the DOS extended-error table the platform gives out.
enum DosErrorCode : uint16_t {
  kDosOk = 0,
  kDosInvalidFunction = 1,
  kDosFileNotFound = 2,
  kDosPathNotFound = 3,
  kDosTooManyOpenFiles = 4,
  kDosAccessDenied = 5,
  kDosInvalidHandle = 6,
  kDosInsufficientMemory = 8,
  kDosInvalidAccess = 12,
  kDosInvalidData = 13,
  kDosInvalidDrive = 15,
  kDosCurrentDirectory = 16,  // attempt to remove the current directory
  kDosNotSameDevice = 17,
  kDosNoMoreFiles = 18,
  kDosWriteProtected = 19,
  kDosUnknownUnit = 20,
  kDosNotReady = 21,
  kDosCrcError = 23,
  kDosSeekError = 25,
  kDosSectorNotFound = 27,
  kDosWriteFault = 29,
  kDosReadFault = 30,
  kDosGeneralFailure = 31,
  kDosSharingViolation = 32,
  kDosLockViolation = 33,
  kDosDiskFull = 39,  // "handle disk full" on DOS 4+; writes report a short count instead
  kDosFileExists = 80,
  kDosCannotMake = 82,
  kDosInvalidParameter = 87,
};

// The extended error of the last failure: code, class, suggested action and locus as DOS's
// service 59h gives them.
struct DosExtendedError {
  uint16_t code;
  uint8_t errorClass;
  uint8_t
      action;  // 1 retry, 2 delay and retry, 3 re-enter input, 4 abort, 5 immediate exit, 6 ignore, 7 user intervention then retry
  uint8_t locus;  // 1 unknown, 2 block device, 3 network, 4 serial device, 5 memory
};

// Records `code` as the last failure (0 leaves the state alone) and returns it.
uint16_t DosFail(uint16_t code);

// The extended error that the last failure left, from the one table of the platform.
DosExtendedError DosLastExtendedError();

// The table entry for `code` (class, action, locus), whether or not it was the last failure.
DosExtendedError DosDescribeError(uint16_t code);
