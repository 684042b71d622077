// quorbel-list run as a user runs it, on real files and pipes, and its listings converted back by
// quorbel and checked by quorbel-check: the cases that hold on every system. Those of POSIX alone
// (the full device) are in end_to_end_posix_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lister/listing_form.h"
#include "testing/varied_bytes.h"
#include "testing/written_listing.h"
#include "tests/end_to_end.h"

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using testing::argument;
using testing::expected_failures;
using testing::from_directory;
using testing::from_file;
using testing::from_pipe;
using testing::Input;
using testing::is_failure_message;
using testing::judge_written_listing;
using testing::read_file;
using testing::Result;
using testing::run_check;
using testing::run_list;
using testing::run_quorbel;
using testing::StandardOutput;
using testing::write_file;

const std::string usage =
    "usage: quorbel-list [-h | --help | --version] [-s N] [-i N] [-n N] [-b dec|hex|oct] [-l] "
    "[-c] [-z] [FILE | -]\n";

using testing::varied_bytes;

// A form and the options that ask for it.
struct Form {
    std::vector<std::string> options;
    ListingForm form;
};

ListingForm form_of(std::uint32_t start, std::uint32_t step, std::uint32_t per_line, ValueBase base,
                    bool lower, bool crlf, bool end_byte) {
    ListingForm form;
    form.start = start;
    form.step = step;
    form.per_line = per_line;
    form.base = base;
    form.lower_case_keyword = lower;
    form.crlf = crlf;
    form.end_byte = end_byte;
    return form;
}

const Form forms[] = {
    {{}, {}},
    {{"--base", "hex"}, form_of(10, 10, 8, ValueBase::hexadecimal, false, false, false)},
    {{"-b", "oct", "--crlf"}, form_of(10, 10, 8, ValueBase::octal, false, true, false)},
    {{"-s", "1", "-i", "1", "-n", "120", "-l", "-z"},
     form_of(1, 1, 120, ValueBase::decimal, true, false, true)},
    {{"--start=2147400000", "--step=7", "--per-line=96", "--base=hex", "-c", "-z"},
     form_of(2147400000, 7, 96, ValueBase::hexadecimal, false, true, true)},
    {{"-n", "1", "-b", "oct", "-s", "100", "-i", "1000"},
     form_of(100, 1000, 1, ValueBase::octal, false, false, false)},
};

// The round trips run many programs on large files, which the end-to-end tests under valgrind
// leave out: the test build runs them under the sanitizers.
class EndToEndListRoundTrip : public testing::ScratchDirectoryTest {
  protected:
    // Lists `bytes` as a file named on the command line, from standard input as a file and as a
    // pipe, in `form`; each listing must pass the read-back check, convert back to the bytes from a
    // file and from a pipe, and check clean but for the warnings that octal draws by design; the
    // check of a large octal listing, a warning for nearly every value, is left out with `check`
    // false.
    void round_trip(const std::string& bytes, const Form& form, bool check = true) {
        const fs::path file = directory_ / "file.bin";
        const fs::path out = directory_ / "out.bin";
        write_file(file, bytes);
        std::vector<std::string> named = form.options;
        named.push_back(argument(file));
        const std::string shown = ::testing::PrintToString(form.options) + " on " +
                                  std::to_string(bytes.size()) + " bytes";
        const Result listed = run_list(named);
        ASSERT_EQ(listed.status, 0) << shown << ": " << listed.errors;
        EXPECT_EQ(listed.errors, "") << shown;
        EXPECT_EQ(judge_written_listing(listed.output, bytes, form.form), "") << shown;
        for (const Input& input : {from_file(bytes), from_pipe(bytes)}) {
            const Result again = run_list(form.options, input);
            EXPECT_EQ(again.status, 0) << shown;
            EXPECT_EQ(again.output, listed.output) << shown;
        }
        for (const Input& input : {from_file(listed.output), from_pipe(listed.output)}) {
            const Result converted = run_quorbel({argument(out)}, input);
            EXPECT_EQ(converted.status, 0) << shown;
            EXPECT_EQ(converted.output, "") << shown;
            EXPECT_TRUE(read_file(out) == bytes) << shown;
        }
        if (!check) {
            return;
        }
        const Result checked = run_check({}, from_file(listed.output));
        const auto octal_warnings =
            form.form.base == ValueBase::octal
                ? std::count_if(bytes.begin(), bytes.end(),
                                [](char byte) { return static_cast<unsigned char>(byte) >= 8; })
                : 0;
        EXPECT_EQ(checked.status, octal_warnings > 0 ? 1 : 0) << shown;
        EXPECT_NE(checked.errors.find(" 0 errors, " + std::to_string(octal_warnings) + " warning"),
                  std::string::npos)
            << shown << ": " << checked.errors;
    }
};

// Empty, one byte, a read of 512 bytes and one byte either side, in every form.
TEST_F(EndToEndListRoundTrip, SmallFilesInEveryForm) {
    for (const std::size_t size : {0U, 1U, 511U, 512U, 513U}) {
        for (const Form& form : forms) {
            round_trip(varied_bytes(size), form);
        }
    }
    round_trip(std::string(300, '\0'), forms[0]);
}

TEST_F(EndToEndListRoundTrip, AMegabyteInEveryBase) {
    const std::string bytes = varied_bytes(1 << 20);
    for (const std::size_t form : {0U, 1U, 4U}) {
        round_trip(bytes, forms[form]);
    }
    round_trip(bytes, forms[2], false);
}

// Line numbers that would pass 2147483647 are refused with status 1 before anything is written,
// with how many lines fit; from a file, whose size from its offset on tells, and from a pipe,
// whose bytes are read first.
TEST_F(EndToEndList, RefusesLineNumbersPast2147483647) {
    const fs::path file = directory_ / "file.bin";
    write_file(file, varied_bytes(17));
    Result result = run_list({"-s", "2147483640", "-i", "4", argument(file)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "quorbel-list: " + argument(file) +
                                 ": 17 bytes need 3 lines of 8 values, and only 2 fit from line "
                                 "2147483640 in steps of 4 up to 2147483647\n");
    result = run_list({"-s", "2147483640", "-i", "4"}, from_file(varied_bytes(17), 1000));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              "quorbel-list: standard input: 17 bytes need 3 lines of 8 values, and "
              "only 2 fit from line 2147483640 in steps of 4 up to 2147483647\n");
    result = run_list({"-s", "2147483640", "-i", "4", "-n", "9"}, from_pipe(varied_bytes(17)));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output.substr(0, 11), "2147483640 ");
    const std::string large = varied_bytes(100000);
    result = run_list({"-s", "2147483647"}, from_pipe(large));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors,
              "quorbel-list: standard input: more than 65536 bytes need more than 8192 lines of 8 "
              "values, and only 1 fit from line 2147483647 in steps of 10 up to 2147483647\n");
}

TEST_F(EndToEndList, AFileThatCannotBeReadIsStatus4) {
    const fs::path missing = directory_ / "missing.bin";
    Result result = run_list({argument(missing)});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel-list: " + argument(missing),
                                   expected_failures().missing_file));
    result = run_list({argument(directory_)});
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel-list: " + argument(directory_),
                                   expected_failures().folder_checked));
    result = run_list({}, from_directory());
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel-list: standard input",
                                   expected_failures().folder_read));
}

// A file listed into itself would be read back as more bytes without end: it is refused, by its
// name or as standard input, and left as it was.
TEST_F(EndToEndList, InputThatIsStandardOutputIsRefused) {
    const fs::path file = directory_ / "file.bin";
    const std::string bytes = varied_bytes(600);
    write_file(file, bytes);
    Result result =
        run_list({argument(file)}, from_file(""), testing::appended_to(argument(file)), 5);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.errors,
              "quorbel-list: " + argument(file) + ": input file is standard output\n");
    result =
        run_list({}, testing::from_path(argument(file)), testing::appended_to(argument(file)), 5);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.errors, "quorbel-list: standard input: input file is standard output\n");
    EXPECT_TRUE(read_file(file) == bytes);
}

// Every write to standard output is checked, and its close, on every path: options included.
// (A full one: FullStandardOutputIsReported, where the system has a full device.)
TEST_F(EndToEndList, FailedStandardOutputIsReported) {
    QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE();
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"--version"},
          std::vector<std::string>{}}) {
        const Result result =
            run_list(arguments, from_file(varied_bytes(200000)), {StandardOutput::closed}, 5);
        const std::string shown = ::testing::PrintToString(arguments);
        EXPECT_EQ(result.status, 4) << shown;
        EXPECT_TRUE(is_failure_message(result.errors, "quorbel-list: standard output",
                                       expected_failures().closed_stream))
            << shown;
    }
    // An empty listing writes nothing, which a closed standard output does not lose.
    EXPECT_EQ(run_list({}, from_file(""), {StandardOutput::closed}).status, 0);
}

TEST_F(EndToEndList, HelpVersionAndTheStatusOfEachRefusal) {
    for (const char* option : {"-h", "--help"}) {
        const Result result = run_list({option, "no-such-file"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output.substr(0, usage.size()), usage);
        EXPECT_NE(result.output.find("  -z, --end-byte"), std::string::npos);
        EXPECT_EQ(result.errors, "");
    }
    const Result version = run_list({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "quorbel-list " QUORBEL_VERSION "\n");

    struct Refusal {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Refusal refusals[] = {
        {{"--verbose"}, 64, "quorbel-list: unknown option --verbose\n" + usage},
        {{"-n"}, 64, "quorbel-list: option -n needs a value\n" + usage},
        {{"a.bin", "b.bin"},
         64,
         "quorbel-list: a second file b.bin: the listing is of one file\n" + usage},
        {{"-n", "97", "-b", "hex"},
         1,
         "quorbel-list: -n 97: a line holds at most 96 values in hexadecimal, so that it stays "
         "within 499 bytes\n"},
        {{"--step", "0"},
         1,
         "quorbel-list: --step 0: the step is a decimal number of 1 to 2147483647\n"},
    };
    for (const Refusal& refusal : refusals) {
        const Result result = run_list(refusal.arguments, from_pipe("abc"));
        EXPECT_EQ(result.status, refusal.status) << refusal.message;
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors, refusal.message);
        EXPECT_EQ(result.unread, "abc") << refusal.message;
    }
}

// "-" is standard input, and after "--" a name that begins with a dash is a file.
TEST_F(EndToEndList, NamesStandardInputAndFilesThatBeginWithADash) {
    EXPECT_EQ(run_list({"-"}, from_pipe("\x01\x02")).output, "10 DATA 1,2\n");
    write_file(directory_ / "-z", "\x03");
    const fs::path before = fs::current_path();
    fs::current_path(directory_);
    const Result result = run_list({"--", "-z"});
    fs::current_path(before);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, "10 DATA 3\n");
}

}  // namespace
}  // namespace quorbel
