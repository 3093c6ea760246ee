// Little-endian numbers of the program manager's files (group files, icon files), read from
// bytes the caller has already checked are there.
#pragma once

#include <cstdint>

inline uint16_t PmWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
inline int16_t PmSignedWord(const uint8_t* at) { return static_cast<int16_t>(PmWord(at)); }
inline uint32_t PmDword(const uint8_t* at) { return PmWord(at) | (static_cast<uint32_t>(PmWord(at + 2)) << 16); }
