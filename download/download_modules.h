#pragma once
// Fills the download driver's dispatch table with the download modules.

namespace qvn {

// Sets downloadDispatchTable (core/download_driver.h) to the routes of every download
// module, in the order the driver tests them. The program entry calls it once.
void registerDownloadModules();

}  // namespace qvn
