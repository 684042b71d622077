// Kernel code is what kernels/byte_classes.h and kernels/entries.h write once over the primitives
// of an instruction set. Each kernel file compiles it for its own
// instruction set, which may be one that not every processor of its architecture has, in a
// namespace of its own that QUORBEL_KERNEL_NAMESPACE names: no function compiled for one
// instruction set can then stand in for another's. This header brings in what kernel code uses from
// elsewhere; a kernel file includes it before it turns on its instruction set, so that all of that
// is compiled for every processor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/byte_order.h"
#include "kernels/classified_text.h"
#include "kernels/entry_value.h"

#ifndef QUORBEL_KERNEL_NAMESPACE
#error "kernel code needs QUORBEL_KERNEL_NAMESPACE, the namespace of its kernel"
#endif
