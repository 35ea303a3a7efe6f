// keylatency_tool: how long a key takes from its press to the changed pixels
// of a window on an X server, as a user at the screen sees it.
//
//   keylatency_tool [--settle MS] [--timeout S] WINDOW KEY...
//
// WINDOW is an X window id (decimal or 0x hex, as xdotool prints it), KEY an
// X key name ("x", "Return", "BackSpace"), with modifiers before it as
// xdotool writes them ("ctrl+End", "shift+ctrl+Home"). For each key in turn
// the tool
// gives WINDOW the input focus, looks at the window for --settle ms (default
// 700, longer than a caret's blink phase) and keeps every look it had, then
// presses and releases the key through the XTEST extension, and reads the
// window's pixels again and again until they are none of the looks kept: the
// time from just before the press to that read is the key's latency. One line
// per key: "KEY MILLISECONDS". Exits 1 when the window did not change within
// --timeout seconds (default 60), 2 on bad usage or without an X server.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The window's pixels as the server holds them now.
class WindowLook {
public:
  WindowLook(Display *display, Window window) : FDisplay(display), FWindow(window) {
    XWindowAttributes a{};
    XGetWindowAttributes(display, window, &a);
    FWidth = static_cast<unsigned>(a.width);
    FHeight = static_cast<unsigned>(a.height);
  }
  // Reads the pixels; false when the window cannot be read (unmapped).
  bool Read(std::string &pixels) const {
    XImage *image = XGetImage(FDisplay, FWindow, 0, 0, FWidth, FHeight, AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.assign(image->data, static_cast<std::size_t>(image->bytes_per_line) * FHeight);
    XDestroyImage(image);
    return true;
  }

private:
  Display *FDisplay;
  Window FWindow;
  unsigned FWidth = 0, FHeight = 0;
};

bool Seen(const std::vector<std::string> &looks, const std::string &pixels) {
  for (const std::string &look : looks)
    if (look == pixels) return true;
  return false;
}

// Every look the window shows during `settleMs`: a caret may blink meanwhile.
std::vector<std::string> SettledLooks(const WindowLook &window, int settleMs) {
  std::vector<std::string> looks;
  std::string pixels;
  const Clock::time_point t0 = Clock::now();
  while (MsSince(t0) < settleMs) {
    if (window.Read(pixels) && !Seen(looks, pixels)) looks.push_back(pixels);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return looks;
}

// The key codes of a key and its modifiers ("ctrl+End": Control_L, End);
// empty when one is not on the keyboard.
std::vector<KeyCode> KeyCodes(Display *display, const std::string &spec) {
  std::vector<KeyCode> codes;
  std::size_t from = 0;
  for (;;) {
    const std::size_t plus = spec.find('+', from);
    std::string name = spec.substr(from, plus == std::string::npos ? plus : plus - from);
    if (plus != std::string::npos) { // a modifier
      if (name == "ctrl") name = "Control_L";
      if (name == "shift") name = "Shift_L";
      if (name == "alt") name = "Alt_L";
    }
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) return {};
    codes.push_back(code);
    if (plus == std::string::npos) return codes;
    from = plus + 1;
  }
}

// Presses the modifiers, presses and releases the key, releases the modifiers.
void PressAndRelease(Display *display, const std::vector<KeyCode> &codes) {
  for (KeyCode code : codes)
    XTestFakeKeyEvent(display, code, True, CurrentTime);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code)
    XTestFakeKeyEvent(display, *code, False, CurrentTime);
  XFlush(display);
}

int Usage() {
  std::fputs("usage: keylatency_tool [--settle MS] [--timeout S] WINDOW KEY...\n", stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  int settleMs = 700;
  double timeoutS = 60;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
    if (std::strcmp(argv[i], "--settle") == 0)
      settleMs = std::atoi(argv[i + 1]);
    else if (std::strcmp(argv[i], "--timeout") == 0)
      timeoutS = std::atof(argv[i + 1]);
    else
      return Usage();
  }
  if (argc - i < 2) return Usage();
  const Window window = std::strtoul(argv[i], nullptr, 0);
  Display *display = XOpenDisplay(nullptr);
  if (!display) {
    std::fputs("keylatency_tool: cannot open the X display\n", stderr);
    return 2;
  }
  int event, error, major, minor;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fputs("keylatency_tool: the X server lacks the XTEST extension\n", stderr);
    return 2;
  }
  const WindowLook look(display, window);
  std::string pixels;
  for (++i; i < argc; ++i) {
    const std::vector<KeyCode> codes = KeyCodes(display, argv[i]);
    if (codes.empty()) {
      std::fprintf(stderr, "keylatency_tool: no key '%s' on this keyboard\n", argv[i]);
      return 2;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const std::vector<std::string> looks = SettledLooks(look, settleMs);
    const Clock::time_point t0 = Clock::now();
    PressAndRelease(display, codes);
    bool changed = false;
    while (!changed && MsSince(t0) < timeoutS * 1000)
      changed = look.Read(pixels) && !Seen(looks, pixels);
    if (!changed) {
      std::fprintf(stderr, "keylatency_tool: '%s' changed nothing within %.0f s\n", argv[i],
                   timeoutS);
      return 1;
    }
    std::printf("%s %.1f\n", argv[i], MsSince(t0));
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
