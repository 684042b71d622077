#include "driver/diagnostics.h"

#include <cstring>
#include <string>

namespace quorbel {

void report_failure(ByteSink& standard_error, const char* name, int error) {
    std::string message = "quorbel: ";
    message += name;
    message += ": ";
    message += std::strerror(error);
    message += '\n';
    standard_error.write_all(reinterpret_cast<const unsigned char*>(message.data()),
                             message.size());
}

}  // namespace quorbel
