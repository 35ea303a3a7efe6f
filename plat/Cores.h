// How many cores the process may run on: those of its CPU affinity (taskset,
// a container's limit), which may be fewer than the machine has.
#pragma once

namespace plat {

unsigned UsableCores();

} // namespace plat
