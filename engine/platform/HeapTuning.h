// Keeps the C heap from handing memory back to the system between frames of software GL.
#pragma once

namespace Eng {

// Called before a GL context is made; the first call acts, later ones do nothing.
// NOTE: Mesa's software rasteriser allocates and frees large vertex buffers on every draw.
// With glibc's default thresholds those blocks were returned to the system (mmap or heap
// trimming) at each free and faulted in again at the next frame: a third of a frame of
// 1,000 units went to page faults. Raising the thresholds keeps them in the heap; the cost
// is that the heap keeps its peak size.
void TuneHeapForSoftwareGl();

}  // namespace Eng
