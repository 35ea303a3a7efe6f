// torvel: the editor. The first launch of a user becomes the running
// instance; later launches hand their files to it and end.
#include "app/Startup.h"

int main(int argc, char **argv) { return TorvelMain(argc, argv); }
