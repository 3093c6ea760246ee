// The texts of the DOS error codes as the file layer shows them to users (its string
// resources 600 + code), for platform code that has no resource module of its own, such
// as the `brightfell dos` command. Internal to the platform.
#pragma once

#include <cstdint>
#include <string>

// The text of `code`, or nullptr when the table has none (the file layer then shows
// "Code N").
const char* DosErrorText(uint16_t code);

// The text of `code`, or "Code N" when the table has none.
std::string DosErrorDescription(uint16_t code);
