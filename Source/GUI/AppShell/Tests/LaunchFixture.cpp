// The stand-in screens of LaunchFixture.h are compiled (and their meta-objects made) here.
#include "LaunchFixture.h"
