// How many processors this process may run on.
#pragma once

namespace plat {

// The processors the process's affinity mask allows (taskset -c 0 gives 1),
// at least 1.
unsigned UsableCores();

} // namespace plat
