// DOS paths as the program builds them: the sizes of the DOS limits, each defined once, and
// `PathText`, a path in a buffer of fixed size that grows only by whole pieces. A piece that
// would not fit is refused and the path stays as it was, so that a path is never cut short
// into another file's name.
#pragma once

#include <cstring>

#include "win_types.h"

// One path of at most 79 characters and its NUL: the file layer's limit ("C:\" and 76).
#define PATH_DOS_SIZE 80
// 80 characters and the NUL: a directory path with its trailing backslash, a module path.
#define PATH_DOS_WIDE_SIZE 81
// A directory path of 80 characters, a 12-character (8.3) name and the NUL.
#define PATH_DOS_NAMED_SIZE 93
// The longest path the platform's file calls parse or give back (OpenFile's full name).
#define PATH_DOS_LONG_SIZE 128

enum PathStatus : WORD {
  PATH_OK = 0,
  PATH_TOO_LONG = 1,  // the piece was refused: the path would not fit its buffer
};

// A NUL-terminated path in `Size` bytes (NUL included).
template <size_t Size>
class PathText {
  static_assert(Size > 1, "a path needs room for one character and its NUL");

 public:
  PathText() { text_[0] = '\0'; }

  // The path becomes `text`; refused (the path stays) when it does not fit.
  PathStatus Set(LPCSTR text) {
    const size_t length = strnlen(text, Size);
    if (length >= Size) return PATH_TOO_LONG;
    std::memcpy(text_, text, length + 1);
    length_ = length;
    return PATH_OK;
  }
  // `text` added as it stands ("\*.*", a relative path that starts with its backslash).
  PathStatus Append(LPCSTR text) {
    const size_t length = strnlen(text, Size);
    if (length_ + length >= Size) return PATH_TOO_LONG;
    std::memcpy(text_ + length_, text, length + 1);
    length_ += length;
    return PATH_OK;
  }
  // `name` added below the path: a backslash between them unless the path ends with one
  // (a root given as "C:\"); a root given as "C:" gets its backslash here.
  PathStatus Join(LPCSTR name) {
    const bool separator = length_ == 0 || text_[length_ - 1] != '\\';
    const size_t length = strnlen(name, Size);
    if (length_ + (separator ? 1 : 0) + length >= Size) return PATH_TOO_LONG;
    if (separator) text_[length_++] = '\\';
    std::memcpy(text_ + length_, name, length + 1);
    length_ += length;
    return PATH_OK;
  }
  // The path of `name` below `directory`: Set, then Join.
  PathStatus SetBelow(LPCSTR directory, LPCSTR name) {
    PathText joined;
    if (joined.Set(directory) != PATH_OK || joined.Join(name) != PATH_OK) return PATH_TOO_LONG;
    *this = joined;
    return PATH_OK;
  }
  // The path into a caller's buffer of `size` bytes; refused (the buffer untouched) when it
  // does not fit.
  PathStatus CopyTo(LPSTR out, size_t size) const {
    if (length_ >= size) return PATH_TOO_LONG;
    std::memcpy(out, text_, length_ + 1);
    return PATH_OK;
  }

  LPCSTR Text() const { return text_; }
  operator LPCSTR() const { return text_; }
  size_t Length() const { return length_; }

 private:
  char text_[Size];
  size_t length_ = 0;
};
