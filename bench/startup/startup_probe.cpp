// Times one start of a windowed program on the X display in $DISPLAY and
// reports its peak memory.
//
//   startup_probe PROGRAM [ARGUMENT...]
//
// Watches the root window for new top-level windows, starts PROGRAM, and
// takes as "shown" the moment its first top-level window is mapped and as
// "painted" the last drawing into that window (as reported by the DAMAGE
// extension) before the window has been left alone for a quiet spell. It
// then checks that the window really holds a picture (more than one colour),
// ends the program with SIGTERM and reads its peak resident set from the
// kernel's accounting of the finished child.
//
// Prints one line: shown_ms painted_ms peak_rss_kib colours
// Run it on a display without a window manager, so that nothing but the
// program itself draws into its window.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Longer than any gap within the first paint, shorter than the half second
// after which a focused field's caret first blinks.
constexpr auto quietSpell = std::chrono::milliseconds(250);
constexpr auto giveUpAfter = std::chrono::seconds(30);

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "startup_probe: %s\n", what);
  std::exit(2);
}

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> own(Reply *reply) {
  return ReplyPtr<Reply>(reply, &std::free);
}

pid_t start(char **argv) {
  pid_t child = fork();
  if (child < 0) fail("cannot fork");
  if (child == 0) {
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return child;
}

// The number of distinct pixel values in the window, up to a few: one means
// the window is still a blank background.
int coloursIn(xcb_connection_t *x, xcb_window_t window) {
  auto geometry = own(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
  if (!geometry) fail("the window vanished before it could be checked");
  auto image = own(xcb_get_image_reply(
      x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
      nullptr));
  if (!image) fail("cannot read the window's pixels");
  const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image.get()));
  const int count = xcb_get_image_data_length(image.get()) / 4;
  std::set<uint32_t> seen;
  for (int i = 0; i < count && seen.size() < 16; ++i) seen.insert(pixels[i] & 0xffffffu);
  return static_cast<int>(seen.size());
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) fail("usage: startup_probe PROGRAM [ARGUMENT...]");

  xcb_connection_t *x = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(x)) fail("cannot open the display in $DISPLAY");
  const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
  if (!damage || !damage->present) fail("the X server has no DAMAGE extension");
  own(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  const uint32_t watchChildren = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &watchChildren);
  xcb_flush(x);

  const Clock::time_point launched = Clock::now();
  const pid_t child = start(argv + 1);

  std::optional<xcb_window_t> window;
  std::optional<Clock::time_point> shown, painted;
  pollfd connection{xcb_get_file_descriptor(x), POLLIN, 0};
  while (!painted || Clock::now() - *painted < quietSpell) {
    if (Clock::now() - launched > giveUpAfter) fail("no window was shown and painted in time");
    if (waitpid(child, nullptr, WNOHANG) == child) fail("the program ended before its window was painted");
    xcb_generic_event_t *event = xcb_poll_for_event(x);
    if (!event) {
      if (xcb_connection_has_error(x)) fail("lost the display");
      poll(&connection, 1, 5);
      continue;
    }
    const Clock::time_point now = Clock::now();
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      // Watch every new top-level window from its creation, before it can draw.
      const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
      xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
      xcb_flush(x);
    } else if (type == XCB_MAP_NOTIFY && !window) {
      window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
      shown = now;
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && window &&
               reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable == *window) {
      painted = now;
    }
    std::free(event);
  }
  const int colours = coloursIn(x, *window);

  kill(child, SIGTERM);
  rusage usage{};
  if (wait4(child, nullptr, 0, &usage) != child) fail("lost the program");
  xcb_disconnect(x);

  std::printf("%.1f %.1f %ld %d\n", Milliseconds(*shown - launched).count(),
              Milliseconds(*painted - launched).count(), usage.ru_maxrss, colours);
  return colours > 1 ? 0 : 1;
}
