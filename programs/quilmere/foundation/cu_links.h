// The change tracker's links to the panels that refresh at the end of a bracket: the view
// panel and the clock, the layers above the file layer that the frame puts together.
#pragma once

#include "filesystem/cu_track.h"

// The links to the view panel and the clock; the frame adds the information panel and the
// slate once they exist.
CuLinks CUDefaultLinks(void);
