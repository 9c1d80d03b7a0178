# talvik_add_windows_resources(TARGET): on Windows, the program carries the
# icon and the manifest of app/windows and the version resource of the
# project's version (and is built again when they change).
function(talvik_add_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/app/windows)
  target_sources(${target} PRIVATE ${folder}/talvik.rc)
  target_include_directories(${target} PRIVATE $<$<COMPILE_LANGUAGE:RC>:${TALVIK_GENERATED_DIR}>)
  set_source_files_properties(${folder}/talvik.rc TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
                              "${folder}/talvik.manifest;${folder}/talvik.ico;${TALVIK_GENERATED_DIR}/talvik_version.h")
  if(MSVC)
    # The manifest comes from the resource script.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()

# talvik_add_version_resource_test(TARGET): a test that the program's version
# resource names the project's version and publisher (as UTF-16 text).
function(talvik_add_version_resource_test target)
  add_test(NAME ${target}.version_resource
           COMMAND sh -c "for part in \"$1\" \"$2\"; do strings -el \"$0\" | grep -qxF \"$part\" || { echo \"no $part in $0\"; exit 1; }; done"
                   $<TARGET_FILE:${target}> ${PROJECT_VERSION} ${TALVIK_PUBLISHER})
endfunction()
