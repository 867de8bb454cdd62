// The stand-ins are declared in the header; this file gives them their Qt meta-objects.
#include "GUI/AppShell/Screens/Tests/MenuBarStandIns.h"
