// Basic types of the platform API: the sized integers, handles, pointers and message
// parameters that every program of the system is written against.
//
// Handles are 16-bit values, as on the original platform, so that records holding handles
// keep their layouts. Message parameters are wide enough to carry a native pointer.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling-convention and pointer-size words of the 16-bit sources; they mean nothing on a
// flat 64-bit platform and stay only so that declarations read as the programs expect.
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
// A function a module lets others call (the platform library's API, a program's window
// procedures and entries); the platform library is compiled hidden and exports these only.
#define EXPORT extern "C" __attribute__((visibility("default")))

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int16_t SHORT;
typedef int BOOL;
typedef unsigned int UINT;
typedef char CHAR;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

// Every handle kind is the same 16-bit value; the platform checks the kind and staleness
// of each handle it is given.
typedef WORD HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;
typedef HANDLE HFILE;
typedef WORD ATOM;
typedef DWORD COLORREF;

// A procedure address; cast to the real type before calling (the one generic function type
// compilers accept casts from without warning).
typedef void(FAR* FARPROC)(void);

#ifndef NULL
#define NULL nullptr
#endif
#define TRUE 1
#define FALSE 0

#define LOBYTE(w) ((BYTE)((WORD)(w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | ((WORD)((BYTE)(hi))) << 8))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
// A resource or atom name below 64 K is an integer identifier, not a string.
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) >> 16 == 0)

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

struct POINT {
  int x;
  int y;
};
struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};
struct SIZE {
  int cx;
  int cy;
};
typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
