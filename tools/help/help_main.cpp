// brightfell-help: compiles a help source into the help file WinHelp reads.
//   brightfell-help SOURCE.txt OUTPUT.HLP
// Problems are printed as SOURCE:LINE: message; the exit code is then 1 and nothing is written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: brightfell-help SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  HelpFile file;
  std::vector<HelpSourceError> errors;
  if (!HelpSourceParse(text, file, errors)) {
    for (const HelpSourceError& e : errors) std::fprintf(stderr, "%s:%d: %s\n", argv[1], e.line, e.message.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes;
  std::string why;
  HelpFile check;
  if (!HelpFileEncode(file, bytes, why) || !HelpFileParse(bytes, check, why)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    return 1;
  }
  const std::string temporary = std::string(argv[2]) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      return 1;
    }
  }
  return std::rename(temporary.c_str(), argv[2]) == 0 ? 0 : 1;
}
