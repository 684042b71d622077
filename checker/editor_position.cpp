/*
 * Steps past one line: 499 bytes without a LF move column 1 to 500.
 */
#include "checker/editor_position.h"

namespace quorbel {

void EditorPositions::advance(const char* line, std::size_t length) {
    if (length > 0 && line[length - 1] == '\n') {
        start_ = {start_.line + 1, 1};
    } else {
        start_.column += length;
    }
}

}  // namespace quorbel
