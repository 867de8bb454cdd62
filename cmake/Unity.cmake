# Unity builds of the test executables and the libraries: their files compiled in batches,
# each batch one source that includes its files, so that the headers they share (the core,
# the test kit, GoogleTest, protobuf, boost) are parsed once a batch instead of once a file.
# Most of a file's compile time is those headers.
#
# The batches are our own rather than CMake's UNITY_BUILD: CMake's batch sources include
# their files by absolute path, which differs in every clone and would make each batch
# miss ccache in a clone in another folder (and put the first clone's paths in the debug
# info); ours include them by a path relative to the batch.
#
# VELMORA_UNITY (ON) turns it off for quick edit-compile rounds on one file;
# VELMORA_UNITY_BATCH is the number of files in a test batch: two batches cost less to
# compile as one (the headers parsed and their templates emitted once). At 32 the test
# batches take a fifth less CPU than at 16 on a cold cache, while the slowest batch (about
# half a minute) stays far below the build's tail and an edited test file still costs one
# batch of that size.
option(VELMORA_UNITY "Compile the test and library files in batches" ON)
set(VELMORA_UNITY_BATCH 32 CACHE STRING "Files in a test batch")
set(VELMORA_UNITY_LIBRARY_BATCH 10 CACHE STRING "Files in a library batch")

# Test files that cannot share a batch, by file name, each with the reason: compiled alone.
# The files of a batch share one anonymous namespace and one set of using-declarations, so
# a file goes here when a helper of its own has the name of an earlier file's in its batch,
# or a name it uses is made ambiguous by one; a new test file that fails to compile only in
# its batch joins the list (or renames its helper).
set(VELMORA_UNITY_ALONE
  # math: its V and Vec3 aliases name another precision than its neighbours'
  TriangleOverlapTest.cpp
  PickLayerTest.cpp
  # math: its unqualified testing:: is found in a neighbour's math::testing
  ValueTypesTest.cpp
  # platform: a writeFile() of its own that makes no folders, which the unqualified
  # writeFile() calls of the files after it would take for the test kit's (they then fail)
  CompressedFrameTest.cpp
  # architecture: sorted(), nodesOf(), kChairBox, kDoorBox, expectNear() and saved() of
  # their own, also defined by a neighbour
  FindCollidingObjectsQueryTest.cpp
  NodeListMergingTest.cpp
  ObjectSnappingTest.cpp
  ObjectTransformTest.cpp
  StoreyDetachedObjectsTest.cpp
  StoreyRepairTest.cpp
  StoreySurfacesTest.cpp
  # engine3d: a Camera, GUILayer, GUIGestureRecognizer or FakeRenderable of their own, and
  # kIdentity, which a neighbour also names
  CameraTest.cpp
  GUIGestureRecognizerTest.cpp
  GUILayerTest.cpp
  RenderableTest.cpp
  RenderEnginePassesTest.cpp
  RenderEngineSkyPassTest.cpp
  # core: near(), kTop, kLeft, kMiB, kUUID and a Color alias, also defined by a neighbour
  ObjectEntityInteractionTest.cpp
  WallEntityFacesTest.cpp
  WallEntityPaintTest.cpp
  ProjectArchiveLimitsTest.cpp
  ProjectManagerCloudHostTest.cpp
  SkinManagerTest.cpp
  # tools: a MeshFigures of its own, also defined by a neighbour
  ShippedModelsTest.cpp
  # app shell: a kRed and a kBlue of its own, also defined by a neighbour
  ViewExtensionsTest.cpp
  # platform: its fixture is named FileHelper, which the using-declarations of the archive
  # tests before it make platform::FileHelper
  FileHelperTest.cpp
  # engine3d: a kPi of their own, also defined by a neighbour; its unqualified testing:: is
  # found in engine3D::testing once a neighbour's using-directive is seen
  DayTimeSimulationTest.cpp
  RenderEngineCastShadowTest.cpp
  MaterialFileTest.cpp
  # core: a kMiB of its own (the import tests after it take the import kit's), a Recorder of
  # its own, and a StructureEntity alias of its fixture, also defined by a neighbour
  PreviousGenerationImportTest.cpp
  StateMachineTest.cpp
  StructureEntityTest.cpp
  # toolkit and community client: a kRed and a kDecoding of their own, also defined by a neighbour
  StyledViewTest.cpp
  CommunityQueriesTest.cpp
)

# Library files that cannot share a batch: a helper, constant or type of their own (in an
# anonymous namespace) with the name of one that a file of their batch also defines, or a
# name that such a file makes ambiguous; or one whose batch draws a false warning from a
# library's header (LineDifference.cpp: boost.geometry's maybe-uninitialized, once the
# batch's inlining differs). Compiled alone; a library file that fails to
# compile only in its batch joins the list (or renames its helper).
set(VELMORA_UNITY_LIBRARY_ALONE
  #BEGIN-LIBRARY-ALONE
  ArchitectureSceneQueues.cpp
  CloudRecordFolder.cpp
  CloudRecordLock.cpp
  DimensionLine.cpp
  GUIInteractionComponentDrops.cpp
  GridLines.cpp
  GroundEntityMesh.cpp
  LineDifference.cpp
  MaterialFile.cpp
  MaterialManager.cpp
  ObjectConstraint.cpp
  ObjectConstraintApply.cpp
  ObjectEntityInteraction.cpp
  ObjectEntityRoofClipVolumes.cpp
  ObjectEntityRoofMeshes.cpp
  ObjectGripsGestures.cpp
  ObjectPreviewSceneFrame.cpp
  ObjectSnapping.cpp
  ObjectTransform.cpp
  Presenter.cpp
  ProjectManagerOperations.cpp
  ProjectManagerQuantitiesReports.cpp
  RingValidity.cpp
  RoomEntity.cpp
  RoomEntityMeshes.cpp
  SkinManager.cpp
  TextureManager.cpp
  ToolkitGallery.cpp
  TriangleSets.cpp
  WallConnections.cpp
  WallCotationEntity.cpp
  WallCotationRuns.cpp
  WallEntityColors.cpp
  WallEntityFaces.cpp
  WallEntityState.cpp
  WallGeometry.cpp
  WallRooms.cpp
  WebPage.cpp
  WireEntity.cpp
  #END-LIBRARY-ALONE
)

# velmora_unity_qt_split(<target> <out> <sources>...) — on a target that moc runs over
# (AUTOMOC), the sources a batch may take: a file that moc must read itself (a Q_OBJECT or
# Q_GADGET class of its own, or the include of its .moc) is compiled alone; the header beside
# a batched file joins the target's sources, since moc finds a header only through a source
# of the same name, and the batch is that source now. Other targets: the sources unchanged.
function(velmora_unity_qt_split target out)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(batched)
  set(extra)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$")
      file(STRINGS "${source}" moc_needed REGEX "Q_OBJECT|Q_GADGET|\\.moc\"" LIMIT_COUNT 1)
      if(moc_needed)
        list(APPEND extra "${source}")
        continue()
      endif()
      get_filename_component(dir "${source}" DIRECTORY)
      get_filename_component(stem "${source}" NAME_WLE)
      if(EXISTS "${dir}/${stem}.h")
        list(APPEND extra "${dir}/${stem}.h")
      endif()
    endif()
    list(APPEND batched "${source}")
  endforeach()
  target_sources(${target} PRIVATE ${extra})
  set(${out} ${batched} PARENT_SCOPE)
endfunction()

# velmora_unity_rebatch(<target>...) — a library made with its files listed at once
# (add_library(<target> <files>)) put into batches afterwards, as
# velmora_unity_library_sources would have: its .cpp files taken out of its sources and
# batched, everything else (C files, generated sources, headers) left as it is.
function(velmora_unity_rebatch)
  if(NOT VELMORA_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    set(kept)
    set(cpp)
    foreach(source IN LISTS sources)
      if(IS_ABSOLUTE "${source}" AND source MATCHES "\\.cpp$" AND NOT source MATCHES "/unity/")
        list(APPEND cpp "${source}")
      else()
        list(APPEND kept "${source}")
      endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
    velmora_unity_library_sources(${target} ${cpp})
  endforeach()
endfunction()

# velmora_unity_sources(<target> <sources>...) — adds the sources to the target in batches:
# the files in name order, cut into runs of VELMORA_UNITY_BATCH, those named in
# VELMORA_UNITY_ALONE taken out of their run and compiled alone (so that taking one out
# moves no other file to another batch). A batch changes when one of its files is added,
# removed or edited; a file added shifts the files after it in its target.
function(velmora_unity_sources target)
  if(NOT VELMORA_UNITY)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  velmora_unity_qt_split(${target} sources ${ARGN})
  list(SORT sources)
  set(alone)
  set(batch)
  set(index 0)
  set(count 0)
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    if(name IN_LIST VELMORA_UNITY_ALONE)
      list(APPEND alone "${source}")
    else()
      list(APPEND batch "${source}")
    endif()
    math(EXPR count "${count} + 1")
    if(count EQUAL VELMORA_UNITY_BATCH)
      if(batch)
        velmora_unity_write_batch(${target} "${folder}" ${index} ${batch})
      endif()
      math(EXPR index "${index} + 1")
      set(batch)
      set(count 0)
    endif()
  endforeach()
  if(batch)
    velmora_unity_write_batch(${target} "${folder}" ${index} ${batch})
  endif()
  target_sources(${target} PRIVATE ${alone})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC takes every included file for a header, and a test fixture of a file's anonymous
    # namespace in one for a type that each includer would see differently.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# velmora_unity_library_sources(<target> <sources>...) — a library's sources in batches of
# about VELMORA_UNITY_LIBRARY_BATCH, each batch within one folder (the files of a folder
# share the most headers). A file's batch is picked by a hash of its name among the
# folder's batches, so that adding a file changes its own batch only, not every batch after
# it, until the folder's count of batches grows; the libraries change file by file far more
# often than the tests' batches are worth rebuilding. Files in VELMORA_UNITY_LIBRARY_ALONE
# and C files are compiled alone.
function(velmora_unity_library_sources target)
  if(NOT VELMORA_UNITY)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(root "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  velmora_unity_qt_split(${target} sources ${ARGN})
  set(alone)
  set(folders)
  foreach(source IN LISTS sources)
    get_filename_component(name "${source}" NAME)
    get_filename_component(ext "${source}" LAST_EXT)
    get_filename_component(dir "${source}" DIRECTORY)
    string(MD5 key "${dir}")
    if(NOT key IN_LIST folders)
      list(APPEND folders ${key})
      set(files_${key})
      set(count_${key} 0)
    endif()
    # A file taken out still counts, so that taking one out moves no other file.
    math(EXPR count_${key} "${count_${key}} + 1")
    if(name IN_LIST VELMORA_UNITY_LIBRARY_ALONE OR NOT ext STREQUAL ".cpp")
      list(APPEND alone "${source}")
    else()
      list(APPEND files_${key} "${source}")
    endif()
  endforeach()
  foreach(key IN LISTS folders)
    set(files ${files_${key}})
    if(NOT files)
      continue()
    endif()
    list(SORT files)
    math(EXPR buckets "(${count_${key}} + ${VELMORA_UNITY_LIBRARY_BATCH} - 1) / ${VELMORA_UNITY_LIBRARY_BATCH}")
    foreach(bucket RANGE 1 ${buckets})
      set(batch_${bucket})
    endforeach()
    foreach(source IN LISTS files)
      get_filename_component(name "${source}" NAME)
      string(MD5 hash "${name}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR bucket "0x${hash} % ${buckets} + 1")
      list(APPEND batch_${bucket} "${source}")
    endforeach()
    list(GET files 0 first)
    get_filename_component(dir "${first}" DIRECTORY)
    file(RELATIVE_PATH tag "${CMAKE_SOURCE_DIR}" "${dir}")
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" tag "${tag}")
    foreach(bucket RANGE 1 ${buckets})
      if(batch_${bucket})
        velmora_unity_write_batch(${target} "${root}" "${tag}_${bucket}" ${batch_${bucket}})
      endif()
    endforeach()
  endforeach()
  target_sources(${target} PRIVATE ${alone})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(velmora_unity_write_batch target folder index)
  set(content "// Generated by cmake/Unity.cmake: files of ${target} compiled as one.\n")
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative "${folder}" "${source}")
    string(APPEND content "#include \"${relative}\"\n")
  endforeach()
  set(output "${folder}/batch_${index}.cpp")
  # Written only when its content changes, so an unchanged batch is not compiled again.
  file(CONFIGURE OUTPUT "${output}" CONTENT "${content}")
  target_sources(${target} PRIVATE "${output}")
endfunction()
