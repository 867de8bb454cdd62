#pragma once
// The projects screens' name for the toolkit's rounded picture view.
#include "GUI/Toolkit/RoundedImageView.h"

namespace projects {
using RoundedImageView = toolkit::RoundedImageView;
} // namespace projects
