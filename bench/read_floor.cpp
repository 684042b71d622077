// read_floor reads standard input to its end in reads of 512 bytes and does nothing else: the
// cost that the converter, which reads the same way, cannot go below. Arguments are ignored, so
// it runs with the converter's command line. Status 0 at the end of input, 1 on a failed read.

#include <unistd.h>

#include <cerrno>

int main() {
    static char buffer[512];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count == 0) {
            return 0;
        }
        if (count < 0 && errno != EINTR) {
            return 1;
        }
    }
}
