#pragma once
// What the 3D export screen asks the user: the kind of software the OBJ file is for, and,
// for 3D printing, whether the furniture and other objects go into it.

namespace arexport {

// A slicer for 3D printers, or software that rebuilds the model out of toy bricks.
enum class ExportSoftware { print3d, lego3d };

// The objects included, or the architecture alone.
enum class ExportObjects { with, without };

} // namespace arexport
