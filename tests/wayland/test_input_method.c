/* An input method for the tests, in the place of weston's on-screen
 * keyboard ([input-method] path= in weston.ini): when a text field asks for
 * input it commits the text of TORVEL_TEST_IM_TEXT (UTF-8) once, through the
 * compositor's text input (input-method-unstable-v1), then writes the file
 * TORVEL_TEST_IM_DONE so that a test knows the commit reached the
 * compositor before it types anything. */
#include "input-method-unstable-v1-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

struct state {
  struct zwp_input_method_v1 *input_method;
  const char *text;
  const char *done_file;
  int committed;
  struct wl_display *display;
  struct zwp_input_method_context_v1 *context; /* the one to commit to */
};

static void context_surrounding_text(void *data, struct zwp_input_method_context_v1 *context,
                                     const char *text, uint32_t cursor, uint32_t anchor) {
  (void)data, (void)context, (void)text, (void)cursor, (void)anchor;
}
static void context_reset(void *data, struct zwp_input_method_context_v1 *context) {
  (void)data, (void)context;
}
static void context_content_type(void *data, struct zwp_input_method_context_v1 *context,
                                 uint32_t hint, uint32_t purpose) {
  (void)data, (void)context, (void)hint, (void)purpose;
}
static void context_invoke_action(void *data, struct zwp_input_method_context_v1 *context,
                                  uint32_t button, uint32_t index) {
  (void)data, (void)context, (void)button, (void)index;
}
static void context_preferred_language(void *data, struct zwp_input_method_context_v1 *context,
                                       const char *language) {
  (void)data, (void)context, (void)language;
}

static uint32_t commit_serial;
static void context_commit_state(void *data, struct zwp_input_method_context_v1 *context,
                                 uint32_t serial) {
  (void)data, (void)context;
  commit_serial = serial;
}

static const struct zwp_input_method_context_v1_listener context_listener = {
    context_surrounding_text, context_reset,        context_content_type,
    context_invoke_action,    context_commit_state, context_preferred_language,
};

static void activate(void *data, struct zwp_input_method_v1 *input_method,
                     struct zwp_input_method_context_v1 *context) {
  (void)input_method;
  struct state *s = data;
  zwp_input_method_context_v1_add_listener(context, &context_listener, s);
  if (!s->committed && !s->context) s->context = context;
}

/* After the event that activated it: the state the text field commits comes
 * first, then the text goes out, and the compositor has it before the file
 * says so. */
static void commit_text(struct state *s) {
  wl_display_roundtrip(s->display);
  zwp_input_method_context_v1_commit_string(s->context, commit_serial, s->text);
  wl_display_roundtrip(s->display);
  s->committed = 1;
  if (s->done_file) {
    FILE *f = fopen(s->done_file, "w");
    if (f) fclose(f);
  }
}

static void deactivate(void *data, struct zwp_input_method_v1 *input_method,
                       struct zwp_input_method_context_v1 *context) {
  (void)input_method;
  struct state *s = data;
  if (s->context == context) s->context = NULL;
  zwp_input_method_context_v1_destroy(context);
}

static const struct zwp_input_method_v1_listener input_method_listener = {activate, deactivate};

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version) {
  (void)version;
  struct state *s = data;
  if (strcmp(interface, zwp_input_method_v1_interface.name) == 0) {
    s->input_method = wl_registry_bind(registry, name, &zwp_input_method_v1_interface, 1);
    zwp_input_method_v1_add_listener(s->input_method, &input_method_listener, s);
  }
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

int main(void) {
  struct state s = {0};
  s.text = getenv("TORVEL_TEST_IM_TEXT");
  s.done_file = getenv("TORVEL_TEST_IM_DONE");
  if (!s.text) s.text = "";
  s.display = wl_display_connect(NULL);
  if (!s.display) {
    fprintf(stderr, "torvel test input method: no compositor\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(registry, &registry_listener, &s);
  wl_display_roundtrip(s.display);
  if (!s.input_method) {
    fprintf(stderr, "torvel test input method: the compositor offers no input method\n");
    return 1;
  }
  while (wl_display_dispatch(s.display) != -1)
    if (s.context && !s.committed) commit_text(&s);
  return 0;
}
