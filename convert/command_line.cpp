/*
 * Turns quarnel-convert's arguments into an Invocation and builds its help and version texts.
 * ParseCommandLine walks the arguments once, left to right. Options set fields of the Invocation,
 * and the first operand decides, through FindComputation, whether the operands are one
 * computation's name and texts or files of rows. Helpers turn option values into a decimal mark or
 * a separator and throw UsageError when they cannot. CheckTexts counts a computation's texts once
 * every argument has been read. HelpText assembles its lists from kUnitFields and the
 * interpolation operands, the same names the parser reports.
 */
#include "convert/command_line.h"

#include <array>

#include "convert/dialect.h"
#include "convert/table.h"
#include "core/decimal_mark.h"
#include "core/key_release.h"
#include "core/typing_limit.h"
#include "core/window_text.h"

namespace quarnel::convert {

namespace {

// Options are compared with whole arguments, except the two that take a value, which OptionValue
// also matches with "=VALUE" appended.
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kHeaderOption = "--header";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kDecimalMarkOption = "--decimal-mark";
constexpr std::string_view kSeparatorOption = "--separator";
constexpr std::string_view kDetailsOption = "--details";
// From this argument on nothing is an option, so "--help" or "-h" after it are operands.
constexpr std::string_view kEndOfOptions = "--";
// A lone "-" is never taken for an unknown option: as a file operand it names standard input.
constexpr std::string_view kStandardInput = "-";

// The operands' names in the usage lines, in the window's order of the fields.
constexpr std::string_view kUnitFieldText = "TEXT";
// CheckTexts indexes this by how many texts were given, so each entry names the first text missing
// when that many came: given two, "UPTEMP".
constexpr std::array<std::string_view, kInterpolationTexts> kInterpolationOperands = {
    "LOWTEMP", "LOWSTRESS", "UPTEMP", "UPSTRESS", "DESIGNTEMP"};

// Wraps the text in single quotes as it stands, with nothing escaped, for error messages.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The value must be exactly one byte, so an empty value ("--decimal-mark=") and a character of
// several UTF-8 bytes both fail the size check before UsableAsDecimalMark is asked.
char DecimalMarkArgument(std::string_view value) {
  if (value.size() != 1 || !UsableAsDecimalMark(value[0])) {
    throw UsageError(
        "invalid decimal mark " + Quoted(value) +
        ": one printable ASCII character is needed, other than a digit, +, -, E, e and the space");
  }
  return value[0];
}

// FindSeparator compares names exactly, so only "tab", "comma" and "semicolon" in that letter case
// are taken; "Comma" is refused.
char SeparatorArgument(std::string_view value) {
  if (const std::optional<char> separator = FindSeparator(value)) return *separator;
  throw UsageError("invalid separator " + Quoted(value) + ": tab, comma or semicolon is needed");
}

// The value of the option `name` that takes one: after "=" in `argument`,
// or the next argument.
std::optional<std::string_view> OptionValue(std::string_view name, std::span<const char* const> arguments,
                                            std::size_t& i) {
  const std::string_view argument = arguments[i];
  if (!argument.starts_with(name)) return std::nullopt;
  // A value after "=" may be empty: "--separator=" yields an empty value, which the caller then
  // refuses.
  if (argument.size() > name.size() && argument[name.size()] == '=') return argument.substr(name.size() + 1);
  // An argument that only begins with the name, such as "--separatorx", is not this option; the
  // caller goes on to its other checks and ends at an unrecognized option.
  if (argument.size() != name.size()) return std::nullopt;
  // Advancing i consumes the value, and the caller's loop then steps past it: for {"--separator",
  // "comma"}, i goes from 0 to 1 here and to 2 in the loop. A name that is the last argument
  // throws instead.
  if (++i == arguments.size()) throw UsageError("option " + Quoted(name) + " requires an argument");
  return arguments[i];
}

// The operands of one computation: its name, then exactly its texts.
void CheckTexts(const Computation& computation, const std::vector<std::string_view>& operands) {
  // operands[0] is the computation's name, so the texts are the rest; operands is never empty
  // here, since a computation is only found for a first operand that is then pushed.
  const std::size_t given = operands.size() - 1;
  // Only the first surplus operand is named: for {"cel", "1", "2"} and a computation of one text,
  // operands[2], "2".
  if (given > computation.texts) throw UsageError("extra operand " + Quoted(operands[computation.texts + 1]));
  if (given < computation.texts) {
    // A unit field's one text is always called TEXT; for interpolation, the name of the first text
    // not given.
    const std::string_view missing = computation.field ? kUnitFieldText : kInterpolationOperands[given];
    throw UsageError(std::string(operands[0]) + ": missing " + std::string(missing));
  }
}

}  // namespace

// Each argument is decided as it comes, so order matters: "--help --x" prints help, while "--x
// --help" throws for "--x" first. Repeated options are accepted, and the last decimal mark or
// separator wins.
Invocation ParseCommandLine(std::span<const char* const> arguments) {
  Invocation invocation;
  std::optional<Computation> computation;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Long options are recognized only before "--"; "-h" is checked apart from this, since it
    // begins with a single dash.
    const bool long_option = !options_ended && argument.starts_with("--");
    if (long_option && argument == kEndOfOptions) {
      options_ended = true;
    } else if ((long_option && argument == kHelpOption) || (!options_ended && argument == kShortHelpOption)) {
      return {.action = Invocation::Action::kHelp};
    } else if (long_option && argument == kVersionOption) {
      return {.action = Invocation::Action::kVersion};
    } else if (long_option && argument == kHeaderOption) {
      invocation.header = true;
    } else if (long_option && argument == kDetailsOption) {
      invocation.details = true;
    } else if (const auto mark = long_option ? OptionValue(kDecimalMarkOption, arguments, i) : std::nullopt) {
      invocation.decimal_mark = DecimalMarkArgument(*mark);
    } else if (const auto separator =
                   long_option ? OptionValue(kSeparatorOption, arguments, i) : std::nullopt) {
      invocation.separator = SeparatorArgument(*separator);
    } else if (long_option ||
               (!options_ended && !computation && argument.starts_with('-') && argument != kStandardInput)) {
      // A computation's texts may begin with "-": "-40" is a number.
      throw UsageError("unrecognized option " + Quoted(argument));
    } else {
      // Only the first operand is looked up. If it names no computation, computation stays empty,
      // the remaining operands are files, and before "--" an argument beginning with "-", other
      // than "-" itself, is still an unknown option.
      if (invocation.operands.empty()) computation = FindComputation(argument);
      invocation.operands.push_back(argument);
    }
  }

  // Texts are counted only after every argument, since options may come between them. Without a
  // computation the action stays kTable, with the operands as files.
  if (computation) {
    CheckTexts(*computation, invocation.operands);
    invocation.action = Invocation::Action::kOne;
  }
  return invocation;
}

// One line per unit field: the short name and name are padded with spaces to 17 characters, then
// the paired name follows. For example, "  " plus a 3-letter short name, "  " and a 6-letter name
// make 13 characters and get 4 spaces; resize also cuts a line longer than 17.
std::string HelpText() {
  std::string fields;
  for (const UnitField& field : kUnitFields) {
    std::string line = "  " + std::string(field.short_name) + "  " + std::string(field.name);
    line.resize(17, ' ');
    fields += line + "into " + std::string(field.paired_name) + "\n";
  }
  std::string interpolation_texts;
  // Gives " LOWTEMP LOWSTRESS UPTEMP UPSTRESS DESIGNTEMP", the same names CheckTexts reports as
  // missing.
  for (const std::string_view text : kInterpolationOperands) interpolation_texts += " " + std::string(text);

  // The limits shown, kTypingLimit and kLongestLine, are inserted from the constants the code
  // uses, so the help states the values in force.
  return "Usage: quarnel-convert [OPTION]... FIELD TEXT\n"
         "  or:  quarnel-convert [OPTION]... interpolate" +
         interpolation_texts +
         "\n"
         "  or:  quarnel-convert [OPTION]... [FILE]...\n"
         "Print the texts that Quarnel's window shows, digit for digit.\n"
         "\n"
         "With FIELD and TEXT, print the text the paired field shows once TEXT is\n"
         "pasted into FIELD. With interpolate, print the design stress \"Calculate\"\n"
         "gives for the lower and upper temperature and stress and the design\n"
         "temperature. Otherwise read rows from each FILE (from standard input when\n"
         "there is none, and for -) and write each row back with a status and a result.\n"
         "A FILE named like a FIELD or interpolate is given as ./NAME.\n"
         "\n"
         "FIELD, in any letter case, and the field it converts into:\n" +
         fields + "\nA unit field takes " + std::to_string(kTypingLimit) +
         " characters (one beyond U+FFFF, such as an emoji, counts\n"
         "two). Of a longer TEXT the window keeps the first ones, whole characters\n"
         "only, and so does quarnel-convert, saying so on standard error.\n"
         "The interpolation's fields take texts of any length.\n"
         "\n"
         "A row is a line of columns separated by tabs (or by the --separator):\n"
         "FIELD and TEXT, or interpolate and its five texts, each taken exactly as\n"
         "it stands between the separators. A column that begins with \" ends at\n"
         "the next \" not doubled: in between, \"\" is one \", and separators and\n"
         "line ends are text. Empty columns after the texts are a spreadsheet's\n"
         "padding. Each row is written back with two more columns, a status and a\n"
         "result, quoted where they hold the separator, \" or a line end:\n"
         "  ok       the text the window shows\n"
         "  error    the text of the window's error box\n"
         "  refused  empty: the text holds no number, or its value is not strictly\n"
         "           between -999999.99 and 999999.99, and nothing is converted\n"
         "  cut      TEXT is longer than the field takes; the result is what the\n"
         "           window shows for the part it keeps, as for ok, error or refused\n"
         "  invalid  why the row could not be read\n"
         "The status is always the next-to-last column. Blank lines and lines\n"
         "beginning with # are written back unchanged. A line ends in \\n, \\r\\n or\n"
         "\\r and keeps its line end; one of more than " +
         std::to_string(kLongestLine) +
         " bytes (1 MiB, its line\n"
         "end not counted) is invalid. A UTF-8 byte-order mark at the start of a\n"
         "FILE is read past and kept at the start of the output.\n"
         "\n"
         "With --details, four columns come before the status: computed (how the\n"
         "text computed ended: ok, error, refused, or invalid; for a cut TEXT, the\n"
         "part kept), kept (that part, for a cut TEXT), reason (the error box's\n"
         "text, why nothing was converted, or why the row is invalid) and note\n"
         "(extrapolated, for a design temperature outside the two points). For\n"
         "FIELD TEXT and interpolate, standard error then holds \"status: WORD\"\n"
         "and the details that are not empty, one \"name: value\" line each, in\n"
         "place of its other lines.\n"
         "\n"
         "  -h, --help                display this help and exit\n"
         "      --decimal-mark CHAR\n"
         "      --decimal-mark=CHAR   separate decimals with CHAR: one printable ASCII\n"
         "                            character other than a digit, +, -, E, e and\n"
         "                            the space; by default the decimal point of the\n"
         "                            locale that LC_ALL, LC_NUMERIC or LANG names,\n"
         "                            or '.' (said on standard error when that\n"
         "                            locale is not installed or its point cannot\n"
         "                            be a mark)\n"
         "      --details             add what each computation did: computed, kept,\n"
         "                            reason and note\n"
         "      --header              take the first line of each FILE as the column\n"
         "                            names, and name the added columns after them\n"
         "      --separator NAME\n"
         "      --separator=NAME      separate a table's columns with NAME: tab (the\n"
         "                            default), comma or semicolon, as spreadsheets\n"
         "                            export text; results are written the same way\n"
         "      --version             output version information and exit\n"
         "\n"
         "A TEXT beginning with -- is given after a -- argument.\n"
         "On a terminal, control characters, characters that reorder text and bytes\n"
         "that are not UTF-8 are shown as placeholders such as <U+001B> and <0xFF>.\n"
         "\n"
         "Exit status:\n"
         " 0  every computation and row was ok\n"
         " 1  a computation or row gave an error, was refused, cut or invalid\n"
         " 2  a usage error, a FILE that could not be read, a FILE that is the output\n"
         "    file (refused before anything is written), or output that could not be\n"
         "    written\n"
         "\n"
         "Examples:\n"
         "  quarnel-convert cel 1                  prints 33.79999\n"
         "  quarnel-convert bar 123456.789         prints 1790591.28546, for 123456.7\n"
         "  quarnel-convert interpolate 20 100 100 137.9 50\n"
         "  printf 'bar\\t1\\n' | quarnel-convert    prints bar, 1, ok, 14.5038\n"
         "  quarnel-convert --separator=semicolon --decimal-mark=, export.csv\n"
         "                                         checks a table a German office\n"
         "                                         exported as CSV\n"
         "  quarnel-convert --header t.tsv |\n"
         "    awk -F '\\t' 'NF > 2 && !/^#/ && $(NF-1) !~ /^(ok)?$/'\n"
         "                                         keeps the header and the rows that\n"
         "                                         are not ok\n";
}

// QUARNEL_VERSION must expand to a string literal, joined with the literals around it at compile
// time.
std::string VersionText() { return "quarnel-convert (Quarnel) " QUARNEL_VERSION "\n"; }

}  // namespace quarnel::convert
