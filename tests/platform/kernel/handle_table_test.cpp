#include "kernel/handle_table.h"

#include <gtest/gtest.h>

#include <vector>

TEST(HandleTable, KindAndStalenessAreChecked) {
  int a = 1, b = 2;
  HANDLE ha = HandleAllocate(HandleKind::Brush, &a);
  HANDLE hb = HandleAllocate(HandleKind::Pen, &b);
  ASSERT_GE(ha, kFirstHandleValue);
  ASSERT_NE(ha, hb);
  EXPECT_EQ(HandleGet<int>(ha, HandleKind::Brush), &a);
  EXPECT_EQ(HandleGet<int>(ha, HandleKind::Pen), nullptr);  // wrong kind
  EXPECT_EQ(HandleKindOf(hb), HandleKind::Pen);
  EXPECT_TRUE(HandleRelease(ha, HandleKind::Brush));
  EXPECT_FALSE(HandleRelease(ha, HandleKind::Brush));  // already gone
  EXPECT_EQ(HandleLookup(ha, HandleKind::Brush), nullptr);
  EXPECT_EQ(HandleLookup(0, HandleKind::Brush), nullptr);
  EXPECT_TRUE(HandleRelease(hb, HandleKind::Pen));
}

TEST(HandleTable, FreedValueIsNotReusedAtOnce) {
  int x = 0;
  HANDLE first = HandleAllocate(HandleKind::Other, &x);
  ASSERT_TRUE(HandleRelease(first, HandleKind::Other));
  std::vector<HANDLE> later;
  for (int i = 0; i < 1000; ++i) later.push_back(HandleAllocate(HandleKind::Other, &x));
  for (HANDLE h : later) {
    EXPECT_NE(h, first);
    HandleRelease(h, HandleKind::Other);
  }
}
