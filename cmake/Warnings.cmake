# The warning set of everything we write. Generated code opts out per file (-w).
# VELMORA_WERROR turns every warning into an error; CI builds with it on.
add_library(velmora_warnings INTERFACE)
target_compile_options(velmora_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  -Wformat=2 -Wformat-security)
if(VELMORA_WERROR)
  target_compile_options(velmora_warnings INTERFACE -Werror)
endif()
