/*
 * Turns the parsed arguments into output and an exit status. Run parses the command line and
 * answers help and version at once. Otherwise it settles the decimal mark, then computes one
 * operand list with ComputeOne or converts tables from files or standard input with ConvertFiles.
 * Diagnose flushes `out` before each line it writes to `err`, so the two stay in order on a shared
 * terminal. A usage error or any other exception becomes a diagnostic and kTrouble, and a write
 * that fails while reporting is swallowed so that Run still returns a status.
 */
#include "convert/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "convert/command_line.h"
#include "convert/input.h"
#include "convert/output.h"
#include "convert/table.h"
#include "core/decimal_mark.h"
#include "core/typing_limit.h"
#include "core/window_text.h"

namespace quarnel::convert {

namespace {

constexpr std::string_view kProgram = "quarnel-convert: ";
constexpr std::string_view kTryHelp = "Try 'quarnel-convert --help' for more information.\n";
constexpr std::string_view kStandardInput = "-";

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string InputName(std::string_view file) {
  return file == kStandardInput ? std::string("standard input") : std::string(file);
}

// One line on `err`, after what `out` holds, so that on a terminal the line
// follows the rows it concerns.
void Diagnose(Output& out, Output& err, const std::string& text) {
  out.Flush();
  err.Raw(kProgram);
  // Only the text may hold the user's bytes, so it alone goes through Data, which passes it
  // through AppendForTerminal on a terminal.
  err.Data(text);
  err.Raw("\n");
  err.Flush();
}

// The decimal mark: the one given, or the locale's, saying so when the
// locale's cannot be used.
char DecimalMarkToUse(const Invocation& invocation, Output& out, Output& err) {
  // A mark given on the command line wins; the locale is then never read, so no locale diagnostic
  // can appear.
  if (invocation.decimal_mark) return *invocation.decimal_mark;
  const LocaleDecimalMark locale = UserLocaleDecimalMark();
  const std::string named = Quoted(locale.locale) + " (" + locale.variable + ")";
  const std::string used = "; the decimal mark is " + Quoted(std::string(1, locale.mark));
  switch (locale.problem) {
    case LocaleDecimalMark::Problem::kNone:
      break;
    case LocaleDecimalMark::Problem::kNotInstalled:
      Diagnose(out, err, "the locale " + named + " is not installed" + used);
      break;
    case LocaleDecimalMark::Problem::kUnusablePoint:
      Diagnose(out, err,
               "the decimal point " + Quoted(locale.point) + " of the locale " + named +
                   " cannot separate decimals here" + used);
      break;
  }
  // After either diagnostic the locale's `mark` is still returned, and `used` names that mark in
  // the message.
  return locale.mark;
}

// With --details: "status: WORD" and the details that are not empty, one
// "name: value" line each, in place of the other lines on `err`.
void WriteDetails(const WindowText& window_text, Outcome outcome, std::string_view name, char mark,
                  Output& out, Output& err) {
  const bool cut = window_text.Cut();
  // The reason is the error box's text for an error, the refusal's explanation for a refusal, and
  // empty otherwise.
  const std::string reason = outcome == Outcome::kError     ? window_text.Text()
                             : outcome == Outcome::kRefused ? RefusalReason(name, window_text.Kept(), mark)
                                                            : std::string();
  const std::pair<std::string_view, std::string_view> lines[] = {
      {"status", StatusWord(outcome, cut)},
      {"computed", StatusWord(outcome, false)},
      {"kept", cut ? window_text.Kept() : std::string_view()},
      {"reason", reason},
      {"note", window_text.Extrapolated() ? "extrapolated" : ""},
  };
  out.Flush();
  for (const auto& [detail, value] : lines) {
    // Lines whose value is empty are left out, so kept, reason and note appear only when they
    // apply.
    if (value.empty()) continue;
    err.Raw(detail);
    err.Raw(": ");
    err.Data(value);
    err.Raw("\n");
  }
  err.Flush();
}

int ComputeOne(const Invocation& invocation, char mark, Output& out, Output& err) {
  const std::vector<std::string_view>& operands = invocation.operands;
  // The first operand must name a computation, because front() and the result of FindComputation
  // are used unchecked.
  const std::string_view name = operands.front();
  const std::span<const std::string_view> texts(operands.begin() + 1, operands.end());
  WindowText window_text(mark);
  const Outcome outcome = window_text.Compute(*FindComputation(name), texts);
  // A cut text makes the status kNotAllOk even when computing ended ok.
  const int status = outcome == Outcome::kOk && !window_text.Cut() ? kAllOk : kNotAllOk;
  // Only an ok result goes to out; an error's or a refusal's text goes to err below.
  if (outcome == Outcome::kOk) {
    out.Data(window_text.Text());
    out.Raw("\n");
  }
  if (invocation.details) {
    WriteDetails(window_text, outcome, name, mark, out, err);
    return status;
  }
  if (window_text.Cut()) {
    Diagnose(out, err,
             std::string(name) + ": " + Quoted(texts.front()) + " is longer than the " +
                 std::to_string(kTypingLimit) + " characters the field takes; the window keeps " +
                 Quoted(window_text.Kept()));
  }
  switch (outcome) {
    case Outcome::kOk:
      // A note, not a fault: the digits and the status stay the window's.
      if (window_text.Extrapolated()) {
        Diagnose(out, err,
                 "note: the design temperature " + Quoted(texts[4]) +
                     " lies outside the points' temperatures " + Quoted(texts[0]) + " and " +
                     Quoted(texts[2]) + "; the design stress is extrapolated");
      }
      // Flushed here too, so the result appears even without a diagnostic.
      out.Flush();
      break;
    case Outcome::kError:
      // The error box's text as it is, without the program's name.
      err.Data(window_text.Text());
      err.Raw("\n");
      err.Flush();
      break;
    case Outcome::kRefused:
      Diagnose(out, err, RefusalReason(name, window_text.Kept(), mark));
      break;
  }
  return status;
}

// A first operand that names neither a computation nor a file is taken for
// a mistyped field ("kpa"), not for a missing table: the fields are listed.
bool NamesAnUnknownField(const std::vector<std::string_view>& files, Output& out, Output& err) {
  // Standard input, a path with a slash, or no operand at all is never taken for a field name.
  if (files.empty() || files.front() == kStandardInput || files.front().find('/') != std::string_view::npos)
    return false;
  // A name that exists, or whose existence cannot be told (any errno but ENOENT), is left for the
  // table to open.
  if (access(std::string(files.front()).c_str(), F_OK) == 0 || errno != ENOENT) return false;
  Diagnose(out, err, "unknown field " + Quoted(files.front()) + ", and no file of that name");
  std::string short_names, window_names;
  for (const UnitField& field : kUnitFields) {
    short_names += std::string(field.short_name) + ", ";
    window_names += std::string(field.name) + ", ";
  }
  // Only window_names loses its trailing ", "; short_names keeps it because "interpolate" follows.
  window_names.resize(window_names.size() - 2);
  err.Raw("The fields are " + short_names + "interpolate and the window's names " + window_names +
          ", in any letter case.\n");
  err.Raw(kTryHelp);
  err.Flush();
  return true;
}

// An input that is the output file would grow without end as it is read:
// each such input is named, before anything is written. Only a regular file
// can be both (as /dev/null can, harmlessly).
bool InputIsOutput(const std::vector<std::string_view>& files, Output& out, Output& err) {
  struct stat output = {};
  if (fstat(out.Fd(), &output) != 0 || !S_ISREG(output.st_mode)) return false;
  bool found = false;
  for (const std::string_view file : files) {
    struct stat input = {};
    const int got =
        file == kStandardInput ? fstat(STDIN_FILENO, &input) : stat(std::string(file).c_str(), &input);
    // The same device and inode mean the same file, whatever path names it. The loop goes on so
    // that every such input is named.
    if (got == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino) {
      Diagnose(out, err, InputName(file) + ": input file is output file");
      found = true;
    }
  }
  return found;
}

int ConvertFiles(const Invocation& invocation, char mark, Output& out, Output& err) {
  std::vector<std::string_view> files = invocation.operands;
  if (files.empty()) files.push_back(kStandardInput);
  // Both checks run before the Table exists, so nothing reaches out when they return kTrouble.
  if (NamesAnUnknownField(files, out, err) || InputIsOutput(files, out, err)) return kTrouble;
  Table table(out, mark,
              {.separator = invocation.separator,
               .header = invocation.header ? Header::kFirstLine : Header::kNone,
               .details = invocation.details});
  bool all_ok = true;
  bool trouble = false;
  for (const std::string_view file : files) {
    const bool standard_input = file == kStandardInput;
    const int fd = standard_input ? STDIN_FILENO : open(std::string(file).c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened is reported and skipped, and the others are still converted.
    if (fd < 0) {
      Diagnose(out, err, InputName(file) + ": " + std::strerror(errno));
      trouble = true;
      continue;
    }
    FileInput input(fd, out);
    // Convert comes first in the &&, so every file is converted even after a row fails.
    all_ok = table.Convert(input) && all_ok;
    if (!standard_input) close(fd);
    if (input.Error() != 0) {
      Diagnose(out, err, InputName(file) + ": " + std::strerror(input.Error()));
      trouble = true;
    }
  }
  out.Flush();
  // A file problem outranks failed rows: kTrouble beats kNotAllOk.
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
    // The mark is settled only for computing actions, so help and version never print locale
    // diagnostics.
    const char mark = DecimalMarkToUse(invocation, out, err);
    if (invocation.action == Invocation::Action::kOne) return ComputeOne(invocation, mark, out, err);
    return ConvertFiles(invocation, mark, out, err);
  } catch (const UsageError& error) {
    try {
      Diagnose(out, err, error.what());
      err.Raw(kTryHelp);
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
