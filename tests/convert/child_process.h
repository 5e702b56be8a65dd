// The built quarnel-convert as a child process: standard input and output
// through pipes (or output on a terminal), read while it runs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::convert::testing {

class ChildProcess {
 public:
  enum class Output {
    kPipes,            // standard output and error on pipes of their own
    kTerminal,         // both on one pseudo-terminal
    kFull,             // standard output on /dev/full, where every write fails
    kNonBlockingPipe,  // as kPipes, standard output's pipe left non-blocking
  };

  // Starts `command` (a program and its arguments) with `environment`
  // (NAME=VALUE) added to this process's own.
  ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
               Output output = Output::kPipes);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Write(std::string_view bytes);
  void CloseInput();

  // Standard output's bytes up to and with the next "\n", or none when no
  // line came within `timeout`.
  std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);

  // Waits until the child sleeps with bytes of its standard output unread
  // in the pipe: a child that has all its input then waits for room to
  // write. False when the child ended first or `timeout` passed.
  bool WaitUntilStuckOnOutput(std::chrono::milliseconds timeout);

  struct Finished {
    int status;       // the exit status, or -1 when a signal ended it
    std::string out;  // the rest of standard output (all of a terminal's)
    std::string err;
  };
  // Writes `input` and closes standard input, reads the rest and waits for
  // the end.
  Finished Wait(std::string_view input = {});

 private:
  int pid_ = -1;
  int input_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_read_;
};

// The program as the build made it, run with `arguments` and `stdin_text`.
ChildProcess::Finished RunConvert(const std::vector<std::string>& arguments, std::string_view stdin_text = {},
                                  const std::vector<std::string>& environment = {});

// The command that runs the built program: its file, after the emulator that
// runs it in a cross build.
std::vector<std::string> ConvertCommand(const std::vector<std::string>& arguments);

}  // namespace quarnel::convert::testing
