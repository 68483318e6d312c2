// What the process holds of the heap, as the allocator in use counts it: glibc's, or in the
// sanitizer build the sanitizers' own.
#pragma once

#include <cstddef>

namespace longuse {

std::size_t HeapInUse();

} // namespace longuse
