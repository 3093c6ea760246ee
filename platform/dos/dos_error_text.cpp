// The user-facing texts of the DOS error codes.
#include "dos/dos_error_text.h"

#include <algorithm>
#include <iterator>

namespace {

struct ErrorText {
  uint16_t code;
  const char* text;
};

// Sorted by code; codes not listed have no text of their own.
constexpr ErrorText kErrorTexts[] = {
    {1, "Function number is invalid"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Handle is invalid"},
    {11, "Unrecognized format"},
    {12, "Invalid access code"},
    {13, "Invalid data"},
    {14, "Unknown unit"},
    {15, "Disk drive is invalid"},
    {16, "Attempted to remove the current directory"},
    {17, "Not the same device"},
    {18, "No more files"},
    {19, "Disk is write protected"},
    {20, "Unknown unit"},
    {21, "Drive is not ready"},
    {23, "Data (CRC) error"},
    {25, "Seek error"},
    {26, "Unknown media type"},
    {27, "Sector not found"},
    {29, "Write fault"},
    {30, "Read fault"},
    {32, "Sharing violation"},
    {33, "Lock violation"},
    {34, "Disk change invalid"},
    {36, "Sharing buffer exceeded"},
    {50, "Unsupported network request"},
    {51, "Remote machine not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Device no longer exists on network"},
    {56, "netBIOS command limit exceeded"},
    {57, "Error in network adapter hardware"},
    {58, "Incorrect response from network"},
    {59, "Unexpected network error"},
    {60, "Remove adapter incompatible"},
    {64, "Network name deleted"},
    {65, "Network access denied"},
    {66, "Incorrect network device type"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "netBIOS session limit exceeded"},
    {70, "File sharing temporarily paused"},
    {71, "Network request not accepted"},
    {72, "Disk redirection paused"},
    {80, "File already exists"},
    {82, "Can not make directory"},
    {84, "Too many redirections"},
    {85, "Duplicate redirection"},
    {86, "Invalid password"},
    {87, "Invalid parameter"},
    {88, "Network device fault"},
    {89, "Function not supported by network"},
};

}  // namespace

const char* DosErrorText(uint16_t code) {
  const auto* end = std::end(kErrorTexts);
  const auto* it =
      std::lower_bound(std::begin(kErrorTexts), end, code, [](const ErrorText& e, uint16_t c) { return e.code < c; });
  return it != end && it->code == code ? it->text : nullptr;
}

std::string DosErrorDescription(uint16_t code) {
  const char* text = DosErrorText(code);
  return text ? std::string(text) : "Code " + std::to_string(code);
}
