# talvik_add_windows_resources(TARGET): on Windows, the program carries the
# icon and the manifest of app/windows (and is built again when they change).
function(talvik_add_windows_resources target)
  if(NOT WIN32)
    return()
  endif()
  set(folder ${PROJECT_SOURCE_DIR}/app/windows)
  target_sources(${target} PRIVATE ${folder}/talvik.rc)
  set_source_files_properties(${folder}/talvik.rc TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${folder}/talvik.manifest;${folder}/talvik.ico")
  if(MSVC)
    # The manifest comes from the resource script.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()
