#pragma once
// What the editor's GL suites share: the toolkit's GL check and event loops, under the
// names the editor's suites use.

#include "GUI/Toolkit/Testing/GlRequirement.h"

namespace editor::testing {

using toolkit::testing::glRequired;
using toolkit::testing::missingGl;
using toolkit::testing::processFor;
using toolkit::testing::processUntil;

} // namespace editor::testing

// In a fixture's SetUp, after the base's.
#define EDITOR_REQUIRE_GL() TOOLKIT_REQUIRE_GL()
