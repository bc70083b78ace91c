#pragma once
// What a running cycle must know about the service window without depending on it.

namespace qvn {

// Set when the operator closes the service while a cycle runs. The trigger drivers
// test it after each row: the row being worked is finished, the rest of the queue
// stays waiting for the next start, and the cycle ends as usual before the window
// closes (nothing is closed under a running module).
inline bool gCycleCloseRequested = false;

}  // namespace qvn
