// Writing the compiled resources as C++ source (byte arrays and the exported table the
// module loader looks for) and the dependency file for the build.
#include <cstdio>

#include "win_resource_image.h"
#include "rc_compile.h"

namespace {

constexpr size_t kBytesPerLine = 16;

// A C string literal of `text`; characters outside plain ASCII as octal escapes.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') {
      out += static_cast<char>(c);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    }
  }
  return out + "\"";
}

std::string DepfileEscape(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

std::string RcGenerateSource(const RcResult& result, const std::string& scriptName, const std::string& symbol) {
  std::string out;
  out += "// Resources compiled from " + scriptName + " by rc. Generated: do not edit.\n";
  out += "#include \"win_resource_image.h\"\n\nnamespace {\n\n";
  char line[96];
  for (size_t i = 0; i < result.resources.size(); ++i) {
    const std::vector<uint8_t>& data = result.resources[i].data;
    out += "alignas(8) const uint8_t kResource" + std::to_string(i) + "[] = {";
    if (data.empty()) out += "0";
    for (size_t b = 0; b < data.size(); ++b) {
      if (b % kBytesPerLine == 0) out += "\n   ";
      std::snprintf(line, sizeof line, " 0x%02X,", data[b]);
      out += line;
    }
    out += "\n};\n";
  }
  out += "\nconst ResourceImageEntry kEntries[] = {\n";
  for (size_t i = 0; i < result.resources.size(); ++i) {
    const RcResource& r = result.resources[i];
    out += "    {" + (r.typeName.empty() ? std::string("nullptr") : Literal(r.typeName)) + ", " +
           (r.name.empty() ? std::string("nullptr") : Literal(r.name)) + ", " + std::to_string(r.typeId) + ", " +
           std::to_string(r.nameId) + ", " + std::to_string(r.data.size()) + ", kResource" + std::to_string(i) + "},\n";
  }
  if (result.resources.empty()) out += "    {nullptr, nullptr, 0, 0, 0, nullptr},\n";
  out += "};\n\n}  // namespace\n\n";
  out += "extern \"C\" __attribute__((visibility(\"default\"))) const ResourceImage " + symbol +
         " = {\n    kResourceImageMagic, kResourceImageVersion, " + std::to_string(result.resources.size()) +
         ", kEntries};\n";
  return out;
}

std::string RcGenerateDepfile(const RcResult& result, const std::string& output) {
  std::string out = DepfileEscape(output) + ":";
  for (const std::string& d : result.dependencies) out += " \\\n  " + DepfileEscape(d);
  return out + "\n";
}
