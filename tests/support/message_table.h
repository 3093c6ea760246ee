// Message sequences compared in the manner of a conformance table: each expected line gives
// the message and its two parameters, `kAnyParam` standing for a parameter that varies from
// run to run (handles, pointers, times); a line that gives only the message takes any.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/trace.h"
#include "win_types.h"

constexpr int64_t kAnyParam = INT64_MIN;

struct ExpectedMessage {
  UINT message;
  int64_t wParam = kAnyParam;
  int64_t lParam = kAnyParam;
};

// A message as a window received it.
struct SeenMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::string MessageText(UINT message, int64_t wParam, int64_t lParam) {
  const auto param = [](int64_t value) {
    if (value == kAnyParam) return std::string("any");
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(static_cast<uint32_t>(value)));
    return std::string(text);
  };
  return std::string(TraceMessageName(message)) + "(" + param(wParam) + ", " + param(lParam) + ")";
}

// Whether `got` is `expected` line by line; the failure names the first line that differs
// and lists both sequences.
inline ::testing::AssertionResult MessagesMatchTable(const std::vector<SeenMessage>& got,
                                                     const std::vector<ExpectedMessage>& expected) {
  const auto matches = [](const ExpectedMessage& e, const SeenMessage& m) {
    return e.message == m.message && (e.wParam == kAnyParam || static_cast<WPARAM>(e.wParam) == m.wParam) &&
           (e.lParam == kAnyParam || static_cast<uint32_t>(e.lParam) == static_cast<uint32_t>(m.lParam));
  };
  size_t at = 0;
  while (at < got.size() && at < expected.size() && matches(expected[at], got[at])) ++at;
  if (at == got.size() && at == expected.size()) return ::testing::AssertionSuccess();
  std::string story = "differs at line " + std::to_string(at) + "\nexpected:";
  for (const ExpectedMessage& e : expected) story += " " + MessageText(e.message, e.wParam, e.lParam);
  story += "\n     got:";
  for (const SeenMessage& m : got)
    story += " " + MessageText(m.message, static_cast<int64_t>(m.wParam), static_cast<uint32_t>(m.lParam));
  return ::testing::AssertionFailure() << story;
}
