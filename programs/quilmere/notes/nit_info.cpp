// The note dialog's text and layout helpers: the information line under the entry's name
// and the places of its attribute pictures.
#include <cstring>

#include "services/str_format.h"
#include "notes/nit_state.h"
#include "win_dos.h"
#include "win_kernel.h"
#include "win_user.h"

namespace {

constexpr char kKbytes[] = " kbytes  ";
constexpr char kGap[] = "  ";
// The date as the program's date format gives it: "Mon Jan  6 92". Names are three letters.
constexpr size_t kDayPosition = 8;

// The program's date without the blank that lines up one-digit days: "Mon Jan 6 92".
void FormatDate(WORD dosDate, LPSTR output) {
  char date[STR_DATE_TEXT_SIZE] = {};
  LPOSTRFORMATDATE(dosDate, date);
  const size_t length = std::strlen(date);
  if (length > kDayPosition + 1 && date[kDayPosition - 1] == ' ' && date[kDayPosition] == ' ' &&
      date[kDayPosition + 1] >= '0' && date[kDayPosition + 1] <= '9')
    std::memmove(date + kDayPosition, date + kDayPosition + 1, length - kDayPosition);
  lstrcpyn(output, date, NIT_LINE_SIZE);
}

void Append(LPSTR output, LPCSTR text) {
  const size_t used = std::strlen(output);
  if (used + 1 >= NIT_LINE_SIZE) return;
  lstrcpyn(output + used, text, static_cast<int>(NIT_LINE_SIZE - used));
}

}  // namespace

void NitBuildInfoLine(BYTE attribute, uint64_t size, WORD dosDate, WORD dosTime, LPSTR output) {
  output[0] = '\0';
  if ((attribute & DOS_ATTR_DIRECTORY) == 0) {
    char kilobytes[STR_KB64_TEXT_SIZE] = {};
    StrCreateKbString64(size, kilobytes);
    Append(output, kilobytes);
    Append(output, kKbytes);
  }
  char date[NIT_LINE_SIZE];
  FormatDate(dosDate, date);
  Append(output, date);
  Append(output, kGap);
  char time[STR_TIME_TEXT_SIZE] = {};
  LPOSTRFORMATTIME(dosTime, time);
  Append(output, time);
}

int NitAttributePictures(BYTE attribute, NitPicture pictures[NIT_ATTRIBUTE_KINDS], int xs[NIT_ATTRIBUTE_KINDS]) {
  struct Kind {
    BYTE bit;
    NitPicture picture;
  };
  static const Kind kKinds[NIT_ATTRIBUTE_KINDS] = {{DOS_ATTR_ARCHIVE, NIT_PICTURE_ARCHIVE},
                                                   {DOS_ATTR_READONLY, NIT_PICTURE_READ_ONLY},
                                                   {DOS_ATTR_HIDDEN, NIT_PICTURE_HIDDEN},
                                                   {DOS_ATTR_SYSTEM, NIT_PICTURE_SYSTEM}};
  int count = 0;
  for (const Kind& kind : kKinds)
    if ((attribute & kind.bit) != 0) pictures[count++] = kind.picture;
  for (int p = 0; p < count; ++p)
    xs[p] = NIT_ATTRIBUTE_CENTRE - NIT_ATTRIBUTE_STEP / 2 * count + NIT_ATTRIBUTE_STEP * p;
  return count;
}

void NitBuildHostLine(LPCSTR hostName, LPCSTR dosName, LPSTR output) {
  output[0] = '\0';
  if (hostName[0] == '\0' || lstrcmpi(hostName, dosName) == 0) return;
  lstrcpyn(output, hostName, DOS_HOST_NAME_SIZE);
}
