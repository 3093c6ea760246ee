// The extended-error table (59h): which failures suggest a retry, and the last failure kept.
#include <gtest/gtest.h>

#include "dos/dos_error.h"
#include "dos/dos_error_text.h"
#include "support/temp_machine.h"
#include "win_dosfile.h"

namespace {

bool SuggestsRetry(uint16_t code) {
  uint8_t action = DosDescribeError(code).action;
  return action == 1 || action == 2;
}

TEST(DosError, RetryIsSuggestedOnlyForPassingConditions) {
  const struct {
    uint16_t code;
    bool retry;
  } cases[] = {
      {kDosNotReady, true},
      {kDosWriteProtected, true},
      {kDosSharingViolation, true},
      {kDosLockViolation, true},
      {kDosFileNotFound, false},
      {kDosAccessDenied, false},
      {kDosPathNotFound, false},
      {kDosInvalidDrive, false},
      {kDosNoMoreFiles, false},
      {kDosInvalidParameter, false},
      {kDosDiskFull, false},
      {7, false},
      {123, false},  // a code outside the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SuggestsRetry(c.code), c.retry);
    DosExtendedError e = DosDescribeError(c.code);
    EXPECT_EQ(e.code, c.code);
    EXPECT_GE(e.errorClass, 1);
    EXPECT_LE(e.errorClass, 13);
    EXPECT_GE(e.locus, 1);
    EXPECT_LE(e.locus, 5);
  }
  EXPECT_EQ(DosDescribeError(kDosFileNotFound).errorClass, 8);       // not found
  EXPECT_EQ(DosDescribeError(kDosSharingViolation).errorClass, 10);  // locked
  EXPECT_EQ(DosDescribeError(kDosNotReady).locus, 2);                // block device
}

TEST(DosError, ExtendedErrorDescribesTheLastFailure) {
  TempMachine machine;
  HFILE file = 0;
  ASSERT_EQ(DosOpenFile("C:\\NOTHERE.TXT", DOS_ACCESS_READ, &file), 2);
  // A success in between leaves the failure's state alone, as DOS does.
  WORD year = 0;
  DosGetDate(&year, nullptr, nullptr, nullptr);
  DOSEXTENDEDERROR error{};
  EXPECT_EQ(DosGetExtendedError(&error), 0);
  EXPECT_EQ(error.code, 2);
  EXPECT_EQ(error.errorClass, 8);
  EXPECT_EQ(error.action, 3);
  EXPECT_EQ(error.locus, 2);
}

TEST(DosError, TextsOfTheFileLayer) {
  EXPECT_STREQ(DosErrorText(5), "Access denied");
  EXPECT_STREQ(DosErrorText(21), "Drive is not ready");
  EXPECT_STREQ(DosErrorText(89), "Function not supported by network");
  EXPECT_EQ(DosErrorText(7), nullptr);
  EXPECT_EQ(DosErrorDescription(7), "Code 7");
  EXPECT_EQ(DosErrorDescription(32), "Sharing violation");
}

}  // namespace
