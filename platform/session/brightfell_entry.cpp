// The `brightfell` executable: the command itself is the platform library's BrightfellMain.
#include "win_session.h"

int main(int argc, char** argv) { return BrightfellMain(argc, argv); }
