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
if(TALVIK_WITH_TIFF)
  # Written through libtiff, which the fixtures call themselves.
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tiff_fixtures.cpp)
  target_link_libraries(talvik_test_fixtures PUBLIC talvik_codec_tiff talvik_libtiff)
endif()
# WebP and GIF files through their libraries' own encoders.
if(TALVIK_WITH_WEBP)
  include(${PROJECT_SOURCE_DIR}/cmake/static_pkg_config.cmake)
  talvik_static_pkg_config_target(Talvik::webp_fixtures libwebp libwebpdemux libwebpmux)
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/webp_file_builder.cpp)
  target_link_libraries(talvik_test_fixtures PRIVATE Talvik::webp_fixtures)
endif()
if(TALVIK_WITH_GIF)
  find_package(GIF REQUIRED)
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gif_file_builder.cpp)
  target_link_libraries(talvik_test_fixtures PRIVATE GIF::GIF)
endif()
# Files that declare far more than they hold, over the libraries above.
if(TALVIK_WITH_WEBP AND TALVIK_WITH_GIF AND TALVIK_WITH_TIFF)
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/hostile_pictures.cpp)
endif()
if(TALVIK_WITH_HEIF)
  # Through libheif, which the fixtures call themselves.
  target_sources(talvik_test_fixtures PRIVATE ${CMAKE_CURRENT_LIST_DIR}/heif_file_builder.cpp)
  target_link_libraries(talvik_test_fixtures PUBLIC talvik_codec_heif talvik_libheif)
endif()
