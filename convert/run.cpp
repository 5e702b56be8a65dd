#include "convert/run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "convert/command_line.h"
#include "convert/input.h"
#include "convert/output.h"
#include "convert/table.h"
#include "convert/window_text.h"
#include "core/decimal_mark.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/unit_conversion.h"

namespace quarnel::convert {

namespace {

constexpr std::string_view kProgram = "quarnel-convert: ";
constexpr std::string_view kStandardInput = "-";
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One line on `err`, after what `out` holds, so that on a terminal the line
// follows the rows it concerns.
void Diagnose(Output& out, Output& err, const std::string& text) {
  out.Flush();
  err.Raw(kProgram);
  err.Data(text);
  err.Raw("\n");
  err.Flush();
}

// Why the range gate refused `text`: it holds no number at all (an empty
// text, a lone sign), or its value lies outside the range.
std::string Refusal(std::string_view name, std::string_view text) {
  bool holds_number = true;
  try {
    ReadNumber(text);
  } catch (const Exception&) {
    holds_number = false;
  }
  const std::string subject = std::string(name) + ": " + Quoted(text);
  if (!holds_number) return subject + " holds no number; nothing is converted";
  return subject + " is not strictly between " + RenderNumber(-kConversionLimit) + " and " +
         RenderNumber(kConversionLimit) + "; nothing is converted";
}

int ComputeOne(const std::vector<std::string_view>& operands, Output& out, Output& err) {
  const std::string_view name = operands.front();
  const std::span<const std::string_view> texts(operands.begin() + 1, operands.end());
  WindowText window_text;
  switch (window_text.Compute(*FindComputation(name), texts)) {
    case Outcome::kOk:
      out.Data(window_text.Text());
      out.Raw("\n");
      out.Flush();
      return kAllOk;
    case Outcome::kError:
      // The error box's text as it is, without the program's name.
      err.Data(window_text.Text());
      err.Raw("\n");
      err.Flush();
      return kNotAllOk;
    case Outcome::kRefused:
      break;
  }
  Diagnose(out, err, Refusal(name, texts.front()));
  return kNotAllOk;
}

int ConvertFiles(std::vector<std::string_view> files, Output& out, Output& err) {
  if (files.empty()) files.push_back(kStandardInput);
  Table table(out);
  bool all_ok = true;
  bool trouble = false;
  for (const std::string_view file : files) {
    const bool standard_input = file == kStandardInput;
    const int fd = standard_input ? STDIN_FILENO : open(std::string(file).c_str(), O_RDONLY | O_CLOEXEC);
    const std::string name = standard_input ? std::string("standard input") : std::string(file);
    if (fd < 0) {
      Diagnose(out, err, name + ": " + std::strerror(errno));
      trouble = true;
      continue;
    }
    FileInput input(fd, out);
    all_ok = table.Convert(input) && all_ok;
    if (!standard_input) close(fd);
    if (input.Error() != 0) {
      Diagnose(out, err, name + ": " + std::strerror(input.Error()));
      trouble = true;
    }
  }
  out.Flush();
  if (trouble) return kTrouble;
  return all_ok ? kAllOk : kNotAllOk;
}

}  // namespace

int Run(std::span<const char* const> arguments, Output& out, Output& err) {
  try {
    const Invocation invocation = ParseCommandLine(arguments);
    switch (invocation.action) {
      case Invocation::Action::kHelp:
        out.Raw(HelpText());
        out.Flush();
        return kAllOk;
      case Invocation::Action::kVersion:
        out.Raw(VersionText());
        out.Flush();
        return kAllOk;
      case Invocation::Action::kOne:
      case Invocation::Action::kTable:
        break;
    }
    LoadDecimalMark();
    if (invocation.decimal_mark) SetDecimalMark(*invocation.decimal_mark);
    if (invocation.action == Invocation::Action::kOne) return ComputeOne(invocation.operands, out, err);
    return ConvertFiles(invocation.operands, out, err);
  } catch (const UsageError& error) {
    try {
      Diagnose(out, err, error.what());
      err.Raw("Try 'quarnel-convert --help' for more information.\n");
      err.Flush();
    } catch (const WriteError&) {
    }
    return kTrouble;
  } catch (const std::exception& error) {
    // A failed write (the output's disk full) or no memory left.
    try {
      Diagnose(out, err,
               std::string(dynamic_cast<const WriteError*>(&error) ? "write error: " : "") + error.what());
    } catch (const WriteError&) {
    }
    return kTrouble;
  }
}

}  // namespace quarnel::convert
