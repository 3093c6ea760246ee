// The program's icon for the host desktop: the frame icon of Quilmere as PNG files at the
// sizes of the freedesktop icon theme, for the menu entry and the window of a session.
#pragma once

#include <string>

#include "art_picture.h"

// Writes DIR/hicolor/<N>x<N>/apps/brightfell.png for each size of kArtDesktopIconSizes,
// enlarged (or reduced) pixel by pixel so that the picture stays as crisp as it was drawn,
// transparent where the icon is. False (with `error`) when the icon is missing or a file
// cannot be written.
bool ArtWriteDesktopIcons(const ArtCatalogue& catalogue, const std::string& dir, std::string& error);

inline constexpr int kArtDesktopIconSizes[] = {16, 32, 48, 64, 128, 256};
