// The built quarnel-convert as a child process: its command line, its exit
// statuses, its streams, files and terminals.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/convert/child_process.h"

namespace quarnel::convert {
namespace {

using testing::ChildProcess;
using testing::ConvertCommand;
using testing::RunConvert;

constexpr std::string_view kTryHelp = "Try 'quarnel-convert --help' for more information.\n";

// The locale the build compiles for the tests, with a decimal comma. Under
// the sanitizers, glibc's one allocation for LOCPATH is no leak of ours.
const std::vector<std::string> kGermanLocale = {
    "LC_ALL=de_DE.UTF-8", "LOCPATH=" QUARNEL_TEST_LOCALES,
    "LSAN_OPTIONS=print_suppressions=0:suppressions=" QUARNEL_LSAN_SUPPRESSIONS};

struct Run {
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

void ExpectRuns(const std::vector<Run>& runs, const std::vector<std::string>& environment = {"LC_ALL=C"},
                std::string_view input = {}) {
  for (const Run& run : runs) {
    std::string command_line = "quarnel-convert";
    for (const std::string& argument : run.arguments) command_line += " '" + argument + "'";
    const ChildProcess::Finished finished = RunConvert(run.arguments, input, environment);
    EXPECT_EQ(finished.status, run.status) << command_line;
    EXPECT_EQ(finished.out, run.out) << command_line;
    EXPECT_EQ(finished.err, run.err) << command_line;
  }
}

TEST(ProgramTest, OneComputation) {
  ExpectRuns({
      {{"bar", "1"}, 0, "14.5038\n", ""},
      {{"cel", "1"}, 0, "33.79999\n", ""},
      {{"CELBOX", "-40"}, 0, "-40\n", ""},
      {{"NewtonBox", "250"}, 0, "36.25943\n", ""},
      {{"interpolate", "20", "100", "100", "137.9", "50"}, 0, "114.212497711182\n", ""},
      // Outside the points: the same digits and status, and a note.
      {{"interpolate", "20", "100", "100", "137.9", "-500"},
       0,
       "-146.349960327148\n",
       "quarnel-convert: note: the design temperature '-500' lies outside the points' temperatures '20' and "
       "'100'; the design stress is extrapolated\n"},
      {{"--decimal-mark=,", "cel", "1,5"}, 0, "34,7\n", ""},
      // The error box's text alone, with its period.
      {{"psi", "abc"}, 1, "", "'abc' is not a valid floating point value.\n"},
      {{"interpolate", "100", "100", "100", "100", "50"}, 1, "", "Invalid floating point operation.\n"},
      {{"bar", "1000000"},
       1,
       "",
       "quarnel-convert: bar: '1000000' is not strictly between -999999.99 and 999999.99; nothing is "
       "converted\n"},
      {{"--decimal-mark=,", "bar", "-1E6"},
       1,
       "",
       "quarnel-convert: bar: '-1E6' is not strictly between -999999,99 and 999999,99; nothing is "
       "converted\n"},
      {{"cel", " - "}, 1, "", "quarnel-convert: cel: ' - ' holds no number; nothing is converted\n"},
  });
}

// A text longer than a unit field takes gives what the window shows for the
// part it keeps, where it would go for that part, and one more line.
TEST(ProgramTest, ALongerTextIsReadAsTheFieldKeepsIt) {
  const auto cut = [](const char* name, const char* text, const char* kept) {
    return std::string("quarnel-convert: ") + name + ": '" + text +
           "' is longer than the 8 characters the field takes; the window keeps '" + kept + "'\n";
  };
  ExpectRuns({
      {{"bar", "123456.789"}, 1, "1790591.28546\n", cut("bar", "123456.789", "123456.7")},
      {{"cel", "-17.777778"}, 1, "0.00014\n", cut("cel", "-17.777778", "-17.7777")},
      {{"far", "abcdefghij"},
       1,
       "",
       cut("far", "abcdefghij", "abcdefgh") + "'abcdefgh' is not a valid floating point value.\n"},
      {{"psi", "12345678x"},
       1,
       "",
       cut("psi", "12345678x", "12345678") +
           "quarnel-convert: psi: '12345678' is not strictly between -999999.99 and 999999.99; nothing is "
           "converted\n"},
      // The interpolation's fields take any length.
      {{"interpolate", "20", "100", "100", "137.9", "50.000000000000000000"}, 0, "114.212497711182\n", ""},
  });
}

TEST(ProgramTest, UsageErrorsSayWhatIsWrongAndWhereHelpIs) {
  ExpectRuns({
      {{"bar"}, 2, "", "quarnel-convert: bar: missing TEXT\n" + std::string(kTryHelp)},
      {{"--frobnicate"},
       2,
       "",
       "quarnel-convert: unrecognized option '--frobnicate'\n" + std::string(kTryHelp)},
      {{"--decimal-mark=12", "cel", "1"},
       2,
       "",
       "quarnel-convert: invalid decimal mark '12': one printable ASCII character is needed, other than a "
       "digit, +, -, E, e and the space\n" +
           std::string(kTryHelp)},
      {{"--version"}, 0, "quarnel-convert (Quarnel) " QUARNEL_VERSION "\n", ""},
      // Neither a field nor a file: a mistyped field, the fields listed once.
      {{"kpa", "100"},
       2,
       "",
       "quarnel-convert: unknown field 'kpa', and no file of that name\n"
       "The fields are bar, psi, cel, far, nmm, ksi, interpolate and the window's names Bar, Psi, CelBox, "
       "FarBox, NewtonBox, KsiBox, in any letter case.\n" +
           std::string(kTryHelp)},
      {{"./kpa", "100"},
       2,
       "",
       "quarnel-convert: ./kpa: No such file or directory\nquarnel-convert: 100: No such file or "
       "directory\n"},
  });
}

TEST(ProgramTest, HelpNamesTheFieldsStatusesAndExitStatuses) {
  const ChildProcess::Finished help = RunConvert({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: quarnel-convert [OPTION]... FIELD TEXT\n")) << help.out;
  for (const char* word : {"bar  Bar",
                           "psi  Psi",
                           "cel  CelBox",
                           "far  FarBox",
                           "nmm  NewtonBox",
                           "ksi  KsiBox",
                           "interpolate LOWTEMP LOWSTRESS UPTEMP UPSTRESS DESIGNTEMP",
                           "refused",
                           "invalid",
                           "  cut  ",
                           "-h, --help",
                           "--decimal-mark CHAR\n",
                           "--decimal-mark=CHAR",
                           "other than a digit, +, -, E, e and\n                            the space",
                           "--header",
                           "--details",
                           "computed",
                           "--separator=NAME",
                           "semicolon",
                           "1048576 bytes",
                           "./NAME",
                           "next-to-last column",
                           "$(NF-1)",
                           "Exit status:",
                           "Examples:"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(RunConvert({"-h"}).out, help.out);
}

TEST(ProgramTest, TheDecimalMarkFollowsTheLocaleUnlessGiven) {
  ExpectRuns({{{"cel", "1,5"}, 0, "34,7\n", ""}, {{"--decimal-mark=.", "cel", "1.5"}, 0, "34.7\n", ""}},
             kGermanLocale);
  ExpectRuns({{{"cel", "1.5"}, 0, "34.7\n", ""}}, {"LC_ALL=", "LC_NUMERIC=", "LANG=C"});
}

// A locale that gives no mark is named, and the rows still convert.
TEST(ProgramTest, ALocaleThatGivesNoMarkIsSaid) {
  ExpectRuns(
      {{{"cel", "1.5"},
        0,
        "34.7\n",
        "quarnel-convert: the locale 'no_SUCH.locale' (LANG) is not installed; the decimal mark is '.'\n"},
       {{"--decimal-mark=,", "cel", "1,5"}, 0, "34,7\n", ""}},
      {"LC_ALL=", "LC_NUMERIC=", "LANG=no_SUCH.locale"});
  std::vector<std::string> pashto = kGermanLocale;
  pashto[0] = "LC_ALL=ps_AF.UTF-8";
  ExpectRuns({{{},
               0,
               "cel\t1.5\tok\t34.7\n",
               "quarnel-convert: the decimal point '\xd9\xab' of the locale 'ps_AF.UTF-8' (LC_ALL) cannot "
               "separate decimals here; the decimal mark is '.'\n"}},
             pashto, "cel\t1.5\n");
}

TEST(ProgramTest, ConvertsATableFromStandardInput) {
  const ChildProcess::Finished finished =
      RunConvert({}, "# rows\r\nbar\t1\r\npsi\tabc\nksi\t36", {"LC_ALL=C"});
  EXPECT_EQ(finished.out,
            "# rows\r\nbar\t1\tok\t14.5038\r\npsi\tabc\terror\t'abc' is not a valid floating point value.\n"
            "ksi\t36\tok\t248.21125\n");
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(RunConvert({"-"}, "bar\t1\n", {"LC_ALL=C"}).status, 0);
}

// The program loads the environment its digits need itself, whatever it
// starts in: texts that depend on the precision and the rounding, a tiny
// double and faults that would trap.
TEST(ProgramTest, GivesTheSameDigitsWhateverEnvironmentItStartsIn) {
#ifdef QUARNEL_HOSTILE_ENVIRONMENT
  const std::vector<std::string> hostile = {"LC_ALL=C", "LD_PRELOAD=" QUARNEL_HOSTILE_ENVIRONMENT};
  ExpectRuns(
      {{{"interpolate", "20", "100", "100", "137.9", "50"}, 0, "114.212497711182\n", ""},
       {{"interpolate", "100", "100", "100", "200", "50"}, 1, "", "Floating point division by zero.\n"},
       {{"interpolate", "100", "100", "100", "100", "50"}, 1, "", "Invalid floating point operation.\n"}},
      hostile);
  const ChildProcess::Finished finished =
      RunConvert({"--decimal-mark=."}, "cel\t1\nfar\t0\npsi\t-1E-310\npsi\t2E308\nnmm\t0.1\n", hostile);
  EXPECT_EQ(finished.out,
            "cel\t1\tok\t33.79999\nfar\t0\tok\t-17.77778\npsi\t-1E-310\tok\t-1E-5\n"
            "psi\t2E308\terror\tFloating point overflow.\nnmm\t0.1\tok\t0.0145\n");
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.status, 1);
#else
  GTEST_SKIP() << "a cross build's emulator would load the spoiling library too";
#endif
}

// A spreadsheet's export: a byte-order mark, a header, lone "\r" line ends.
TEST(ProgramTest, ReadsTablesAsSpreadsheetsWriteThem) {
  const ChildProcess::Finished finished = RunConvert({"--header"},
                                                     "\xEF\xBB\xBF"
                                                     "field\ttext\rbar\t1\rcel\t1\r",
                                                     {"LC_ALL=C"});
  EXPECT_EQ(finished.out,
            "\xEF\xBB\xBF"
            "field\ttext\tstatus\tresult\rbar\t1\tok\t14.5038\rcel\t1\tok\t33.79999\r");
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.status, 0);
}

// A German office's CSV export: semicolons, quoted text cells, decimal
// commas, each row padded to the widest; it comes back in its own dialect.
TEST(ProgramTest, ReadsAndWritesTheSeparatorNamed) {
  const std::string csv =
      "\"field\";\"text\";;;;\r\n\"cel\";\"1,5\";;;;\r\n\"interpolate\";20;100;100;\"137,9\";50\r\n";
  const ChildProcess::Finished finished =
      RunConvert({"--separator=semicolon", "--header"}, csv, kGermanLocale);
  EXPECT_EQ(finished.out,
            "\"field\";\"text\";;;;;status;result\r\n\"cel\";\"1,5\";;;;;ok;34,7\r\n"
            "\"interpolate\";20;100;100;\"137,9\";50;ok;114,212497711182\r\n");
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.status, 0);
  // Read with tabs, the first row says which separator it holds.
  EXPECT_EQ(
      RunConvert({}, "cel;1,5\n", kGermanLocale).out,
      "cel;1,5\tinvalid\tunknown field: the row holds ';' between its columns: give --separator=semicolon\n");
}

// With --details, one computation's details go to standard error in place
// of its other lines; the status and result stay as they are.
TEST(ProgramTest, DetailsOfOneComputation) {
  ExpectRuns({
      {{"--details", "bar", "1"}, 0, "14.5038\n", "status: ok\ncomputed: ok\n"},
      {{"--details", "interpolate", "20", "100", "100", "137.9", "-500"},
       0,
       "-146.349960327148\n",
       "status: ok\ncomputed: ok\nnote: extrapolated\n"},
      {{"--details", "bar", "123456.789"},
       1,
       "1790591.28546\n",
       "status: cut\ncomputed: ok\nkept: 123456.7\n"},
      {{"--details", "psi", "12345678x"},
       1,
       "",
       "status: cut\ncomputed: refused\nkept: 12345678\nreason: psi: '12345678' is not strictly between "
       "-999999.99 and 999999.99; nothing is converted\n"},
      {{"--details", "psi", "abc"},
       1,
       "",
       "status: error\ncomputed: error\nreason: 'abc' is not a valid floating point value.\n"},
      {{"--details", "Bar", ""},
       1,
       "",
       "status: refused\ncomputed: refused\nreason: Bar: '' holds no number; nothing is converted\n"},
  });
}

// Standard output left non-blocking by the program before it: every row
// arrives, however slowly the output is read.
TEST(ProgramTest, WaitsOnANonBlockingOutput) {
  std::string rows;
  for (int i = 0; i < 20000; ++i) rows += "cel\t" + std::to_string(i % 1000) + "\n";
  // A file of its own: the test may run in several builds at once.
  std::string file = (std::filesystem::temp_directory_path() / "quarnel-convert-rows-XXXXXX").string();
  const int fd = mkstemp(file.data());
  ASSERT_GE(fd, 0);
  close(fd);
  std::ofstream(file, std::ios::binary) << rows;
  ChildProcess child(ConvertCommand({file}), {"LC_ALL=C"}, ChildProcess::Output::kNonBlockingPipe);
  // The pipe fills long before the output is read, and the program waits.
  EXPECT_TRUE(child.WaitUntilStuckOnOutput(std::chrono::seconds(60)));
  const ChildProcess::Finished finished = child.Wait();
  std::filesystem::remove(file);
  EXPECT_EQ(finished.err, "");
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 20000);
  EXPECT_TRUE(finished.out.ends_with("cel\t999\tok\t1830.2\n"))
      << finished.out.substr(finished.out.size() - 100);
}

class ProgramFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string folder = (std::filesystem::temp_directory_path() / "quarnel-convert-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    folder_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string File(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Path(const std::string& name) { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

// The program with its standard streams redirected by sh ("> out.tsv").
ChildProcess::Finished RunRedirected(const std::string& redirections,
                                     const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"sh", "-c", "exec \"$@\" " + redirections, "sh"};
  const std::vector<std::string> convert = ConvertCommand(arguments);
  command.insert(command.end(), convert.begin(), convert.end());
  ChildProcess child(command, {"LC_ALL=C"});
  return child.Wait();
}

// As cat does: an input that is the output file is refused before anything
// is written, since the file would grow without end.
TEST_F(ProgramFilesTest, RefusesAnInputThatIsTheOutputFile) {
  const std::string rows = "bar\t1\n";
  const std::string table = File("t.tsv", rows);
  const std::string other = File("other.tsv", "cel\t1\n");
  const std::string refused = ": input file is output file\n";
  struct Case {
    std::string redirections;
    std::vector<std::string> arguments;
    std::string err;
  };
  for (const Case& run :
       {Case{">> " + table, {table}, "quarnel-convert: " + table + refused},
        Case{"< " + table + " >> " + table, {}, "quarnel-convert: standard input" + refused},
        Case{"> " + table, {other, table}, "quarnel-convert: " + table + refused}}) {
    const ChildProcess::Finished finished = RunRedirected(run.redirections, run.arguments);
    EXPECT_EQ(finished.status, 2) << run.redirections;
    EXPECT_EQ(finished.err, run.err) << run.redirections;
    std::ifstream written(table, std::ios::binary);
    const std::string now(std::istreambuf_iterator<char>(written), {});
    // "> t.tsv" empties the file before the program starts; nothing is added.
    EXPECT_EQ(now, run.redirections.starts_with(">>") || run.redirections.starts_with("<") ? rows : "")
        << run.redirections;
    std::ofstream(table, std::ios::binary) << rows;
  }
  // A device both read and written is no file that grows.
  EXPECT_EQ(RunRedirected("< /dev/null > /dev/null", {}).status, 0);
}

TEST_F(ProgramFilesTest, ReadsEachFileInTurnAndNamesOneItCannotRead) {
  const std::string first = File("first.tsv", "bar\t1\n");
  const std::string second = File("second.tsv", "cel\t1\n");
  const std::string missing = Path("missing.tsv");
  const ChildProcess::Finished finished =
      RunConvert({first, missing, "-", Path(""), second}, "far\t37.4\n", {"LC_ALL=C"});
  EXPECT_EQ(finished.out, "bar\t1\tok\t14.5038\nfar\t37.4\tok\t3\ncel\t1\tok\t33.79999\n");
  EXPECT_EQ(finished.err, "quarnel-convert: " + missing + ": No such file or directory\nquarnel-convert: " +
                              Path("") + ": Is a directory\n");
  EXPECT_EQ(finished.status, 2);
}

// A line far beyond the longest that is read whole: echoed, found invalid,
// and the rows after it converted.
TEST(ProgramTest, ALongLineIsAnInvalidRow) {
  const std::string long_row = "bar\t1" + std::string(3 << 20, '0');
  const ChildProcess::Finished finished = RunConvert({}, long_row + "\nbar\t1\n", {"LC_ALL=C"});
  EXPECT_EQ(finished.status, 1);
  EXPECT_TRUE(finished.out == long_row + "\tinvalid\tline longer than 1048576 bytes\nbar\t1\tok\t14.5038\n")
      << finished.out.size() << " bytes of output";
}

// Each row's result comes out while the input is still open.
TEST(ProgramTest, StreamsEachResultBeforeTheInputEnds) {
  ChildProcess child(ConvertCommand({}), {"LC_ALL=C"});
  for (const auto& [row, result] :
       {std::pair{"cel\t1\n", "cel\t1\tok\t33.79999\n"},
        std::pair{"interpolate\t0\t0\t3\t1\t1\n", "interpolate\t0\t0\t3\t1\t1\tok\t0.333333333333333\n"}}) {
    child.Write(row);
    EXPECT_EQ(child.ReadLine(std::chrono::seconds(10)), std::optional<std::string>(result));
  }
  const ChildProcess::Finished finished = child.Wait();
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.out, "");
}

TEST(ProgramTest, ATerminalSeesPlaceholdersAFileTheBytes) {
  {
    ChildProcess child(ConvertCommand({}), {"LC_ALL=C"}, ChildProcess::Output::kTerminal);
    const ChildProcess::Finished finished = child.Wait("bar\t\x1b[2J\xe2\x80\xae\n");
    EXPECT_EQ(
        finished.out,
        "bar\t<U+001B>[2J<U+202E>\terror\t'<U+001B>[2J<U+202E>' is not a valid floating point value.\n");
  }
  {
    ChildProcess child(ConvertCommand({"ksi",
                                       "\x9b"
                                       "31m\xff"}),
                       {"LC_ALL=C"}, ChildProcess::Output::kTerminal);
    EXPECT_EQ(child.Wait().out, "'<0x9B>31m<0xFF>' is not a valid floating point value.\n");
  }
  EXPECT_EQ(RunConvert({"ksi",
                        "\x9b"
                        "31m"},
                       {}, {"LC_ALL=C"})
                .err,
            "'\x9b"
            "31m' is not a valid floating point value.\n");
}

TEST(ProgramTest, AFailedWriteIsTroubleNotSuccess) {
  ChildProcess child(ConvertCommand({"bar", "1"}), {"LC_ALL=C"}, ChildProcess::Output::kFull);
  const ChildProcess::Finished finished = child.Wait();
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.err, "quarnel-convert: write error: No space left on device\n");
}

}  // namespace
}  // namespace quarnel::convert
