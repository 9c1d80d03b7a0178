# Targets for static libraries found by pkg-config, as the Windows build links
# them: with everything their pkg-config files say they use themselves
# (Requires.private and Libs.private), which a static library cannot bring.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)

# talvik_static_pkg_config_target(TARGET MODULE...) defines the imported
# interface target TARGET for the pkg-config modules given.
function(talvik_static_pkg_config_target target)
  # The module's variables live in the folder that first found it; each
  # caller finds it again in its own scope.
  find_package(PkgConfig REQUIRED)
  string(MAKE_C_IDENTIFIER "talvik_${target}" prefix)
  pkg_check_modules(${prefix} REQUIRED ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} INTERFACE ${${prefix}_STATIC_INCLUDE_DIRS})
  target_compile_options(${target} INTERFACE ${${prefix}_STATIC_CFLAGS_OTHER})
  target_link_libraries(${target} INTERFACE ${${prefix}_STATIC_LDFLAGS})
endfunction()
