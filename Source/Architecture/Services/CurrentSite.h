#pragma once
// What the model reads of the scene's current site: the altitude of its current level,
// on which the environment lays its "Virtual2D" surface. The site manager implements it
// and registers it in ModelServices; tests pass a fake. Main thread only.

namespace arch {

class CurrentSite {
public:
    virtual ~CurrentSite() = default;

    // The altitude of the current site's current level (metres), read with dependency
    // recording so that a computed value built on it follows level changes.
    virtual float currentStoreyAltitude() = 0;
};

} // namespace arch
