/*
 * Joins three texts in one buffer, has a kernel classify them in chunks, and ends the list with a
 * NUL.
 */
#include "testing/classified_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quorbel::testing {

ClassifiedList::ClassifiedList(const Kernel& kernel, std::string_view before, std::string_view list,
                               std::string_view after, std::size_t piece)
    : kernel_(kernel),
      text_(std::make_unique<ClassifiedText>()),
      start_(before.size()),
      end_(before.size() + list.size()) {
    const std::size_t length = end_ + after.size();
    // A piece of 0 would keep the loop below from ever advancing.
    if (length > ClassifiedText::capacity || piece == 0) {
        (void)std::fprintf(stderr, "ClassifiedList: %zu bytes do not fit\n", length);
        std::abort();
    }
    char* const bytes = text_->bytes;
    std::copy(before.begin(), before.end(), bytes);
    std::copy(list.begin(), list.end(), bytes + start_);
    std::copy(after.begin(), after.end(), bytes + end_);
    for (std::size_t from = 0; from < length; from += piece) {
        kernel.classify(*text_, from, std::min(length, from + piece));
    }
    // Written last, so that the kernel has classified the byte that stood here, the first of
    // `after` if there is one.
    bytes[end_] = '\0';
}

}  // namespace quorbel::testing
