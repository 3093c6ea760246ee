// The record of one applet Quilmere loaded (foundation/svc_applets.h loads them): its
// library and entry points, which the storage slate calls.
#pragma once

#include "applets/applet_interface.h"
#include "win_types.h"

// One loaded applet. Only applets that answered a known version, accepted LPOInitialize and
// export every entry point are counted, so every pointer of a counted record is callable.
struct SvcApplet {
  HINSTANCE library;
  LPOVERSIONPROC version;
  LPOINITIALIZEPROC initialize;
  LPOTERMINATEPROC terminate;
  LPOGETINFOPROC getInfo;
  LPOINVOKEWINHELPPROC invokeWinhelp;
  LPOLDOUBLECLICKPROC doubleClick;
  LPOLBUTTONUPPROC buttonUp;
};
