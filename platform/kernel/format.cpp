// The kernel's text formatter (wsprintf and its relatives): the conversions the programs
// use, with the original's output limit of 1024 bytes.
#include <cstdarg>
#include <cstring>

#include "win_kernel.h"

namespace {

constexpr size_t kFormatLimit = WSPRINTF_LIMIT;
// Holds the digits of a 32-bit number in any base used.
constexpr size_t kDigitsCapacity = 16;

// The text being written: never more than capacity - 1 characters, always NUL-ended.
struct FormatOutput {
  char* buffer;
  size_t capacity;
  size_t length = 0;

  void Put(char c) {
    if (length + 1 < capacity) buffer[length++] = c;
  }
  void Put(const char* text, size_t count) {
    for (size_t i = 0; i < count; ++i) Put(text[i]);
  }
  void Repeat(char c, size_t count) {
    for (size_t i = 0; i < count && length + 1 < capacity; ++i) Put(c);
  }
};

struct Conversion {
  bool leftJustify = false;
  bool zeroPad = false;
  bool hexPrefix = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  char size = 0;  // 'l', 'h' or 0
};

// Width and precision beyond the output limit cannot change the result.
size_t ReadNumber(const char*& p) {
  size_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<size_t>(*p++ - '0');
    if (value > kFormatLimit) value = kFormatLimit;
  }
  return value;
}

void PutPadded(FormatOutput& out, const Conversion& conversion, const char* prefix, size_t zeros, const char* body,
               size_t bodyLength) {
  const size_t prefixLength = std::strlen(prefix);
  size_t total = prefixLength + zeros + bodyLength;
  size_t padding = conversion.width > total ? conversion.width - total : 0;
  if (conversion.leftJustify) {
    out.Put(prefix, prefixLength);
    out.Repeat('0', zeros);
    out.Put(body, bodyLength);
    out.Repeat(' ', padding);
    return;
  }
  // Zeros fill the width only when no precision fixes the digits.
  if (conversion.zeroPad && !conversion.hasPrecision && bodyLength > 0) {
    zeros += padding;
    padding = 0;
  }
  out.Repeat(' ', padding);
  out.Put(prefix, prefixLength);
  out.Repeat('0', zeros);
  out.Put(body, bodyLength);
}

void PutNumber(FormatOutput& out, const Conversion& conversion, uint32_t magnitude, bool negative, unsigned base,
               bool upperDigits) {
  const char* digitSet = upperDigits ? "0123456789ABCDEF" : "0123456789abcdef";
  char digits[kDigitsCapacity];
  size_t count = 0;
  // A precision of 0 prints nothing for the value 0.
  if (magnitude != 0 || !conversion.hasPrecision || conversion.precision != 0) {
    do {
      digits[kDigitsCapacity - 1 - count++] = digitSet[magnitude % base];
      magnitude /= base;
    } while (magnitude != 0);
  }
  const char* body = digits + kDigitsCapacity - count;
  const size_t zeros = conversion.hasPrecision && conversion.precision > count ? conversion.precision - count : 0;
  const char* prefix = "";
  if (negative)
    prefix = "-";
  else if (conversion.hexPrefix && base == 16 && count > 0 && body[0] != '0')
    prefix = upperDigits ? "0X" : "0x";
  PutPadded(out, conversion, prefix, zeros, body, count);
}

int FormatText(char* buffer, size_t capacity, const char* format, va_list* args) {
  FormatOutput out{buffer, capacity};
  const char* p = format ? format : "";
  while (*p) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    ++p;
    Conversion conversion;
    for (;; ++p) {
      if (*p == '-')
        conversion.leftJustify = true;
      else if (*p == '0')
        conversion.zeroPad = true;
      else if (*p == '#')
        conversion.hexPrefix = true;
      else
        break;
    }
    conversion.width = ReadNumber(p);
    if (*p == '.') {
      ++p;
      conversion.hasPrecision = true;
      conversion.precision = ReadNumber(p);
    }
    if (*p == 'l' || *p == 'L' || *p == 'h') conversion.size = *p++ == 'h' ? 'h' : 'l';
    const char type = *p;
    if (type == '\0') break;
    ++p;
    switch (type) {
      case 'd':
      case 'i': {
        int32_t value = 0;
        // LONG is 32 bits: a long argument is read whole and cut to them.
        if (conversion.size == 'l')
          value = static_cast<int32_t>(va_arg(*args, long));
        else if (conversion.size == 'h')
          value = static_cast<int16_t>(va_arg(*args, int));
        else
          value = va_arg(*args, int);
        const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        PutNumber(out, conversion, magnitude, value < 0, 10, false);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        uint32_t value = 0;
        if (conversion.size == 'l')
          value = static_cast<uint32_t>(va_arg(*args, unsigned long));
        else if (conversion.size == 'h')
          value = static_cast<uint16_t>(va_arg(*args, unsigned));
        else
          value = va_arg(*args, unsigned);
        PutNumber(out, conversion, value, false, type == 'u' ? 10 : 16, type == 'X');
        break;
      }
      case 'c': {
        const char c = static_cast<char>(va_arg(*args, int));
        PutPadded(out, Conversion{conversion.leftJustify, false, false, conversion.width}, "", 0, &c, 1);
        break;
      }
      case 's': {
        const char* text = va_arg(*args, const char*);
        if (!text) text = "(null)";
        const size_t length = conversion.hasPrecision ? strnlen(text, conversion.precision) : std::strlen(text);
        PutPadded(out, Conversion{conversion.leftJustify, false, false, conversion.width}, "", 0, text, length);
        break;
      }
      default:  // "%%", and any character the formatter does not know, stands for itself
        out.Put(type);
        break;
    }
  }
  buffer[out.length] = '\0';
  return static_cast<int>(out.length);
}

int FormatLimited(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
  if (!buffer || size <= 0) return 0;
  const size_t capacity = static_cast<size_t>(size) < kFormatLimit ? static_cast<size_t>(size) : kFormatLimit;
  va_list args;
  va_copy(args, arguments);
  const int length = FormatText(buffer, capacity, format, &args);
  va_end(args);
  return length;
}

}  // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments) {
  return FormatLimited(buffer, static_cast<int>(kFormatLimit), format, arguments);
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatLimited(buffer, static_cast<int>(kFormatLimit), format, arguments);
  va_end(arguments);
  return length;
}

int wvnsprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments) {
  return FormatLimited(buffer, size, format, arguments);
}

int wnsprintf(LPSTR buffer, int size, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = FormatLimited(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}
