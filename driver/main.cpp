// quorbel outfile < infile: writes the values of the DATA listing on standard input to outfile,
// one byte each.

#include <string>
#include <vector>

#include "driver/conversion.h"
#include "driver/text_output.h"
#include "platform/system.h"
#include "streams/diagnostics.h"
#include "streams/stream_seams.h"

int main(int argc, char** argv) {
    using namespace quorbel;

    FileSink standard_output(platform::standard_output());
    FileSink standard_error(platform::standard_error(), Content::text);

    const std::vector<std::string> arguments = platform::arguments(argc, argv);
    if (arguments.size() != 1) {
        write_text_line(standard_output, "usage: quorbel outfile < infile");
        return static_cast<int>(ExitStatus::usage);
    }

    // Writing to the file that standard input reads would empty the listing before it is read,
    // and writing into the pipe it reads would feed the output back as input.
    const char* const output_path = arguments.front().c_str();
    const platform::Opening opened =
        platform::open_output_file(output_path, platform::standard_input());
    if (opened.is_input) {
        report_failure(standard_error, "quorbel", output_path, "output file is standard input");
        return static_cast<int>(ExitStatus::io_failure);
    }
    if (opened.error) {
        report_failure(standard_error, "quorbel", output_path, opened.error);
        return static_cast<int>(ExitStatus::io_failure);
    }

    FileSink output_file(opened.file);
    OutputBuffer output(output_file);
    FileSource standard_input(platform::standard_input());
    LineReader input(standard_input, source_kind(platform::standard_input()));
    return static_cast<int>(
        convert_listing({input, output, output_path, standard_output, standard_error}));
}
