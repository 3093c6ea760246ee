// Arbitrary bytes as a help file: the reader must neither crash, overrun nor take long;
// what it accepts must encode back to the same bytes, give a search index, and lay out at
// any width in bounded time (the viewer does this for every topic it shows).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_layout.h"
#include "win_gdi.h"

namespace {

constexpr int kWidths[] = {1, 37, 480};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HelpFile file;
  std::string why;
  if (!HelpFileParse({data, size}, file, why)) {
    if (why.empty()) abort();
    return 0;
  }
  std::vector<uint8_t> again;
  if (!HelpFileEncode(file, again, why) || again != std::vector<uint8_t>(data, data + size)) abort();
  for (const HelpKeyword& keyword : HelpFileKeywords(file))
    for (uint16_t topic : keyword.topics)
      if (topic >= file.topics.size()) abort();
  static HDC dc = [] {
    HDC made = CreateCompatibleDC(0);
    SelectObject(made, GetStockObject(SYSTEM_FONT));
    return made;
  }();
  for (const HelpTopic& topic : file.topics)
    for (int width : kWidths) {
      const HelpLayout layout = HelpLayoutTopic(dc, topic, width);
      for (const HelpLink& link : layout.links)
        if (link.target >= file.topics.size()) abort();
    }
  return 0;
}
