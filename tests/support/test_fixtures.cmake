# The fixture library: files built byte by byte (BMP, PNG, and JPEG through
# libjpeg where the JPEG codec is built; HEIF and AVIF through libheif where
# their codec is built), shared by the test suites and the
# fuzz seed generator; included from both, defined once.
include_guard(GLOBAL)
find_package(ZLIB REQUIRED)
add_library(talvik_test_fixtures STATIC
  ${CMAKE_CURRENT_LIST_DIR}/bmp_file_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixture_bytes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_file_builder.cpp
)
target_include_directories(talvik_test_fixtures PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(talvik_test_fixtures PUBLIC talvik_imaging PRIVATE ZLIB::ZLIB)
if(TALVIK_WITH_JPEG)
  find_package(JPEG REQUIRED)
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/jpeg_fixtures.cpp)
  target_link_libraries(talvik_test_fixtures PUBLIC JPEG::JPEG)
endif()
if(TALVIK_WITH_HEIF)
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/heif_file_builder.cpp)
  target_link_libraries(talvik_test_fixtures PUBLIC PkgConfig::LIBHEIF)
endif()
