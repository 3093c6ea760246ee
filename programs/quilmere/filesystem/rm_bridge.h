// The real-mode bridge: the questions DOS and its extensions answer only in real mode. On
// this platform the DOS machine answers them itself, so the bridge passes the few calls the
// program makes to the machine's services instead of a DPMI host.
#pragma once

#include "win_types.h"

// The real-mode call structure of the published DPMI layout (50 bytes).
#pragma pack(push, 1)
struct RealModeCall {
  DWORD edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  WORD flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeCall) == 50, "the real-mode call structure is 50 bytes");

#define RM_INTERRUPT_DOS 0x21
#define RM_INTERRUPT_MULTIPLEX 0x2F
#define RM_CDROM_INSTALL_CHECK 0x1500
#define RM_CPU_MODE_QUERY 0x1686
#define RM_LOW_MEMORY_SEGMENT_LIMIT 0x1000
#define RM_LOW_MEMORY_SIZE 0x10000

// Enables the bridge when the program runs in protected mode; non-zero when enabled.
BOOL RealModeInitialize(void);
int RealModeTerminate(void);
// Carries out interrupt `number` with the registers of `call`: 1 when done (its results in
// `call`), 0 when the bridge is disabled or the call is not one the machine answers
// (2Fh AX=1500h CD-ROM installation check, 2Fh AX=1686h CPU mode).
int RealModeInterrupt(BYTE number, RealModeCall* call);
// A pointer to real-mode memory segment:offset of `size` bytes: inside the first 64 KB the
// system's low-memory image; null beyond it (the machine has no real-mode memory there)
// and when the bridge is disabled.
LPVOID RealModeMapPointer(WORD segment, WORD offset, DWORD size);
// 1 once the pointer is given back, 0 when the bridge is disabled.
int RealModeUnmapPointer(LPVOID pointer);

// The three questions the file layer asks through the bridge.
// The CD-ROM drive numbers (0 = A:) into `drives` (26 bytes); their count.
WORD RealModeCdromDrives(BYTE* drives);
// The device type byte of floppy drive `drive` (0 = A:); FALSE when it cannot be had.
BOOL RealModeFloppyDeviceType(int drive, BYTE* deviceType);
// The number of FATs of the drive parameter block of `drive` (0 = A:); 0 when DOS keeps
// no parameter block for it.
BYTE RealModeDriveFatCount(int drive);
