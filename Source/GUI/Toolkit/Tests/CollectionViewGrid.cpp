// The grid fixture's cell and delegate are QObjects; their meta-objects are built here.
#include "CollectionViewGrid.h"
