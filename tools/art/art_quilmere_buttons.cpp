// The labelled push buttons of the shell: message dialog buttons, note and group dialog
// buttons, command pad, views and sort buttons, each at rest and pressed.
#include "art_look.h"
#include "art_picture.h"

namespace {

constexpr const char* kModule = "quilmere";

struct LabelledButton {
  const char* stem;  // resource name without the state suffix
  const char* label;
  int width, height;
  const char* on;   // suffix of the picture at rest
  const char* off;  // suffix of the pressed or disabled picture
};

constexpr int kDialogW = 78, kDialogH = 33, kWideW = 100, kWideH = 33, kReportW = 185, kReportH = 31;

const LabelledButton kButtons[] = {
    {"EEBUTSTOP", "Stop", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTRETRY", "Retry", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTYES", "Yes", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTNO", "No", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTALL", "All", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTOKAY", "Okay", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTCANCEL", "Cancel", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTDONE", "Done", kDialogW, kDialogH, "ON", "OFF"},
    {"EEBUTSTART", "Start", kDialogW, kDialogH, "ON", "OFF"},
    {"NITBUTSAVE", "Save", kDialogW, kDialogH, "ON", "OFF"},
    {"NITBUTCANCEL", "Cancel", kDialogW, kDialogH, "ON", "OFF"},
    {"NITBUTDELETE", "Delete", kDialogW, kDialogH, "ON", "OFF"},
    {"GRPBUTOPTIONS", "Options", kDialogW, kDialogH, "ON", "OFF"},
    {"CBPOFILEFIND", "File Find", kWideW, kWideH, "ON", "OF"},
    {"CBPOSORTFOLDER", "Sort Folder", kWideW, kWideH, "ON", "OF"},
    {"CBPORENAME", "Rename", kWideW, kWideH, "ON", "OF"},
    {"CBPOVIEWPANEL", "View Panel", kWideW, kWideH, "ON", "OF"},
    {"CBPOABOUT", "About", kWideW, kWideH, "ON", "OF"},
    {"CBPOLAUNCH", "Launch", kWideW, kWideH, "ON", "OF"},
    {"CBPONOTES", "Notes", kWideW, kWideH, "ON", "OF"},
    {"CBPOICON", "Icon", kWideW, kWideH, "ON", "OF"},
    {"VUEBUTICON", "Icon View", kWideW, kWideH, "ON", "OFF"},
    {"VUEBUTLISTBOX", "List View", kWideW, kWideH, "ON", "OFF"},
    {"VUEBUTTREE", "Tree View", kWideW, kWideH, "ON", "OFF"},
    {"SRTBUTDEF", "Default", kWideW, kWideH, "ON", "OFF"},
    {"SRTBUTDATE", "By Date", kWideW, kWideH, "ON", "OFF"},
    {"SRTBUTNAME", "By Name", kWideW, kWideH, "ON", "OFF"},
    {"SRTBUTSIZE", "By Size", kWideW, kWideH, "ON", "OFF"},
    {"SRTBUTTYPE", "By Type", kWideW, kWideH, "ON", "OFF"},
    {"HEPB", "Help", 50, 33, "ON", "OF"},
    {"SAPB", "Select\nAll", 50, 33, "ON", "OF"},
    {"NFPB", "New\nFolder", 50, 33, "ON", "OF"},
};

}  // namespace

bool ArtMakeQuilmereButtons(ArtCatalogue& catalogue) {
  for (const LabelledButton& b : kButtons) {
    for (bool pressed : {false, true}) {
      const std::string name = std::string(b.stem) + (pressed ? b.off : b.on);
      if (!ArtAdd(catalogue, kModule, name, ArtKind::Bitmap16, b.width, b.height,
                  [&](ArtCanvas& c, bool) { ArtButton(c, b.label, pressed); }))
        return false;
    }
  }
  // The report's acknowledgement key (answered with the keyboard only).
  for (bool pressed : {false, true}) {
    if (!ArtAdd(catalogue, kModule, pressed ? "ERPBOff" : "ERPBOn", ArtKind::Bitmap16, kReportW, kReportH,
                [&](ArtCanvas& c, bool) { ArtButton(c, "Press any key", pressed); }))
      return false;
  }
  return true;
}
