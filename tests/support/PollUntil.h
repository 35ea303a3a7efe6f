// Waiting on another process: checks a condition until it holds or the
// deadline passes. For tests that drive real programs (an X server, a
// Wayland compositor), whose effects can only be looked at from outside.
#pragma once

#include <chrono>
#include <thread>

template <class P> bool PollUntil(P done, int ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
