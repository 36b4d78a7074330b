// Heap thresholds for software GL.
#include "engine/platform/HeapTuning.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Eng {

void TuneHeapForSoftwareGl() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap (glibc's own ceiling for its adaptive
    // threshold), and the heap's top is trimmed only when 128 MiB lie free there.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

}  // namespace Eng
