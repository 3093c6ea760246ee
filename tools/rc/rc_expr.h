// Constant expressions of resource scripts (ids, coordinates, styles, #if conditions):
// C operators on 32-bit values, numbers, built-in constant names and parentheses.
#pragma once

#include <cstdint>
#include <vector>

#include "rc_lexer.h"

// Where an expression's tokens come from: the lexer, or a list (a directive's line).
struct RcExprInput {
  RcLexer* lexer = nullptr;
  const std::vector<RcToken>* list = nullptr;
  size_t at = 0;
  bool unknownIsZero = false;  // #if: names that are no macro count 0

  const RcToken& Peek();
  RcToken Next();
};

struct RcValue {
  int64_t value = 0;
  bool isLong = false;  // some number in it had an L suffix
};

// Operator precedence levels, loosest first; pass one to stop before looser operators.
enum RcPrecedence : int {
  kPrecLogicalOr = 1,
  kPrecLogicalAnd,
  kPrecBitOr,
  kPrecBitXor,
  kPrecBitAnd,
  kPrecEquality,
  kPrecRelational,
  kPrecShift,
  kPrecAdditive,
  kPrecMultiplicative
};

// Reads one expression binding at least as tight as `minPrecedence`. False after RcFail
// (lexer input) or with `error` set (list input).
bool RcEvaluate(RcExprInput& in, RcValue& out, std::string& error, int minPrecedence = kPrecLogicalOr);
