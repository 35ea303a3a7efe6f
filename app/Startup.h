// The program's entry: either the running instance (settings folder, core
// window, the first document windows, the event loop) or a later launch that
// hands its command line to the running instance and ends.
#pragma once

int TorvelMain(int argc, char **argv);
