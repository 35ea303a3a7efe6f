/*
 * Asks in one pass and closes in a second, testing Open again in each.
 */
#include "model/CloseAll.h"

bool CloseAll(std::size_t count, const TCloseAllSteps &steps) {
  for (std::size_t i = 0; i < count; ++i)
    if (steps.Open(i) && steps.Modified(i) && !steps.Ask(i)) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (steps.Open(i)) steps.Close(i);
  return true;
}
