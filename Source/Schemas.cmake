# The stored schemas. Each .proto file is compiled at build time with Source/ as the
# proto path, so it registers under its folder-qualified name ("Core/core.proto") and
# its generated header is included the same way ("Core/core.pb.h").
find_package(Protobuf REQUIRED)

set(VELMORA_PROTO_OUT "${CMAKE_BINARY_DIR}/generated")
file(MAKE_DIRECTORY "${VELMORA_PROTO_OUT}")

# velmora_protos(<target> <proto files relative to Source/>...) — generates the C++ of
# each file into the target, puts the generated root on its include path and links
# the protobuf runtime.
function(velmora_protos target)
  foreach(proto IN LISTS ARGN)
    string(REGEX REPLACE "\\.proto$" "" stem "${proto}")
    set(source "${CMAKE_CURRENT_SOURCE_DIR}/${proto}")
    set(outputs "${VELMORA_PROTO_OUT}/${stem}.pb.cc" "${VELMORA_PROTO_OUT}/${stem}.pb.h")
    set(depfile "${VELMORA_PROTO_OUT}/${stem}.pb.d")
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND protobuf::protoc
        "--proto_path=${CMAKE_CURRENT_SOURCE_DIR}"
        "--cpp_out=${VELMORA_PROTO_OUT}"
        "--dependency_out=${depfile}"
        "${source}"
      DEPENDS "${source}" protobuf::protoc
      DEPFILE "${depfile}"
      COMMENT "Generating C++ for ${proto}"
      VERBATIM)
    # Generated code is not ours to warn about.
    set_source_files_properties("${VELMORA_PROTO_OUT}/${stem}.pb.cc" PROPERTIES COMPILE_OPTIONS "-w")
    target_sources(${target} PRIVATE ${outputs})
  endforeach()
  target_include_directories(${target} PUBLIC "${VELMORA_PROTO_OUT}")
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
endfunction()

velmora_protos(velmora_foundation Math/math.proto Platform/platform.proto)
