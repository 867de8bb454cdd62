#pragma once
// The real core for the screenshot harness's samples that draw over it. Each profile's
// shot has storage of its own, and a core keeps the storage it was made in, so each such
// sample makes its core anew. Main thread.

namespace shell {

class RealCoreFactory;

// With the factory's GL context current: makes the core as the launch screen does, has the
// globals adopt it (with that context) and installs the services the screens read through.
void adoptRealCore(RealCoreFactory& factory);

// Resets the globals, makes the shared GL context current, makes the core as the launch
// screen does, has the globals adopt it and installs the services the screens read
// through (images, texts). Throws std::runtime_error with the reason when no GL context can
// be made current.
void makeSampleCore();

} // namespace shell
