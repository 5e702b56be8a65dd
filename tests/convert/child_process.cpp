/*
 * Runs a program as a child process and talks to it: standard input always on a pipe, standard
 * output and error on pipes of their own, both on one pseudo-terminal, or output on /dev/full. The
 * constructor makes the descriptors, spawns with posix_spawnp and keeps only this process's ends
 * in input_, out_ and err_. ReadLine keeps what it read past a line in out_read_, and Wait puts
 * that text first in its result, so no bytes are lost between the two. Wait reaps the child and
 * sets pid_ to -1, so the destructor then only closes descriptors; before that, the destructor
 * kills and reaps the child.
 */
#include "tests/convert/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// This process's own environment, copied as the base of the child's.
extern char** environ;

namespace quarnel::convert::testing {

namespace {

// errno is read when the message is built, so each call must come straight after the call that
// failed.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Close-on-exec keeps both ends out of the spawned program except where dup2 puts them on 0, 1 or
// 2, since dup2 clears the flag on the new descriptor.
void MakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) Fail("pipe2");
}

// A pseudo-terminal that passes bytes as they are (no "\n" to "\r\n").
void MakeTerminal(int& controller, int& terminal) {
  // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; grantpt and
  // unlockpt must succeed before ptsname's device can be opened.
  controller = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (controller < 0 || grantpt(controller) != 0 || unlockpt(controller) != 0) Fail("posix_openpt");
  terminal = open(ptsname(controller), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) Fail("open the terminal");
  termios settings{};
  tcgetattr(terminal, &settings);
  // Raw mode also turns off echo and line editing, so the controller reads exactly what the child
  // wrote.
  cfmakeraw(&settings);
  tcsetattr(terminal, TCSANOW, &settings);
}

// Appends what `fd` has now to `into`; false at its end.
bool ReadSome(int fd, std::string& into) {
  // At most 64 KiB per call; the rest waits for the next read, after the caller polls again.
  char buffer[65536];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  // A terminal's controller reads EIO once the child has closed its side.
  if (got <= 0) return got < 0 && errno == EINTR;
  into.append(buffer, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment, Output output) {
  // The -1 ends stay unused: with kTerminal there is no error pipe, and with kFull out[0] stays
  // -1, so standard output is never read.
  int input[2], out[2] = {-1, -1}, err[2] = {-1, -1};
  MakePipe(input);
  if (output == Output::kTerminal) {
    MakeTerminal(out[0], out[1]);
  } else if (output == Output::kFull) {
    out[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (out[1] < 0) Fail("open /dev/full");
  } else {
    MakePipe(out);
    // As another program of a pipeline may leave it: the flag belongs to
    // the pipe's end, which the child shares.
    if (output == Output::kNonBlockingPipe) fcntl(out[1], F_SETFL, O_NONBLOCK);
  }
  // On a terminal standard error goes to out[1] as well, so no pipe of its own is made.
  if (output != Output::kTerminal) MakePipe(err);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output == Output::kTerminal ? out[1] : err[1], STDERR_FILENO);

  // Each added NAME=VALUE drops the inherited settings whose text begins with "NAME=", then is
  // appended: "LANG=C" removes "LANG=x" but keeps "LANGUAGE=x".
  std::vector<std::string> settings;
  for (char** setting = environ; *setting != nullptr; ++setting) settings.emplace_back(*setting);
  for (const std::string& added : environment) {
    const std::string name = added.substr(0, added.find('=') + 1);
    std::erase_if(settings, [&](const std::string& setting) { return setting.starts_with(name); });
    settings.push_back(added);
  }
  // The pointers point into `command` and `settings`, which outlive the spawn; the const_cast is
  // needed because posix_spawnp takes non-const pointers.
  std::vector<char*> arguments, environment_pointers;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  for (std::string& setting : settings) environment_pointers.push_back(setting.data());
  environment_pointers.push_back(nullptr);

  // posix_spawnp returns an error number instead of setting errno, which is why errno is set from
  // it before Fail.
  const int failed =
      posix_spawnp(&pid_, arguments[0], &actions, nullptr, arguments.data(), environment_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed here so that reads of out_ and err_ reach end of file once the
  // child closes its copies.
  close(input[0]);
  close(out[1]);
  if (err[1] >= 0) close(err[1]);
  if (failed != 0) {
    errno = failed;
    Fail("posix_spawnp " + command.front());
  }
  input_ = input[1];
  out_ = out[0];
  err_ = err[0];
  // A write into a child that has ended fails instead of ending the test.
  signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    // Killed even if it has already ended; waitpid then reaps it so no zombie is left.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (const int fd : {input_, out_, err_}) {
    if (fd >= 0) close(fd);
  }
}

void ChildProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A pipe write may take only part of the bytes, hence the loop; it blocks while the pipe is
    // full.
    const ssize_t written = write(input_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("write to the child");
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ChildProcess::CloseInput() {
  // Closing is how the child sees the end of its input; -1 makes a later call and the destructor
  // skip it.
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// One deadline covers every poll, so several partial reads together wait no longer than `timeout`;
// a line already buffered returns at once: with out_read_ "a\nb", "a\n" comes back and "b" stays.
std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const std::size_t newline = out_read_.find('\n'); newline != std::string::npos) {
      std::string line = out_read_.substr(0, newline + 1);
      out_read_.erase(0, newline + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd request{out_, POLLIN, 0};
    // Less than 1 ms left counts as none; a failed or interrupted poll also gives no line.
    if (left.count() <= 0 || poll(&request, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    // At the end of output a partial line stays in out_read_, where Wait finds it.
    if (!ReadSome(out_, out_read_)) return std::nullopt;
  }
}

bool ChildProcess::WaitUntilStuckOnOutput(std::chrono::milliseconds timeout) {
  // How often the child's state is looked at until it is stuck or the
  // deadline passes: /proc tells no one when a process falls asleep.
  constexpr std::chrono::milliseconds kLookEvery{1};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string stat_file = "/proc/" + std::to_string(pid_) + "/stat";
  while (std::chrono::steady_clock::now() < deadline) {
    // Bytes in the pipe that this process has not read yet.
    int unread = 0;
    ioctl(out_, FIONREAD, &unread);
    // The state is the field after the parenthesised program name.
    std::ifstream stat(stat_file);
    const std::string fields{std::istreambuf_iterator<char>(stat), {}};
    // rfind, since the program name in parentheses may itself hold ") "; in "12 (x) S 1" the state
    // is 'S'.
    const std::size_t name_end = fields.rfind(") ");
    // A stat file that is gone or unreadable reads as ended.
    const char state = name_end == std::string::npos ? 'Z' : fields[name_end + 2];
    if (state == 'S' && unread > 0) return true;
    if (state == 'Z') return false;  // it has ended
    std::this_thread::sleep_for(kLookEvery);
  }
  return false;
}

ChildProcess::Finished ChildProcess::Wait(std::string_view input) {
  // The status stays -1 until waitpid fills it.
  Finished finished{-1, std::move(out_read_), {}};
  // The input is written while both outputs are read: a child that fills
  // one pipe while this waits on another would otherwise wait for ever.
  std::vector<pollfd> open_fds;
  // Non-blocking so each write takes only what fits and the loop can go back to reading.
  fcntl(input_, F_SETFL, O_NONBLOCK);
  if (!input.empty()) open_fds.push_back({input_, POLLOUT, 0});
  if (input.empty()) CloseInput();
  if (out_ >= 0) open_fds.push_back({out_, POLLIN, 0});
  if (err_ >= 0) open_fds.push_back({err_, POLLIN, 0});
  while (!open_fds.empty()) {
    if (poll(open_fds.data(), open_fds.size(), -1) < 0 && errno != EINTR) Fail("poll");
    // A descriptor leaves the set at its end: an output at end of file or on a read error, the
    // input once all is written or writing fails.
    std::erase_if(open_fds, [&](const pollfd& request) {
      if (request.revents == 0) return false;
      if (request.fd != input_)
        return !ReadSome(request.fd, request.fd == out_ ? finished.out : finished.err);
      const ssize_t written = write(input_, input.data(), input.size());
      if (written < 0 && (errno == EAGAIN || errno == EINTR)) return false;
      if (written > 0) input.remove_prefix(static_cast<std::size_t>(written));
      if (written > 0 && !input.empty()) return false;
      // A failing write, such as into a pipe the child closed (SIGPIPE being ignored), drops the
      // rest of the input.
      CloseInput();  // all written, or the child stopped reading
      return true;
    });
  }
  int status = 0;
  // Reached only once every output has ended, that is once the child, and anything that inherited
  // its ends, has closed them.
  waitpid(pid_, &status, 0);
  pid_ = -1;
  finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

std::vector<std::string> ConvertCommand(const std::vector<std::string>& arguments) {
  std::vector<std::string> command;
  const std::string_view joined = QUARNEL_CONVERT_COMMAND;  // parts separated by "|"
  // The bound includes the size so the part after the last bar is kept: "a|b" gives "a" and "b",
  // "a|" gives "a" and an empty part, and a text with no bar gives itself alone.
  for (std::size_t start = 0; start <= joined.size();) {
    const std::size_t bar = std::min(joined.find('|', start), joined.size());
    command.emplace_back(joined.substr(start, bar - start));
    start = bar + 1;
  }
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

ChildProcess::Finished RunConvert(const std::vector<std::string>& arguments, std::string_view stdin_text,
                                  const std::vector<std::string>& environment) {
  // Wait reaps the child, so its destructor only closes descriptors.
  ChildProcess child(ConvertCommand(arguments), environment);
  return child.Wait(stdin_text);
}

}  // namespace quarnel::convert::testing
