// The editor program built from the application library's own entry, for the
// end-to-end tests and the start-up benchmark.
#include "app/Startup.h"

int main(int argc, char **argv) {
  return TorvelMain(argc, argv);
}
