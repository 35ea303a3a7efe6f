/* A weston module for the tests: weston's headless backend has no input of
 * its own, so this gives it a seat with a keyboard whose keys come from a
 * FIFO named by TORVEL_WESTON_KEYS. Each line there is "CODE 1" (pressed)
 * or "CODE 0" (released), CODE an evdev key code (30 is A). The keymap is
 * the compositor's (us by default). Loaded with --modules=PATH. */
#include <libweston/libweston.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Exported by libweston 10; declared in its backend.h, which is not
 * installed. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);

static struct weston_seat test_seat;
static char pending[512];
static size_t pending_length;

static void press(const char *line) {
  unsigned code = 0, down = 0;
  if (sscanf(line, "%u %u", &code, &down) != 2) {
    weston_log("torvel test seat: not a key line: %s\n", line);
    return;
  }
  struct timespec now;
  weston_compositor_get_time(&now);
  notify_key(&test_seat, &now, code,
             down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
             STATE_UPDATE_AUTOMATIC);
}

static int read_keys(int fd, uint32_t mask, void *data) {
  (void)mask;
  (void)data;
  for (;;) {
    ssize_t n = read(fd, pending + pending_length, sizeof pending - 1 - pending_length);
    if (n <= 0) break;
    pending_length += (size_t)n;
    pending[pending_length] = '\0';
    char *start = pending;
    for (char *end; (end = strchr(start, '\n')) != NULL; start = end + 1) {
      *end = '\0';
      press(start);
    }
    pending_length = strlen(start);
    memmove(pending, start, pending_length + 1);
    if (pending_length == sizeof pending - 1) pending_length = 0; /* a line too long: dropped */
  }
  return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
  (void)argc;
  (void)argv;
  const char *path = getenv("TORVEL_WESTON_KEYS");
  if (!path) {
    weston_log("torvel test seat: TORVEL_WESTON_KEYS names no FIFO\n");
    return -1;
  }
  /* Read and write: the FIFO never reaches its end between two writers. */
  int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    weston_log("torvel test seat: %s: %s\n", path, strerror(errno));
    return -1;
  }
  weston_seat_init(&test_seat, compositor, "torvel-test");
  if (weston_seat_init_keyboard(&test_seat, NULL) < 0) return -1;
  wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), fd, WL_EVENT_READABLE,
                       read_keys, NULL);
  return 0;
}
