#pragma once
// The stage the editor's harness samples share. Each profile's shot has storage of its
// own, and a core keeps the storage it was made in, so each sample makes its core anew.

namespace editor::sample {

// The core as the launch screen makes it, adopted by the app shell's globals; throws with
// the reason when no GL context can be made current.
void makeCore();

// The template project "Sample", made once and made current; throws when it cannot be.
void openSampleProject();

} // namespace editor::sample
