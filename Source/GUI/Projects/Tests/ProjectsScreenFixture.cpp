// The home of the projects screen fixture's Qt classes (moc finds their header beside it).
#include "GUI/Projects/Tests/ProjectsScreenFixture.h"
