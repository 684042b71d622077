/*
 * Turns the program's arguments into one ListCommand, and builds the text that help prints. The
 * parser walks the arguments once, looks up each option in a table by its short or long name,
 * finds its value and passes both to a helper that fills in the form. That helper hands back a
 * command only when parsing must stop, for help, version or a refused value. The limit on values
 * per line depends on the base, so it is checked only after the last argument.
 */
#include "lister/command_line.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "listing/limits.h"
#include "streams/diagnostics.h"
#include "streams/shown_bytes.h"

namespace quorbel {
namespace {

// A decimal number of 1 to `largest`, written with digits alone.
std::optional<std::uint32_t> whole_number(std::string_view text, std::uint32_t largest) {
    // Ten digits are enough for UINT32_MAX, 4294967295, and the largest ten-digit text,
    // 9999999999, cannot overflow the 64-bit sum below. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    // The range is checked before the cast, which would otherwise wrap 4294967296 to 0.
    if (value < 1 || value > largest) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

const char* base_name(ValueBase base) {
    switch (base) {
        case ValueBase::hexadecimal:
            return "hexadecimal";
        case ValueBase::octal:
            return "octal";
        case ValueBase::decimal:
            break;
    }
    return "decimal";
}

// `short_name` is null for an option that has only a long one, so it must be tested before it is
// compared.
struct Option {
    const char* short_name;
    const char* long_name;
    bool takes_value;
};

// A new row also needs its own branch in take, whose last branch treats every name it has not
// matched as --version.
constexpr Option options[] = {
    {"-s", "--start", true},     {"-i", "--step", true},   {"-n", "--per-line", true},
    {"-b", "--base", true},      {"-l", "--lower", false}, {"-c", "--crlf", false},
    {"-z", "--end-byte", false}, {"-h", "--help", false},  {nullptr, "--version", false},
};

// The result carries a default form, not the options gathered so far.
ListCommand refusal(std::string problem) {
    ListCommand command;
    command.action = ListCommand::refused;
    command.problem = std::move(problem);
    return command;
}

ListCommand usage_error(std::string problem) {
    ListCommand command;
    command.action = ListCommand::usage_error;
    command.problem = std::move(problem);
    return command;
}

// Sets what option `long_name` says, with `value` for one that takes a value; a refusal
// otherwise, or nothing.
std::optional<ListCommand> take(ListCommand& command, std::string_view long_name,
                                const std::string& written, const std::string& value) {
    constexpr auto largest = static_cast<std::uint32_t>(largest_line_number);
    ListingForm& form = command.form;
    const std::string shown = shown_argument(written) + " " + shown_argument(value);
    if (long_name == "--start" || long_name == "--step") {
        const std::optional<std::uint32_t> number = whole_number(value, largest);
        if (!number) {
            return refusal(shown + ": " +
                           (long_name == "--start" ? "the first line number" : "the step") +
                           " is a decimal number of 1 to " + std::to_string(largest));
        }
        (long_name == "--start" ? form.start : form.step) = *number;
    } else if (long_name == "--per-line") {
        // Only the 32-bit range is checked here: a --base later on the line can still change how
        // many values fit.
        const std::optional<std::uint32_t> number = whole_number(value, UINT32_MAX);
        if (!number) {
            return refusal(shown + ": the number of values per line is a decimal number from 1");
        }
        form.per_line = *number;
    } else if (long_name == "--base") {
        if (value == "dec") {
            form.base = ValueBase::decimal;
        } else if (value == "hex") {
            form.base = ValueBase::hexadecimal;
        } else if (value == "oct") {
            form.base = ValueBase::octal;
        } else {
            return refusal(shown + ": the base is dec, hex or oct");
        }
    } else if (long_name == "--lower") {
        form.lower_case_keyword = true;
    } else if (long_name == "--crlf") {
        form.crlf = true;
    } else if (long_name == "--end-byte") {
        form.end_byte = true;
    } else if (long_name == "--help") {
        // Returning a command ends the parse, so the arguments after this one are not looked at,
        // even wrong ones.
        command.action = ListCommand::help;
        return command;
    } else {
        command.action = ListCommand::version;
        return command;
    }
    return std::nullopt;
}

}  // namespace

ListCommand parse_list_command_line(const std::vector<std::string>& arguments) {
    ListCommand command;
    bool options_ended = false;
    bool file_given = false;
    std::string per_line_written;  // the --per-line option as given, for a refusal
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" every argument is a file, even one that starts with a dash. An empty argument
        // counts as a file too, and testing for it first keeps argument[0] on a real character.
        if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
            if (file_given) {
                return usage_error("a second file " + shown_name(argument) +
                                   ": the listing is of one file");
            }
            command.file = argument;
            file_given = true;
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // Without a "=", find gives npos and the name is the whole argument; "--start=5" gives
        // "--start".
        const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
        const Option* option = nullptr;
        for (const Option& candidate : options) {
            // A short name must equal the whole argument, so "-s=5" and "-s5" match nothing and
            // end as unknown options.
            if (name == candidate.long_name ||
                (candidate.short_name != nullptr && argument == candidate.short_name)) {
                option = &candidate;
            }
        }
        const bool has_equals = name.size() != argument.size();
        if (option == nullptr || (has_equals && !option->takes_value)) {
            return usage_error("unknown option " + shown_argument(argument));
        }
        std::string value;
        if (has_equals) {
            // "--start=" gives an empty value, which take refuses; it is not reported as an option
            // without its value.
            value = argument.substr(name.size() + 1);
        } else if (option->takes_value) {
            if (i + 1 == arguments.size()) {
                return usage_error("option " + shown_argument(argument) + " needs a value");
            }
            // The next argument is taken whatever it looks like, so in "-s -n" the value is "-n",
            // which is then refused as a number.
            value = arguments[++i];
        }
        const std::string written(name);
        if (std::optional<ListCommand> decided = take(command, option->long_name, written, value)) {
            return *decided;
        }
        // A repeated option overwrites the earlier one, here as in the form, so the text matches
        // the number that is checked at the end.
        if (option->long_name == std::string_view("--per-line")) {
            per_line_written = written + " " + shown_argument(value);
        }
    }
    // With the loop done the base is final, so "-n" and "-b" may come in either order.
    const std::uint32_t most = max_per_line(command.form.base);
    if (command.form.per_line > most) {
        return refusal(per_line_written + ": a line holds at most " + std::to_string(most) +
                       " values in " + base_name(command.form.base) + ", so that it stays within " +
                       count_of(max_line_length, "byte"));
    }
    return command;
}

// The limits are computed, but the defaults in parentheses are plain text and must be kept equal
// to those of ListingForm. One number serves hex and octal because their longest values, 0xFF and
// 0377, both take four characters.
std::string list_help_text() {
    const std::string largest = std::to_string(largest_line_number);
    return "Write a DATA listing that quorbel turns back into the bytes of FILE or standard "
           "input.\n"
           "  -s, --start N       the first line number, 1 to " +
           largest +
           " (10)\n"
           "  -i, --step N        how much each line number adds, 1 to " +
           largest +
           " (10)\n"
           "  -n, --per-line N    values per line, at most " +
           std::to_string(max_per_line(ValueBase::decimal)) + " in decimal and " +
           std::to_string(max_per_line(ValueBase::hexadecimal)) +
           " in hex or octal (8)\n"
           "  -b, --base BASE     dec, hex for 0x0F or oct for 017 (dec)\n"
           "  -l, --lower         the keyword as data, not DATA\n"
           "  -c, --crlf          lines end with CR LF, not LF\n"
           "  -z, --end-byte      a byte " +
           byte_name(end_of_input_byte) + " after the last line\n";
}

}  // namespace quorbel
