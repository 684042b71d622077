// ClassifiedList places a value list in a classified text as the run finds one in a line read in
// place: after the bytes before it on its line, followed by the bytes that come after the line,
// classified by a kernel as chunks of `piece` bytes arrive, and then ended by the NUL that the line
// reader places at the line's end. A reader must give next_data_byte's values from start(), and
// nothing that follows end() may change what it gives; read() is the kernel's reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "kernels/classified_text.h"
#include "kernels/kernel.h"
#include "kernels/value_list_reader.h"

namespace quorbel::testing {

class ClassifiedList {
  public:
    ClassifiedList(const Kernel& kernel, std::string_view before, std::string_view list,
                   std::string_view after, std::size_t piece = ClassifiedText::capacity);

    ClassifiedText& text() { return *text_; }
    const char* start() const { return text_->bytes + start_; }
    const char* end() const { return text_->bytes + end_; }

    std::size_t read(std::uint8_t* bytes, std::size_t capacity, const char*& position) {
        return read_data_bytes(kernel_, *text_, end(), bytes, capacity, position);
    }

  private:
    const Kernel& kernel_;
    std::unique_ptr<ClassifiedText> text_;
    std::size_t start_;
    std::size_t end_;
};

}  // namespace quorbel::testing
