#include "app/start_up.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace quarnel {

#if defined(__i386__) || defined(__x86_64__)
// Bit 6 of the control word is reserved; the unit holds it set whatever is
// written, and so does the start-up word.
constexpr fpu_control_t kReservedBit6 = 0x0040;
// 0x037F: the precision field at 64 bits, the rounding field at nearest, the
// six exception masks (invalid, denormal, zero divide, overflow, underflow,
// precision) set, and the reserved bit 6.
constexpr fpu_control_t kStartupControlWord = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                              _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM |
                                              kReservedBit6;
static_assert(kStartupControlWord == 0x037F);
#endif

void LoadStartupFloatingPointEnvironment() {
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t control_word = kStartupControlWord;
  _FPU_SETCW(control_word);
#endif
  // Also the SSE unit, which carries the double arithmetic on x86-64.
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

QString ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? QString() : QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString TitleFromExecutablePath(const QString& path) {
  const QString name = path.section(u'/', -1).section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

namespace {

// One of Qt's messages, held back while the window system opens, with copies
// of its context's texts (a null text stays null).
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QByteArray file;
  QByteArray function;
  int line;
  QString text;
};

// All that the check keeps while the window system opens.
struct Watch {
  std::string program;
  QtMessageHandler previous = nullptr;
  std::mutex mutex;  // Qt may report from a thread of its own
  std::vector<HeldMessage> held;
  // While the window system opens, standard error is a file in memory that
  // holds what its libraries write there; the real one is kept aside.
  int standard_error = -1;
  int library_output = -1;
  // The one thread of the program's own: a watchdog for a display that
  // accepts the connection and never answers, which no call of Qt's would
  // ever return from. It lives only until the window system has answered.
  std::thread watchdog;
  std::condition_variable answered;
  bool passed = false;
};

// One application object, made once, on the one GUI thread.
Watch* watch = nullptr;
// The watchdog thread's name, as the system lists it while it runs.
constexpr char kWatchdogName[] = "start-up watch";
// Set by the first that ends the process without a window.
std::atomic_flag ending;

constexpr char kNoDisplay[] = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
// Qt's word that a platform plugin was found but failed, which says less
// than the plugin's own word on why.
constexpr char kPluginFailed[] = "Could not load the Qt platform plugin";
// How Qt reports a Wayland compositor and an X display it cannot reach.
constexpr char kNoWaylandDisplay[] = "Failed to create wl_display";
constexpr char kNoXDisplay[] = "could not connect to display";

void WriteAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += written;
  }
}

// What the window system's libraries wrote on standard error so far.
QByteArray LibraryOutput() {
  QByteArray output;
  char buffer[4096];
  for (off_t offset = 0; watch->library_output >= 0;) {
    const ssize_t read = ::pread(watch->library_output, buffer, sizeof buffer, offset);
    if (read <= 0) break;
    output.append(buffer, read);
    offset += read;
  }
  return output;
}

void HoldLibraryOutput() {
  std::fflush(stderr);
  const int library_output = ::memfd_create("quarnel-start-up", MFD_CLOEXEC);
  const int standard_error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (library_output < 0 || standard_error < 0 || ::dup2(library_output, STDERR_FILENO) < 0) {
    if (library_output >= 0) ::close(library_output);
    if (standard_error >= 0) ::close(standard_error);
    return;
  }
  watch->library_output = library_output;
  watch->standard_error = standard_error;
}

void HandOnLibraryOutput() {
  if (watch->standard_error < 0) return;
  std::fflush(stderr);
  ::dup2(watch->standard_error, STDERR_FILENO);
  WriteAll(STDERR_FILENO, LibraryOutput());
  ::close(watch->standard_error);
  ::close(watch->library_output);
  watch->standard_error = watch->library_output = -1;
}

// The settings that choose the window system, those that are set, as
// "NAME=value, ...".
QString WindowSystemSettings() {
  QStringList settings;
  for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(name)) {
      settings << QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name));
    }
  }
  return settings.join(QStringLiteral(", "));
}

// Qt's window-system plugins report under qt.qpa; a Wayland compositor that
// cannot be reached is reported with no category.
bool ReportsOnTheWindowSystem(const HeldMessage& message) {
  const bool warning_or_worse = message.type == QtWarningMsg || message.type == QtCriticalMsg;
  return warning_or_worse && (message.category.isEmpty() || message.category.startsWith("qt.qpa"));
}

// Qt's word on a display it could not reach, said of what is missing.
QString Reworded(const QString& report) {
  if (report.startsWith(QLatin1String(kNoWaylandDisplay))) {
    return QStringLiteral("no Wayland compositor at %1%2")
        .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")),
             report.mid(qsizetype(std::strlen(kNoWaylandDisplay))));
  }
  if (report.startsWith(QLatin1String(kNoXDisplay)) && qEnvironmentVariableIsEmpty("DISPLAY")) {
    return QStringLiteral("no X display (DISPLAY is not set)");
  }
  return report;
}

// Why no platform could be opened, from what Qt and the libraries said.
QString WhyNoPlatform() {
  if (WindowSystemSettings().isEmpty()) return QString::fromLatin1(kNoDisplay);
  QStringList reasons;
  QStringList plugins_failed;
  {
    const std::lock_guard lock(watch->mutex);
    for (const HeldMessage& message : watch->held) {
      if (!ReportsOnTheWindowSystem(message)) continue;
      if (message.text.startsWith(QLatin1String(kPluginFailed))) {
        plugins_failed << message.text;
      } else {
        reasons << Reworded(message.text);
      }
    }
  }
  if (reasons.isEmpty()) reasons = plugins_failed;
  QString why = reasons.isEmpty() ? QStringLiteral("no window system could be reached") : reasons.join(u"; ");
  // Such as an X server's reason for refusing the connection.
  const QString said = QString::fromLocal8Bit(LibraryOutput()).simplified();
  if (!said.isEmpty()) why += QStringLiteral(" (%1)").arg(said);
  return why;
}

[[noreturn]] void EndWithoutAWindow(const QString& what_is_missing) {
  // The platform may fail on the GUI thread just as the watchdog gives up:
  // the first says its line, the other waits for the end.
  if (ending.test_and_set()) {
    for (;;) ::pause();
  }
  const int standard_error = watch->standard_error >= 0 ? watch->standard_error : STDERR_FILENO;
  WriteAll(standard_error, QByteArray::fromStdString(watch->program) +
                               ": cannot open a window: " + what_is_missing.toLocal8Bit() + '\n');
  // Not abort(): this is a missing display, not a crash. Not exit(): Qt is
  // half made, and its static objects must not be torn down now.
  std::_Exit(kNoWindowSystemStatus);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt reports a window system it cannot open with a fatal message and would
  // abort.
  if (type == QtFatalMsg) EndWithoutAWindow(WhyNoPlatform());
  const std::lock_guard lock(watch->mutex);
  watch->held.push_back({type, QByteArray(context.category), QByteArray(context.file),
                         QByteArray(context.function), context.line, text});
}

void WatchForAnAnswer() {
  pthread_setname_np(pthread_self(), kWatchdogName);
  std::unique_lock lock(watch->mutex);
  if (watch->answered.wait_for(lock, std::chrono::seconds(kWindowSystemAnswerSeconds),
                               [] { return watch->passed; })) {
    return;
  }
  lock.unlock();
  const QString settings = WindowSystemSettings();
  EndWithoutAWindow(QStringLiteral("no answer from the window system within %1 seconds%2")
                        .arg(kWindowSystemAnswerSeconds)
                        .arg(settings.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(settings)));
}

const char* NullWhenNull(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

// Stops the watchdog and hands on what was held: the libraries' output to
// standard error, Qt's messages to the handler they would have gone to.
void Release() {
  if (watch == nullptr) return;
  {
    const std::lock_guard lock(watch->mutex);
    watch->passed = true;
  }
  watch->answered.notify_one();
  watch->watchdog.join();
  HandOnLibraryOutput();
  qInstallMessageHandler(watch->previous);
  for (const HeldMessage& message : watch->held) {
    const QMessageLogContext context(NullWhenNull(message.file), message.line, NullWhenNull(message.function),
                                     NullWhenNull(message.category));
    if (watch->previous != nullptr) watch->previous(message.type, context, message.text);
  }
  delete watch;
  watch = nullptr;
}

}  // namespace

WindowSystemCheck::WindowSystemCheck(std::string program) {
  watch = new Watch;
  watch->program = std::move(program);
  HoldLibraryOutput();
  watch->previous = qInstallMessageHandler(HoldMessage);
  watch->watchdog = std::thread(WatchForAnAnswer);
}

WindowSystemCheck::~WindowSystemCheck() { Release(); }

void WindowSystemCheck::Passed() {
  if (watch == nullptr) return;
  // A platform may open without a screen, such as linuxfb without a
  // framebuffer; no window can be shown on none.
  if (QGuiApplication::primaryScreen() == nullptr) {
    EndWithoutAWindow(QStringLiteral("no screen on the %1 platform").arg(QGuiApplication::platformName()));
  }
  Release();
}

}  // namespace quarnel
