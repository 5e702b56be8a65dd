// Loaded into the built program with LD_PRELOAD by program_test: every
// connection to an X display, through libxcb's xcb_connect or Xlib's
// XOpenDisplay, starts 8 s late, as on a loaded machine or over a slow link.
#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::chrono::seconds kDelay{8};

// The display library's own function. Its library is loaded by then, by
// the program or by Qt's X11 platform, though perhaps out of the reach of
// RTLD_NEXT (a plugin's libraries are loaded for the plugin alone).
template <class Function>
Function* Real(const char* library, const char* name) {
  void* loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  return loaded != nullptr ? reinterpret_cast<Function*>(dlsym(loaded, name)) : nullptr;
}

}  // namespace

extern "C" {

struct xcb_connection_t;
struct _XDisplay;

xcb_connection_t* xcb_connect(const char* name, int* screen) {
  std::this_thread::sleep_for(kDelay);
  return Real<xcb_connection_t*(const char*, int*)>("libxcb.so.1", "xcb_connect")(name, screen);
}

_XDisplay* XOpenDisplay(const char* name) {
  std::this_thread::sleep_for(kDelay);
  return Real<_XDisplay*(const char*)>("libX11.so.6", "XOpenDisplay")(name);
}

}  // extern "C"
