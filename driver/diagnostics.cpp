/*
 * Builds each message whole in memory, so that it reaches the sink in a single write_all call.
 */
#include "driver/diagnostics.h"

#include <cstring>
#include <string>

namespace quorbel {

void report_failure(ByteSink& standard_error, const char* name, const char* reason) {
    std::string message = "quorbel: ";
    message += name;
    message += ": ";
    message += reason;
    message += '\n';
    standard_error.write_all(reinterpret_cast<const unsigned char*>(message.data()),
                             message.size());
}

// The text from strerror may be overwritten by a later call; it is copied into the message at
// once.
void report_failure(ByteSink& standard_error, const char* name, int error) {
    report_failure(standard_error, name, std::strerror(error));
}

}  // namespace quorbel
