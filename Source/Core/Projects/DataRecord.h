#pragma once
// The report record lives with its value type, which holds lists of records.
#include "Core/Projects/DataValue.h"
