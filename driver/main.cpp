// quorbel outfile < infile: writes the values of the DATA listing on standard input to outfile,
// one byte each.

#include <unistd.h>

#include "driver/conversion.h"
#include "driver/descriptor_io.h"
#include "driver/diagnostics.h"
#include "driver/text_output.h"

int main(int argc, char** argv) {
    using namespace quorbel;

    DescriptorSink standard_output(STDOUT_FILENO);
    DescriptorSink standard_error(STDERR_FILENO);

    if (argc != 2) {
        write_text_line(standard_output, "usage: quorbel outfile < infile");
        return static_cast<int>(ExitStatus::usage);
    }

    // Writing to the file that standard input reads would empty the listing before it is read.
    const char* const output_path = argv[1];
    const OutputFile opened = open_output_file(output_path, STDIN_FILENO);
    if (opened.is_input) {
        report_failure(standard_error, output_path, "output file is standard input");
        return static_cast<int>(ExitStatus::io_failure);
    }
    if (opened.descriptor < 0) {
        report_failure(standard_error, output_path, opened.error);
        return static_cast<int>(ExitStatus::io_failure);
    }

    DescriptorSink output_file(opened.descriptor);
    OutputBuffer output(output_file);
    DescriptorSource standard_input(STDIN_FILENO);
    LineReader input(standard_input, is_character_device(STDIN_FILENO));
    return static_cast<int>(
        convert_listing({input, output, output_path, standard_output, standard_error}));
}
