/*
 * Passes error text on without opening any window.
 */
#include "editor/SonEditNullHost.h"

#include <iostream>

void TNullEditHost::ShowErrorBox(const std::string &text) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (OnErrorBox)
    OnErrorBox(text);
  else
    std::cerr << "torvel: " << text << '\n';
}
