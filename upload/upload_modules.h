#pragma once
// The upload modules' place in the upload driver's dispatch table.

namespace qvn {

// Fills the upload dispatch table (after the driver's own CMNMAC route). Called once
// at program start; calling it again gives the same table.
void registerUploadModules();

}  // namespace qvn
