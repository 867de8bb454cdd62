#pragma once
// Where this build's checkout and build tree are, for what runs from the build tree: the
// platform facade's last fallback for the shipped data, and the tests that read shipped
// data and golden files or start the programs the build makes. The paths come from a
// source file CMake generates into the build tree (cmake/BuildTree.cmake), never from a
// compile definition: an absolute path on a compile line differs in every clone and would
// make each file that carries it miss the compiler cache in a clone in another folder.
// Plain constants; any thread.

namespace platform {

class BuildTree {
public:
    // The checkout's root, its Data/ folder, and the build tree's root (absolute).
    static const char* sourceFolder();
    static const char* dataFolder();
    static const char* binaryFolder();
    // A file or folder the build makes that CMake registered under `name` (a program the
    // tests start, by its target name; a folder of intermediate data), or nullptr.
    static const char* file(const char* name);
};

} // namespace platform

// The spellings the tests use for the checkout and its data: a const char* each.
#define VELMORA_SOURCE_DIR (::platform::BuildTree::sourceFolder())
#define VELMORA_DATA_DIR (::platform::BuildTree::dataFolder())
