// generate_listing writes a typical listing to standard output: line numbers rising by 10 from 10,
// the keyword DATA, and 16 values of 0 to 255 per line separated by commas. The options set its
// size, the shares of values written in hexadecimal (0xNN) and octal (0NNN) (the rest are
// decimal), the share of lines whose values are separated by ", ", whether lines end with CR LF,
// and whether the keyword's letters come in any case. The same options always give the same
// bytes.
//
//     generate_listing [--megabytes=N] [--hex=PERCENT] [--octal=PERCENT] [--spaced=PERCENT]
//                      [--crlf] [--any-case] [--seed=N]
//
// N may have a fraction (0.01 is 10 KB); a megabyte is 10^6 bytes. The listing stops at the
// first line end at or after the size.

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct Options {
    double megabytes = 100;
    unsigned hex_percent = 0;
    unsigned octal_percent = 0;
    unsigned spaced_percent = 0;
    bool crlf = false;
    bool any_case = false;
    std::uint64_t seed = 1;
};

bool parse_option(std::string_view argument, Options& options) {
    const auto value_of = [&](std::string_view name, std::string_view& value) {
        if (argument.substr(0, name.size()) != name) {
            return false;
        }
        value = argument.substr(name.size());
        return true;
    };
    std::string_view value;
    const auto whole = [&](auto& target) {
        const auto [end, error] = std::from_chars(value.begin(), value.end(), target);
        return error == std::errc{} && end == value.end();
    };
    if (value_of("--megabytes=", value)) {
        char* end = nullptr;
        const std::string text(value);
        options.megabytes = std::strtod(text.c_str(), &end);
        return !text.empty() && *end == '\0' && options.megabytes >= 0;
    }
    if (value_of("--hex=", value)) {
        return whole(options.hex_percent) && options.hex_percent <= 100;
    }
    if (value_of("--octal=", value)) {
        return whole(options.octal_percent) && options.octal_percent <= 100;
    }
    if (value_of("--spaced=", value)) {
        return whole(options.spaced_percent) && options.spaced_percent <= 100;
    }
    if (argument == "--crlf" || argument == "--any-case") {
        (argument == "--crlf" ? options.crlf : options.any_case) = true;
        return true;
    }
    if (value_of("--seed=", value)) {
        return whole(options.seed);
    }
    return false;
}

// xorshift64*: fast, and the same sequence on every machine.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed != 0 ? seed : 1) {}
    std::uint32_t below(std::uint32_t bound) {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<std::uint32_t>(((state_ * 2685821657736338717ULL) >> 32) % bound);
    }

  private:
    std::uint64_t state_;
};

void append_value(std::string& text, std::uint32_t value, const Options& options, Random& random) {
    const std::uint32_t form = random.below(100);
    char digits[8];
    if (form < options.hex_percent) {
        text += "0x";
        const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
        text.append(digits, end);
    } else if (form < options.hex_percent + options.octal_percent) {
        text += '0';
        const auto end = std::to_chars(digits, digits + sizeof digits, value, 8).ptr;
        text.append(digits, end);
    } else {
        const auto end = std::to_chars(digits, digits + sizeof digits, value, 10).ptr;
        text.append(digits, end);
    }
}

bool write_all(const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, p, left);
        if (written <= 0) {
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (!parse_option(argv[i], options) || options.hex_percent + options.octal_percent > 100) {
            (void)std::fprintf(stderr,
                               "usage: generate_listing [--megabytes=N] [--hex=PERCENT] "
                               "[--octal=PERCENT] [--spaced=PERCENT] [--crlf] [--any-case] "
                               "[--seed=N]\n");
            return 1;
        }
    }

    const auto target = static_cast<std::uint64_t>(options.megabytes * 1e6);
    Random random(options.seed);
    std::string block;
    std::uint64_t written = 0;
    for (std::uint64_t line_number = 10; written < target; line_number += 10) {
        const std::size_t line_start = block.size();
        char digits[24];
        block.append(digits, std::to_chars(digits, digits + sizeof digits, line_number).ptr);
        block += ' ';
        for (const char letter : {'D', 'A', 'T', 'A'}) {
            block += options.any_case && random.below(2) == 0 ? static_cast<char>(letter | 0x20)
                                                              : letter;
        }
        block += ' ';
        const char* const separator =
            options.spaced_percent > 0 && random.below(100) < options.spaced_percent ? ", " : ",";
        for (int i = 0; i < 16; ++i) {
            if (i > 0) {
                block += separator;
            }
            append_value(block, random.below(256), options, random);
        }
        block += options.crlf ? "\r\n" : "\n";
        written += block.size() - line_start;
        if (block.size() >= 1 << 16) {
            if (!write_all(block)) {
                std::perror("generate_listing");
                return 1;
            }
            block.clear();
        }
    }
    if (!write_all(block)) {
        std::perror("generate_listing");
        return 1;
    }
    return 0;
}
