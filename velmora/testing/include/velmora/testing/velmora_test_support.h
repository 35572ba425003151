// Puts the advertising layer back to its process-start state between tests, so that each test can start
// its own engine (whose start-up hook captures the main thread again).
#pragma once

namespace velmora::testing {

/// Not initialised, no configuration, no captured main thread or context, empty dispatch queue, no pump,
/// empty router table, and the installed fake bridge reset. Call while the test's engine still exists
/// (in TearDown), with no other thread using the layer.
void ResetVelmoraForTesting();

}  // namespace velmora::testing
