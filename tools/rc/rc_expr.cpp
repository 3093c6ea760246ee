// Constant expression evaluation by precedence climbing.
#include "rc_expr.h"

namespace {

const RcToken kEndToken{};

struct BinaryOperator {
  const char* text;
  int precedence;
};
constexpr BinaryOperator kBinaryOperators[] = {
    {"||", kPrecLogicalOr},     {"&&", kPrecLogicalAnd},   {"|", kPrecBitOr},       {"^", kPrecBitXor},
    {"&", kPrecBitAnd},         {"==", kPrecEquality},     {"!=", kPrecEquality},   {"<", kPrecRelational},
    {">", kPrecRelational},     {"<=", kPrecRelational},   {">=", kPrecRelational}, {"<<", kPrecShift},
    {">>", kPrecShift},         {"+", kPrecAdditive},      {"-", kPrecAdditive},    {"*", kPrecMultiplicative},
    {"/", kPrecMultiplicative}, {"%", kPrecMultiplicative}};

int PrecedenceOf(const RcToken& t) {
  if (t.kind != RcTokenKind::Punct) return 0;
  for (const BinaryOperator& op : kBinaryOperators)
    if (t.text == op.text) return op.precedence;
  return 0;
}

bool Fail(RcExprInput& in, std::string& error, const std::string& message) {
  if (in.lexer) RcFail(*in.lexer, message);
  error = message;
  return false;
}

bool Primary(RcExprInput& in, RcValue& out, std::string& error) {
  RcToken t = in.Next();
  if (t.kind == RcTokenKind::Number) {
    out.value = t.value;
    out.isLong = t.isLong;
    return true;
  }
  if (t.kind == RcTokenKind::Word) {
    if (t.text == "NOT") {  // the script form of ~ where a plain value is wanted
      if (!Primary(in, out, error)) return false;
      out.value = ~out.value;
      return true;
    }
    uint32_t v;
    if (RcBuiltinConstant(t.text, v)) {
      out.value = v;
      return true;
    }
    if (in.unknownIsZero) {
      out.value = 0;
      return true;
    }
    return Fail(in, error, "unknown name '" + t.text + "' in expression");
  }
  if (t.kind == RcTokenKind::Punct) {
    if (t.text == "(") {
      if (!RcEvaluate(in, out, error)) return false;
      RcToken close = in.Next();
      if (close.kind != RcTokenKind::Punct || close.text != ")") return Fail(in, error, "')' expected");
      return true;
    }
    if (t.text == "-" || t.text == "~" || t.text == "!" || t.text == "+") {
      if (!Primary(in, out, error)) return false;
      if (t.text == "-") out.value = -out.value;
      if (t.text == "~") out.value = ~out.value;
      if (t.text == "!") out.value = !out.value;
      return true;
    }
  }
  if (t.kind == RcTokenKind::End) return Fail(in, error, "expression expected at end of input");
  return Fail(in, error, "expression expected before '" + t.text + "'");
}

}  // namespace

const RcToken& RcExprInput::Peek() {
  if (lexer) return RcPeek(*lexer);
  return at < list->size() ? (*list)[at] : kEndToken;
}

RcToken RcExprInput::Next() {
  if (lexer) return RcNext(*lexer);
  return at < list->size() ? (*list)[at++] : kEndToken;
}

bool RcEvaluate(RcExprInput& in, RcValue& out, std::string& error, int minPrecedence) {
  if (!Primary(in, out, error)) return false;
  for (;;) {
    int precedence = PrecedenceOf(in.Peek());
    if (precedence == 0 || precedence < minPrecedence) return true;
    std::string op = in.Next().text;
    RcValue right;
    if (!RcEvaluate(in, right, error, precedence + 1)) return false;
    int64_t a = out.value, b = right.value;
    out.isLong = out.isLong || right.isLong;
    if ((op == "/" || op == "%") && b == 0) return Fail(in, error, "division by zero");
    uint32_t shift = static_cast<uint32_t>(b) & 31;
    if (op == "||")
      out.value = a || b;
    else if (op == "&&")
      out.value = a && b;
    else if (op == "|")
      out.value = a | b;
    else if (op == "^")
      out.value = a ^ b;
    else if (op == "&")
      out.value = a & b;
    else if (op == "==")
      out.value = a == b;
    else if (op == "!=")
      out.value = a != b;
    else if (op == "<")
      out.value = a < b;
    else if (op == ">")
      out.value = a > b;
    else if (op == "<=")
      out.value = a <= b;
    else if (op == ">=")
      out.value = a >= b;
    else if (op == "<<")
      out.value = static_cast<int64_t>(static_cast<uint64_t>(a) << shift);
    else if (op == ">>")
      out.value = a >> shift;
    else if (op == "+")
      out.value = a + b;
    else if (op == "-")
      out.value = a - b;
    else if (op == "*")
      out.value = static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
    else if (op == "/")
      out.value = (a == INT64_MIN && b == -1) ? a : a / b;
    else
      out.value = (a == INT64_MIN && b == -1) ? 0 : a % b;
    // Keep values in 32 bits so that repeated operations cannot overflow.
    out.value = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(out.value)));
  }
}
